// The local notification stand-in (Android-shaped): channels, the runtime permission to post,
// sending with or without an explicit id, cancelling. Nothing is shown on a screen: a scheduled
// notification counts as shown once the wall clock passes its fire time. The scheduled and shown
// lists are kept in "<data folder>/sdk/notifications.json" so that a later process (the next
// start, `vexa debug`) sees them, and every request is logged to "sdk/notifications.jsonl".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DateTime.h"

namespace sdk {

class LocalNotifications {
public:
    static constexpr std::string_view PostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

    enum class PermissionStatus { NotRequested, Allowed, Denied };

    struct Channel {
        std::string Id;
        std::string Name;
        std::string Description;
        std::string Group;
        int Importance = 3;
        bool CanShowBadge = false;
        bool EnableLights = false;
        bool EnableVibration = false;
        bool CanBypassDnd = false;
        bool Private = true;  // lock-screen visibility
    };

    struct Notification {
        std::string Title;
        std::string Text;
        engine::DateTime FireTime;  // local wall-clock time
    };

    struct Scheduled {
        int Id = 0;
        std::string ChannelId;
        Notification Content;
    };

    static void RegisterChannel(const Channel& channel);
    static const Channel* FindChannel(std::string_view id);

    static PermissionStatus GetPermissionStatus();
    static bool HasUserAuthorizedPermission(std::string_view permission);
    // Shows the permission dialog; the scripted answer decides the outcome.
    static void RequestUserPermission(std::string_view permission);
    static int PermissionRequestCount();

    // Returns the id used: the explicit one (replacing a notification with that id), or a new one.
    static int SendNotification(const Notification& notification, std::string_view channelId);
    static int SendNotificationWithExplicitID(const Notification& notification, std::string_view channelId, int id);
    static void CancelNotification(int id);
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();

    // Pending ones in fire-time order, and the ones whose fire time has passed.
    static std::vector<Scheduled> ScheduledNotifications();
    static std::vector<Scheduled> ShownNotifications();

    // Scripting for tests: the answer of the permission dialog, or a permission state at once.
    static void SetGrantOnRequest(bool grant);
    static void SetPermissionGranted(bool granted);
    // Sending fails (std::runtime_error) for notifications with this title.
    static void SetFailingTitle(std::string title);
};

}  // namespace sdk
