#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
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
    std::vector<LocalNotifications::Scheduled> scheduled;
    std::vector<LocalNotifications::Scheduled> shown;
    int nextId = 1;
    std::string failingTitle;
    SdkLog log{"notifications.jsonl"};
};

State& S() { return StandInState<State>(); }

fs::path StatePath() { return fs::path(engine::Application::persistentDataPath()) / "sdk" / "notifications.json"; }

json ToJson(const LocalNotifications::Scheduled& n) {
    return {{"id", n.Id}, {"channel", n.ChannelId}, {"title", n.Content.Title}, {"text", n.Content.Text},
            {"fireTime", n.Content.FireTime.ToIsoString()}};
}

bool FromJson(const json& j, LocalNotifications::Scheduled& n) {
    if (!j.is_object() || !j.value("id", json()).is_number_integer()) return false;
    n.Id = j["id"].get<int>();
    n.ChannelId = j.value("channel", "");
    n.Content.Title = j.value("title", "");
    n.Content.Text = j.value("text", "");
    return engine::DateTime::TryParse(j.value("fireTime", ""), n.Content.FireTime);
}

// The lists as the device keeps them: read once per data folder.
State& Device() {
    State& s = S();
    const std::string folder = engine::Application::persistentDataPath();
    if (s.loadedFolder == folder) return s;
    s.loadedFolder = folder;
    s.scheduled.clear();
    s.shown.clear();
    std::ifstream in(StatePath());
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    json root;
    if (!engine::ParseJsonBounded(text.str(), root) || !root.is_object()) {
        engine::Debug::LogError("LocalNotifications: " + StatePath().string() +
                                " is not readable; starting with no scheduled notifications");
        return s;
    }
    if (root.value("permission", "") == "Allowed") s.permission = LocalNotifications::PermissionStatus::Allowed;
    else if (root.value("permission", "") == "Denied") s.permission = LocalNotifications::PermissionStatus::Denied;
    s.nextId = std::max(1, root.value("nextId", 1));
    for (const char* list : {"scheduled", "shown"}) {
        if (!root.contains(list) || !root[list].is_array()) continue;
        for (const json& j : root[list]) {
            LocalNotifications::Scheduled n;
            if (FromJson(j, n)) (std::string(list) == "scheduled" ? s.scheduled : s.shown).push_back(n);
        }
    }
    return s;
}

// Moves notifications whose time has come to the shown list.
void Deliver(State& s) {
    const engine::DateTime now = engine::DateTime::Now();
    auto due = std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                                     [&](const auto& n) { return n.Content.FireTime > now; });
    s.shown.insert(s.shown.end(), due, s.scheduled.end());
    s.scheduled.erase(due, s.scheduled.end());
}

std::string_view PermissionName(LocalNotifications::PermissionStatus p) {
    switch (p) {
        case LocalNotifications::PermissionStatus::Allowed: return "Allowed";
        case LocalNotifications::PermissionStatus::Denied: return "Denied";
        case LocalNotifications::PermissionStatus::NotRequested: return "NotRequested";
    }
    return "NotRequested";
}

void Persist(State& s) {
    json root = {{"permission", PermissionName(s.permission)}, {"nextId", s.nextId},
                 {"scheduled", json::array()}, {"shown", json::array()}};
    for (const auto& n : s.scheduled) root["scheduled"].push_back(ToJson(n));
    for (const auto& n : s.shown) root["shown"].push_back(ToJson(n));
    std::error_code ec;
    fs::create_directories(StatePath().parent_path(), ec);
    const fs::path temp = StatePath().string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << root.dump(2) << '\n';
        if (!out) return;
    }
    fs::rename(temp, StatePath(), ec);
}

int Send(const LocalNotifications::Notification& notification, std::string_view channelId, int id, bool explicitId) {
    State& s = Device();
    if (!s.failingTitle.empty() && notification.Title == s.failingTitle)
        throw std::runtime_error("the notification service refused '" + notification.Title + "'");
    if (!LocalNotifications::FindChannel(channelId))
        engine::Debug::LogWarning("LocalNotifications: channel '" + std::string(channelId) +
                                  "' is not registered; register it before sending");
    if (!explicitId) id = s.nextId;
    s.nextId = std::max(s.nextId, id + 1);
    std::erase_if(s.scheduled, [id](const auto& n) { return n.Id == id; });
    s.scheduled.push_back({id, std::string(channelId), notification});
    std::stable_sort(s.scheduled.begin(), s.scheduled.end(),
                     [](const auto& a, const auto& b) { return a.Content.FireTime < b.Content.FireTime; });
    s.log.Write("send", ToJson({id, std::string(channelId), notification}));
    Persist(s);
    return id;
}

}  // namespace

void LocalNotifications::RegisterChannel(const Channel& channel) {
    State& s = S();
    std::erase_if(s.channels, [&](const Channel& c) { return c.Id == channel.Id; });
    s.channels.push_back(channel);
    s.log.Write("register-channel", {{"id", channel.Id}, {"name", channel.Name}, {"importance", channel.Importance}});
}

const LocalNotifications::Channel* LocalNotifications::FindChannel(std::string_view id) {
    for (const Channel& c : S().channels)
        if (c.Id == id) return &c;
    return nullptr;
}

LocalNotifications::PermissionStatus LocalNotifications::GetPermissionStatus() { return Device().permission; }

bool LocalNotifications::HasUserAuthorizedPermission(std::string_view permission) {
    return permission == PostNotificationsPermission && Device().permission == PermissionStatus::Allowed;
}

void LocalNotifications::RequestUserPermission(std::string_view permission) {
    State& s = Device();
    ++s.requests;
    if (permission == PostNotificationsPermission)
        s.permission = s.grantOnRequest ? PermissionStatus::Allowed : PermissionStatus::Denied;
    s.log.Write("request-permission", {{"permission", permission}, {"result", PermissionName(s.permission)}});
    Persist(s);
}

int LocalNotifications::PermissionRequestCount() { return S().requests; }

int LocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    return Send(notification, channelId, 0, false);
}

int LocalNotifications::SendNotificationWithExplicitID(const Notification& notification, std::string_view channelId, int id) {
    return Send(notification, channelId, id, true);
}

void LocalNotifications::CancelNotification(int id) {
    State& s = Device();
    std::erase_if(s.scheduled, [id](const auto& n) { return n.Id == id; });
    std::erase_if(s.shown, [id](const auto& n) { return n.Id == id; });
    s.log.Write("cancel", {{"id", id}});
    Persist(s);
}

void LocalNotifications::CancelAllScheduledNotifications() {
    State& s = Device();
    Deliver(s);
    s.scheduled.clear();
    s.log.Write("cancel-all-scheduled", json::object());
    Persist(s);
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    State& s = Device();
    Deliver(s);
    s.shown.clear();
    s.log.Write("cancel-all-displayed", json::object());
    Persist(s);
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::ScheduledNotifications() {
    State& s = Device();
    Deliver(s);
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
    s.permission = granted ? PermissionStatus::Allowed : PermissionStatus::Denied;
    Persist(s);
}

void LocalNotifications::SetFailingTitle(std::string title) { S().failingTitle = std::move(title); }

}  // namespace sdk
