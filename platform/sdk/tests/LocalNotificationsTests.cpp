#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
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

}  // namespace
}  // namespace sdk
