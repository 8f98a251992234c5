// The store's in-app review service stand-in: a client asks for a review flow and then launches
// it; each call completes on a later frame (after the scripted latency) with an error code, as
// the store would, and is recorded in memory and as one JSON line in
// "<data folder>/sdk/review.jsonl". Nothing is shown.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace sdk {

enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    ErrorValueNotSet = 2,
    InvalidRequest = 3,
    Unknown = 4
};

struct ReviewInfo {
    int id = 0;
};

// A request in flight; copies share it. Done once the frame loop has delivered the answer.
class ReviewOperation {
public:
    bool IsDone() const;
    ReviewErrorCode Error() const;
    const ReviewInfo& GetResult() const;

private:
    friend class InAppReview;
    struct State {
        int framesLeft = 0;
        bool done = false;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        ReviewInfo info;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

class ReviewClient {
public:
    ReviewOperation RequestReviewFlow();
    ReviewOperation LaunchReviewFlow(const ReviewInfo& info);
};

struct ReviewRecord {
    enum class eCall { RequestReviewFlow, LaunchReviewFlow };
    eCall call = eCall::RequestReviewFlow;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

// Scripting and inspection for tests and the headless run.
class InAppReview {
public:
    // Frames before an answer arrives (1 by default: the next frame).
    static void SetLatencyFrames(int frames);
    // The error the next calls of each kind answer with (NoError by default).
    static void SetRequestError(ReviewErrorCode error);
    static void SetLaunchError(ReviewErrorCode error);

    // The latest calls (see KeepRecent); review.jsonl has them all.
    static const std::vector<ReviewRecord>& records();
    static void ClearRecords();
    static std::string_view ErrorName(ReviewErrorCode error);

private:
    friend class ReviewClient;
    static ReviewOperation Enqueue(ReviewErrorCode error, ReviewInfo info);

public:
    // The frame loop's delivery of answers; runs at the start of every frame.
    static void DeliverAnswers();
};

}  // namespace sdk
