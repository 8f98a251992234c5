// The gear manager: created once and kept across scene loads, so the level scene only makes sure
// it exists; its creation builds the set-bonus state from the loaded save.
#include "content/prefabs/Prefabs.h"
#include "game/meta/gear/GearManager.h"

namespace content {

void BuildGearManagers() { Vexa::Game::Managers::GearManager::GetOrCreate(); }

}  // namespace content
