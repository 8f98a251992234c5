/*
 * Schedules local notifications from the DB_NotificationSettings rows and asks for the permission
 * to post them. DOInitialization has to run first: it registers the channel and sets
 * _isInitialized, without which scheduling, cancelling everything and the test notification are
 * refused. Scheduling also needs the permission; it then plans each enabled row anew, timing the
 * EnergyFull row from the regeneration data and the others from their fixed delay. Separately, the
 * level-load event leads to the permission request once the player has come far enough.
 */
#include "game/boot/NotificationManager.h"

#include <cmath>

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_NotificationSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/WalletManager.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/LocalNotifications.h"

namespace Vexa::Game::Managers {
namespace {

using Core::Utilities::LogSystem;
using sdk::LocalNotifications;

void Log(std::string_view text) { LogSystem::Log(NotificationManager::LOG_KEY, text); }
void Warn(std::string_view text) { LogSystem::LogWarning(NotificationManager::LOG_KEY, text); }

std::string Clock(const engine::DateTime& t) {
    return fmt::format("{:02}:{:02}:{:02}", t.Hour(), t.Minute(), t.Second());
}

}  // namespace

engine::Routine NotificationManager::DOInitialization() {
    Log("Notification Manager Initialization Started");
    LocalNotifications::Channel channel;
    channel.Id = std::string(ANDROID_CHANNEL_ID);
    channel.Name = "Game Notifications";
    channel.Description = "General game notifications";
    channel.Importance = 3;
    LocalNotifications::RegisterChannel(channel);
    // Set before the next call, because CancelAllNotifications returns at once while the flag is
    // false and earlier notifications would stay.
    _isInitialized = true;
    CancelAllNotifications();
    Log("Notification Manager Initialization Completed");
    co_return;
}

void NotificationManager::OnEnable() {
    DB_EventBus* key = DB_EventBus::E_OnLevelLoad();
    // Without the event row or the EventManager nothing is subscribed, and level loads then do not
    // lead to a permission request.
    if (key == nullptr || !Core::Managers::EventManager::HasInstance()) return;
    _levelLoadListening =
        Core::Managers::EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
}

// The handler captures this, so listening ends when the component is disabled.
void NotificationManager::OnDisable() { _levelLoadListening.Reset(); }

void NotificationManager::HandleOnLevelLoad(const Core::EventPayload*) {
    if (_permissionRequested) return;
    const DB_PlayerProgress* progress = DB_PlayerProgress::GetEntity(std::string_view("Default"));
    const DB_GameSettings* settings = DB_GameSettings::GetEntity(std::string_view("Default"));
    if (!progress || !settings) return;
    // The level compared is the one after the stored index: index 4 satisfies a required level of
    // 5 but not of 6.
    const int reached = Vexa::Core::Utilities::IntExtensions::NextSaturated(progress->ActualLevelIndex());
    if (reached < settings->NotificationPermissionLevel()) return;
    Log(fmt::format("Player reached level {} (required: {}). Requesting notification permission.", reached,
                    settings->NotificationPermissionLevel()));
    RunPermissionRequest();
}

void NotificationManager::RunPermissionRequest() {
    // Set before the permission is looked at, so later level loads do not ask again, whatever the
    // player answers.
    _permissionRequested = true;
    if (LocalNotifications::HasUserAuthorizedPermission(LocalNotifications::PostNotificationsPermission)) {
        Log("Android notification permission already granted.");
        return;
    }
    LocalNotifications::RequestUserPermission(LocalNotifications::PostNotificationsPermission);
    Log("Android POST_NOTIFICATIONS permission dialog shown.");
}

// Bypasses both the level condition and the once-only flag, so each call asks again while the
// permission is not granted.
void NotificationManager::RequestPermission() {
    Log("Manually requesting notification permission via debug panel.");
    _permissionRequested = false;
    RunPermissionRequest();
}

bool NotificationManager::IsNotificationPermissionGranted() const {
    return LocalNotifications::GetPermissionStatus() == LocalNotifications::PermissionStatus::Allowed;
}

void NotificationManager::ScheduleAllNotifications() {
    if (!_isInitialized) {
        Warn("ScheduleAllNotifications: Not initialized. Skipping.");
        return;
    }
    const bool granted = IsNotificationPermissionGranted();
    Log(fmt::format("ScheduleAllNotifications: Permission granted = {}", granted ? "True" : "False"));
    if (!granted) {
        Warn("ScheduleAllNotifications: Permission NOT granted. Skipping all schedules.");
        return;
    }
    int total = 0, enabled = 0, scheduled = 0;
    for (DB_NotificationSettings* row : DB_NotificationSettings::FindEntities()) {
        ++total;
        // Comes before the IsEnabled test, so that a row disabled since the last scheduling loses
        // its pending notification too.
        LocalNotifications::CancelNotification(row->NotificationId());
        if (!row->IsEnabled()) continue;
        ++enabled;
        // Caught per row, so one failing row does not keep the later ones from being scheduled.
        try {
            if (row->name() == "EnergyFull") ScheduleEnergyFullNotification(row);
            else ScheduleGenericNotification(row);
            ++scheduled;
        } catch (const std::exception& e) {
            Warn("ScheduleAllNotifications: FAILED to schedule '" + row->name() + "': " + e.what());
        }
    }
    Log(fmt::format("ScheduleAllNotifications: Done. Total entities: {}, Enabled: {}, Scheduled: {}", total, enabled,
                    scheduled));
}

void NotificationManager::ScheduleGenericNotification(DB_NotificationSettings* config) {
    // A delay of 0 or less would give a fire time that is not in the future.
    if (config->DelayMinutes() < 1) {
        Warn(fmt::format("Notification '{}' has invalid DelayMinutes: {}", config->name(), config->DelayMinutes()));
        return;
    }
    if (config->Title().empty() || config->Text().empty()) {
        Warn("Notification '" + config->name() + "' has empty Title or Text. Skipping.");
        return;
    }
    const engine::DateTime fire = engine::DateTime::Now().AddMinutes(config->DelayMinutes());
    // The row's own id is passed along, so the next ScheduleAllNotifications or a
    // CancelNotificationById can address this very notification.
    LocalNotifications::SendNotificationWithExplicitID({config->Title(), config->Text(), fire}, ANDROID_CHANNEL_ID,
                                                       config->NotificationId());
    Log(fmt::format("Scheduled notification '{}' at {} ({} minutes from now, ID: {})", config->name(), Clock(fire),
                    config->DelayMinutes(), config->NotificationId()));
}

void NotificationManager::ScheduleEnergyFullNotification(DB_NotificationSettings* config) {
    DB_CurrencyBalance* energy = DB_CurrencyBalance::E_Energy();
    DB_CurrencyRegeneration* regen = WalletManager::FindRegeneration(energy);
    // regen is tested first because the conditions after it read its fields. A balance at or above
    // the maximum leaves nothing to announce.
    if (!regen || !regen->IsGenerating() || regen->MaxBalance() - energy->Amount() <= 0) {
        Log("Energy is already full, skipping EnergyFull notification");
        return;
    }
    const float cycle = regen->CycleDuration();
    // AmountPerCycle is a divisor below, so 0 must not get through. The negated comparison also
    // catches NaN, which a plain cycle <= 0 would let pass; infinity needs the isfinite test.
    if (regen->AmountPerCycle() < 1 || !(cycle > 0.f) || !std::isfinite(cycle)) {
        Warn("Invalid energy regeneration parameters");
        return;
    }
    const double missing = static_cast<double>(regen->MaxBalance() - energy->Amount());
    // A partly needed cycle counts as a whole one: 25 missing at 10 per cycle is 2.5, rounded up
    // to 3.
    const double cycles = std::ceil(missing / static_cast<double>(regen->AmountPerCycle()));
    const engine::DateTime now = engine::DateTime::Now();
    // CycleDuration is taken as minutes, and the time since LastUpdateTime is already served: 3
    // cycles of 6 minutes less 4 elapsed leave 14.
    const double minutes = cycles * cycle - (now - regen->LastUpdateTime()).TotalMinutes();
    // The stored balance can lag behind the clock: 18 minutes needed and 20 elapsed give -2, so
    // there is no future moment to announce.
    if (minutes <= 0) {
        Log("Energy should already be full based on time calculation, skipping notification");
        return;
    }
    if (config->Title().empty() || config->Text().empty()) {
        Warn("EnergyFull notification has empty Title or Text. Skipping.");
        return;
    }
    // Uses the same now as the elapsed time above, so both are measured from one moment.
    const engine::DateTime fire = now.AddMinutes(minutes);
    LocalNotifications::SendNotificationWithExplicitID({config->Title(), config->Text(), fire}, ANDROID_CHANNEL_ID,
                                                       config->NotificationId());
    Log(fmt::format("Scheduled EnergyFull notification at {} ({:.1f} minutes from now)", Clock(fire), minutes));
}

// Pending and already displayed notifications are cleared by separate calls, so both are needed to
// leave none behind.
void NotificationManager::CancelAllNotifications() {
    if (!_isInitialized) return;
    LocalNotifications::CancelAllScheduledNotifications();
    LocalNotifications::CancelAllDisplayedNotifications();
    Log("All notifications cancelled");
}

void NotificationManager::SendTestNotification() {
    if (!_isInitialized) {
        Warn("NotificationManager is not initialized yet.");
        return;
    }
    // Only a warning, unlike in ScheduleAllNotifications: the test is still sent without the
    // permission.
    if (!IsNotificationPermissionGranted())
        Warn("Notification permission not granted. Test notification may not be delivered.");
    const engine::DateTime fire = engine::DateTime::Now().AddSeconds(5);
    Log("Sending test notification, will fire at " + Clock(fire) + " (5 seconds from now)");
    LocalNotifications::SendNotification(
        {"Tovarin Test", "\xF0\x9F\xA7\xAA This is a test notification! If you see this, notifications are working.",
         fire},
        ANDROID_CHANNEL_ID);
    Log("Test notification scheduled on Android.");
}

// Does not look at _isInitialized, unlike CancelAllNotifications, so the id is passed on even
// before initialization.
void NotificationManager::CancelNotificationById(int notificationId) {
    LocalNotifications::CancelNotification(notificationId);
}

}  // namespace Vexa::Game::Managers
