// The runner-boost step the player cycles in a run: shared by the VIP offer and the game-speed bonus.
#pragma once

namespace Vexa::Game::Managers {

enum class eVIPRunnerBoostStep { X1 = 0, X1_5 = 1, X2 = 2 };

}  // namespace Vexa::Game::Managers
