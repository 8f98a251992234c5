/*
 * Tells whether a claim can be paid for, naming the first condition that fails, and carries out
 * the payment by charging the wallet before saving, so that the save is taken after the charge.
 */
#include "game/boot/PaidClaimCheck.h"

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Managers {

bool CheckPaidClaimQuotaAndPrice(int shown, int freeCount, int windowCap, DB_Currency* currency, int price,
                                 std::string& reason) {
    auto fail = [&reason](std::string_view why) {
        reason = why;
        return false;
    };
    // With freeCount 2 and windowCap 5, a shown of 0 or 1 is still free, 2 to 4 can be paid for,
    // and 5 meets the cap.
    if (shown < freeCount) return fail("still_has_free_quota");
    if (shown >= windowCap) return fail("window_cap");
    if (currency == nullptr || price <= 0) return fail("paid_not_configured");
    const WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) return fail("wallet_null");
    const DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    // A balance equal to the price is enough; a currency without a balance row counts as not
    // enough.
    if (balance == nullptr || balance->Amount() < static_cast<std::int64_t>(price))
        return fail(PaidClaimReasonNotEnoughCurrency);
    return true;
}

bool SpendForPaidClaim(DB_Currency* currency, int price, std::string_view source, std::string_view gaItemType) {
    WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) return false;
    wallet->SpendBalance(currency, price, source, gaItemType, nullptr);
    if (auto* analytics = AnalyticManager::Instance())
        analytics->GoldCurrencySpent(std::string(source), currency != nullptr ? currency->name() : "", price);
    Core::Data::PlayerDataSo::SaveToFile();
    return true;
}

}  // namespace Vexa::Game::Managers
