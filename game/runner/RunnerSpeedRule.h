// The runner speed rule as plain arithmetic: the base speeds of the runner settings row, the
// VIP offer and game-speed buff multipliers with their stacking, the skill passive blend and the
// boost platforms. PlayerController gathers the inputs and writes the result to PlayerMovement.
#pragma once
#include <vector>

namespace Vexa::Game::Components::Player {

struct RunnerSpeedInputs {
    // Zones.
    bool inCleaningZone = false;
    bool inWaterJetSelectorArea = false;
    bool suppressVipUntilShootingResumes = false;
    // The runner settings row.
    float moveSpeed = 0.f;
    float slideSpeed = 0.f;
    float moveSpeedOnCleaning = 0.f;
    float slideSpeedOnCleaning = 0.f;
    // The VIP offer (absent: no VIP).
    bool vipPresent = false;
    bool vipOfferActive = false;
    float vipMoveSpeedMultiplier = 1.f;
    float vipStackingMultiplier = 1.f;
    // The game-speed buff and the skill passive.
    bool gameSpeedBuffActive = false;
    float gameSpeedMultiplier = 1.f;
    float passiveBlend = 1.f;
    // The largest boost of the platforms the squad stands on (1 for none).
    float boostMultiplier = 1.f;
};

struct RunnerSpeeds {
    float move = 0.f;
    float slide = 0.f;
};

class RunnerSpeedRule {
public:
    static constexpr float selectorAreaSpeed = 0.5f;

    // Move and slide speed of the first matching case: cleaning zone, selector area, the run.
    static RunnerSpeeds Compute(const RunnerSpeedInputs& in);
    // The run's speed factor without base speed, zones or platforms.
    static float GameSpeedMultiplier(const RunnerSpeedInputs& in);
    // 1 for no platform, else the largest of 1 and every multiplier: platforms never stack or slow.
    static float BoostMultiplier(const std::vector<float>& platformMultipliers);

private:
    static bool VipAndBuffBothActive(const RunnerSpeedInputs& in);
};

}  // namespace Vexa::Game::Components::Player
