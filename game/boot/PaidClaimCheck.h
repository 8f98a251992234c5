// The paid claim of a bonus offer over its settings row (the game-speed and the weapon bonus):
// gating on, the window running, the free quota used up, the window's cap not reached, a price
// set and the wallet holding it; and the spend of one paid claim.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class DB_Currency;

namespace Vexa::Game::Managers {

inline constexpr std::string_view PaidClaimReasonNotEnoughCurrency = "not_enough_currency";

// The quota and price checks, in order; false with the reason of the first that fails.
bool CheckPaidClaimQuotaAndPrice(int shown, int freeCount, int windowCap, DB_Currency* currency, int price,
                                 std::string& reason);

// The whole paid-claim check over a row. `Rules` is the offer's rules class (its gating, window
// expiry and window test); `windowCap` reads the row's claims per window, a field each table
// names its own way. False with the first failing check's reason; the reason stays empty on success.
template <class Rules, class Row>
bool CheckPaidClaim(Row* settings, std::int32_t (Row::*windowCap)() const, std::string& reason) {
    reason.clear();
    auto fail = [&reason](std::string_view why) {
        reason = why;
        return false;
    };
    if (settings == nullptr) return fail("settings_null");
    if (!Rules::IsGatingActive(settings)) return fail("gating_off");
    Rules::TryExpireCooldownAndResetIfNeeded(settings);
    if (!Rules::IsCooldownActive(settings)) return fail("not_in_cooldown");
    return CheckPaidClaimQuotaAndPrice(settings->ShowedRewardsCount(), settings->FreeRewardCount(),
                                       (settings->*windowCap)(), settings->PriceCurrency(), settings->Price(), reason);
}

// Takes the price from the wallet, reports the spend to analytics and saves; false without a wallet.
bool SpendForPaidClaim(DB_Currency* currency, int price, std::string_view source, std::string_view gaItemType);

}  // namespace Vexa::Game::Managers
