// What the level-end double reward costs right now: a rewarded ad, or, once the window's quota of
// ad-paid doubles is used up and until the window ends, a currency price. The state lives in the
// default DoubleRewardSettings row (saved after every change); every call reads it afresh.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/TimeSpan.h"

class DB_DoubleRewardSettings;

namespace Vexa::Game::Managers {

class LevelEndDoubleRewardGate final {
public:
    static constexpr std::string_view SpendSource = "level_end_double_reward_paid";
    static constexpr std::string_view SpendGaItemType = "level_end_double_reward";

    // An ended window resets the counter and the window (and saves).
    static void RefreshCooldownIfExpired();
    static bool IsGatingActive();

    // Queries of the complete screen's watch button.
    static bool ShouldDisplayDoubleRewardWatchButton();
    static bool NextDoubleRewardWatchRequiresRewardedAd();
    static bool CanWatchForFree();
    static bool CanWatchForFree(const DB_DoubleRewardSettings* row);
    static bool CanInteractDoubleRewardWatchButton();
    static bool CanShowWatchAdButton();
    static bool IsDoubleRewardInPaidCooldownPhase();
    // reason is left empty on success and when gating is off.
    static bool CanWatchWithPaid(std::string& reason);
    static bool CanWatchWithPaid(const DB_DoubleRewardSettings* row, std::string& reason);

    // Charges the price of a paid double; false (and nothing spent) when a check fails.
    static bool TrySpendForPaidWatch();
    // Counts an ad-paid double; the first of a window opens it.
    static void OnSuccessfulRewardedWatch(bool usedPaidPath);

    static std::optional<engine::TimeSpan> GetRemainingCooldown();
    // "Free in 2h 05m — 50 Diamond" in the paid phase, else empty.
    static std::string BuildWatchAdHintText();
    static std::string FormatTimeSpan(engine::TimeSpan duration);
    static bool IsCooldownActive(const DB_DoubleRewardSettings* row);
    static void SaveProgress();

    LevelEndDoubleRewardGate() = delete;
};

}  // namespace Vexa::Game::Managers
