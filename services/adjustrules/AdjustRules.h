// Attribution funnels: which milestone is reported under which event token, and how store
// purchases are reported. The thresholds are fixed; the tokens are per-app configuration
// (AdjustTokens), installed once at start-up. Nothing here reads a clock, a table or a file.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Vexa::AdjustRules {

// The app token and the 70 event tokens issued by the attribution service for the app.
struct AdjustTokens {
    std::string AppToken;
    std::vector<std::string> Level;             // one per LEVEL_THRESHOLDS entry
    std::vector<std::string> PlayTime;          // one per PLAY_TIME_THRESHOLDS entry
    std::vector<std::vector<std::string>> Era;  // timelines x eras
    std::vector<std::string> Prestige;
    std::vector<std::string> RewardedWatch;
    std::vector<std::string> Rw5Level;
    std::vector<std::string> Rw10Level;
    std::vector<std::string> InterWatch;
    std::string Purchase;
    std::string FirstPurchase;

    // Members missing from the object keep their current value; a member of the wrong shape
    // throws nlohmann::json::exception.
    static AdjustTokens FromJson(const nlohmann::json& json, AdjustTokens defaults);
    // The configuration of the local attribution stand-in: well-formed, distinct tokens.
    static AdjustTokens LocalDefaults();
};

struct PlaytimeResult {
    int NewMaxSentMinute = 0;
    std::vector<std::string> Tokens;
};

struct ComboResult {
    std::optional<std::string> Token;
    bool IsRw10Band = false;
    int NewRw5Mask = 0;
    int NewRw10Mask = 0;
};

class AdjustFunnelRules {
public:
    static constexpr std::array<int, 25> LEVEL_THRESHOLDS{
        3, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 170, 200, 250, 300, 350, 400, 450, 500};
    static constexpr std::array<int, 6> PLAY_TIME_THRESHOLDS{15, 30, 45, 60, 75, 90};
    static constexpr int ERA_TIMELINES = 2;
    static constexpr int ERA_PER_TIMELINE = 5;
    static constexpr std::array<int, 5> PRESTIGE_THRESHOLDS{1, 2, 3, 4, 5};
    static constexpr std::array<int, 6> RW_WATCH_THRESHOLDS{5, 10, 15, 20, 25, 30};
    static constexpr std::array<int, 5> RW_LEVEL_THRESHOLDS{10, 20, 30, 40, 50};
    static constexpr std::array<int, 6> INTER_WATCH_THRESHOLDS{5, 10, 15, 20, 25, 30};

    // The token tables in use; LocalDefaults until Configure.
    static const AdjustTokens& Tokens();
    static void Configure(AdjustTokens tokens);

    static std::optional<std::string> ResolveLevelToken(int actualLevelIndex);
    static std::optional<std::string> ResolvePrestigeToken(int prestigeLevel);
    static std::optional<std::string> ResolveRewardedWatchToken(int newWatchCount);
    static std::optional<std::string> ResolveInterstitialWatchToken(int newWatchCount);
    static std::optional<std::string> ResolveEraToken(int timelineIndex, int eraIndex);
    // Every threshold passed since maxSentMinute, lowest first.
    static PlaytimeResult ResolvePlaytimeTokens(int currentMinute, int maxSentMinute);
    // At most one event per combo level and watch band (5 to 9 watches, 10 or more).
    static ComboResult ResolveRwLevelCombo(int actualLevelIndex, int rewardedWatchCount, int sentRw5Mask,
                                           int sentRw10Mask);
    // Bit i for every combo threshold at or below maxSentLevel.
    static int BuildLegacyRwLevelMask(int maxSentLevel);

    // Table checks (not used by the game).
    static std::vector<std::pair<std::string, std::string>> EnumerateAllTokens();
    static std::optional<std::string> ValidateTables();
};

class AdjustPurchaseRules {
public:
    static const std::string& PurchaseToken();
    static const std::string& FirstPurchaseToken();
    static std::array<std::string, 2> ReservedTokens();

    // The catalogue row's own token, unless empty or the generic purchase token.
    static std::optional<std::string> ResolveExtraProductToken(std::string_view catalogEventId);
    // False only for "failed" and "not_verified", in any letter case; true for no status.
    static bool ShouldTrackAfterVerification(const std::optional<std::string>& verificationStatus);
    static bool IsValidTokenFormat(std::string_view token);
};

}  // namespace Vexa::AdjustRules
