// Schedules the game's local notifications when the game goes to the background and cancels
// them when it returns; asks for the permission to post once the player reaches a set level.
// Rows of the NotificationSettings table say what to send; "EnergyFull" fires when the Energy
// regeneration will have filled the balance.
#pragma once
#include <memory>
#include <string_view>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"

class DB_NotificationSettings;

namespace Vexa::Game::Managers {

class NotificationManager final
    : public engine::Cloneable<NotificationManager, Core::Managers::SingletonManager<NotificationManager>> {
public:
    static constexpr std::string_view ANDROID_CHANNEL_ID = "default_channel";
    static constexpr std::string_view LOG_KEY = "NotificationManager";

    // Start-up: registers the channel and cancels whatever an earlier run left scheduled.
    engine::Routine DOInitialization() override;

    void ScheduleAllNotifications();
    void CancelAllNotifications();
    void RequestPermission();
    void SendTestNotification();
    bool IsNotificationPermissionGranted() const;
    void CancelNotificationById(int notificationId);

    bool IsInitialized() const { return _isInitialized; }

    bool operator==(const NotificationManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleOnLevelLoad(const Core::EventPayload* payload);
    void RunPermissionRequest();
    void ScheduleGenericNotification(DB_NotificationSettings* config);
    void ScheduleEnergyFullNotification(DB_NotificationSettings* config);

    engine::Transient<bool> _isInitialized{false};
    engine::Transient<bool> _permissionRequested{false};
    engine::ScopedSubscription _levelLoadListening;  // last: the listener uses the members above
};

}  // namespace Vexa::Game::Managers
