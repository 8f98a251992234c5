/*
 * Drives the level end from saved state to saved state: rows and an era text go in, Init builds
 * platforms packed into slots, columns die, and the outcome is read from records, balances and
 * positions. A lethal hit just queues a column; its record, its reward and the remaining count
 * change once a frame step pays one column or DrainAll pays the whole queue, so tests do one of
 * these before they look. Other tests run the finish animation, the skill cut, the prestige
 * rebuild and the level tallies, partly on fixtures that add a skill manager or a wallet.
 */
#include <gtest/gtest.h>

#include "events/common/LiveOpsHooks.h"

#include <limits>
#include <string>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/tabledb/Calculators.h"
#include "game/finish/LevelEndColumnDeathScheduler.h"
#include "game/finish/LevelEndSkillControlLine.h"
#include "game/finish/SkillManager.h"
#include "game/finish/LevelEndColumnStateText.h"
#include "game/finish/tests/LevelEndFixture.h"
#include "game/testing/PremiumCardRows.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Tasks.h"
#include "platform/tween/Ease.h"

using namespace Vexa::Game::Components::LevelEnd;

namespace {

// Goes through the real writer, so the records are escaped as the game saves them. A row left out
// of the list has no record and is built as a fresh platform.
std::string EraState(std::initializer_list<std::pair<int, std::string>> rows) {
    LevelEndColumnStateText::RowRecords map;
    for (const auto& [k, v] : rows) map[k] = v;
    return LevelEndColumnStateText::WriteEraState(map);
}

// One hit of the current health plus one is enough whatever the column's health is. It goes in
// through OnDamage, so the column is destroyed at once but waits in the death queue for its
// payment.
void KillColumn(LevelEndColumnController* column) {
    Vexa::Game::Data::Local::DamageData hit;
    hit.Damage = column->CurrentHealth() + 1.f;
    column->OnDamage(hit);
}

}  // namespace

TEST_F(LevelEndFixture, DestroyedRowsAreSkippedAndTheRestPackIntoSlots) {
    for (int i = 0; i < 4; ++i) Row(100);
    const std::string gone = LevelEndColumnStateText::DestroyedPlatformJson();
    era->SetLevelEndColumnState(EraState({{0, gone}, {2, gone}}));
    controller->Init();

    ASSERT_EQ(controller->GetPlatformControllers().size(), 2u);
    // The platform keeps its row index while its position follows the slot: rows 1 and 3 stand in
    // slots 0 and 1, and the portal in slot 2 at z 12.
    EXPECT_EQ(PlatformAt(0)->GetPlatformIndex(), 1);
    EXPECT_EQ(PlatformAt(1)->GetPlatformIndex(), 3);
    EXPECT_FLOAT_EQ(PlatformZ(0), 2.f);
    EXPECT_FLOAT_EQ(PlatformZ(1), 7.f);
    EXPECT_FLOAT_EQ(PortalZ(), 12.f);
    EXPECT_NE(controller->SpawnedPortal(), nullptr);
    // Four rows give 40 slots, ten to a row, though the test platform has five points. The
    // remaining count follows the columns really built, 2 x 5 = 10.
    EXPECT_EQ(controller->GetTotalColumnSlots(), 40);
    EXPECT_EQ(controller->CountRemainingColumns(), 2 * SpawnPoints);
    EXPECT_EQ(controller->GetDestroyedPlatformIndices(), (std::vector<int>{0, 2}));

    // A second Init drops the platforms of the first. With no row left to build, the portal takes
    // the place of slot 0.
    era->SetLevelEndColumnState(EraState({{0, gone}, {1, gone}, {2, gone}, {3, gone}}));
    controller->Init();
    EXPECT_TRUE(controller->GetPlatformControllers().empty());
    EXPECT_FLOAT_EQ(PortalZ(), 2.f);
}

TEST_F(LevelEndFixture, UnreadableSavedStateLogsOnceAndBuildsFreshPlatforms) {
    Row(100);
    Row(100, /*rewardGem=*/true);
    era->SetLevelEndColumnState("{\"0\":\"x\",");
    engine::testing::LogCapture log;
    controller->Init();
    // One error for the whole era text, not one for each of the two rows.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    ASSERT_EQ(controller->GetPlatformControllers().size(), 2u);
    int gems = 0;
    for (int i = 0; i < SpawnPoints; ++i) {
        EXPECT_FALSE(ColumnOf(PlatformAt(0), i)->IsGemReward());
        gems += ColumnOf(PlatformAt(1), i)->IsGemReward();
    }
    // Integer division: two of the five columns carry the gem, and which two is not assumed. A row
    // without the gem reward has none.
    EXPECT_EQ(gems, SpawnPoints / 2);
    EXPECT_EQ(era->LevelEndColumnState(), "{\"0\":\"x\",");  // left for the next won level to replace
}

TEST_F(LevelEndFixture, DestroyedColumnsArePaidOnePerFrameInOrder) {
    Row(100);
    controller->Init();
    Platform* platform = PlatformAt(0);
    Column* first = ColumnOf(platform, 3);
    Column* second = ColumnOf(platform, 1);
    // Point 3 dies before point 1, so a queue that paid by position instead of by time of death
    // would fail below.
    KillColumn(first);
    KillColumn(second);
    KillColumn(second);  // a destroyed column takes no further damage or queue place
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(LevelEndColumnDeathScheduler::PendingCount(), 2);
    // The count reads the records, and those change at payment, so all five still count here.
    EXPECT_EQ(controller->CountRemainingColumns(), SpawnPoints);  // destroyed but not yet paid

    // A frame pays one column, the one that has waited longest; the other record stays spawned
    // until the next step.
    h.Step();
    EXPECT_EQ(LevelEndColumnDeathScheduler::PendingCount(), 1);
    EXPECT_FALSE(platform->Record().columns->Find(3)->isSpawned);
    EXPECT_TRUE(platform->Record().columns->Find(1)->isSpawned);
    h.Step();
    EXPECT_EQ(LevelEndColumnDeathScheduler::PendingCount(), 0);
    EXPECT_FALSE(platform->Record().columns->Find(1)->isSpawned);
    EXPECT_EQ(controller->CountRemainingColumns(), SpawnPoints - 2);
    // The fill is the share of points cleared and paid: 2 of 5.
    EXPECT_FLOAT_EQ(platform->ProgressFill(), 0.4f);
}

TEST_F(LevelEndFixture, AWonLevelSavesTheStateTheNextBuildStartsFrom) {
    // Without this setting a saved health is ignored when the column is built again, and the 37.5
    // checked below would come back as 100.
    settings->SetLevelEndSaveWithHealth(true);
    Row(100);
    Row(100);
    controller->Init();
    for (int i = 0; i < SpawnPoints; ++i) KillColumn(ColumnOf(PlatformAt(0), i));
    Column* hurt = ColumnOf(PlatformAt(1), 2);
    Vexa::Game::Data::Local::DamageData hit;
    // 100 - 62.5 = 37.5, which a float holds exactly, so the saved text can be searched for it.
    hit.Damage = 62.5f;
    hurt->OnDamage(hit);
    KillColumn(ColumnOf(PlatformAt(1), 4));
    // Has to come before the save: an unpaid column is still marked spawned in its record and
    // would be standing again after the next build.
    LevelEndColumnDeathScheduler::DrainAll();  // the finish clean-up pays what is queued
    // The flag is set by paying the last of the platform's five columns, not by the save.
    EXPECT_TRUE(PlatformAt(0)->Record().isPlatformDestroyed);
    controller->SaveColumnStates();

    LevelEndColumnStateText::RowRecords rows;
    ASSERT_TRUE(LevelEndColumnStateText::TryParseEraState(era->LevelEndColumnState(), rows));
    EXPECT_FALSE(LevelEndColumnStateText::ShouldSpawnPlatform(rows[0]));
    EXPECT_NE(rows[1].find("\"currentHealth\":37.5"), std::string::npos) << rows[1];

    controller->Init();
    ASSERT_EQ(controller->GetPlatformControllers().size(), 1u);
    Platform* kept = PlatformAt(0);
    EXPECT_EQ(kept->GetPlatformIndex(), 1);
    EXPECT_FLOAT_EQ(PlatformZ(0), 2.f);
    // Point 4 was cleared before the save, so four columns are built and the fill starts at 1 of 5
    // instead of at zero.
    EXPECT_EQ(kept->GetSpawnedColumns().size(), static_cast<std::size_t>(SpawnPoints - 1));
    EXPECT_EQ(kept->GetMissingColumnIndices(), (std::vector<int>{4}));
    EXPECT_FLOAT_EQ(kept->ProgressFill(), 0.2f);
    bool found = false;
    // Looks the column up by its spawn point, since a place in the list need not match the point
    // once some are left out.
    for (std::size_t i = 0; i < kept->GetSpawnedColumns().size(); ++i) {
        Column* c = ColumnOf(kept, static_cast<int>(i));
        if (c->ColumnPosition() == 2) {
            found = true;
            EXPECT_FLOAT_EQ(c->CurrentHealth(), 37.5f);
        }
    }
    EXPECT_TRUE(found);

    // A row that vanished from the platform list is written as cleared.
    controller->SaveEraColumnStates(era);
    ASSERT_TRUE(LevelEndColumnStateText::TryParseEraState(era->LevelEndColumnState(), rows));
    EXPECT_EQ(rows[0], LevelEndColumnStateText::DestroyedPlatformJson());
}

TEST_F(LevelEndFixture, ARecordWithABadTemplateIndexKeepsThatEntry) {
    Row(100);
    const std::string record =
        "{\"columns\":{\"0\":{\"prefabIndex\":7,\"isSpawned\":true,\"isGemReward\":false,\"currentHealth\":0.0},"
        "\"1\":{\"prefabIndex\":0,\"isSpawned\":true,\"isGemReward\":true,\"currentHealth\":0.0}},"
        "\"isPlatformDestroyed\":false}";
    // Entry 0 asks for template 7 while the era has one template, so no column can be built for
    // it. Entry 1 is built and becomes the first in the list.
    era->SetLevelEndColumnState(EraState({{0, record}}));
    controller->Init();
    Platform* platform = PlatformAt(0);
    ASSERT_EQ(platform->GetSpawnedColumns().size(), 1u);
    EXPECT_TRUE(ColumnOf(platform, 0)->IsGemReward());
    // Compared as whole text: the entry that could not be built is carried along unchanged, and
    // the order stays, so a save loses nothing of it.
    EXPECT_EQ(platform->GetColumnDataAsJson(), record);
}

TEST_F(LevelEndFixture, MeteorShowerCutsFallTenPointsPerPlatform) {
    for (int i = 0; i < 4; ++i) Row(100);
    controller->Init();
    // The cut shrinks by the step from platform to platform: 30, 20, 10 and 0 percent of 100 leave
    // 70, 80, 90 and 100.
    controller->ApplyObstacleHealthReductionFromSkill(30, Controller::MeteorShowerSkillStepPercent);
    const float expected[] = {70.f, 80.f, 90.f, 100.f};
    for (int p = 0; p < 4; ++p) EXPECT_FLOAT_EQ(ColumnOf(PlatformAt(p), 0)->CurrentHealth(), expected[p]) << p;
    // A cut of zero changes nothing; taking the step off it must not turn into a negative cut that
    // raises health.
    controller->ApplyObstacleHealthReductionFromSkill(0, 10);
    EXPECT_FLOAT_EQ(ColumnOf(PlatformAt(3), 0)->CurrentHealth(), 100.f);
}

// Column health while looped is ceil(Health (100 + p) / 100), a whole result staying whole,
// whether the loop is on when the level end is built or comes on before the level loads.
TEST_F(LevelEndFixture, LoopedLevelsRaiseEveryColumnsHealth) {
    // The fixture makes no event rows, so the row that E_OnLevelLoad() stands for is added here by
    // name.
    tabledb::Table* bus = DB_EventBus::MetaDefault();
    bus->CreateRow({}, nullptr,
                   [bus](tabledb::Row* r) { bus->NameField()->SetValueRaw(*r, tabledb::Value{"OnLevelLoad"}); });
    for (const std::int64_t health : {100, 40, 39730}) Row(health);
    struct Case {
        int percent;
        float expected[3];
    };
    // At 8 percent, 40 gives 43.2 and rounds up to 44, and 39730 gives 42908.4 and becomes 42909.
    // At 20 percent, 39730 gives exactly 47676; a tiny excess from float arithmetic would push the
    // ceiling one too high.
    const Case cases[] = {
        {8, {108.f, 44.f, 42909.f}},
        {20, {120.f, 48.f, 47676.f}},
        {600, {700.f, 280.f, 278110.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        settings->SetLoopThresholdMultiplier(c.percent);
        for (const bool loopFirst : {true, false}) {
            SCOPED_TRACE(loopFirst ? "built looped" : "loaded looped");
            settings->SetIsLevelLooped(loopFirst);
            controller->Init();
            settings->SetIsLevelLooped(true);
            // For columns built looped this is a second chance to apply the raise, and it must
            // not: 108 would grow to 117. For the others it is the moment their base goes up.
            Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
            ASSERT_EQ(controller->GetPlatformControllers().size(), 3u);
            for (int p = 0; p < 3; ++p) {
                for (const auto& ref : PlatformAt(p)->GetSpawnedColumns()) {
                    auto* column = ref->GetComponent<Column>();
                    ASSERT_NE(column, nullptr);
                    EXPECT_FLOAT_EQ(column->BaseHealth(), c.expected[p]) << p;
                    // Current health is compared just for columns built looped, because a loop
                    // that comes on later raises the base and leaves the current health.
                    if (loopFirst) {
                        EXPECT_FLOAT_EQ(column->CurrentHealth(), c.expected[p]) << p;
                    }
                }
            }
        }
    }
}

TEST_F(LevelEndFixture, ColumnHealthRules) {
    Row(100);
    controller->Init();
    Column* column = ColumnOf(PlatformAt(0), 0);
    DB_LevelEndColumn* row = era->LevelEndColumn()[0];

    settings->SetIsLevelLooped(true);
    settings->SetLoopThresholdMultiplier(50);
    // The column is initialised again in place for each rule, which resets both base and current
    // health. The last argument is the saved health; 0 means none, so the column starts full at
    // 100 x 1.5 = 150.
    column->Init(1.f, row, 0, 0, false, 0.f);
    EXPECT_FLOAT_EQ(column->BaseHealth(), 150.f);
    EXPECT_FLOAT_EQ(column->CurrentHealth(), 150.f);
    column->ApplyLoopThresholdMultiplierIfNeeded();  // already applied
    EXPECT_FLOAT_EQ(column->BaseHealth(), 150.f);

    settings->SetIsLevelLooped(false);
    column->Init(1.f, row, 0, 0, false, 37.5f);  // a saved health counts only while it is saved
    EXPECT_FLOAT_EQ(column->CurrentHealth(), 100.f);
    settings->SetLevelEndSaveWithHealth(true);
    column->Init(1.f, row, 0, 0, false, 37.5f);
    EXPECT_FLOAT_EQ(column->CurrentHealth(), 37.5f);
    settings->SetIsLevelLooped(true);
    column->ApplyLoopThresholdMultiplierIfNeeded();  // late loop raises the base, never the health
    EXPECT_FLOAT_EQ(column->BaseHealth(), 150.f);
    EXPECT_FLOAT_EQ(column->CurrentHealth(), 37.5f);

    // Both settings go back, so the multiplier checks start from a plain base of 100.
    settings->SetIsLevelLooped(false);
    settings->SetLevelEndSaveWithHealth(false);
    column->Init(1.f, row, 0, 0, false, 0.f);
    // The result tells whether the multiplier changed the column. A factor this close to 1 counts
    // as no change, while 0 is applied but stops at a health of 1, so the skill alone cannot clear
    // a column.
    EXPECT_FALSE(column->ApplySkillHealthMultiplier(0.9995f));
    EXPECT_TRUE(column->ApplySkillHealthMultiplier(0.f));
    EXPECT_FLOAT_EQ(column->BaseHealth(), 1.f);
    EXPECT_FLOAT_EQ(column->CurrentHealth(), 1.f);
    // Halves go away from zero here, on both sides. The Cash reward rounds differently, with 2.5
    // going to 2.
    EXPECT_FLOAT_EQ(Column::RoundHealthStandard(2.5f), 3.f);
    EXPECT_FLOAT_EQ(Column::RoundHealthStandard(-2.5f), -3.f);
}

TEST_F(LevelEndFixture, FinishWithoutFallsReportsTheWinAfterOneSecond) {
    Row(100);
    controller->Init();
    controller->OnPlayerFinishAnimationComplete();
    controller->OnPlayerFinishAnimationComplete();  // a second hand-over does nothing
    // The two steps bracket the one-second wait: 0.9 s is too early and 1.1 s is past it.
    h.StepSeconds(0.9f);
    EXPECT_FALSE(controller->HasFinishedLevel());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(controller->HasFinishedLevel());
    EXPECT_EQ(controller->ExpectedFallDownAnimations(), 0);
    EXPECT_FLOAT_EQ(PlatformZ(0), 2.f);
}

TEST_F(LevelEndFixture, EmptiedPlatformsFallAndTheRestCloseUp) {
    for (int i = 0; i < 4; ++i) Row(100);
    controller->Init();
    for (int p : {0, 2})
        for (int i = 0; i < SpawnPoints; ++i) KillColumn(ColumnOf(PlatformAt(p), i));
    // Paying the queue first is what empties platforms 0 and 2; the finish animation picks its
    // falling platforms from that state.
    LevelEndColumnDeathScheduler::DrainAll();
    controller->OnPlayerFinishAnimationComplete();
    // Gives up after 360 steps, so an animation that does not end fails the test instead of
    // hanging it.
    EXPECT_TRUE(h.StepUntil([&] { return controller->HasFinishedLevel(); }, 60 * 6));
    EXPECT_EQ(controller->ExpectedFallDownAnimations(), 2);
    EXPECT_TRUE(PlatformAt(0)->HasFallDownAnimationPlayed());
    EXPECT_FALSE(PlatformAt(1)->HasFallDownAnimationPlayed());
    // Fallen platforms keep their place in the list until the next Init, so here the list index is
    // still the row: PlatformAt(1) is row 1 and PlatformAt(3) is row 3.
    EXPECT_FLOAT_EQ(PlatformZ(1), 2.f);  // row 1 to slot 0
    EXPECT_FLOAT_EQ(PlatformZ(3), 7.f);  // row 3 to slot 1
    EXPECT_FLOAT_EQ(PortalZ(), 12.f);
    EXPECT_GE(engine::Time::time(), 3.f);  // phase 2 waits out the first two seconds of the falls
}

TEST_F(LevelEndFixture, FinishWithoutPlatformsReportsAtOnceAndAllFallenMovesThePortalToTheStart) {
    controller->Init();
    controller->OnPlayerFinishAnimationComplete();
    // No frame is stepped: with nothing to wait for, the win is reported inside the call.
    EXPECT_TRUE(controller->HasFinishedLevel());

    Row(100);
    Row(100);
    // Init also clears the finished state of the first run; otherwise the wait below would end at
    // once with the portal still at z 12.
    controller->Init();
    for (int p : {0, 1})
        for (int i = 0; i < SpawnPoints; ++i) KillColumn(ColumnOf(PlatformAt(p), i));
    LevelEndColumnDeathScheduler::DrainAll();
    controller->OnPlayerFinishAnimationComplete();
    EXPECT_TRUE(h.StepUntil([&] { return controller->HasFinishedLevel(); }, 60 * 6));
    EXPECT_FLOAT_EQ(PortalZ(), 2.f);
}

namespace {

// The level end with a skill manager holding a meteor shower of the given value.
class MeteorLines : public LevelEndFixture {
protected:
    // Builds the whole scene for these tests, in order: the skill and its value, the two rows, the
    // level end, then two control lines. A test calls it once, before it touches lines or Health.
    void Hold(int value, float delay) {
        skills = engine::GameObject::Create("SkillManager")->AddComponent<Vexa::Game::Managers::SkillManager>();
        skills->MeteorShowerLevelEndHealthReductionDelaySeconds = delay;
        DB_SkillsActive::NewEntity([&](DB_SkillsActive* r) {
            r->Setname("Meteor Shower");
            r->SetValue(value);
        });
        // With value 0 the skill row exists but the player is not granted the skill, which is the
        // case NoSkillMarksNothing needs.
        if (value > 0) skills->TestGrantShot("meteorshower", "MeteorShower");
        for (int i = 0; i < 2; ++i) Row(100);
        controller->Init();
        for (int i = 0; i < 2; ++i)
            lines[i] = engine::GameObject::Create("Line")->AddComponent<LevelEndSkillControlLine>();
    }
    float Health(int platform) { return ColumnOf(PlatformAt(platform), 0)->CurrentHealth(); }

    Vexa::Game::Managers::SkillManager* skills = nullptr;
    LevelEndSkillControlLine* lines[2] = {};
};

}  // namespace

TEST_F(MeteorLines, TheFirstLineCutsOnceForTheWholeLevel) {
    Hold(35, 0.f);
    lines[0]->HandleOnPlayerInteraction(nullptr);
    // 35 percent off the first platform leaves 65, and ten points less on the second leaves 75.
    EXPECT_FLOAT_EQ(Health(0), 65.f);  // no delay: the same frame
    EXPECT_FLOAT_EQ(Health(1), 75.f);
    // The mark is shared by all lines, so the second line finds the skill used up and the first
    // platform stays at 65.
    lines[1]->HandleOnPlayerInteraction(nullptr);
    EXPECT_FLOAT_EQ(Health(0), 65.f);
    EXPECT_TRUE(LevelEndSkillControlLine::HasAppliedSkillThisLevel());
    // A level start handled by one line clears the mark for both.
    lines[0]->HandleOnLevelStart();
    EXPECT_FALSE(LevelEndSkillControlLine::HasAppliedSkillThisLevel());
}

TEST_F(MeteorLines, ADisabledLineDropsItsPendingCutAndFreesTheSkill) {
    Hold(15, 0.5f);
    lines[0]->HandleOnPlayerInteraction(nullptr);
    // Switched off while the half-second delay is still running. The one-second wait then shows
    // that the cut is gone and not just late.
    lines[0]->SetEnabled(false);
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(Health(0), 100.f);
    EXPECT_FALSE(LevelEndSkillControlLine::HasAppliedSkillThisLevel());
    // This works just because the disabled line gave the mark back; had it stayed set, the second
    // line would be turned away. Its cut of 15 leaves 85 and 95.
    lines[1]->HandleOnPlayerInteraction(nullptr);
    h.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Health(0), 85.f);
    EXPECT_FLOAT_EQ(Health(1), 95.f);
}

TEST_F(MeteorLines, NoSkillMarksNothing) {
    Hold(0, 0.f);
    lines[0]->HandleOnPlayerInteraction(nullptr);
    EXPECT_FALSE(LevelEndSkillControlLine::HasAppliedSkillThisLevel());
    EXPECT_FLOAT_EQ(Health(0), 100.f);
}

TEST_F(LevelEndFixture, RebuildOnAnEmptyColumnRowWarnsWithItsPositionAndPlatform) {
    for (int i = 0; i < 3; ++i) Row(100);
    era->SetLevelEndColumnState(EraState({{1, LevelEndColumnStateText::DestroyedPlatformJson()}}));
    controller->Init();
    DB_LevelEndCoumnPrefab* columnRow = era->LevelEndColumnPrefab().front();
    // Emptied after Init, so the first build still finds its template and just the rebuild meets a
    // row without a prefab.
    DB_LevelEndCoumnPrefab::_Prefab()->SetPath(columnRow->RowIndex(), "");

    engine::testing::LogCapture log;
    Platform* rebuilt = nullptr;
    controller
        ->SpawnPlatformAtIndexAnimatedWithScale(1, 5.f, 0.5f, 0.f, tween::Ease::OutQuad, 0.5f, 1.f,
                                                tween::Ease::OutQuad, {}, [&](Platform* p) { rebuilt = p; })
        .Forget();
    // The callback has run although no frame was stepped. The platform itself is handed over even
    // when none of its columns could be built, and the log tells why.
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->GetSpawnedColumns().empty());
    EXPECT_TRUE(
        log.Contains("[LevelEndPlatformController] SpawnColumnsForRebuild: Prefab null at index 0 for platform 1"));
    EXPECT_TRUE(
        log.Contains("[LevelEndPlatformController] SpawnColumnsForRebuild: Platform 1 spawned 0 columns (scale=0)"));
}

TEST_F(LevelEndFixture, PrestigeRebuildReturnsEveryPlatformToItsRowSlot) {
    for (int i = 0; i < 5; ++i) Row(100);
    const std::string gone = LevelEndColumnStateText::DestroyedPlatformJson();
    era->SetLevelEndColumnState(EraState({{1, gone}, {3, gone}}));
    controller->Init();
    ASSERT_EQ(controller->GetPlatformControllers().size(), 3u);
    // Three platforms stand packed at 2, 7 and 12, so the portal is at 2 + 3 x 5 = 17.
    EXPECT_FLOAT_EQ(PortalZ(), 17.f);

    engine::testing::LogCapture log;
    EXPECT_EQ(controller->GetDestroyedPlatformIndices(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("GetDestroyedPlatformIndices: Total=5, Spawned=3, Destroyed=2"));

    Platform* rebuilt = nullptr;
    controller
        ->SpawnPlatformAtIndexAnimatedWithScale(3, 5.f, 0.5f, 0.f, tween::Ease::OutQuad, 0.5f, 1.f,
                                                tween::Ease::OutQuad, {}, [&](Platform* p) { rebuilt = p; })
        .Forget();
    ASSERT_NE(rebuilt, nullptr);
    engine::Transform* t = rebuilt->gameObject()->transform();
    // The rebuilt platform goes straight to its row's own slot, 2 + 3 x 5 = 17, and starts 5
    // below, the distance passed in.
    EXPECT_EQ(t->localPosition(), glm::vec3(0.f, -5.f, 17.f));
    EXPECT_EQ(rebuilt->GetSpawnedColumns().size(), static_cast<std::size_t>(SpawnPoints));
    // The columns exist from the start but at scale zero; they become visible when they are grown
    // in later.
    for (const auto& column : rebuilt->GetSpawnedColumns())
        EXPECT_EQ(column->transform()->localScale(), glm::vec3(0.f));

    bool moved = false;
    // A coroutine lambda reads its captures from the lambda object, so move and moved have to
    // outlive the task. They do, because the wait below runs in the same scope.
    auto move = [&]() -> tasks::Task<> {
        co_await controller->MovePlatformsToOriginalPositions(0.5f, 0.1f, tween::Ease::OutQuad, {});
        co_await controller->MovePortalToOriginalPositionAnimated(0.5f, tween::Ease::OutQuad, {});
        moved = true;
    };
    move().Forget();
    ASSERT_TRUE(h.StepUntil([&] { return moved; }, 120));
    // Rows 0, 2 and 4 leave their packed places for their row slots: 2, 2 + 2 x 5 = 12 and 2 + 4 x
    // 5 = 22. The rebuilt platform does not shift them in the list, so it is checked through its
    // own transform.
    EXPECT_FLOAT_EQ(PlatformZ(0), 2.f);
    EXPECT_FLOAT_EQ(PlatformZ(1), 12.f);
    EXPECT_FLOAT_EQ(PlatformZ(2), 22.f);
    EXPECT_EQ(t->localPosition(), glm::vec3(0.f, 0.f, 17.f));
    EXPECT_FLOAT_EQ(t->localScale().x, 1.f);
    // The portal returns to the place behind all five rows: 2 + 5 x 5 = 27.
    EXPECT_FLOAT_EQ(PortalZ(), 27.f);

    // The rebuilt platform's columns grow in; an emptied point of another platform comes back.
    Platform* first = PlatformAt(0);
    KillColumn(ColumnOf(first, 2));
    LevelEndColumnDeathScheduler::DrainAll();
    // The point counts as missing once its column is paid, which is why the queue is drained
    // first.
    EXPECT_EQ(first->GetMissingColumnIndices(), (std::vector<int>{2}));
    bool grown = false;
    auto grow = [&]() -> tasks::Task<> {
        co_await first->SpawnMissingColumnAnimated(2, 0.2f, 0.1f, tween::Ease::OutQuad, {});
        grown = true;
    };
    grow().Forget();
    ASSERT_TRUE(h.StepUntil([&] { return grown; }, 60));
    EXPECT_TRUE(first->GetMissingColumnIndices().empty());
    EXPECT_EQ(first->GetSpawnedColumns().size(), static_cast<std::size_t>(SpawnPoints));
    // The new column is appended, so the one at point 2 is now last in the list, fully grown.
    EXPECT_EQ(first->GetSpawnedColumns().back()->transform()->localScale(), glm::vec3(1.f));
}

namespace {

// The level end with a wallet holding Cash and Diamond and an income value the test sets.
class ColumnRewards : public LevelEndFixture {
protected:
    // Currencies and their balances are in place before the wallet manager is added. The
    // calculator captures this and reads income when it is asked, so a test changes the income by
    // setting the field, without building again.
    ColumnRewards() {
        for (const char* name : {"Cash", "Diamond", "HeroUpgrade"}) {
            DB_Currency* currency = DB_Currency::NewEntity([&](DB_Currency* r) { r->Setname(name); });
            DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* r) {
                r->Setname(name);
                r->SetCurrency(currency);
            });
        }
        DB_IncrementalProperty::NewEntity([](DB_IncrementalProperty* r) { r->Setname("Income"); });
        tabledb::Calculators::Register("Vexa.Game.Components.Incremental.CalculatedCurrentValue",
                                       [this](const tabledb::CalcContext&) -> std::any { return income; });
        engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
    }
    // The registered calculator holds a pointer to this fixture and would outlive it, so it has to
    // be removed here.
    ~ColumnRewards() override {
        tabledb::Calculators::Unregister("Vexa.Game.Components.Incremental.CalculatedCurrentValue");
    }

    // Takes one of the three names made in the constructor; the result of the search is used
    // without a null check.
    static std::int64_t Balance(const std::string& name) {
        return DB_CurrencyBalance::FindEntity([&](DB_CurrencyBalance* r) { return r->name() == name; })->Amount();
    }

    float income = 0.f;
};

}  // namespace

TEST_F(ColumnRewards, CashRoundsHalvesToEvenAndGemColumnsPayDiamond) {
    Row(100);
    Row(100, /*rewardGem=*/true);
    controller->Init();
    Column* cash = ColumnOf(PlatformAt(0), 0);
    struct Case {
        float income;
        std::int64_t paid;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {0.f, 0}, {-5.f, 0}};
    // The balance grows over the cases, so the expected sum is carried along: 2, then 6, and it
    // stays at 6 because 0.4 rounds to nothing and zero or negative income pays nothing.
    std::int64_t total = 0;
    for (const auto& c : cases) {
        income = c.income;
        // Called directly, without a death, so one column can pay several times.
        cash->GiveReward();
        total += c.paid;
        EXPECT_EQ(Balance("Cash"), total) << c.income;
    }

    Column* gem = nullptr;
    for (std::size_t i = 0; i < PlatformAt(1)->GetSpawnedColumns().size(); ++i)
        if (ColumnOf(PlatformAt(1), static_cast<int>(i))->IsGemReward())
            gem = ColumnOf(PlatformAt(1), static_cast<int>(i));
    ASSERT_NE(gem, nullptr);
    gem->GiveReward();
    EXPECT_EQ(Balance("Diamond"), 3);
    EXPECT_EQ(Balance("Cash"), total);

    era->SetHeroUpgradeDropChance(1.f);
    era->SetHeroUpgradeDropAmount(2);
    // This one goes the whole way through damage and queue. Diamond rises from 3 to 6, and a drop
    // chance of 1 makes the hero-upgrade amount of 2 certain.
    KillColumn(gem);
    h.Step();  // paid in the late step: Diamond and the sure hero-upgrade drop
    EXPECT_EQ(Balance("Diamond"), 6);
    EXPECT_EQ(Balance("HeroUpgrade"), 2);
}

// The level counts a column's Cash in its tallies once it is paid; with no wallet at all it still
// counts it (nothing could refuse it), while a gem column's Diamond is neither paid nor counted.
TEST_F(ColumnRewards, WithoutAWalletTheLevelStillCountsTheColumnsCash) {
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    Row(100);
    Row(100, /*rewardGem=*/true);
    controller->Init();
    income = 7.f;
    // Removed after Init, so the columns are built as usual and meet the missing wallet when they
    // are paid.
    engine::DestroyImmediate(Vexa::Game::Managers::WalletManager::Instance()->gameObject());
    Column* cash = nullptr;
    Column* gem = nullptr;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < SpawnPoints; ++i) {
            Column* column = ColumnOf(PlatformAt(p), i);
            // A reference to the pointer chosen by the column's reward, so the assignment below
            // fills gem or cash, and just with the first column found of its kind.
            Column*& first = column->IsGemReward() ? gem : cash;
            if (!first) first = column;
        }
    ASSERT_TRUE(cash && gem);
    KillColumn(cash);
    KillColumn(gem);
    LevelEndColumnDeathScheduler::DrainAll();
    EXPECT_EQ(level->GetLevelTotalGainedCash(), 7);
    EXPECT_EQ(level->GetLevelTotalGainedCoin(), 7);
    EXPECT_EQ(level->GetLevelTotalGainedGem(), 0);
}

// Columns whose Cash is paid whole at the 64-bit limit leave the wallet and the run's Cash and
// coin tallies at that limit: the later columns no longer wrap the tallies (two gave -2, which the
// complete screen showed and its double had nothing to pay from).
TEST_F(ColumnRewards, HugeColumnCashHoldsTheRunsTalliesAtTheLimit) {
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    Row(100);
    controller->Init();
    // Far beyond the 64-bit maximum of about 9.2e18, so one payment already reaches the limit.
    income = 1e30f;
    int killed = 0;
    for (int i = 0; i < SpawnPoints; ++i)
        if (Column* column = ColumnOf(PlatformAt(0), i); !column->IsGemReward()) {
            KillColumn(column);
            ++killed;
        }
    // The second payment is the one that could overflow, so with a single Cash column the test
    // would prove nothing.
    ASSERT_GE(killed, 2);
    LevelEndColumnDeathScheduler::DrainAll();
    EXPECT_EQ(Balance("Cash"), kMax);
    EXPECT_EQ(level->GetLevelTotalGainedCash(), kMax);
    EXPECT_EQ(level->GetLevelTotalGainedCoin(), kMax);
}

// The premium cards' income bonus comes last on a column's Cash (as a value, halves to even) and
// on its Diamond (the whole amount, before the gear's percent); the shop sells both cards.
TEST_F(ColumnRewards, PremiumCardsRaiseTheCashAndTheDiamondOfADestroyedColumn) {
    Vexa::Testing::PremiumCardRows cards;
    cards.Make();
    Row(100);
    DB_LevelEndColumn* gemRow = Row(100, /*rewardGem=*/true);
    struct Case {
        const char* what;
        bool raid, prestige;
        float income;
        std::int32_t gems;
        std::int64_t cash, diamond;
        float blessing = 0.f;  // an active income blessing's fraction
    };
    // On Cash the bonuses add up: 10 and 25 percent make 35, and 11 becomes 14.85 and pays 15.
    // Diamond follows the Raid Card alone: 3 gives 3.3 and stays 3, 25 gives 27.5 and pays 28.
    // With the Prestige Card 3 stays 3, where 25 percent more would round to 4.
    const Case cases[] = {
        {"no card", false, false, 11.f, 3, 11, 3},
        {"Raid Card: 12.1", true, false, 11.f, 3, 12, 3},
        {"Raid and Prestige Cards: 14.85", true, true, 11.f, 3, 15, 3},
        {"Prestige Card: 13.75", false, true, 11.f, 3, 14, 3},
        {"Raid Card, a half: 16.5 to the even", true, false, 15.f, 25, 16, 28},
        {"Raid Card on 13 Diamond: 14.3", true, false, 2.5f, 13, 3, 14},
        {"no card, 2.5 to the even", false, false, 2.5f, 1, 2, 1},
        // Single precision: 15 x 1.1 is 16.5 exactly, to the even 16 (in double it is above the half).
        {"no card, a +10 % blessing on 15: 16.5 to the even", false, false, 15.f, 1, 16, 1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cards.RunCards(c.raid, c.prestige);
        const float blessing = c.blessing;
        // The hook is global and takes its own copy of the fraction, so it does not refer to the
        // loop's case.
        Vexa::Game::LiveOps::LiveOpsHooks::BlessingIncomeFraction = [blessing] { return blessing; };
        income = c.income;
        gemRow->SetGemCurrencyAmount(c.gems);
        // Builds new columns for each case, since those of the case before are destroyed.
        controller->Init();
        Column* cash = nullptr;
        Column* gem = nullptr;
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < SpawnPoints; ++i) {
                Column* column = ColumnOf(PlatformAt(p), i);
                if (column->IsGemReward() && !gem) gem = column;
                if (!column->IsGemReward() && !cash) cash = column;
            }
        ASSERT_TRUE(cash && gem);
        // Balances run on from case to case, so just the difference is compared.
        const std::int64_t cashBefore = Balance("Cash"), diamondBefore = Balance("Diamond");
        KillColumn(cash);
        KillColumn(gem);
        LevelEndColumnDeathScheduler::DrainAll();
        EXPECT_EQ(Balance("Cash") - cashBefore, c.cash);
        EXPECT_EQ(Balance("Diamond") - diamondBefore, c.diamond);
    }
    // The hook outlives the test, so it is emptied before another test computes an income.
    Vexa::Game::LiveOps::LiveOpsHooks::BlessingIncomeFraction = nullptr;
}

TEST_F(LevelEndFixture, ARowWhosePlatformFailedToBuildKeepsItsRecord) {
    Row(100);
    Row(100);
    Row(100);
    const std::string kept =
        "{\"columns\":{\"0\":{\"prefabIndex\":0,\"isSpawned\":true,\"isGemReward\":false,\"currentHealth\":0.0}},"
        "\"isPlatformDestroyed\":false}";
    // Row 0 was cleared in an earlier win, row 1 has columns left, row 2 has no record yet.
    era->SetLevelEndColumnState(EraState({{0, LevelEndColumnStateText::DestroyedPlatformJson()}, {1, kept}}));
    // Replaces the fixture's factory under the same path. No platform can be built, whatever the
    // saved state says.
    engine::Prefabs::Register(Controller::PlatformPrefabPath, [](engine::Transform*) { return nullptr; });
    controller->Init();
    EXPECT_TRUE(controller->GetPlatformControllers().empty());

    controller->SaveColumnStates();
    LevelEndColumnStateText::RowRecords rows;
    ASSERT_TRUE(LevelEndColumnStateText::TryParseEraState(era->LevelEndColumnState(), rows));
    EXPECT_EQ(rows[0], LevelEndColumnStateText::DestroyedPlatformJson());
    // A row without a platform is not taken for a cleared one: what the saved text said about it
    // is written back unchanged.
    EXPECT_EQ(rows[1], kept);
    // count() is used because rows[2] would insert an empty record and hide the difference.
    EXPECT_EQ(rows.count(2), 0u);  // still no record: a fresh platform next time
}

// A column template wired to its own reward marks: every built column shows its own mark for
// its reward, and the template's marks stay as they are.
TEST_F(LevelEndFixture, BuiltColumnsShowTheirOwnRewardMark) {
    // The marks are hung on the registered template before Init, so the columns built from it
    // carry copies.
    engine::GameObject* columnTemplate = engine::Resources::Load<engine::GameObject>("Test/Column");
    ASSERT_NE(columnTemplate, nullptr);
    Column* templateColumn = columnTemplate->GetComponent<Column>();
    engine::GameObject* money = engine::GameObject::Create("Money", columnTemplate->transform());
    engine::GameObject* gem = engine::GameObject::Create("Gem", columnTemplate->transform());
    templateColumn->moneyGO = money;
    templateColumn->gemGO = gem;
    Row(100);
    Row(100, /*rewardGem=*/true);
    controller->Init();

    ASSERT_EQ(controller->GetPlatformControllers().size(), 2u);
    int gems = 0;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < SpawnPoints; ++i) {
            Column* column = ColumnOf(PlatformAt(p), i);
            ASSERT_NE(column->moneyGO.get(), nullptr);
            ASSERT_NE(column->gemGO.get(), nullptr);
            // The parent shows whose mark it is: a reference copied as it stands would still point
            // at the mark under the template, and columns would switch that one instead of their
            // own.
            EXPECT_EQ(column->moneyGO->transform()->parent(), column->transform());
            EXPECT_EQ(column->gemGO->transform()->parent(), column->transform());
            EXPECT_EQ(column->moneyGO->activeSelf(), !column->IsGemReward());
            EXPECT_EQ(column->gemGO->activeSelf(), column->IsGemReward());
            gems += column->IsGemReward();
        }
    EXPECT_EQ(gems, SpawnPoints / 2);
    // Both template marks stay on. Were one switched off by a build, columns copied later would
    // start with it hidden.
    EXPECT_TRUE(money->activeSelf());
    EXPECT_TRUE(gem->activeSelf());
}

// Columns loaded with a saved health above today's cap keep it through a prestige upgrade of any
// other stat; buying weakened obstacles recaps every column of every platform.
TEST_F(LevelEndFixture, OnlyWeakenedObstaclesRecapsTheColumnsHealth) {
    auto* prestige =
        engine::GameObject::Create("PrestigeManager")->AddComponent<Vexa::Game::Managers::PrestigeManager>();
    DB_StatPrestige* damage = DB_StatPrestige::NewEntity([](DB_StatPrestige* r) { r->Setname("Damage"); });
    DB_StatPrestige* weakened =
        DB_StatPrestige::NewEntity([](DB_StatPrestige* r) { r->Setname("Weakened Obstacles"); });
    // Needed for the saved 37.5 to be taken over at all; it lies above the row's health of 30 and
    // is still kept on load.
    settings->SetLevelEndSaveWithHealth(true);
    Row(30);
    Row(30);
    const std::string saved =
        "{\"columns\":{\"0\":{\"prefabIndex\":0,\"isSpawned\":true,\"isGemReward\":false,\"currentHealth\":37.5}},"
        "\"isPlatformDestroyed\":false}";
    era->SetLevelEndColumnState(EraState({{0, saved}, {1, saved}}));
    controller->Init();
    ASSERT_EQ(controller->GetPlatformControllers().size(), 2u);

    // The upgrade event is raised directly, without buying anything. Damage has nothing to do with
    // the columns, so 37.5 stays.
    prestige->ActionStatUpgraded.Invoke(damage, 1);
    for (int p = 0; p < 2; ++p) EXPECT_FLOAT_EQ(ColumnOf(PlatformAt(p), 0)->CurrentHealth(), 37.5f) << p;
    // Told apart from the other stat by its row. The recap brings 37.5 down to the cap of 30 on
    // both platforms, not just the first.
    prestige->ActionStatUpgraded.Invoke(weakened, 1);
    for (int p = 0; p < 2; ++p) EXPECT_FLOAT_EQ(ColumnOf(PlatformAt(p), 0)->CurrentHealth(), 30.f) << p;
}
