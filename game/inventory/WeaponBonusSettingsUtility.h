// The rules of the tap-play weapon bonus offer over its settings row: whether it is offered,
// whether the next claim is free (a rewarded ad) or paid, its cooldown window and the paid claim.
#pragma once
#include <string>
#include <string_view>

#include "game/boot/PaidClaimCheck.h"

class DB_WeaponBonusSettings;

namespace Vexa::Game::Managers {

class WeaponBonusSettingsUtility {
public:
    static constexpr std::string_view RewardedPlacement = "WeaponBonus_TapPlay";
    static constexpr std::string_view PaidSpendSource = "weapon_bonus_tap_play_paid";
    static constexpr std::string_view PaidSpendGaItemType = "weapon_bonus_tap_play";
    static constexpr std::string_view PAID_CLAIM_BLOCK_REASON_NOT_ENOUGH_CURRENCY = PaidClaimReasonNotEnoughCurrency;

    // The row "Default"; none when the table is empty or lacks it.
    static DB_WeaponBonusSettings* TryGetDefault();
    // Closes a window whose end has passed (count back to 0, no window) and saves.
    static void TryExpireCooldownAndResetIfNeeded(DB_WeaponBonusSettings* _settings);

    static bool IsBonusOfferBlocked(DB_WeaponBonusSettings* _settings);
    // The offer has a free phase and a paid phase.
    static bool IsGatingActive(const DB_WeaponBonusSettings* _settings);
    static bool IsCooldownActive(const DB_WeaponBonusSettings* _settings);
    static bool CanClaimForFree(const DB_WeaponBonusSettings* _settings);
    static bool IsWeaponBonusInPaidCooldownPhase(DB_WeaponBonusSettings* _settings);
    // A press is accepted in the paid phase even without the money: the button then opens the shop.
    static bool CanClaimWeaponBonusInteractable(DB_WeaponBonusSettings* _settings);
    // False with the first failing test's reason; the reason stays empty on success.
    static bool CanClaimWithPaid(DB_WeaponBonusSettings* _settings, std::string& _reason);
    // Charges one paid claim; the claim's count and window are the button's to apply.
    static bool TrySpendForPaidClaim(DB_WeaponBonusSettings* _settings);
    static void SaveProgress();
    static std::string GetRewardedPlacementName() { return std::string(RewardedPlacement); }
};

}  // namespace Vexa::Game::Managers
