/*
 * Decides whether a paid claim may go ahead from the counts, the price and the wallet balance, and
 * charges nothing itself.
 */
#include "game/inventory/PaidClaimCheck.h"

#include <cstdint>

#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/WeaponBonusSettingsUtility.h"

namespace Vexa::Game::Managers {

// On success the reason keeps its former text, so read it only after false. With 2 free and a cap
// of 5, shown values 2 to 4 pass the quota checks.
bool CheckPaidClaimQuotaAndPrice(int shown, int freeCount, int windowCap, DB_Currency* currency, int price,
                                 std::string& reason) {
    auto fail = [&reason](std::string_view why) {
        reason = why;
        return false;
    };
    if (shown < freeCount) return fail("still_has_free_quota");
    if (shown >= windowCap) return fail("window_cap");
    if (currency == nullptr || price <= 0) return fail("paid_not_configured");
    const WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) return fail("wallet_null");
    const DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    // A balance equal to the price is enough; a missing balance row counts as too little.
    if (balance == nullptr || balance->Amount() < static_cast<std::int64_t>(price))
        return fail(WeaponBonusSettingsUtility::PAID_CLAIM_BLOCK_REASON_NOT_ENOUGH_CURRENCY);
    return true;
}

}  // namespace Vexa::Game::Managers
