/*
 * Checks how a stable user id is created, stored and published, and how the analytics start copes
 * with a late or negative dependency answer. The tracker tests work on a small database holding
 * one hand-made table, where the id lives in the row named "Default". Publishing creates that row
 * and its id if needed, then hands the id to product analytics and the crash reporter. The last
 * two tests leave the table aside and step frames until the dependency answer arrives.
 */
#include "services/analytics/SegmentTracker.h"

#include <regex>

#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Table.h"
#include "services/analytics/FirebaseManager.h"
#include "services/tests/ServicesFixture.h"

namespace Vexa::Game::Managers {
namespace {

using Services::Testing::ServicesFixture;

// A hand-made "PlayerTracking" with only the two fields the tracker reads.
struct TrackingRow final : tabledb::Row {
    TrackingRow(tabledb::Table* table, const tabledb::RowId& id) : Row(table, id) {}
    // Returns the same string that the "name" field below writes, so a row renamed through the
    // field also changes its RowName().
    const std::string& RowName() const override { return name; }
    std::string name, userId;
};
struct TrackingName final : tabledb::NameField<TrackingRow> {
    using tabledb::NameField<TrackingRow>::NameField;
    void SetRawValue(TrackingRow& row, const std::string& v) override { row.name = v; }
    const std::string& GetRawValue(const TrackingRow& row) const override { return row.name; }
};
struct TrackingUserId final : tabledb::StringField<TrackingRow> {
    using tabledb::StringField<TrackingRow>::StringField;
    void SetRawValue(TrackingRow& row, const std::string& v) override { row.userId = v; }
    const std::string& GetRawValue(const TrackingRow& row) const override { return row.userId; }
};
struct TrackingFactory final : tabledb::RowFactory {
    tabledb::Row* NewEntity(tabledb::Table* t) override { return new TrackingRow(t, tabledb::RowId::NewRandom()); }
    // Keeps the id it is given, where the overload above draws a random one.
    tabledb::Row* NewEntity(tabledb::Table* t, const tabledb::RowId& id) override { return new TrackingRow(t, id); }
};

class SegmentTrackerTest : public ServicesFixture {
protected:
    // The tracker reaches the table by name only: these tests give it a database of its own
    // that holds either nothing or the hand-made table.
    SegmentTrackerTest() { tabledb::Database::SetCurrent(&trackingDb); }
    // Call it before PublishAll(), which otherwise finds no table. The returned pointer stays
    // usable because the table itself does not move when its unique_ptr is handed to the database.
    tabledb::Table* AddTrackingTable() {
        auto table =
            std::make_unique<tabledb::Table>(&trackingDb, tabledb::RowId::Derive("PlayerTracking"), "PlayerTracking");
        table->AddField(std::make_unique<TrackingName>(table.get(), tabledb::RowId::Derive("PT.name"), "name"));
        table->AddField(std::make_unique<TrackingUserId>(table.get(), tabledb::RowId::Derive("PT.UserId"), "UserId"));
        table->SetFactory(std::make_unique<TrackingFactory>());
        return trackingDb.AddTable(std::move(table));
    }
    // Needs the "Default" row to exist, so publish first: the result of the lookup is used without
    // a null check. The cast holds because TrackingFactory creates nothing but TrackingRow
    // objects.
    std::string StoredId(tabledb::Table* table) {
        return static_cast<TrackingRow*>(table->FindByName("Default"))->userId;
    }
    tabledb::Database trackingDb;
};

TEST_F(SegmentTrackerTest, MissingTableGivesNoIdAndAWarning) {
    // A missing table must not stop the boot: the call logs a warning and leaves the published id
    // empty.
    SegmentTracker::PublishAll();
    EXPECT_TRUE(log.HasLine("[SegmentTracker] 'PlayerTracking' table missing, stable user id unavailable this boot."));
    EXPECT_TRUE(sdk::ProductAnalytics::UserId().empty());
    EXPECT_NE(SegmentTracker::DebugSnapshot().find("user=(table missing)"), std::string::npos);
}

TEST_F(SegmentTrackerTest, CreatesTheRowAndIdOnceAndPublishesItToBothServices) {
    tabledb::Table* table = AddTrackingTable();
    SegmentTracker::PublishAll();
    const std::string id = StoredId(table);
    // The id is 32 lowercase hex digits without dashes.
    EXPECT_TRUE(std::regex_match(id, std::regex("^[0-9a-f]{32}$")));
    EXPECT_EQ(sdk::ProductAnalytics::UserId(), id);
    EXPECT_EQ(sdk::CrashReporter::UserId(), id);
    SegmentTracker::PublishAll();
    EXPECT_EQ(StoredId(table), id) << "an existing id is kept";
    // The second publish must find the existing row by name; a count of 2 would mean that it had
    // added another.
    EXPECT_EQ(table->Count(), 1);
}

TEST_F(SegmentTrackerTest, CloudRestoreWithAnEmptyIdReplacesThePublishedOne) {
    tabledb::Table* table = AddTrackingTable();
    SegmentTracker::PublishAll();
    // StoredId returns a copy, so this value survives the clear() on the next line.
    const std::string first = StoredId(table);
    // Stands for a restored save that carries no id. The refresh must store a new id and publish
    // it, or the services would keep the one from before the restore.
    static_cast<TrackingRow*>(table->FindByName("Default"))->userId.clear();
    SegmentTracker::RefreshAfterCloudRestore();
    EXPECT_NE(StoredId(table), first);
    EXPECT_EQ(sdk::ProductAnalytics::UserId(), StoredId(table));
    EXPECT_TRUE(log.HasLine("[SegmentTracker] Stable user id refreshed after cloud restore."));
}

TEST_F(SegmentTrackerTest, ProductAnalyticsWaitHasABudgetAndTheFlagStillArrivesLate) {
    // The answer comes after 700 frames, while the wait below lasts 10 seconds, which is 600
    // frames at 60 per second. The wait therefore ends first, and its end is no sign of success.
    sdk::ProductAnalytics::SetDependencyAnswer(sdk::ProductAnalytics::eDependencyStatus::Available, 700);
    auto* firebase = Make<FirebaseManager>("FirebaseManager");
    ASSERT_TRUE(RunToEnd(firebase, firebase->DOWaitUntilInitialized(10.f), 2000));
    EXPECT_FALSE(firebase->IsFirebaseInitialized());
    // Giving up on the wait logs a single warning and no more.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    // 600 frames plus these 200 pass the 700 mark, so the late answer still sets the flag and
    // turns collection on.
    h.Step(200);
    EXPECT_TRUE(firebase->IsFirebaseInitialized());
    EXPECT_TRUE(sdk::ProductAnalytics::AnalyticsCollectionEnabled());
}

TEST_F(SegmentTrackerTest, UnavailableDependenciesLeaveAnalyticsOff) {
    sdk::ProductAnalytics::SetDependencyAnswer(sdk::ProductAnalytics::eDependencyStatus::UnavailableMissing, 1);
    auto* firebase = Make<FirebaseManager>("FirebaseManager");
    // The answer is due after one frame, so five steps are enough to have it handled. A refusal is
    // logged as one error, unlike the late answer above, which gives a warning.
    h.Step(5);
    EXPECT_FALSE(firebase->IsFirebaseInitialized());
    EXPECT_FALSE(sdk::ProductAnalytics::AnalyticsCollectionEnabled());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

}  // namespace
}  // namespace Vexa::Game::Managers
