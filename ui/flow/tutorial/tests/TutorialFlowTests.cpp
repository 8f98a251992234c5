// The tutorial in the shipped game: the first era's group after the first level build, its steps
// completed by what the player does (taps through the event system, a level played on), the
// completion kept over a restart, the skip setting, and the group swap when the era changes.
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/canvas/CanvasGroup.h"

#include "content/prefabs/Prefabs.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/world/DB_Tutorial.h"
#include "game/boot/PlayerDataSo.h"
#include "game/inventory/MergeManager.h"
#include "game/level/LevelCreator.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "game/testing/BonusesFixture.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/tutorial/TutorialCondition_UI.h"
#include "ui/flow/tutorial/TutorialCondition_World.h"
#include "ui/flow/tutorial/TutorialGroupLoader.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "ui/flow/tutorial/TutorialStepGoal.h"

namespace {

using bonuses_testing::BonusesFixture;
using Vexa::Game::Components::RunnerLevel::LevelCreation::LevelCreator;
using Vexa::Game::UI::Tutorial::TutorialCondition_World;
using Vexa::Game::UI::Tutorial::TutorialGroupLoader;
using Vexa::Game::UI::Tutorial::TutorialManager;
using Vexa::Game::UI::Tutorial::TutorialStepGoal;

bool Completed(const char* row) { return DB_Tutorial::GetEntity(row)->isCompleted(); }

std::string Shown(const char* row) { return std::string("[TutorialCondition] Tutorial step '") + row + "' shown."; }

TutorialStepGoal* GoalOf(const char* row) {
    for (TutorialStepGoal* goal : engine::SceneManager::FindObjectsByType<TutorialStepGoal>(true))
        if (goal->step && goal->step->tutorialName == row) return goal;
    return nullptr;
}

class Tutorial : public BonusesFixture {
protected:
    // The player stands at this level of the first era, the steps before it done, and the game
    // boots again there, as after quitting on that level.
    void ReachLevel(int levelIndex, std::int64_t cash) {
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(levelIndex);
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(levelIndex);
        for (const char* row : {"tutorial_steer", "tutorial_weapon_gate", "tutorial_water_jets", "tutorial_level_end"})
            DB_Tutorial::GetEntity(row)->SetisCompleted(true);
        SetBalance(DB_Currency::E_Cash(), cash);
        RestartGame();
    }

    // Both steps show, and the first's hint is the one seen.
    void ExpectHintOfFirst(const char* seenRow, const char* hiddenRow) {
        TutorialStepGoal* seen = GoalOf(seenRow);
        TutorialStepGoal* hidden = GoalOf(hiddenRow);
        ASSERT_NE(seen, nullptr) << seenRow;
        ASSERT_NE(hidden, nullptr) << hiddenRow;
        ASSERT_TRUE(seen->IsShowing()) << seenRow;
        ASSERT_TRUE(hidden->IsShowing()) << hiddenRow;
        EXPECT_TRUE(seen->HintSeen()) << seenRow;
        EXPECT_FALSE(hidden->HintSeen()) << "two hints at once";
    }

    // Taps the button the step points at, where a person would.
    void TapPointedButton(const char* row) {
        TutorialStepGoal* goal = GoalOf(row);
        ASSERT_NE(goal, nullptr) << row;
        ASSERT_TRUE(goal->IsShowing()) << row << " is not showing";
        engine::RectTransform* button = goal->Target();
        ASSERT_NE(button, nullptr) << row << " points at nothing";
        ASSERT_TRUE(goal->pointer->gameObject()->activeInHierarchy())
            << "the pointer is not on " << button->gameObject()->name();
        // It shows its finger just outside the button, pointing at it, and leaves the button free.
        const auto pointed = button->GetWorldCorners(), finger = goal->pointer->GetWorldCorners();
        const float centreX = (finger[0].x + finger[2].x) * 0.5f;
        EXPECT_NEAR(centreX, (pointed[0].x + pointed[2].x) * 0.5f, 1.f);
        EXPECT_TRUE(finger[2].y <= pointed[0].y + 0.5f || finger[0].y >= pointed[2].y - 0.5f)
            << "the pointer covers the button";
        const auto* picture = goal->pointer->gameObject()->GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->sprite(), nullptr) << "the pointer has no picture";
        engine::Input::scripted().Tap(button);
        h.StepUntil([row] { return Completed(row); }, 300);
    }
};

TEST_F(Tutorial, FirstLevelBuildFliesOverTheLevelThenTheGateStepWaitsForAGate) {
    EXPECT_TRUE(log.HasLine("[TutorialGroupLoader] Loaded group T1_E1."));
    EXPECT_TRUE(log.HasLine(Shown("tutorial_steer")));
    EXPECT_TRUE(log.HasLine(Shown("tutorial_weapon_gate")));
    EXPECT_FALSE(log.HasLine(Shown("tutorial_anvil_craft")));  // a later level's step

    // The flythrough holds the rails until it lands back at the player.
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 1);
    h.StepSeconds(18.f);
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
    EXPECT_TRUE(Completed("tutorial_steer"));
    EXPECT_FALSE(Completed("tutorial_weapon_gate"));
    EXPECT_TRUE(GoalOf("tutorial_weapon_gate")->IsShowing());
    // A step of the run: its hint waits for the run, not on the main menu.
    EXPECT_FALSE(GoalOf("tutorial_weapon_gate")->hint->activeSelf());
    TapStages("ButtonPlay");
    h.StepSeconds(2.f);
    EXPECT_TRUE(GoalOf("tutorial_weapon_gate")->hint->activeSelf());
    EXPECT_EQ(log.Errors().size(), 0u) << log.Errors().front();
}

// The second level shows two steps at once (the water jets and the level end): one hint is seen
// at a time, the first step's, and the next comes once the first is done.
TEST_F(Tutorial, HintsOfStepsShownTogetherShowOneAtATime) {
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(1);
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(1);
    for (const char* row : {"tutorial_steer", "tutorial_weapon_gate"})
        DB_Tutorial::GetEntity(row)->SetisCompleted(true);
    RestartGame();
    TapStages("ButtonPlay");
    h.StepSeconds(2.f);
    ASSERT_NO_FATAL_FAILURE(ExpectHintOfFirst("tutorial_water_jets", "tutorial_level_end"));
    TutorialStepGoal* jets = GoalOf("tutorial_water_jets");
    TutorialStepGoal* end = GoalOf("tutorial_level_end");
    // A water jet picked, as the selector area tells it.
    Vexa::Game::Components::WaterJets::WaterJetSelectorArea::OnWaterJetSelected.Invoke(nullptr);
    h.Step(3);
    EXPECT_FALSE(jets->IsShowing());
    EXPECT_FALSE(jets->HintSeen());
    EXPECT_TRUE(end->HintSeen()) << "the next hint did not come";
}

// A step of the level played comes before one shown again from an earlier level, though built
// after it: at the merge's level the anvil's step, still not done, shows too and points at the
// same button, and the merge's hint is the one seen until the merge is done.
TEST_F(Tutorial, StepOfTheLevelPlayedShowsItsHintBeforeOneFromAnEarlierLevel) {
    ReachLevel(3, 100000);
    for (int frame = 0; frame < 30; ++frame) {
        h.Step();
        SCOPED_TRACE(frame);
        ASSERT_NO_FATAL_FAILURE(ExpectHintOfFirst("tutorial_merge", "tutorial_anvil_craft"));
    }
    TutorialStepGoal* craft = GoalOf("tutorial_anvil_craft");
    TutorialStepGoal* merge = GoalOf("tutorial_merge");
    EXPECT_LT(craft->Rank().second, merge->Rank().second) << "the anvil's step was built first";
    EXPECT_LT(merge->Rank(), craft->Rank());
    // Three weapons merged, as the merge manager tells it.
    Vexa::Game::Managers::MergeManager::Instance()->ActionWeaponsMergedPermanent.Invoke(nullptr, nullptr, 3, {});
    h.Step(3);
    EXPECT_TRUE(Completed("tutorial_merge"));
    EXPECT_FALSE(merge->HintSeen());
    EXPECT_TRUE(craft->HintSeen()) << "the earlier level's hint did not come";
}

// The main-screen steps: each is shown at its level, points at its button, and a tap there does
// the thing that completes it; the completion is saved and still there after a restart.
TEST_F(Tutorial, MainScreenStepsCompleteByTappingThePointedButtonAndStayCompleted) {
    struct Case {
        int level;
        const char* row;
        const char* button;
    };
    for (const Case& c : {Case{2, "tutorial_anvil_craft", "ButtonAnvil"},
                          Case{4, "tutorial_stat_upgrade", "ButtonIncremental_Income"}}) {
        SCOPED_TRACE(c.row);
        ReachLevel(c.level, 100000);
        engine::testing::LogCapture played;  // the restart dropped the fixture's capture
        ASSERT_NE(GoalOf(c.row), nullptr);
        EXPECT_TRUE(GoalOf(c.row)->IsShowing());
        ASSERT_FALSE(Completed(c.row));
        EXPECT_EQ(GoalOf(c.row)->Target()->gameObject()->name(), c.button);
        TapPointedButton(c.row);
        EXPECT_TRUE(Completed(c.row));
        EXPECT_TRUE(played.HasLine(std::string("[TutorialCondition] Tutorial step '") + c.row + "' completed."));
        engine::App::SendApplicationQuit();
        h.Restart();  // killed, not saved on the way: the step saved its own completion
        Boot();
        EXPECT_TRUE(Completed(c.row));
    }
}

// A step's hint and pointer are seen only while its button is: on another page of the main
// screen they go, and come back with the page.
TEST_F(Tutorial, AStepsHintAndPointerShowOnlyWhileItsButtonIsInFront) {
    ReachLevel(2, 100000);
    h.Step(3);
    TutorialStepGoal* goal = GoalOf("tutorial_anvil_craft");
    ASSERT_NE(goal, nullptr);
    ASSERT_TRUE(goal->IsShowing());
    const auto seen = [goal] {
        return goal->hint->activeInHierarchy() && goal->pointer->gameObject()->activeInHierarchy();
    };
    EXPECT_TRUE(seen()) << "not shown beside its button";
    // The pointer wears its picture and stands over or under the middle of its button.
    const auto* picture = goal->pointer->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->sprite(), nullptr) << "the pointer has no picture";
    EXPECT_TRUE(picture->sprite() == goal->pointerUp || picture->sprite() == goal->pointerDown);
    const auto button = goal->Target()->GetWorldCorners(), pointer = goal->pointer->GetWorldCorners();
    EXPECT_NEAR((pointer[0].x + pointer[2].x) * 0.5f, (button[0].x + button[2].x) * 0.5f, 1.f);
    EXPECT_TRUE(pointer[0].y >= button[1].y - 1.f || pointer[1].y <= button[0].y + 1.f)
        << "the pointer covers its button";
    const auto tab = [](const char* name) {
        std::function<engine::Transform*(engine::Transform*)> find = [&](engine::Transform* t) -> engine::Transform* {
            if (t->gameObject()->name() == name) return t;
            for (int i = 0; i < t->childCount(); ++i)
                if (engine::Transform* found = find(t->GetChild(i))) return found;
            return nullptr;
        };
        return static_cast<engine::RectTransform*>(
            find(Vexa::Game::UI::Screens::Main::UIScreenMain::Instance()->transform()));
    };
    ASSERT_NE(tab("TabShop"), nullptr);
    engine::Input::scripted().Tap(tab("TabShop"));
    h.StepSeconds(1.f);
    EXPECT_TRUE(goal->IsShowing());
    EXPECT_FALSE(goal->hint->activeInHierarchy()) << "the hint stays over the shop";
    EXPECT_FALSE(goal->pointer->gameObject()->activeInHierarchy()) << "the pointer stays over the shop";
    engine::Input::scripted().Tap(tab("TabStages"));
    h.StepSeconds(1.f);
    EXPECT_TRUE(seen()) << "not back with the stages page";
    // A canvas group above the button fading it under half: they go, and come back with it.
    auto* group = goal->Target()->parent()->gameObject()->AddComponent<engine::CanvasGroup>();
    h.Step(2);
    EXPECT_TRUE(seen()) << "gone under a group at full alpha";
    group->SetAlpha(0.3f);
    h.Step(2);
    EXPECT_FALSE(seen()) << "stays over a faded button";
    group->SetAlpha(1.f);
    h.Step(2);
    EXPECT_TRUE(seen()) << "not back with the button";
}

// What lies in the world changes nothing of a step over a screen's button, even a label right
// behind it; the pointer follows the button when it moves, and a popup over it hides them both.
TEST_F(Tutorial, AStepsPointerFollowsItsButtonWhateverTheWorldDoesBehindIt) {
    ReachLevel(2, 100000);
    h.Step(3);
    TutorialStepGoal* goal = GoalOf("tutorial_anvil_craft");
    ASSERT_NE(goal, nullptr);
    const auto seen = [goal] {
        return goal->hint->activeInHierarchy() && goal->pointer->gameObject()->activeInHierarchy();
    };
    ASSERT_TRUE(seen());
    engine::RectTransform* button = goal->Target();
    const auto centreX = [](const std::array<glm::vec3, 4>& c) { return (c[0].x + c[2].x) * 0.5f; };
    const auto corners = button->GetWorldCorners();
    const glm::vec2 centre((corners[0] + corners[2]) * 0.5f);
    const auto pointerAt = goal->pointer->GetWorldCorners();
    const glm::vec3 hintAt = goal->hint->transform()->position();

    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(centre, 0.f));
    auto* label = engine::GameObject::Create<engine::RectTransform>("Label");
    label->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    auto* labelRect = static_cast<engine::RectTransform*>(label->transform());
    labelRect->SetSizeDelta({4, 4});
    labelRect->SetPosition(ray.origin + ray.direction * 10.f);
    label->AddComponent<engine::Image>();
    std::vector<engine::RaycastResult> all;
    engine::GraphicRaycaster::RaycastAll(centre, all);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [label](const engine::RaycastResult& r) {
        return r.gameObject.get() == label;
    })) << "the label is not behind the button";
    for (int frame = 0; frame < 10; ++frame) {
        labelRect->SetPosition(ray.origin + ray.direction * (10.f + 0.1f * float(frame)));
        label->SetActive(frame % 3 != 2);
        h.Step(1);
        EXPECT_TRUE(seen()) << "hidden by the world, frame " << frame;
        EXPECT_EQ(goal->pointer->GetWorldCorners(), pointerAt) << "frame " << frame;
        EXPECT_EQ(goal->hint->transform()->position(), hintAt) << "frame " << frame;
    }

    button->SetAnchoredPosition(button->anchoredPosition() + glm::vec2(40.f, 0.f));
    h.Step(2);
    EXPECT_TRUE(seen()) << "gone once its button moved";
    EXPECT_NEAR(centreX(goal->pointer->GetWorldCorners()), centreX(button->GetWorldCorners()), 1.f);
    EXPECT_NEAR(centreX(goal->pointer->GetWorldCorners()), centreX(pointerAt) + 40.f, 1.f);

    auto* popup = engine::GameObject::Create<engine::RectTransform>("Popup");
    popup->AddComponent<engine::Canvas>()->SetSortingOrder(60);
    auto* popupRect = static_cast<engine::RectTransform*>(popup->transform());
    popupRect->SetSizeDelta({1080, 1920});
    popupRect->SetPosition({540, 960, 0});
    popup->AddComponent<engine::Image>();
    h.Step(2);
    EXPECT_FALSE(seen()) << "stays over a popup";
    popup->SetActive(false);
    h.Step(2);
    EXPECT_TRUE(seen()) << "not back once the popup is gone";
    EXPECT_EQ(log.Errors().size(), 0u) << log.Errors().front();
}

TEST_F(Tutorial, MergeStepCompletesWhenThreeCraftsMerge) {
    ReachLevel(3, 100000);
    ASSERT_TRUE(GoalOf("tutorial_merge")->IsShowing());
    for (int tap = 0; tap < 12 && !Completed("tutorial_merge"); ++tap) {
        engine::Input::scripted().Tap(GoalOf("tutorial_merge")->Target());
        h.Step(60);
    }
    EXPECT_TRUE(Completed("tutorial_merge"));
}

// A permanent step done is shown again at the next build; a done step of its own level only
// (the gate step) is hidden and never due again.
TEST_F(Tutorial, CompletedPermanentStepShowsAgainAndAnOrdinaryOneDoesNot) {
    ReachLevel(2, 100000);
    TapPointedButton("tutorial_anvil_craft");
    ASSERT_TRUE(Completed("tutorial_anvil_craft"));
    engine::testing::LogCapture build;  // from here on
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(5);
    LevelCreator::Instance()->Initialize();
    EXPECT_TRUE(build.HasLine(Shown("tutorial_anvil_craft")));
    EXPECT_FALSE(build.HasLine(Shown("tutorial_weapon_gate")));
    EXPECT_TRUE(build.HasLine(Shown("tutorial_merge")));  // permanent and reached, still to do
    // Done already: the pointer does not come back on the anvil for it.
    h.Step(5);
    EXPECT_FALSE(GoalOf("tutorial_anvil_craft")->IsShowing());
    EXPECT_TRUE(GoalOf("tutorial_merge")->IsShowing());
}

struct SkipBeforeBoot {
    SkipBeforeBoot() { content::SetSkipTutorial(true); }
    ~SkipBeforeBoot() { content::SetSkipTutorial(false); }
};

class SkippedTutorial : SkipBeforeBoot, public BonusesFixture {};

TEST_F(SkippedTutorial, FreshFolderShowsNoStepAndOffersNeedNotWait) {
    EXPECT_FALSE(log.Contains("' shown."));
    DB_Tutorial::ForEachEntity([](DB_Tutorial* row) {
        const bool inFirstGroup =
            row->Level() != nullptr && row->Era() != nullptr && row->Era()->name() == "Era 1 Stone";
        if (inFirstGroup) {
            EXPECT_TRUE(row->isCompleted()) << row->name();
        }
    });
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
    EXPECT_FALSE(TutorialManager::Instance()->HasAnyPendingTutorialForCurrentState());
}

// Moving to the second era unloads the first era's group (its flythrough let go mid-flight) and
// loads the second's; a position without a group is warned about once.
TEST_F(Tutorial, EraChangeSwapsTheGroupAndAMissingGroupIsWarnedOnce) {
    TutorialGroupLoader* loader = TutorialGroupLoader::Active();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->LoadedGroup("T1_E1"), nullptr);
    ASSERT_EQ(TutorialCondition_World::RailTutorialLockCount(), 1);

    // Without permanent steps nothing of the first era stays wanted.
    DB_Tutorial::ForEachEntity([](DB_Tutorial* row) { row->SetisPermanent(false); });
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
    LevelCreator::Instance()->Initialize();
    EXPECT_EQ(loader->LoadedGroup("T1_E1"), nullptr);
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
    ASSERT_NE(loader->LoadedGroup("T1_E2"), nullptr);
    EXPECT_FALSE(loader->IsKnownMissing("T1_E2"));
    EXPECT_TRUE(log.HasLine(Shown("tutorial_funds")));

    // A timeline the content does not have: its group is missing, warned about once.
    DB_PlayerProgress::E_Default()->SetCurrentTimelineIndex(2);
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(0);
    loader->EnsureCurrentGroupsInternal();
    EXPECT_TRUE(loader->IsKnownMissing("T3_E1"));
    const std::string warning = "[TutorialGroupLoader] Grup prefab'ı bulunamadı: T3_E1";
    loader->EnsureCurrentGroupsInternal();
    EXPECT_EQ(log.Occurrences(warning), 1);

    // Once it has a group, a new loader (a new scene) loads it.
    engine::Prefabs::Register(std::string(TutorialGroupLoader::ResourcePathPrefix) + "T3_E1",
                              [](engine::Transform* parent) { return engine::GameObject::Create("T3_E1", parent); });
    engine::DestroyImmediate(loader->gameObject());
    engine::GameObject::Create("TutorialGroupLoader")->AddComponent<TutorialGroupLoader>();
    TutorialGroupLoader::EnsureCurrentGroups();
    ASSERT_NE(TutorialGroupLoader::Active(), nullptr);
    EXPECT_NE(TutorialGroupLoader::Active()->LoadedGroup("T3_E1"), nullptr);
    EXPECT_EQ(TutorialGroupLoader::Active()->LoadedGroup("T1_E2"), nullptr);
}

// A permanent step of the first era keeps its group loaded once reached.
TEST_F(Tutorial, ReachedPermanentStepKeepsItsEraGroupLoaded) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(0);
    LevelCreator::Instance()->Initialize();
    EXPECT_NE(TutorialGroupLoader::Active()->LoadedGroup("T1_E1"), nullptr);
}

}  // namespace
