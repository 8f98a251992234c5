// What covers the screens: the floating damage texts, the alert toasts and, on top of
// everything, the circle-wipe cover of level transitions.
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/ZelvoLookClips.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/Screens.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/render/Material.h"
#include "ui/flow/hud/FloatingText.h"
#include "ui/flow/hud/FloatingTextManager.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"
#include "ui/pages/stages/AlertManagers.h"
#include "ui/framework/ProfilerRenderStatsLabel.h"

namespace content::screens {

using Qd::Zelvo::Runtime::ZelvoPlayer;
using Vexa::Game::UI::Components::FloatingText::FloatingText;
using Vexa::Game::UI::Components::FloatingText::FloatingTextManager;

namespace {

// A world-space damage number template, kept inactive under the manager. Its canvas is in
// metres (the number grows to scale one), so the text is sized in metres too.
FloatingText* DamageTemplate(const std::string& name, engine::Transform* parent, float fontSize) {
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(name, parent);
    object->SetActive(false);
    static_cast<engine::RectTransform*>(object->transform())->SetSizeDelta({fontSize * 5.f, fontSize * 1.4f});
    auto* number = object->AddComponent<FloatingText>();
    number->fontSize = fontSize;
    return number;
}

// The toast: a dark strip across the upper screen, below the top bar, with its text in white.
// It pops in, stays for 1.5 s and fades out.
ZelvoPlayer* Toast(const std::string& name, engine::Transform* parent, const std::string& message) {
    engine::RectTransform* panel = Rect(name, parent, {540, 1500}, {900, 140});
    auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.f);
    group->SetBlocksRaycasts(false);
    auto* face = panel->gameObject()->AddComponent<engine::Image>();
    face->SetColor({0.08f, 0.09f, 0.12f, 0.92f});
    face->SetRaycastTarget(false);
    engine::Text* text = Label("Message", panel, {450, 70}, {860, 120}, message, 44.f);
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    auto* player = engine::GameObject::Create("FbAlert", panel)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(2.f);
    auto& pop = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.f, 0.2f);
    pop.Targets().AddTarget(panel);
    Qd::Zelvo::Runtime::SetZelvoFromTo(pop.Scale(), glm::vec3(0.8f), glm::vec3(1.f));
    auto& in = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 0.f, 0.2f);
    in.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(in.Alpha(), 0.f, 1.f);
    auto& out = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 1.7f, 0.3f);
    out.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(out.Alpha(), 1.f, 0.f);
    return player;
}

}  // namespace

// The damage numbers stand in the world, each on its own canvas: their manager sits beside the
// screens' canvas, not in it.
void BuildFloatingTexts(engine::Transform* canvas) {
    engine::GameObject* object = engine::GameObject::Create("FloatingTextManager", canvas->parent());
    object->SetActive(false);
    auto* manager = object->AddComponent<FloatingTextManager>();
    engine::Transform* templates = engine::GameObject::Create("Templates", object->transform())->transform();
    manager->poolEntries.push_back({"Damage", DamageTemplate("DamageText", templates, 0.6f), 20});
    manager->poolEntries.push_back({"CriticalDamage", DamageTemplate("CriticalDamageText", templates, 0.8f), 10});
    object->SetActive(true);
}

void BuildAlertToasts(engine::Transform* canvas) {
    using namespace Vexa::Game::Managers::Alert;
    engine::Transform* toasts = Stretch("AlertToasts", canvas);
    const auto manager = [&](auto* tag, const std::string& name, const std::string& message) {
        using Manager = std::remove_pointer_t<decltype(tag)>;
        // A rect over the whole canvas, so the toast's panel is placed on the screen.
        engine::GameObject* object = Stretch(name, toasts)->gameObject();
        object->SetActive(false);
        auto* alert = object->AddComponent<Manager>();
        alert->alertPlayer = Toast("Toast", object->transform(), message);
        object->SetActive(true);
        return alert;
    };
    manager(static_cast<MoneyAlertManager*>(nullptr), "MoneyAlertManager", "Not enough money!");
    manager(static_cast<PrestigeButtonAlertManager*>(nullptr), "PrestigeButtonAlertManager",
            "Prestige unlocks in the next era!");
    manager(static_cast<PrestigeLevelAlertManager*>(nullptr), "PrestigeLevelAlertManager",
            "You need a higher prestige level!");
    manager(static_cast<TierLevelAlertManager*>(nullptr), "TierLevelAlertManager", "You need a higher prestige tier!");
    auto* upgrade = manager(static_cast<PrestigeUpgradeAlertManager*>(nullptr), "PrestigeUpgradeAlertManager", "");
    upgrade->txtAlertMessage =
        upgrade->alertPlayer->transform()->parent()->Find("Message")->GetComponent<engine::Text>();
}

namespace {

// The wipe's "_Radius" on its image's material: the open circle's share of the screen, 1 open
// and 0 covered.
class ZelvoClipCircleWipeRadius : public Qd::Zelvo::Modules::ZelvoSingleValueClip<engine::Image, float> {
public:
    Qd::Zelvo::Runtime::ZelvoInterpolation<float>& Radius() { return _interpolation; }

protected:
    float Read(engine::Image& image) const override {
        return image.material() != nullptr ? image.material()->GetFloat("_Radius") : 0.f;
    }
    void Write(engine::Image& image, const float& value) const override {
        if (engine::Material* material = image.material()) material->SetFloat("_Radius", value);
    }
};

// The cover's show or hide: its circle closing (from 1 to 0) or opening (from 0 to 1), the
// cover opaque, in the time of the other screens' fades.
ZelvoPlayer* Wipe(const std::string& name, engine::Transform* parent, engine::Image* wipe, float from, float to) {
    auto* player = engine::GameObject::Create(name, parent)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(kFadeSeconds);
    auto& radius = Qd::Zelvo::Runtime::AddZelvoClip<ZelvoClipCircleWipeRadius>(*player, 0.f, kFadeSeconds);
    radius.Targets().AddTarget(wipe);
    Qd::Zelvo::Runtime::SetZelvoFromTo(radius.Radius(), from, to);
    return player;
}

}  // namespace

void BuildTransitionScreen(engine::Transform* canvas) {
    using Vexa::Game::UI::Screens::LevelTransition::UIScreenLevelTransition;
    ElementRoot root = MakeElementRoot("UIScreenLevelTransition", canvas, false);
    auto* screen = root.object->AddComponent<UIScreenLevelTransition>();
    screen->Container = root.container->gameObject();
    auto* wipe = Stretch("Transition", root.container)->gameObject()->AddComponent<engine::Image>();
    static engine::Material* material = new engine::Material("Vexa/CircleWipe");  // shared by every boot
    material->SetFloat("_Radius", 0.f);
    wipe->SetMaterial(material);
    wipe->SetColor({0.f, 0.f, 0.f, 1.f});
    screen->imgTransition = wipe;
    // A show closes the circle over the screen, a hide opens it again.
    screen->FbShow = Wipe("FbShow", root.object->transform(), wipe, 1.f, 0.f);
    screen->FbHide = Wipe("FbHide", root.object->transform(), wipe, 0.f, 1.f);
    root.object->SetActive(true);
}

namespace {
bool& DeveloperOverlaysSlot() {
    static bool shown = false;
    return shown;
}
}  // namespace

void SetDeveloperOverlays(bool shown) { DeveloperOverlaysSlot() = shown; }
bool DeveloperOverlays() { return DeveloperOverlaysSlot(); }

// The renderer's counters in the top-left corner, for the developers' eyes only.
void BuildRenderStatsLabel(engine::Transform* canvas) {
    engine::Text* text = Label("RenderStats", canvas, {200, 1895}, {380, 40}, "", 24.f);
    text->gameObject()->AddComponent<Vexa::Game::Debugger::ProfilerRenderStatsLabel>()->text = text;
}

}  // namespace content::screens
