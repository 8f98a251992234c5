// The tutorial's rules on their own: positions, group names, the loop rule, the relay's change
// test; and, in the booted game, the rail lock of world steps and the wait of delayed UI steps.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "data/core/DB_PlayerProgress.h"
#include "ui/framework/UIManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_Tutorial.h"
#include "game/runner/RailGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/camera/CameraPath.h"
#include "platform/render/camera/VirtualCamera.h"
#include "game/testing/BonusesFixture.h"
#include "ui/flow/tutorial/TutorialCanvasGroupRelay.h"
#include "ui/flow/tutorial/TutorialCondition_UI.h"
#include "ui/flow/tutorial/TutorialCondition_World.h"
#include "ui/flow/tutorial/TutorialGroupLoader.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "ui/flow/tutorial/TutorialProgressIndices.h"

namespace {

using Vexa::Game::Components::RailSlideZones::RailGenerator;
using Vexa::Game::UI::Tutorial::TutorialCanvasGroupRelay;
using Vexa::Game::UI::Tutorial::TutorialCondition_UI;
using Vexa::Game::UI::Tutorial::TutorialCondition_World;
using Vexa::Game::UI::Tutorial::TutorialGroupLoader;
using Vexa::Game::UI::Tutorial::TutorialManager;
using Vexa::Game::UI::Tutorial::TutorialProgressIndices;

// Three numbers are compared in order of weight, a later one counting only when those before it
// are equal.
TEST(TutorialProgressIndices, ComparesTimelineThenEraThenLevel) {
    struct Case {
        // Both positions are written {timeline, era, level}; sign is the expected order of a
        // against b: -1 before, 0 the same, 1 after.
        int a[3], b[3], sign;
    };
    // In the first case era 1 is before era 2, so level 5 against level 0 is not asked. In the
    // second, timeline 1 outweighs era 9 and level 9. The last two share timeline and era, and the
    // level decides.
    for (const Case& c : {Case{{0, 1, 5}, {0, 2, 0}, -1}, Case{{1, 0, 0}, {0, 9, 9}, 1}, Case{{0, 2, 3}, {0, 2, 3}, 0},
                          Case{{0, 2, 4}, {0, 2, 3}, 1}}) {
        const int r = TutorialProgressIndices::Compare(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]);
        // (r > 0) - (r < 0) folds the result to -1, 0 or 1, so Compare is held to its sign and may
        // return a number of any size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a[0] << c.a[1] << c.a[2] << " vs " << c.b[0] << c.b[1] << c.b[2];
    }
}

// The indices passed in start at 0 and the names at 1, so each number goes up by one: (1, 11)
// gives T2_E12, with no padding.
TEST(TutorialGroupLoader, GroupNamesCountFromOne) {
    EXPECT_EQ(TutorialGroupLoader::GroupName(0, 0), "T1_E1");
    EXPECT_EQ(TutorialGroupLoader::GroupName(0, 2), "T1_E3");
    EXPECT_EQ(TutorialGroupLoader::GroupName(1, 11), "T2_E12");
}

// A difference of 0.001 counts as a change and is passed on; one of about 0.0000005 counts as the
// same value.
TEST(TutorialCanvasGroupRelay, ForwardsOnlyChangesAboveTheTolerance) {
    EXPECT_FALSE(TutorialCanvasGroupRelay::Approximately(1.f, 0.999f));
    EXPECT_TRUE(TutorialCanvasGroupRelay::Approximately(1.f, 0.9999995f));
    EXPECT_TRUE(TutorialCanvasGroupRelay::Approximately(0.f, 0.f));
}

// These tests run in the booted game, so whatever the first level build started is already under
// way when a test body begins.
class TutorialInGame : public bonuses_testing::BonusesFixture {
protected:
    // A world step riding a two-point path for the given seconds.
    TutorialCondition_World* Flythrough(float seconds) {
        // The path and the camera are made as children of the step's object, so the caller needs
        // just the step to reach or destroy the whole flythrough.
        engine::GameObject* object = engine::GameObject::Create("World step");
        auto* step = object->AddComponent<TutorialCondition_World>();
        auto* path = engine::GameObject::Create("Path", object->transform())->AddComponent<engine::CameraPath>();
        path->SetWaypoints({{0, 0, 0}, {0, 0, 50}});
        auto* camera = engine::GameObject::Create("Cam", object->transform())->AddComponent<engine::VirtualCamera>();
        camera->AddPathBody().SetPath(path);
        // The step is given the camera's transform, not the component, so the path body has to sit
        // on that same object.
        step->virtualCam = camera->transform();
        step->worldTutorialTrackedDollyDuration = seconds;
        return step;
    }

    // The first era's flythrough of the first level lands first.
    void LetTheFirstFlythroughLand() {
        // The flythrough started at boot holds one count of the rail lock. Without this wait the
        // exact counts checked afterwards would be one too high.
        h.StepSeconds(18.f);
        ASSERT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
    }
};

TEST_F(TutorialInGame, LevelLoopRuleMapsPastTheLastLayout) {
    DB_Era* era = DB_Era::GetEntity("Era 1 Stone");
    ASSERT_NE(era, nullptr);
    // Read from the row, so the expectations below hold whatever loop index the data gives this
    // era.
    const int loop = era->LevelLoopIndex();
    EXPECT_EQ(TutorialManager::CalculateLevelPrefabIndex(3, era, 10), 3);
    // Level 10 is the first past layouts 0 to 9, and it lands on the loop index itself.
    EXPECT_EQ(TutorialManager::CalculateLevelPrefabIndex(10, era, 10), loop);
    // The remainder is taken before the sum: level 12 is 2 past the end, and 10 - loop layouts
    // repeat. With a loop index of 4 that is 4 + 2 % 6 = 6; with 9, one layout repeats and the
    // result stays 9.
    EXPECT_EQ(TutorialManager::CalculateLevelPrefabIndex(12, era, 10), loop + 2 % (10 - loop));
    // With no era or no layouts there is nothing to loop over, and the answer is index 0.
    EXPECT_EQ(TutorialManager::CalculateLevelPrefabIndex(5, nullptr, 10), 0);
    EXPECT_EQ(TutorialManager::CalculateLevelPrefabIndex(5, era, 0), 0);
    EXPECT_EQ(TutorialManager::GetEraIndex(era), era->RowIndex());
    // A missing era gives -1, which can't be mistaken for the first era's index 0.
    EXPECT_EQ(TutorialManager::GetEraIndex(nullptr), -1);
}

// Two flythroughs scheduled together hold the lock twice; the rails stay shown until the
// second lands, and a step destroyed in mid-flight gives its count back.
TEST_F(TutorialInGame, RailLockCountsTwoFlythroughsDownToZero) {
    LetTheFirstFlythroughLand();
    engine::GameObject* zone = engine::GameObject::Create("Rail zone");
    // The zone is off while it is put together, so the generator goes active with its container
    // already set.
    zone->SetActive(false);
    auto* rails = zone->AddComponent<RailGenerator>();
    rails->container = engine::GameObject::Create("Rails", zone->transform())->transform();
    zone->SetActive(true);

    // The lengths of 1 and 2 seconds leave a gap, so the check at 1.4 seconds falls after the
    // first landing and before the second.
    TutorialCondition_World* shorter = Flythrough(1.f);
    TutorialCondition_World* longer = Flythrough(2.f);
    shorter->ShowTutorialInternal();
    longer->ShowTutorialInternal();
    // No frame has run since the two calls: the lock is taken within ShowTutorialInternal, not at
    // the next update.
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 2);
    EXPECT_TRUE(rails->container->gameObject()->activeSelf());

    h.StepSeconds(1.4f);
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 1);
    EXPECT_TRUE(rails->container->gameObject()->activeSelf()) << "the other flythrough still needs the rails";
    rails->SetRailsAndCheckpointsActive(false);  // the zone's own switch-off waits too
    EXPECT_TRUE(rails->container->gameObject()->activeSelf());

    // Now 2.4 seconds in, past the longer flight. The release that brings the count to 0 is the
    // one that lets the rails go off.
    h.StepSeconds(1.f);
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
    EXPECT_FALSE(rails->container->gameObject()->activeSelf());

    // No frame is stepped for this one, so it can't land; the count can come back to 0 only
    // through the destruction.
    TutorialCondition_World* gone = Flythrough(5.f);
    gone->ShowTutorialInternal();
    ASSERT_EQ(TutorialCondition_World::RailTutorialLockCount(), 1);
    engine::DestroyImmediate(gone->gameObject());
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
}

TEST_F(TutorialInGame, DelayedUiStepWaitsForTheFlythroughAndAnUndelayedOneDoesNot) {
    LetTheFirstFlythroughLand();
    const auto uiStep = [](float delay) {
        engine::GameObject* object = engine::GameObject::Create("UI step");
        auto* step = object->AddComponent<TutorialCondition_UI>();
        auto* show = object->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
        // The show plays once for half a second and then ends by itself, which lets the step
        // complete within the test.
        show->SetPlayLoopType(Qd::Zelvo::Runtime::ZelvoPlayLoopType::Once);
        show->SetTimelineDuration(0.5f);
        show->SetZelvoPlayerEvents(std::make_shared<Qd::Zelvo::Runtime::ZelvoPlayerEvents>());
        step->fbShow = show;
        step->showDelay = delay;
        // No row has this name, so no saved completion plays a part; the name is also what the log
        // line checked below carries.
        step->tutorialName = "not a row";
        return step;
    };
    // The flight outlasts the delay, 3 seconds against 1, so a delayed step still hidden at 2
    // seconds is held by the flight and not by its own delay.
    TutorialCondition_World* flight = Flythrough(3.f);
    TutorialCondition_UI* delayed = uiStep(1.f);
    TutorialCondition_UI* atOnce = uiStep(0.f);
    // The flight goes first, so the rail lock is already held when the two UI steps are asked to
    // show.
    flight->ShowTutorialInternal();
    delayed->ShowTutorialInternal();
    atOnce->ShowTutorialInternal();
    EXPECT_TRUE(atOnce->fbShow->IsPlayingRequested());
    EXPECT_TRUE(delayed->IsShowScheduled());

    h.StepSeconds(2.f);
    EXPECT_FALSE(delayed->fbShow->IsPlayingRequested()) << "shown during the flythrough";
    // This makes 3.5 seconds, half a second after the landing. That is less than the 1 second
    // delay, so the delay is not served afresh from the landing.
    h.StepSeconds(1.5f);
    EXPECT_EQ(TutorialCondition_World::RailTutorialLockCount(), 0);
    // The half-second show may still be playing or may just have ended, depending on the frame it
    // began in, so either sign will do.
    EXPECT_TRUE(delayed->fbShow->IsPlayingRequested() ||
                log.HasLine("[TutorialCondition] Tutorial step 'not a row' completed."));
    EXPECT_FALSE(delayed->IsShowScheduled());
}

// Whether a step is due at the player's level of the first era, by row name or by id.
TEST_F(TutorialInGame, StepsAreDueAtTheirLevelAndPermanentOnesFromThereOn) {
    DB_Era* era = DB_Era::GetEntity("Era 1 Stone");
    ASSERT_NE(era, nullptr);
    // This row has no level, so a step on it can be placed only by the indices the step itself
    // carries.
    DB_Tutorial* extra = DB_Tutorial::NewEntity([](DB_Tutorial* row) { row->Setname("tutorial_without_level"); });
    engine::GameObject* holder = engine::GameObject::Create("Steps");
    // Steps are built in two ways: by name, with the era and level ids copied from the row, or by
    // id, where -1 leaves an index unset.
    const auto step = [&](const char* row, bool byId, int eraIndex = -1, int levelIndex = -1) {
        auto* s = holder->AddComponent<TutorialCondition_UI>();
        if (byId) {
            s->useIndexBasedCheck = true;
            s->tutorialId = row;
            s->eraIndex = eraIndex;
            s->levelIndex = levelIndex;
        } else if (const DB_Tutorial* r = DB_Tutorial::GetEntity(row)) {
            s->era.SetEntityId(r->Era()->Id());
            s->levelPrefab.SetEntityId(r->Level()->Id());
            s->tutorialName = row;
        }
        return s;
    };
    auto* craft = step("tutorial_anvil_craft", false);  // level 2, permanent
    auto* jets = step("tutorial_water_jets", false);    // level 1
    // Its indices stay unset, and it is still due at level 1 like the step by name: the place
    // comes from its row.
    auto* jetsById = step("tutorial_water_jets", true);
    auto* noLevel = step("tutorial_without_level", true);
    auto* noLevelAt2 = step("tutorial_without_level", true, era->RowIndex(), 2);
    struct Case {
        int level;
        bool craft, jets, jetsById, noLevel, noLevelAt2;
    };
    // At level 2 the anvil's step and the one placed there by index are due, and the water jets'
    // level is past. At level 6 the anvil's step stays due because it is permanent, while the
    // indexed one, not permanent yet, is gone.
    for (const Case& c : {Case{1, false, true, true, false, false}, Case{2, true, false, false, false, true},
                          Case{6, true, false, false, false, false}}) {
        DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(c.level);
        const DB_LevelPrefab* level = TutorialManager::GetCurrentLevelPrefab();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(craft->WouldShowForCurrentState(era, level), c.craft) << c.level;
        EXPECT_EQ(jets->WouldShowForCurrentState(era, level), c.jets) << c.level;
        EXPECT_EQ(jetsById->WouldShowForCurrentState(era, level), c.jetsById) << c.level;
        EXPECT_EQ(noLevel->WouldShowForCurrentState(era, level), c.noLevel) << c.level;
        EXPECT_EQ(noLevelAt2->WouldShowForCurrentState(era, level), c.noLevelAt2) << c.level;
    }
    // The loop left the player at level 6. Being permanent turns "at level 2" into "from level 2
    // on", so the same step is due now.
    extra->SetisPermanent(true);
    EXPECT_TRUE(noLevelAt2->WouldShowForCurrentState(era, TutorialManager::GetCurrentLevelPrefab()));  // level 6 >= 2
    // Being permanent does not keep a finished step due: this question is about steps still to do.
    DB_Tutorial::GetEntity("tutorial_anvil_craft")->SetisCompleted(true);
    EXPECT_FALSE(craft->WouldShowForCurrentState(era, TutorialManager::GetCurrentLevelPrefab()));
    EXPECT_FALSE(craft->WouldShowForCurrentState(nullptr, TutorialManager::GetCurrentLevelPrefab()));
}

// A step keeps the row it found while the table stays; a row put before it with the same name,
// its own row deleted or its id changed, it reads the row that matches first now.
TEST_F(TutorialInGame, StepReadsTheFirstMatchingRowAfterTheTableOrItsIdChanged) {
    const auto row = [](const char* name, bool completed) {
        return DB_Tutorial::NewEntity([&](DB_Tutorial* r) {
            r->Setname(name);
            r->SetisCompleted(completed);
        });
    };
    DB_Tutorial* first = row("tutorial_kept_row", false);
    engine::GameObject* holder = engine::GameObject::Create("Steps");
    auto* step = holder->AddComponent<TutorialCondition_UI>();
    step->useIndexBasedCheck = true;
    step->tutorialId = "tutorial_kept_row";
    // The first read makes the step find its row; what follows changes the table or the id under a
    // step that has already looked.
    EXPECT_FALSE(step->IsCompleted());
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), first);
    first->SetisCompleted(true);
    EXPECT_TRUE(step->IsCompleted());  // the row's own value, read each time

    // Another row of that name, moved before the first: it is the one read.
    DB_Tutorial* before = row("tutorial_kept_row", false);
    auto* table = DB_Tutorial::MetaDefault();
    EXPECT_TRUE(step->IsCompleted());  // appended last: the first still matches first
    std::vector<tabledb::Row*> order = table->Rows();
    // The order is given as the whole list of rows, so the moved row is taken out first and then
    // put back ahead of the other, never listed twice.
    std::erase(order, static_cast<tabledb::Row*>(before));
    order.insert(std::find(order.begin(), order.end(), static_cast<tabledb::Row*>(first)), before);
    table->ReorderRows(order);
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), before);
    EXPECT_FALSE(step->IsCompleted());

    // That row deleted, the first is read again; another id, its own row.
    ASSERT_TRUE(table->DeleteRow(before));
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), first);
    EXPECT_TRUE(step->IsCompleted());
    DB_Tutorial* other = row("tutorial_other_row", false);
    step->tutorialId = "tutorial_other_row";
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), other);
    EXPECT_FALSE(step->IsCompleted());

    // Its row renamed, the next row of its name is read; the table reordered with no row added or
    // deleted, the one first now.
    DB_Tutorial* later = row("tutorial_other_row", true);
    // The filler keeps the later row from being last in the table. Without it, moving that row to
    // the end below would change nothing.
    row("tutorial_filler_row", false);
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), other);
    // Renaming neither adds, deletes nor moves a row, so the step has to notice that the row it
    // holds no longer has its name.
    other->Setname("tutorial_renamed_row");
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), later);
    EXPECT_TRUE(step->IsCompleted());
    other->Setname("tutorial_other_row");
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), later) << "the row found stays while it matches";
    order = table->Rows();
    std::erase(order, static_cast<tabledb::Row*>(later));
    order.push_back(later);
    // The order goes from other, later, filler to other, filler, later. The held row still
    // matches, yet the reorder makes the step search again, and the first match wins.
    table->ReorderRows(order);
    EXPECT_EQ(step->GetTutorialEntityByTutorialId(), other);
    EXPECT_FALSE(step->IsCompleted());
}

// A step of an era and a level reads them through their ids: its level row deleted, it finds no
// row; a row made again with that id, or another level's id, and it reads its row again.
TEST_F(TutorialInGame, StepFollowsItsEraAndLevelRowsThroughDeletesAndNewIds) {
    DB_Era* era = DB_Era::GetEntity("Era 1 Stone");
    ASSERT_NE(era, nullptr);
    // The id is kept rather than the pointer, because the level row is deleted and made again
    // under this id.
    const tabledb::RowId levelId = DB_LevelPrefab::NewEntity(era)->Id();
    const auto row = [&](const char* name, DB_LevelPrefab* level) {
        return DB_Tutorial::NewEntity([&](DB_Tutorial* r) {
            r->Setname(name);
            r->SetEra(era);
            r->SetLevel(level);
            // The row is completed from the start, so IsCompleted tells the cases apart: true when
            // the row is found, false when it is not.
            r->SetisCompleted(true);
        });
    };
    DB_Tutorial* first = row("tutorial_followed_level", DB_LevelPrefab::GetEntity(levelId));
    auto* step = engine::GameObject::Create("Steps")->AddComponent<TutorialCondition_UI>();
    step->tutorialName = "tutorial_followed_level";
    step->era.SetEntityId(era->Id());
    step->levelPrefab.SetEntityId(levelId);
    EXPECT_EQ(step->GetTutorialEntity(), first);
    EXPECT_TRUE(step->IsCompleted());

    auto* levels = DB_LevelPrefab::MetaDefault();
    // The tutorial row itself stays in the table; losing the level it refers to is enough for the
    // step to find nothing.
    ASSERT_TRUE(levels->DeleteRow(DB_LevelPrefab::GetEntity(levelId)));
    EXPECT_EQ(step->GetTutorialEntity(), nullptr);
    EXPECT_FALSE(step->IsCompleted());
    // Nothing on the step is touched here. A row with the old id is enough for the step's level
    // and the tutorial row's to meet again.
    DB_LevelPrefab* again = DB_LevelPrefab::NewEntity(era, levelId);
    EXPECT_EQ(step->GetTutorialEntity(), first);
    EXPECT_TRUE(step->IsCompleted());

    DB_LevelPrefab* other = DB_LevelPrefab::NewEntity(era);
    // This row shares its name and era with the first, so the level alone decides between them,
    // and it is left uncompleted to show which one was read.
    DB_Tutorial* second = row("tutorial_followed_level", other);
    second->SetisCompleted(false);
    step->levelPrefab.SetEntityId(other->Id());
    EXPECT_EQ(step->GetTutorialEntity(), second);
    EXPECT_FALSE(step->IsCompleted());
    step->levelPrefab.SetEntityId(again->Id());
    EXPECT_EQ(step->GetTutorialEntity(), first);
}

TEST_F(TutorialInGame, FakeButtonFadesOverItsDurationAndAnInstantSetCancelsTheFade) {
    auto* ui = Vexa::Game::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    auto* fake = engine::GameObject::Create("FakeShop")->AddComponent<engine::CanvasGroup>();
    fake->SetAlpha(1.f);
    // The step reaches the button through the UI manager, so the test puts its own canvas group
    // there to watch the alpha.
    ui->fakeShopButton = fake;
    auto* step = engine::GameObject::Create("Step")->AddComponent<TutorialCondition_UI>();

    step->SetFakeShopButtonAlphaHidden();
    h.StepSeconds(0.1f);
    // The wide range shows a fade under way, neither done at once nor still to begin, without
    // tying the test to an exact frame or curve.
    EXPECT_GT(fake->alpha(), 0.2f);
    EXPECT_LT(fake->alpha(), 0.8f);
    step->SetFakeShopButtonAlphaVisibleInstant();
    EXPECT_FLOAT_EQ(fake->alpha(), 1.f);
    // A fade left running would have reached 0 in this time, as the last check below shows, so an
    // alpha still at 1 means it was cancelled.
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fake->alpha(), 1.f) << "the fade went on";
    // Cancelling one fade does not stop a later one, which runs its full course to 0.
    step->SetFakeShopButtonAlphaHidden();
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fake->alpha(), 0.f);
}

}  // namespace
