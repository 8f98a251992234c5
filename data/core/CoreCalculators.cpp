/*
 * Forwards one start-up call to the progress calculators and then to the regeneration ones,
 * keeping no state itself.
 */
#include "data/core/CoreCalculators.h"

#include "data/core/BalanceRegenerationCalculators.h"
#include "data/core/ProgressCalculators.h"

namespace Vexa::Core::Data {

void RegisterCoreCalculators() {
    Game::Components::Player::Progress::RegisterProgressCalculators();
    Game::Managers::BalanceRegeneration::RegisterBalanceRegenerationCalculators();
}

}  // namespace Vexa::Core::Data
