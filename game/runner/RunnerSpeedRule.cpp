/*
 * Picks the runner's move and slide speeds: a cleaning zone wins over the selector area, and both
 * bypass the multipliers. Compute repeats the branches of GameSpeedMultiplier rather than calling
 * it, so a change to one has to be made in the other.
 */
#include "game/runner/RunnerSpeedRule.h"

#include <algorithm>

namespace Vexa::Game::Components::Player {

bool RunnerSpeedRule::VipAndBuffBothActive(const RunnerSpeedInputs& in) {
    return in.vipPresent && in.vipOfferActive && in.gameSpeedBuffActive;
}

float RunnerSpeedRule::GameSpeedMultiplier(const RunnerSpeedInputs& in) {
    const bool stacked = VipAndBuffBothActive(in);
    if (in.suppressVipUntilShootingResumes) {
        // While suppressed, the VIP multiplier counts only in the stacked case; otherwise the buff
        // stands alone.
        const float m = stacked ? in.vipMoveSpeedMultiplier * in.vipStackingMultiplier : in.gameSpeedMultiplier;
        return m * in.passiveBlend;
    }
    float vip = in.vipPresent ? in.vipMoveSpeedMultiplier : 1.f;
    float buff = in.gameSpeedMultiplier;
    if (stacked) {
        vip *= in.vipStackingMultiplier;
        // The stacking multiplier replaces the buff. VIP 2, stacking 1.2 and buff 1.5 give 2.4,
        // not 3.6.
        buff = 1.f;
    }
    return (buff * vip) * in.passiveBlend;
}

RunnerSpeeds RunnerSpeedRule::Compute(const RunnerSpeedInputs& in) {
    if (in.inCleaningZone) return {in.moveSpeedOnCleaning, in.slideSpeedOnCleaning};
    if (in.inWaterJetSelectorArea) return {selectorAreaSpeed, selectorAreaSpeed};

    const bool stacked = VipAndBuffBothActive(in);
    float move = 0.f;
    if (in.suppressVipUntilShootingResumes) {
        const float m = stacked ? in.vipMoveSpeedMultiplier * in.vipStackingMultiplier : in.gameSpeedMultiplier;
        move = in.passiveBlend * (m * in.moveSpeed);
    } else {
        float vip = in.vipPresent ? in.vipMoveSpeedMultiplier : 1.f;
        float buff = in.gameSpeedMultiplier;
        if (stacked) {
            vip *= in.vipStackingMultiplier;
            buff = 1.f;
        }
        move = in.passiveBlend * (buff * (vip * in.moveSpeed));
    }
    // Platform boosts scale the move speed only.
    return {in.boostMultiplier * move, in.slideSpeed};
}

float RunnerSpeedRule::BoostMultiplier(const std::vector<float>& platformMultipliers) {
    // Starting at 1 means an empty list changes nothing and values below 1 cannot slow the runner.
    // The largest wins; they do not multiply.
    float best = 1.f;
    for (float m : platformMultipliers) best = std::max(best, m);
    return best;
}

}  // namespace Vexa::Game::Components::Player
