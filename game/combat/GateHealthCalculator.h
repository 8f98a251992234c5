// The rule that turns a gate's health curve and the squad's power into cumulative damage
// thresholds, one per gate level, extended without end past the curve.
#pragma once
#include <cstdint>
#include <vector>

namespace Vexa::Game::Helpers {

class GateHealthCalculator {
public:
    static constexpr float DEFAULT_EXPONENT = 0.5f;
    static constexpr int DEFAULT_VIRTUAL_SEGMENT_INCREMENT = 2;

    // Curves.
    static const std::vector<std::int32_t>& GetDefaultCurve(bool _isWaterGate);
    static float ComputeBasePowerWeaponGate(float _effectiveDamage, int _troopCount);
    static float ComputeBasePowerWaterGate(float _effectiveDamage, int _capacityLevel);

    // Thresholds: entry i is the total damage at which the gate reaches level i + 1.
    static std::vector<float> ComputeThresholds(float _basePower, float _exponent,
                                                const std::vector<std::int32_t>* _curve);
    static float GetThresholdAt(int _index, const std::vector<float>* _thresholds, int _virtualSegmentIncrement);
    static float ResolveLastCurveSegmentHp(const std::vector<float>& _thresholds);
    static int ResolveSegmentIndexForCumulativeDamage(float _cumulativeDamage, const std::vector<float>* _thresholds,
                                                      int _virtualSegmentIncrement);

    // Settings.
    static float ResolveExponent(float _dbExponent);
    // GateVirtualSegmentIncrement of the game settings row "Default" when positive, else 2.
    static int ResolveVirtualSegmentIncrement();
};

}  // namespace Vexa::Game::Helpers
