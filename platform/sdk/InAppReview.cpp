/*
 * Answers review calls later through a ReviewOperation whose state the caller shares with a
 * pending list. The client methods pick the error at call time, record it and pass it to Enqueue;
 * DeliverAnswers counts each pending operation down and marks it done at zero. S() hands
 * DeliverAnswers to StandInState to be run by the frame loop, so a call is not done when it
 * returns.
 */
#include "platform/sdk/InAppReview.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    int latencyFrames = 1;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int nextInfoId = 1;
    std::vector<ReviewRecord> records;
    std::vector<ReviewOperation> pending;  // answered when their latency has counted down
    SdkLog log{"review.jsonl"};
};

State& S() { return StandInState<State, &InAppReview::DeliverAnswers>(); }

void Record(ReviewRecord::eCall call, ReviewErrorCode error) {
    KeepRecent(S().records, ReviewRecord{call, error});
    const char* name = call == ReviewRecord::eCall::RequestReviewFlow ? "RequestReviewFlow" : "LaunchReviewFlow";
    S().log.WriteLine(nlohmann::json{{"call", name}, {"error", std::string(InAppReview::ErrorName(error))}}.dump());
}

}  // namespace

ReviewOperation InAppReview::Enqueue(ReviewErrorCode error, ReviewInfo info) {
    ReviewOperation op;
    // At least 1, so a latency of zero or less still waits for the next delivery.
    op._state->framesLeft = std::max(1, S().latencyFrames);
    op._state->error = error;
    op._state->info = info;
    // The pending copy shares its state with the returned one, so the caller sees the answer, and
    // the state lives on if the caller drops its copy.
    S().pending.push_back(op);
    return op;
}

void InAppReview::DeliverAnswers() {
    auto& pending = S().pending;
    // The predicate counts down as it tests, which works because erase_if applies it once per
    // element. With 2 frames left, the first pass leaves 1 and keeps it; the second reaches 0 and
    // removes it.
    std::erase_if(pending, [](const ReviewOperation& op) {
        if (--op._state->framesLeft > 0) return false;
        op._state->done = true;
        return true;
    });
}

bool ReviewOperation::IsDone() const { return _state->done; }
// Error and result are filled in by Enqueue, so they can be read early; callers must check IsDone
// first.
ReviewErrorCode ReviewOperation::Error() const { return _state->error; }
const ReviewInfo& ReviewOperation::GetResult() const { return _state->info; }

ReviewOperation ReviewClient::RequestReviewFlow() {
    const ReviewErrorCode error = S().requestError;
    Record(ReviewRecord::eCall::RequestReviewFlow, error);
    ReviewInfo info;
    // Ids start at 1. A failed request keeps id 0, which LaunchReviewFlow answers with
    // InvalidRequest.
    if (error == ReviewErrorCode::NoError) info.id = S().nextInfoId++;
    return InAppReview::Enqueue(error, info);
}

ReviewOperation ReviewClient::LaunchReviewFlow(const ReviewInfo& info) {
    // A missing id takes precedence over the scripted launch error.
    const ReviewErrorCode error = info.id == 0 ? ReviewErrorCode::InvalidRequest : S().launchError;
    Record(ReviewRecord::eCall::LaunchReviewFlow, error);
    return InAppReview::Enqueue(error, info);
}

void InAppReview::SetLatencyFrames(int frames) { S().latencyFrames = frames; }
void InAppReview::SetRequestError(ReviewErrorCode error) { S().requestError = error; }
void InAppReview::SetLaunchError(ReviewErrorCode error) { S().launchError = error; }
const std::vector<ReviewRecord>& InAppReview::records() { return S().records; }
void InAppReview::ClearRecords() { S().records.clear(); }

std::string_view InAppReview::ErrorName(ReviewErrorCode error) {
    switch (error) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorValueNotSet: return "ErrorValueNotSet";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::Unknown: return "Unknown";
    }
    return "Unknown";
}

}  // namespace sdk
