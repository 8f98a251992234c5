// The mobile attribution service stand-in. Answers the advertising-id, device-id and attribution
// requests after a scripted number of frames (negative: never), tracks events and ad revenue,
// and verifies store purchases with a scripted status. Every request is recorded in memory for
// tests and as one JSON line in "<data folder>/sdk/attribution.jsonl"; the app token is never
// written out, only whether one was given. An event with a deduplication id is taken once per
// token and id, across restarts.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct AttributionRecord {
    std::string Network, Campaign, Adgroup, Creative, TrackerName, ClickLabel;
    std::string JsonResponse;  // the raw response, a JSON object text
};

struct AttributionEvent {
    std::string Token;
    std::string ProductId;
    std::optional<double> Revenue;
    std::string Currency;
    std::optional<std::string> PurchaseToken;
    std::string DeduplicationId;  // the order the event reports, when it reports one
};

struct AttributionAdRevenue {
    std::string Source;
    double Revenue = 0;
    std::string Currency;
    std::string Network, AdUnit, Placement;
    int Impressions = 0;
    std::map<std::string, std::string> CallbackParameters;
};

struct PurchaseVerificationResult {
    std::string VerificationStatus;
    int Code = 0;
    std::string Message;
};

class Attribution {
public:
    using AttributionCallback = std::function<void(const AttributionRecord*)>;

    // Start-up: the app token, the environment ("production") and the attribution-changed callback.
    static void Initialize(const std::string& appToken, const std::string& environment, AttributionCallback changed);
    static bool IsStarted();

    // Requests answered on the frame the scripted delay ends (see Update).
    static void GetGoogleAdId(std::function<void(const std::string&)> callback);
    static void GetAdid(std::function<void(const std::string&)> callback);
    static void GetAttributionWithTimeout(int timeoutMs, AttributionCallback callback);

    static void TrackEvent(const AttributionEvent& event);
    static void TrackAdRevenue(const AttributionAdRevenue& revenue);
    // Tracks the event and answers at once with the scripted verification status (also for a
    // repeat of an event taken before, which is not tracked again).
    static void VerifyAndTrackPlayStorePurchase(const AttributionEvent& event,
                                                std::function<void(const PurchaseVerificationResult*)> callback);

    // The frame loop's driver (tests call it): counts down and answers the pending requests.
    static void Update();

    // Scripting for tests.
    static void SetIdDelayFrames(int frames);                              // both id requests; default 1
    static void SetAttributionDelayFrames(int frames);                     // default 1; negative: never
    static void SetAttribution(std::optional<AttributionRecord> record);   // what the requests answer
    static void SetVerificationStatus(std::optional<std::string> status);  // nullopt: a missing result
    static void SetIds(std::string googleAdId, std::string adid);
    // Raises the attribution-changed callback as the service would after a new install source.
    static void RaiseAttributionChanged(const AttributionRecord* record);

    // The latest events and revenues (see KeepRecent); attribution.jsonl has them all.
    static const std::vector<AttributionEvent>& TrackedEvents();
    static const std::vector<AttributionAdRevenue>& TrackedAdRevenues();
    static int VerifyCount();
    static void Reset();
};

}  // namespace sdk
