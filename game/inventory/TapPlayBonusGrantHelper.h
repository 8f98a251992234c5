// The pending tap-play bonus weapons (VIP bonus plus claimed ones), the badge's visibility, and
// the grant into the run's inventory right after the level has started.
#pragma once

namespace Vexa::Game::Managers {

class TapPlayBonusGrantHelper {
public:
    // From this pending total the badge shows its large-bonus image.
    static constexpr int Plus10BonusThreshold = 10;

    static int GetVipBonusCount();
    static int GetRewardedBonusCount();
    static int GetDisplayTotal() { return GetVipBonusCount() + GetRewardedBonusCount(); }
    // Hidden during a run; otherwise shown while something is pending.
    static bool ShouldShowIndicator();
    static void NotifyPendingChanged();
    static void HideIndicatorBeforeLevelStart();
    // Queues the pending total of the current anvil weapon through the craft queue into the run's
    // inventory. Without an anvil weapon the claimed count stays pending for the next level.
    static void GrantPendingToTemporaryAfterLevelStart();
};

}  // namespace Vexa::Game::Managers
