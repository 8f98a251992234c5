/*
 * Fetches or creates the gear manager, then has it bootstrap the set bonus from the loadout.
 */
#include "game/meta/gear/GearStartup.h"

#include "game/meta/gear/GearManager.h"

namespace Vexa::Game::Components::Gear {

void RunGearStartupStep() {
    if (Managers::GearManager* gear = Managers::GearManager::GetOrCreate()) gear->BootstrapSetBonusFromLoadout();
}

}  // namespace Vexa::Game::Components::Gear
