#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/sdk/LocalNotifications.h"

namespace sdk {
namespace {

using N = LocalNotifications;

N::Notification In(double minutes, const char* title) {
    return {title, "text", engine::DateTime::Now().AddMinutes(minutes)};
}

std::vector<int> Ids(const std::vector<N::Scheduled>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n.Id);
    return ids;
}

std::string ReadNotificationsFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a request log; each must be a whole JSON object.
std::vector<nlohmann::json> LogLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadNotificationsFile(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        EXPECT_TRUE(lines.back().is_object()) << "a torn line: " << line;
    }
    return lines;
}

// While it lives, no file of the process grows past `bytes`: as on a full disk, a write that
// crosses it is cut short and the next one fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() {
        engine::Debug::SetEchoToStderr(false);
        N::Channel channel;
        channel.Id = "default_channel";
        channel.Name = "Game Notifications";
        N::RegisterChannel(channel);
    }
    engine::testing::Harness h;
};

TEST_F(LocalNotificationsTest, ExplicitIdsReplaceAndCancellingRemovesOnlyWhatItNames) {
    N::SendNotificationWithExplicitID(In(60, "later"), "default_channel", 7);
    N::SendNotificationWithExplicitID(In(30, "sooner"), "default_channel", 8);
    const int fresh = N::SendNotification(In(90, "no id"), "default_channel");
    EXPECT_GT(fresh, 8);
    N::SendNotificationWithExplicitID(In(120, "later again"), "default_channel", 7);
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{8, fresh, 7}));  // fire-time order

    N::CancelNotification(8);
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{fresh, 7}));
    N::CancelAllScheduledNotifications();
    EXPECT_TRUE(N::ScheduledNotifications().empty());
}

TEST_F(LocalNotificationsTest, TheListsOutliveTheProcessAndDueOnesCountAsShown) {
    N::SetPermissionGranted(true);
    N::SendNotificationWithExplicitID(In(1, "soon"), "default_channel", 1);
    N::SendNotificationWithExplicitID(In(600, "tonight"), "default_channel", 2);
    h.Restart();  // the next process on the same device
    EXPECT_EQ(N::GetPermissionStatus(), N::PermissionStatus::Allowed);
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{1, 2}));

    h.StepSeconds(61.f);
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{2}));
    EXPECT_EQ(Ids(N::ShownNotifications()), (std::vector<int>{1}));
    N::CancelAllDisplayedNotifications();
    EXPECT_TRUE(N::ShownNotifications().empty());
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{2}));
}

TEST_F(LocalNotificationsTest, PermissionFollowsTheScriptedAnswerAndFailingTitlesThrow) {
    EXPECT_EQ(N::GetPermissionStatus(), N::PermissionStatus::NotRequested);
    N::SetGrantOnRequest(false);
    N::RequestUserPermission(N::PostNotificationsPermission);
    EXPECT_EQ(N::GetPermissionStatus(), N::PermissionStatus::Denied);
    EXPECT_FALSE(N::HasUserAuthorizedPermission(N::PostNotificationsPermission));
    N::SetGrantOnRequest(true);
    N::RequestUserPermission(N::PostNotificationsPermission);
    EXPECT_TRUE(N::HasUserAuthorizedPermission(N::PostNotificationsPermission));
    EXPECT_EQ(N::PermissionRequestCount(), 2);

    N::SetFailingTitle("broken");
    EXPECT_THROW(N::SendNotificationWithExplicitID(In(5, "broken"), "default_channel", 3), std::runtime_error);
    EXPECT_TRUE(N::ScheduledNotifications().empty());
}

// A full disk: the lists file keeps the last lists written whole (not cut to nothing), and the
// request log gains whole lines only; a line torn by an earlier crash does not spoil the next.
TEST_F(LocalNotificationsTest, AFullDiskLeavesTheListsFileAndTheLogWhole) {
    const std::filesystem::path file = h.dataFolder() / "sdk" / "notifications.json";
    const std::filesystem::path log = h.dataFolder() / "sdk" / "notifications.jsonl";
    const std::string longText(3000, 'x');  // so a cut write is part of a line
    N::SendNotificationWithExplicitID({longText, "text", engine::DateTime::Now().AddMinutes(5)}, "default_channel", 1);
    const std::string listed = ReadNotificationsFile(file);
    const std::size_t logLines = LogLines(log).size();
    ASSERT_EQ(logLines, 2u);  // the channel, the first send
    engine::testing::LogCapture capture;
    {
        // Room for a part of the next log line, and less than the new lists.
        FileSizeLimit full(std::filesystem::file_size(log) + 100);
        N::SendNotificationWithExplicitID({longText, "text", engine::DateTime::Now().AddMinutes(6)}, "default_channel",
                                          2);
    }
    EXPECT_EQ(ReadNotificationsFile(file), listed);
    EXPECT_TRUE(capture.ErrorMentions("LocalNotifications: the lists could not be written"));
    EXPECT_EQ(LogLines(log).size(), logLines) << "the send that did not fit is not in the log, not even a part";
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{1, 2})) << "kept in memory";

    // Room again: the next write holds everything.
    N::SendNotificationWithExplicitID(In(7, "later"), "default_channel", 3);
    h.Restart();
    EXPECT_EQ(Ids(N::ScheduledNotifications()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LogLines(log).size(), logLines + 1);

    // A crash mid-line: the torn end is dropped when the log is opened again.
    std::ofstream(log, std::ios::app) << R"({"utc": "2026-01-05T09:0)";
    h.Restart();
    N::SendNotificationWithExplicitID(In(8, "after the crash"), "default_channel", 4);
    const std::vector<nlohmann::json> lines = LogLines(log);
    ASSERT_EQ(lines.size(), logLines + 2);
    EXPECT_EQ(lines.back().value("title", ""), "after the crash");
}

}  // namespace
}  // namespace sdk
