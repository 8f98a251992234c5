// The lists the scene and the headless player keep between frames read as fresh walks do, on
// every frame of a played level and the menus around it.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "app/UiTree.h"
#include "game/boot/GameManager.h"
#include "game/level/LevelCreator.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventHandlers.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"

namespace vexa::app {
namespace {

using engine::GameObject;
using engine::RectTransform;
using Vexa::Game::Managers::GameManager;

template <typename T>
std::vector<T*> Scanned(bool includeInactive) {
    std::vector<T*> found;
    engine::SceneManager::ForEachObject(includeInactive, [&](GameObject* go) {
        for (T* t : go->GetComponents<T>()) found.push_back(t);
        return true;
    });
    return found;
}

template <typename T>
::testing::AssertionResult TypeQueriesMatchAScan(const char* type) {
    for (const bool inactive : {false, true}) {
        const std::vector<T*> scanned = Scanned<T>(inactive);
        if (engine::SceneManager::FindObjectsByType<T>(inactive) != scanned)
            return ::testing::AssertionFailure() << "FindObjectsByType<" << type << ">(" << inactive << ")";
        if (engine::SceneManager::FindFirstObjectByType<T>(inactive) != (scanned.empty() ? nullptr : scanned.front()))
            return ::testing::AssertionFailure() << "FindFirstObjectByType<" << type << ">(" << inactive << ")";
    }
    return ::testing::AssertionSuccess();
}

std::string Names(const std::vector<GameObject*>& objects) {
    std::string names;
    for (const GameObject* go : objects) names += go->name() + " ";
    return names;
}

// The first level of a new player, played as `vexa play` plays it, and the menus after it: after
// every frame the kept pressables are the ones a walk of the canvases finds, in its order, and
// each type query finds what a scan of every object finds.
TEST(KeptLists, PressablesAndTypeQueriesMatchFreshWalksOnEveryFrameOfPlay) {
    engine::testing::Harness h;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "game").string();
    options.clockStart = engine::DateTime(2030, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));
    std::vector<std::string> lines;
    std::optional<Journey> journey;
    journey.emplace([&](const std::string& line) { lines.push_back(line); });
    play.FrameStepped.Subscribe([&](long) { journey->Update(); });

    using Vexa::Game::Components::Player::PlayerController;
    using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
    using Vexa::UI::Core::Components::Element::UIElement;
    // Under the sanitizers, which run this several times slower, every frame of the two seconds
    // after the level starts and after it ends, and every fourth frame between.
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kEvery = 4;
#else
    constexpr long kEvery = 1;
#endif
    int mismatches = 0, framesInLevel = 0, menuFramesAfter = 0;
    bool levelDone = false, wasInLevel = false;
    long lastChange = 0;
    for (long frame = 0; frame < 60L * 60 * 6 && menuFramesAfter < 60 * 30 && journey->Stuck().empty(); ++frame) {
        play.Step(1);
        const bool inLevel = GameManager::Instance()->GameState == GameManager::eGameState::Game;
        framesInLevel += inLevel ? 1 : 0;
        levelDone = levelDone || (framesInLevel > 0 && !inLevel);
        if (levelDone) ++menuFramesAfter;
        if (inLevel != wasInLevel) lastChange = frame;
        wasInLevel = inLevel;
        if (frame % kEvery != 0 && frame - lastChange > 120) continue;
        const std::vector<GameObject*> kept = UiTree::Pressables(), walked = UiTree::PressablesByWalk();
        const bool types =
            TypeQueriesMatchAScan<PlayerController>("PlayerController") &&
            TypeQueriesMatchAScan<LevelCreator>("LevelCreator") && TypeQueriesMatchAScan<UIElement>("UIElement") &&
            TypeQueriesMatchAScan<engine::Canvas>("Canvas") && TypeQueriesMatchAScan<engine::Behaviour>("Behaviour");
        if ((kept != walked || !types) && ++mismatches <= 3) {
            ADD_FAILURE() << "frame " << frame << (types ? "" : ": a type query differs from a scan")
                          << "\n kept:   " << Names(kept) << "\n walked: " << Names(walked);
        }
    }
    EXPECT_EQ(journey->Stuck(), "");
    EXPECT_GT(framesInLevel, 60 * 10);
    EXPECT_TRUE(levelDone) << "the level never ended";
    EXPECT_GE(menuFramesAfter, 60 * 30);
    EXPECT_EQ(mismatches, 0);
    play.Close();
}

// Each kind of change the kept pressables follow, on a small canvas: the list after each is the
// walk's, in the walk's order (popups before their siblings, parents before children).
TEST(KeptLists, PressablesFollowEachKindOfChange) {
    engine::testing::Harness h;
    using Vexa::UI::Core::Components::Button::UIButton;
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const auto rect = [](const std::string& name, GameObject* parent) {
        return GameObject::Create<RectTransform>(name, parent->transform());
    };
    const auto button = [&](const std::string& name, GameObject* parent) {
        GameObject* go = rect(name, parent);
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        go->AddComponent<UIButton>()->VisibilityState = UIButton::eVisibility::Shown;
        go->SetActive(true);
        return go;
    };
    GameObject* screen = rect("Screen", canvas);
    GameObject* a = button("A", screen);
    GameObject* b = button("B", screen);
    GameObject* panel = rect("Panel", screen);
    GameObject* c = button("C", panel);
    class UIPopupTest : public Vexa::UI::Core::Components::Element::UIElement {};
    GameObject* popup = nullptr;
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"built", [] {}},
        {"a parent hidden", [&] { panel->SetActive(false); }},
        {"shown again", [&] { panel->SetActive(true); }},
        {"a button made in front", [&] { button("D", screen)->transform()->SetAsFirstSibling(); }},
        {"a popup made last",
         [&] {
             popup = rect("Popup", screen);
             popup->AddComponent<UIPopupTest>();
             button("Close", popup);
         }},
        {"moved under another parent", [&] { a->transform()->SetParent(panel->transform()); }},
        {"a sibling index", [&] { c->transform()->SetAsLastSibling(); }},
        {"a handler disabled", [&] { b->GetComponent<UIButton>()->SetEnabled(false); }},
        {"a handler enabled", [&] { b->GetComponent<UIButton>()->SetEnabled(true); }},
        {"a button destroyed", [&] { engine::DestroyImmediate(c); }},
        {"a handler added to a plain rect",
         [&] {
             panel->SetActive(false);
             panel->AddComponent<UIButton>()->VisibilityState = UIButton::eVisibility::Shown;
             panel->SetActive(true);
         }},
        {"a frame", [&] { h.Step(); }},
        {"the popup hidden", [&] { popup->SetActive(false); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        const std::vector<GameObject*> kept = UiTree::Pressables(), walked = UiTree::PressablesByWalk();
        EXPECT_EQ(kept, walked) << step << "\n kept:   " << Names(kept) << "\n walked: " << Names(walked);
    }
    EXPECT_EQ(Names(UiTree::Pressables()), "D B Panel A ");
}

// Root canvases at one sorting order: a popup's goes first, else the later one. A root whose
// object takes or loses a popup part moves at the next look, while the world's objects come and
// go between the looks.
TEST(KeptLists, RootCanvasesFollowARootBecomingAPopup) {
    engine::testing::Harness h;
    using Vexa::UI::Core::Components::Button::UIButton;
    class UIPopupRoot : public Vexa::UI::Core::Components::Element::UIElement {};
    const auto root = [](const std::string& name, const std::string& buttonName) {
        GameObject* canvas = GameObject::Create<RectTransform>(name);
        canvas->AddComponent<engine::Canvas>();
        GameObject* go = GameObject::Create<RectTransform>(buttonName, canvas->transform());
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        go->AddComponent<UIButton>()->VisibilityState = UIButton::eVisibility::Shown;
        go->SetActive(true);
        return canvas;
    };
    GameObject* first = root("First", "A");
    root("Second", "B");
    UIPopupRoot* popup = nullptr;
    const std::vector<std::tuple<std::string, std::function<void()>, std::string>> steps = {
        {"built", [] {}, "B A "},
        {"a world object made", [] { GameObject::Create("World"); }, "B A "},
        {"the first root made a popup", [&] { popup = first->AddComponent<UIPopupRoot>(); }, "A B "},
        {"a world object made", [] { GameObject::Create("World"); }, "A B "},
        {"a frame", [&] { h.Step(); }, "A B "},
        {"its popup part destroyed", [&] { engine::DestroyImmediate(popup); }, "B A "},
        {"a world object made", [] { GameObject::Create("World"); }, "B A "},
    };
    for (const auto& [step, change, expected] : steps) {
        change();
        EXPECT_EQ(Names(UiTree::Pressables()), expected) << step;
        EXPECT_EQ(Names(UiTree::PressablesByWalk()), expected) << step;
    }
}

}  // namespace
}  // namespace vexa::app
