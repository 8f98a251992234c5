/*
 * Keeps scheduled and shown notifications, the permission and the next id in memory and mirrors
 * them in a JSON file. Methods that need the stored lists begin with Device(), which loads the
 * file when the data folder differs from the last one loaded; channels, test switches and the
 * request count are reached through S() and never saved. No timer runs here: Deliver moves due
 * notifications to the shown list when they are listed or cancelled in bulk. Methods that change
 * saved state on request end with Persist, which rewrites the whole file.
 */
#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonMember.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/KeptAside.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct State {
    std::string loadedFolder;  // the data folder the lists were read from
    std::vector<LocalNotifications::Channel> channels;
    LocalNotifications::PermissionStatus permission = LocalNotifications::PermissionStatus::NotRequested;
    bool grantOnRequest = true;
    int requests = 0;
    // Send keeps this ordered by fire time, and Deliver preserves that order.
    std::vector<LocalNotifications::Scheduled> scheduled;
    std::vector<LocalNotifications::Scheduled> shown;
    // The id for the next send without an explicit one; Send keeps it above the ids it has used.
    int nextId = 1;
    std::string failingTitle;
    SdkLog log{"notifications.jsonl"};
};

State& S() { return StandInState<State>(); }

fs::path StatePath() { return fs::path(engine::Application::persistentDataPath()) / "sdk" / "notifications.json"; }

// FromJson reads these same keys back, so the two must change together.
json ToJson(const LocalNotifications::Scheduled& n) {
    return {{"id", n.Id},
            {"channel", n.ChannelId},
            {"title", n.Content.Title},
            {"text", n.Content.Text},
            {"fireTime", n.Content.FireTime.ToIsoString()}};
}

// The text under key, or empty when there is none or it is not a text.
std::string TextOf(const json& j, const char* key) {
    std::string text;
    engine::ReadJsonMember(j, key, text);
    return text;
}

// An int under key from least up, else none.
std::optional<int> IntOf(const json& j, const char* key, std::int64_t least) {
    std::int64_t value = 0;
    // Read as 64 bits so that a large number is refused instead of wrapped. INT32_MAX is refused
    // too: 2147483646 is the highest value taken, which leaves room for the id + 1 in Send.
    if (engine::ReadJsonMember(j, key, value) != engine::eJsonMember::Read || value < least || value >= INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// A notification as ToJson writes it; false when a field is missing or of another type.
bool FromJson(const json& j, LocalNotifications::Scheduled& n) {
    if (!j.is_object()) return false;
    // Negative ids are accepted, because an explicit id may be any int.
    const std::optional<int> id = IntOf(j, "id", INT32_MIN);
    if (!id) return false;
    // An absent text is taken as empty; one of another type refuses the notification.
    for (const char* key : {"channel", "title", "text"})
        if (j.contains(key) && !j[key].is_string()) return false;
    n.Id = *id;
    n.ChannelId = TextOf(j, "channel");
    n.Content.Title = TextOf(j, "title");
    n.Content.Text = TextOf(j, "text");
    // A time that does not parse refuses the notification, although the other fields of n are
    // already filled in.
    return engine::DateTime::TryParse(TextOf(j, "fireTime"), n.Content.FireTime);
}

// The lists as the device keeps them: read once per data folder.
State& Device() {
    State& s = S();
    const std::string folder = engine::Application::persistentDataPath();
    // While the folder stays the same, memory is the authority and changes made to the file
    // elsewhere are not seen.
    if (s.loadedFolder == folder) return s;
    // Set before reading, so a missing or unreadable file is not tried again on every call.
    s.loadedFolder = folder;
    s.scheduled.clear();
    s.shown.clear();
    engine::RemoveKilledTemporaries(StatePath());  // left by a write killed before its rename
    std::ifstream in(StatePath());
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    json root;
    // Every field of its type and every listed notification whole, else the file is not used.
    bool valid = engine::ParseJsonBounded(text.str(), root) && root.is_object() &&
                 (!root.contains("permission") || root["permission"].is_string()) &&
                 (!root.contains("nextId") || IntOf(root, "nextId", 1));
    // Filled apart from the state and moved in only after the whole file has passed, so one bad
    // entry near the end cannot leave half the lists loaded.
    std::vector<LocalNotifications::Scheduled> lists[2];
    for (int l = 0; valid && l < 2; ++l) {
        const char* list = l == 0 ? "scheduled" : "shown";
        // A missing list counts as empty, not as an error.
        if (!root.contains(list)) continue;
        valid = root[list].is_array();
        for (std::size_t i = 0; valid && i < root[list].size(); ++i) {
            LocalNotifications::Scheduled n;
            valid = FromJson(root[list][i], n);
            lists[l].push_back(n);
        }
    }
    if (!valid) {
        // Kept aside, so the next write does not lose what it held.
        in.close();
        std::error_code error;
        // The stream has to be closed by this point, because Windows can refuse to move a file
        // that is still open.
        const std::string aside = engine::MoveAside(StatePath(), error);
        engine::Debug::LogError(
            "LocalNotifications: " + StatePath().string() +
            " is not readable; starting with no scheduled notifications; " +
            (error ? "it could not be moved aside (" + error.message() + ")" : "it was kept as " + aside));
        return s;
    }
    const std::string permission = TextOf(root, "permission");
    // Any other text leaves the permission as it was.
    if (permission == "Allowed") s.permission = LocalNotifications::PermissionStatus::Allowed;
    else if (permission == "Denied") s.permission = LocalNotifications::PermissionStatus::Denied;
    // The fallback of 1 covers an absent nextId only; a present but unusable one has already
    // failed the check above.
    s.nextId = IntOf(root, "nextId", 1).value_or(1);
    s.scheduled = std::move(lists[0]);
    s.shown = std::move(lists[1]);
    return s;
}

// Moves notifications whose time has come to the shown list.
void Deliver(State& s) {
    // Does not save by itself. If a caller only lists, the file still has the notification as
    // scheduled, and the move is made again after a reload.
    const engine::DateTime now = engine::DateTime::Now();
    // Waiting notifications go first and due marks the start of the rest; a fire time equal to now
    // is due. At 10:00, entries for 9:00, 10:00 and 11:00 leave 11:00 scheduled and move the other
    // two in order.
    auto due = std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                                     [&](const auto& n) { return n.Content.FireTime > now; });
    s.shown.insert(s.shown.end(), due, s.scheduled.end());
    s.scheduled.erase(due, s.scheduled.end());
}

// Device() compares the stored text with these names, so renaming one here alone would lose that
// permission on the next load.
std::string_view PermissionName(LocalNotifications::PermissionStatus p) {
    switch (p) {
        case LocalNotifications::PermissionStatus::Allowed: return "Allowed";
        case LocalNotifications::PermissionStatus::Denied: return "Denied";
        case LocalNotifications::PermissionStatus::NotRequested: return "NotRequested";
    }
    return "NotRequested";
}

void Persist(State& s) {
    json root = {{"permission", PermissionName(s.permission)},
                 {"nextId", s.nextId},
                 {"scheduled", json::array()},
                 {"shown", json::array()}};
    for (const auto& n : s.scheduled) root["scheduled"].push_back(ToJson(n));
    for (const auto& n : s.shown) root["shown"].push_back(ToJson(n));
    // Whole or not at all: a full disk keeps the last file written.
    std::string error;
    // A failed write is only logged; the caller carries on with the lists in memory, and the next
    // Persist tries to write them all again.
    if (!engine::WriteFileAtomically(StatePath(), root.dump(2) + "\n", &error))
        engine::Debug::LogError("LocalNotifications: the lists could not be written (" + error +
                                "); they are kept in memory and the file keeps the last lists written");
}

int Send(const LocalNotifications::Notification& notification, std::string_view channelId, int id, bool explicitId) {
    State& s = Device();
    // Checked before anything changes, so a refused send leaves the lists, the next id and the
    // file untouched.
    if (!s.failingTitle.empty() && notification.Title == s.failingTitle)
        throw std::runtime_error("the notification service refused '" + notification.Title + "'");
    // An unregistered channel brings a warning only; the notification is still scheduled.
    if (!LocalNotifications::FindChannel(channelId))
        engine::Debug::LogWarning("LocalNotifications: channel '" + std::string(channelId) +
                                  "' is not registered; register it before sending");
    if (!explicitId) id = s.nextId;
    // Keeps automatic ids clear of explicit ones: with nextId 5, an explicit 20 makes it 21, while
    // an explicit 3 leaves it at 5.
    s.nextId = std::max(s.nextId, id + 1);
    // Sending an id again replaces the scheduled notification with that id; one already shown
    // stays in its list.
    std::erase_if(s.scheduled, [id](const auto& n) { return n.Id == id; });
    s.scheduled.push_back({id, std::string(channelId), notification});
    // Stable, so notifications with equal fire times keep the order they were sent in.
    std::stable_sort(s.scheduled.begin(), s.scheduled.end(),
                     [](const auto& a, const auto& b) { return a.Content.FireTime < b.Content.FireTime; });
    s.log.Write("send", ToJson({id, std::string(channelId), notification}));
    Persist(s);
    return id;
}

}  // namespace

void LocalNotifications::RegisterChannel(const Channel& channel) {
    State& s = S();
    // Registering an id again replaces its channel, so ids stay unique in the list.
    std::erase_if(s.channels, [&](const Channel& c) { return c.Id == channel.Id; });
    s.channels.push_back(channel);
    s.log.Write("register-channel", {{"id", channel.Id}, {"name", channel.Name}, {"importance", channel.Importance}});
}

const LocalNotifications::Channel* LocalNotifications::FindChannel(std::string_view id) {
    // The pointer returned points into the channel list and holds only until the next
    // RegisterChannel.
    for (const Channel& c : S().channels)
        if (c.Id == id) return &c;
    return nullptr;
}

LocalNotifications::PermissionStatus LocalNotifications::GetPermissionStatus() { return Device().permission; }

bool LocalNotifications::HasUserAuthorizedPermission(std::string_view permission) {
    // Any other permission name gives false, even when notifications are allowed.
    return permission == PostNotificationsPermission && Device().permission == PermissionStatus::Allowed;
}

void LocalNotifications::RequestUserPermission(std::string_view permission) {
    State& s = Device();
    ++s.requests;
    // A request for another permission is counted and logged but leaves the status alone.
    if (permission == PostNotificationsPermission)
        s.permission = s.grantOnRequest ? PermissionStatus::Allowed : PermissionStatus::Denied;
    s.log.Write("request-permission", {{"permission", permission}, {"result", PermissionName(s.permission)}});
    Persist(s);
}

int LocalNotifications::PermissionRequestCount() { return S().requests; }

int LocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    return Send(notification, channelId, 0, false);
}

int LocalNotifications::SendNotificationWithExplicitID(const Notification& notification, std::string_view channelId,
                                                       int id) {
    return Send(notification, channelId, id, true);
}

void LocalNotifications::CancelNotification(int id) {
    State& s = Device();
    // Taken out of both lists, so it does not matter whether the notification is already due. An
    // unknown id removes nothing but is still logged.
    std::erase_if(s.scheduled, [id](const auto& n) { return n.Id == id; });
    std::erase_if(s.shown, [id](const auto& n) { return n.Id == id; });
    s.log.Write("cancel", {{"id", id}});
    Persist(s);
}

void LocalNotifications::CancelAllScheduledNotifications() {
    State& s = Device();
    // Delivered first, so notifications already due count as shown and survive the clearing of the
    // scheduled list.
    Deliver(s);
    s.scheduled.clear();
    s.log.Write("cancel-all-scheduled", json::object());
    Persist(s);
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    State& s = Device();
    // Delivered first, so notifications that are due but not yet moved are cleared too instead of
    // turning up at the next listing.
    Deliver(s);
    s.shown.clear();
    s.log.Write("cancel-all-displayed", json::object());
    Persist(s);
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::ScheduledNotifications() {
    State& s = Device();
    Deliver(s);
    // Returned as a copy, which later sends and cancels do not change.
    return s.scheduled;
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::ShownNotifications() {
    State& s = Device();
    Deliver(s);
    return s.shown;
}

void LocalNotifications::SetGrantOnRequest(bool grant) { S().grantOnRequest = grant; }

void LocalNotifications::SetPermissionGranted(bool granted) {
    State& s = Device();
    // Sets the status directly, without counting as a permission request.
    s.permission = granted ? PermissionStatus::Allowed : PermissionStatus::Denied;
    Persist(s);
}

// Send compares the whole title for equality, so a partial match is not refused.
void LocalNotifications::SetFailingTitle(std::string title) { S().failingTitle = std::move(title); }

}  // namespace sdk
