// The uniform scale of a slot icon. The merge icon animator owns the two multipliers; until it is
// in the scene the slot widgets draw at 1 and the craft flights land at its defaults.
#pragma once

namespace Vexa::Game::Managers {

struct WeaponIconScale {
    static constexpr float DefaultFirstIconSizeMultiplier = 1.2f;
    static constexpr float DefaultOtherSlotsIconSizeMultiplier = 1.0f;

    // A slot widget's icon: 1 without the animator.
    static float ForSlot(bool _isFirstSlot) {
        (void)_isFirstSlot;
        return 1.0f;
    }
    // A landing craft icon: the animator's defaults without it.
    static float ForFlight(int _slotIndex) {
        return _slotIndex == 0 ? DefaultFirstIconSizeMultiplier : DefaultOtherSlotsIconSizeMultiplier;
    }
};

}  // namespace Vexa::Game::Managers
