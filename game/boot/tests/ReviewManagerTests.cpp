// Review requests against the store stand-in: the two calls in order, and where a failure stops.
#include <gtest/gtest.h>

#include "game/boot/ReviewManager.h"
#include "game/testing/ContentFixture.h"
#include "platform/sdk/InAppReview.h"

namespace Vexa::Game::Managers {
namespace {

using Call = sdk::ReviewRecord::eCall;

// ContentFixture is built first, so the constructor can already create a game object and hang the
// component on it. The component is used through a plain pointer. The inherited harness h moves
// frames on and the inherited log collects the lines the tests compare.
class ReviewTest : public ContentFixture {
protected:
    ReviewTest() { review = engine::GameObject::Create("ReviewManager")->AddComponent<ReviewManager>(); }
    // Compares whole lines, prefix included, so a message with something appended to it does not
    // count.
    int Lines(const std::string& text) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), "[Review Manager] " + text));
    }
    ReviewManager* review = nullptr;
};

TEST_F(ReviewTest, OutcomesOfTheTwoCalls) {
    struct Case {
        const char* what;
        sdk::ReviewErrorCode requestError, launchError;
        std::vector<Call> calls;
        const char* last;
    };
    // When the request fails, the launch must not be tried even though it is set to succeed, so
    // that case expects a single recorded call. The error's name closes the expected log line.
    const Case cases[] = {
        {"both succeed",
         sdk::ReviewErrorCode::NoError,
         sdk::ReviewErrorCode::NoError,
         {Call::RequestReviewFlow, Call::LaunchReviewFlow},
         "Android review flow completed."},
        {"request fails",
         sdk::ReviewErrorCode::PlayStoreNotFound,
         sdk::ReviewErrorCode::NoError,
         {Call::RequestReviewFlow},
         "Android RequestReviewFlow failed: PlayStoreNotFound"},
        {"launch fails",
         sdk::ReviewErrorCode::NoError,
         sdk::ReviewErrorCode::Unknown,
         {Call::RequestReviewFlow, Call::LaunchReviewFlow},
         "Android LaunchReviewFlow failed: Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdk::InAppReview::ClearRecords();
        sdk::InAppReview::SetRequestError(c.requestError);
        sdk::InAppReview::SetLaunchError(c.launchError);
        sdk::InAppReview::SetLatencyFrames(3);
        ClearLog();
        review->ShowReviewPopup();
        // Two calls of 3 frames each need about 6 frames, so 10 steps leave room for the whole
        // flow to end.
        h.Step(10);
        std::vector<Call> calls;
        for (const auto& record : sdk::InAppReview::records()) calls.push_back(record.call);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Lines("ShowReviewPopup called."), 1);
        EXPECT_EQ(log.lines.back(), std::string("[Review Manager] ") + c.last);
        // The info line belongs to a successful request, so it is expected whenever a launch was
        // expected too, even if that launch then fails.
        EXPECT_EQ(Lines("Android ReviewInfo obtained successfully."), c.calls.size() == 2 ? 1 : 0);
    }
}

// Both triggers come before the first step, so the second starts while the first is still waiting.
// Neither may replace or block the other: 2 flows of 2 calls give 4 records.
TEST_F(ReviewTest, TwoTriggersMakeTwoIndependentRequests) {
    sdk::InAppReview::SetLatencyFrames(2);
    review->ShowReviewPopup();
    review->TestTriggerReviewPopup();
    h.Step(8);
    EXPECT_EQ(sdk::InAppReview::records().size(), 4u);
    EXPECT_EQ(Lines("Android review flow completed."), 2);
    EXPECT_EQ(Lines("Test: Triggering review popup."), 1);
}

}  // namespace
}  // namespace Vexa::Game::Managers
