// The gear part of the start-up chain's local step: after the save is loaded, the gear manager
// exists and its set bonus follows the loaded loadout.
#pragma once

namespace Vexa::Game::Components::Gear {

void RunGearStartupStep();

}  // namespace Vexa::Game::Components::Gear
