/*
 * Checks which local notifications are scheduled, how far ahead, and when the player is asked for
 * permission. The fixture makes three settings rows, runs the manager's initialization coroutine
 * to its end and grants permission. Scheduling reads those rows, works out the energy delay from
 * the balance and its regeneration, and hands the results to a static notification service, where
 * the tests look them up by id. A level-load event drives the permission request.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_NotificationSettings.h"
#include "game/boot/NotificationManager.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Table.h"
#include "game/boot/tests/RemoteFixture.h"
#include "platform/sdk/LocalNotifications.h"

namespace {

using sdk::LocalNotifications;
using Vexa::Game::Managers::NotificationManager;

class NotificationTest : public RemoteFixture {
protected:
    NotificationTest() {
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        tabledb::Table* bus = DB_EventBus::MetaDefault();
        // The permission test triggers this row later, so it is made before the manager
        // initializes.
        levelLoad = static_cast<DB_EventBus*>(bus->CreateRow({}, nullptr, [bus](tabledb::Row* r) {
            bus->NameField()->SetValueRaw(*r, tabledb::Value{std::string("OnLevelLoad")});
        }));
        Row("ReturnReminder", "Come back", "Your squad waits", 120, true, 11);
        // A delay of 0 does no harm in this row, because its time comes from the energy state and
        // not from this column.
        Row("EnergyFull", "Energy full", "Time to run", 0, true, 12);
        Row("DailyReminder", "Daily", "New day", 1440, false, 13);
        manager = engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
        engine::Coroutine c = manager->StartCoroutine(manager->DOInitialization());
        // Initialization is a coroutine, so frames must be stepped until it has finished;
        // otherwise a test would meet a half-started manager.
        h.StepUntil([&] { return !engine::RoutineScheduler::IsRunning(c); }, 10);
        LocalNotifications::SetPermissionGranted(true);
        // Lines logged during initialization must not satisfy the log checks of a test.
        ClearLog();
    }
    DB_NotificationSettings* Row(const char* name, const char* title, const char* text, int delay, bool enabled,
                                 int id) {
        return DB_NotificationSettings::NewEntity([=](DB_NotificationSettings* r) {
            r->Setname(name);
            r->SetTitle(title);
            r->SetText(text);
            r->SetDelayMinutes(delay);
            r->SetIsEnabled(enabled);
            r->SetNotificationId(id);
        });
    }
    // Minutes from now of the scheduled notification with that id, or -1.
    double MinutesUntil(int id) {
        for (const auto& n : LocalNotifications::ScheduledNotifications())
            if (n.Id == id) return (n.Content.FireTime - engine::DateTime::Now()).TotalMinutes();
        return -1;
    }

    DB_EventBus* levelLoad = nullptr;
    NotificationManager* manager = nullptr;
};

TEST_F(NotificationTest, BackgroundSchedulesTheEnabledRowsAndResumingCancelsThem) {
    energy->SetAmount(2);
    energyRegen->SetLastUpdateTime(engine::DateTime::Now().AddMinutes(-10));
    manager->ScheduleAllNotifications();
    // The tolerance of 0.05 minutes is 3 seconds, which covers the time between scheduling and
    // this reading of the clock.
    EXPECT_NEAR(MinutesUntil(11), 120, 0.05);
    EXPECT_NEAR(MinutesUntil(12), 80, 0.05);  // 3 cycles of 30 minutes, 10 of them gone
    // This row is disabled, so no notification carries its id.
    EXPECT_EQ(MinutesUntil(13), -1);
    EXPECT_TRUE(LogHas("ScheduleAllNotifications: Done. Total entities: 3, Enabled: 2, Scheduled: 2"));
    for (const auto& n : LocalNotifications::ScheduledNotifications()) EXPECT_EQ(n.ChannelId, "default_channel");

    manager->ScheduleAllNotifications();  // a second pass replaces, never doubles
    EXPECT_EQ(LocalNotifications::ScheduledNotifications().size(), 2u);
    manager->CancelAllNotifications();
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
    EXPECT_TRUE(LogHas("All notifications cancelled"));
}

TEST_F(NotificationTest, RowsThatCannotBeScheduledAreSkippedAndCounted) {
    struct Case {
        const char* name;
        std::function<void(NotificationTest&)> setup;
        const char* line;
    };
    const Case cases[] = {
        {"energy full", [](NotificationTest& t) { t.energy->SetAmount(5); },
         "Energy is already full, skipping EnergyFull notification"},
        {"bad cycle",
         [](NotificationTest& t) {
             t.energy->SetAmount(1);
             t.energyRegen->SetCycleDuration(0.f);
         },
         "Invalid energy regeneration parameters"},
        {"time passed",
         [](NotificationTest& t) {
             // One unit is missing and takes 30 minutes, but 45 have passed, so the energy counts
             // as full although the stored amount is still 4.
             t.energy->SetAmount(4);
             t.energyRegen->SetLastUpdateTime(engine::DateTime::Now().AddMinutes(-45));
         },
         "Energy should already be full based on time calculation, skipping notification"},
        {"zero delay",
         [](NotificationTest& t) {
             DB_NotificationSettings::GetEntity(std::string_view("ReturnReminder"))->SetDelayMinutes(0);
         },
         "Notification 'ReturnReminder' has invalid DelayMinutes: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the rows, so what an earlier case changed is put back before the next
        // setup runs.
        energyRegen->SetCycleDuration(30.f);
        energyRegen->SetLastUpdateTime(engine::DateTime::Now());
        DB_NotificationSettings::GetEntity(std::string_view("ReturnReminder"))->SetDelayMinutes(120);
        c.setup(*this);
        ClearLog();
        manager->ScheduleAllNotifications();
        EXPECT_TRUE(LogHas(c.line));
        // A row skipped for a reason still counts in this total; only a row whose scheduling fails
        // is left out, as the next test shows.
        EXPECT_TRUE(LogHas("Scheduled: 2"));
        manager->CancelAllNotifications();
    }
}

TEST_F(NotificationTest, NothingIsScheduledWithoutPermissionOrAfterAFailedRow) {
    LocalNotifications::SetPermissionGranted(false);
    manager->ScheduleAllNotifications();
    EXPECT_TRUE(LogHas("ScheduleAllNotifications: Permission NOT granted. Skipping all schedules."));
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());

    LocalNotifications::SetPermissionGranted(true);
    // Only the return reminder has this title. Its failure is handled for that row alone, so the
    // energy notification is still scheduled.
    LocalNotifications::SetFailingTitle("Come back");
    energy->SetAmount(3);
    energyRegen->SetLastUpdateTime(engine::DateTime::Now());
    manager->ScheduleAllNotifications();
    EXPECT_TRUE(LogHas("ScheduleAllNotifications: FAILED to schedule 'ReturnReminder': "));
    EXPECT_GT(MinutesUntil(12), 0);
    EXPECT_TRUE(LogHas("Enabled: 2, Scheduled: 1"));
}

TEST_F(NotificationTest, PermissionIsAskedOncePerRunAtTheConfiguredLevel) {
    LocalNotifications::SetPermissionGranted(false);
    // The request is refused so that permission is still missing at level index 3; asking just
    // once is then due to the once-per-run rule and not to a grant.
    LocalNotifications::SetGrantOnRequest(false);
    // The counter is static and may not start at 0, so the checks compare with its value here.
    const int before = LocalNotifications::PermissionRequestCount();
    for (int level : {0, 1, 2, 3}) {
        progress->SetActualLevelIndex(level);
        Vexa::Core::Managers::EventManager::TriggerEvent(levelLoad);
    }
    EXPECT_EQ(LocalNotifications::PermissionRequestCount(), before + 1);  // at level index 2 (level 3)
    EXPECT_TRUE(LogHas("Player reached level 3 (required: 3). Requesting notification permission."));
    // A direct request is not held back by the once-per-run rule, which applies to the level
    // event.
    manager->RequestPermission();
    EXPECT_EQ(LocalNotifications::PermissionRequestCount(), before + 2);
}

}  // namespace
