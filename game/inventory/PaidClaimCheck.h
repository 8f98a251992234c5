// The checks a bonus's paid claim makes once gating is on and its window runs, in order: the free
// quota is used up, the window's cap is not reached, a price is set and the wallet holds it.
#pragma once
#include <string>

class DB_Currency;

namespace Vexa::Game::Managers {

// False with the reason of the first check that fails ("not_enough_currency" for the money).
bool CheckPaidClaimQuotaAndPrice(int shown, int freeCount, int windowCap, DB_Currency* currency, int price,
                                 std::string& reason);

}  // namespace Vexa::Game::Managers
