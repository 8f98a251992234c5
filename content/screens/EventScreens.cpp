#include "content/screens/EventScreens.h"

#include <memory>

#include "content/layouts/LevelLayouts.h"
#include "content/screens/ScreenKit.h"
#include "events/game_events/GameEventManager.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "events/ui/UIScreenEventMain.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIButton.h"

namespace content {

using Vexa::Game::Managers::GameEvent::GameEventManager;
using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventFail;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventMain;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventSuccess;

namespace {

engine::Transform* EventTemplateHolder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Event Level Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

// The giant hunt: a short road with a weapon gate and three giants, the third the strongest.
LevelLayout GiantHuntLayout() {
    LevelLayout layout;
    layout.name = "event_giant_hunt";
    layout.era = "Era 2 Bronze";
    layout.length = 260.f;
    layout.objects.push_back({"WeaponGate", -1.5f, 30.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"WeaponGate", 1.5f, 30.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"Giant", -1.5f, 90.f, nlohmann::json{{"health", 300}, {"troops", 2}}});
    layout.objects.push_back({"Giant", 1.5f, 140.f, nlohmann::json{{"health", 450}, {"troops", 2}}});
    layout.objects.push_back({"Giant", 0.f, 200.f, nlohmann::json{{"health", 800}, {"troops", 3}}});
    return layout;
}

}  // namespace

void RegisterEventLevels() {
    engine::Resources::RegisterFactory<engine::GameObject>(
        "Prefabs/Levels/event_giant_hunt", []() -> std::shared_ptr<engine::GameObject> {
            // The holder owns the template; the registry only points at it.
            return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{},
                                                       BuildLevelLayout(GiantHuntLayout(), EventTemplateHolder()));
        });
}

void BuildLiveOpsManagers() {
    engine::GameObject::Create("PremiumCardManager")->AddComponent<PremiumCardManager>();
    engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
}

void BuildEventScreens(engine::Transform* canvas) {
    using namespace screens;
    {
        ElementRoot root = MakeElementRoot("UIScreenEventMain", canvas, false);
        auto* screen = root.object->AddComponent<UIScreenEventMain>();
        WireElement(screen, root);
        engine::Transform* c = root.container;
        screen->txtTitle = Label("Title", c, {540, 1720}, {900, 120}, "Giant Hunt", 80.f);
        screen->txtTier = Label("Tier", c, {540, 1600}, {700, 80}, "", 52.f);
        screen->txtTickets = Label("Tickets", c, {540, 1500}, {400, 70}, "0", 48.f);
        Button("ButtonPlay", c, {540, 360}, {560, 170}, "Play", [screen] { screen->OnClickButtonPlay(); });
        Button("ButtonClose", c, {980, 1800}, {120, 120}, "X", [screen] { screen->OnClickButtonClose(); });
        root.object->SetActive(true);
    }
    {
        ElementRoot root = MakeElementRoot("UIScreenEventSuccess", canvas, true);
        auto* screen = root.object->AddComponent<UIScreenEventSuccess>();
        WireElement(screen, root);
        engine::Transform* c = root.container;
        Label("Title", c, {540, 1600}, {900, 120}, "Victory!", 80.f);
        screen->txtRewards = Label("Rewards", c, {540, 1200}, {800, 400}, "", 52.f);
        Button("ButtonContinue", c, {540, 520}, {560, 170}, "Continue", [screen] { screen->OnClickButtonContinue(); });
        root.object->SetActive(true);
    }
    {
        ElementRoot root = MakeElementRoot("UIScreenEventFail", canvas, true);
        auto* screen = root.object->AddComponent<UIScreenEventFail>();
        WireElement(screen, root);
        engine::Transform* c = root.container;
        Label("Title", c, {540, 1600}, {900, 120}, "Defeated", 80.f);
        Button("ButtonRetry", c, {540, 520}, {560, 170}, "Retry", [screen] { screen->OnClickButtonRetry(); });
        Button("ButtonClose", c, {980, 1800}, {120, 120}, "X", [screen] { screen->OnClickButtonClose(); });
        root.object->SetActive(true);
    }
}

}  // namespace content
