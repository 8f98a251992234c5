// The gear weapon's slot beside the run's weapon slot bar (built in GearScreens.cpp).
#pragma once

namespace engine {
class Transform;
}

namespace content::screens {

// Its icon and the lock shown while gear is locked, above the bar's last slot.
void BuildSecondaryEquippedGearSlot(engine::Transform* weaponSlotBar);

}  // namespace content::screens
