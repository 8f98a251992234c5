// The game-analytics service stand-in: start-up that reports itself initialized a scripted
// number of frames after it was asked, and progression, design, error, business and ad events.
// Every call is kept in memory for tests and written to "sdk/game_analytics.jsonl".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class GameAnalytics {
public:
    enum class eProgressionStatus { Start, Complete, Fail };
    // The analytics service's ad formats; names are sent as text.
    enum class eAdType {
        Undefined = 0,
        Video = 1,
        RewardedVideo = 2,
        Playable = 3,
        Interstitial = 4,
        OfferWall = 5,
        Banner = 6,
        AppOpen = 7
    };
    enum class eAdAction { Show };

    static void Initialize();
    static bool IsInitialized();  // the initialize-called flag
    static void SubscribeMediationImpressions();

    static void NewProgressionEvent(eProgressionStatus status, const std::string& p1, const std::string& p2,
                                    const std::optional<std::string>& p3 = std::nullopt,
                                    std::optional<int> score = std::nullopt);
    static void NewDesignEvent(const std::string& eventId, float value);
    static void NewErrorEvent(const std::string& message);  // severity Error
    // Android store kind: no receipt, no signature. An event with an order key is taken once per
    // order, across restarts.
    static void NewBusinessEventGooglePlay(const std::string& currency, int amountCents, const std::string& itemType,
                                           const std::string& itemId, const std::string& cartType,
                                           const std::string& orderKey = {});
    static void NewAdEvent(eAdAction action, eAdType type, const std::string& network, const std::string& placement);

    static std::string AdTypeName(eAdType type);
    static std::string StatusName(eProgressionStatus status);

    // Scripting and inspection for tests.
    static void SetInitializeDelayFrames(int frames);  // negative: never
    static const std::vector<nlohmann::json>& Calls();
    static std::vector<nlohmann::json> CallsOf(const std::string& call);
};

}  // namespace sdk
