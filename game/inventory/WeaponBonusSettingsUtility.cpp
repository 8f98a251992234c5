/*
 * Decides from one settings row whether the offer is open, free or paid. The count of shown
 * rewards is measured against two limits: below the free count a claim is free, and from there up
 * to the maximum it is paid. The methods that take a writable row first close an ended window,
 * directly or through one another, so that their answer rests on the reset count.
 */
#include "game/inventory/WeaponBonusSettingsUtility.h"

#include "data/weapons/DB_WeaponBonusSettings.h"
#include "game/boot/PaidClaimCheck.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/DateTime.h"

namespace Vexa::Game::Managers {

DB_WeaponBonusSettings* WeaponBonusSettingsUtility::TryGetDefault() {
    if (DB_WeaponBonusSettings::MetaDefault() == nullptr || DB_WeaponBonusSettings::CountEntities() == 0)
        return nullptr;
    return DB_WeaponBonusSettings::E_Default();
}

void WeaponBonusSettingsUtility::TryExpireCooldownAndResetIfNeeded(DB_WeaponBonusSettings* _settings) {
    // MinValue stands for no window, and such a row is left alone, so its count isn't reset here.
    if (_settings == nullptr || _settings->CooldownEndTime() <= engine::DateTime::MinValue) return;
    // At the exact end time the window counts as over, which agrees with IsCooldownActive.
    if (engine::DateTime::Now() < _settings->CooldownEndTime()) return;
    _settings->SetShowedRewardsCount(0);
    _settings->SetCooldownEndTime(engine::DateTime::MinValue);
    SaveProgress();
}

bool WeaponBonusSettingsUtility::IsBonusOfferBlocked(DB_WeaponBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled()) return true;
    TryExpireCooldownAndResetIfNeeded(_settings);
    // With a maximum of 5, a count of 5 blocks the offer until the window ends and the count
    // returns to 0.
    return _settings->MaxRewardsPerCooldown() < 1 || _settings->WeaponCount() < 1 ||
           _settings->ShowedRewardsCount() >= _settings->MaxRewardsPerCooldown();
}

bool WeaponBonusSettingsUtility::IsGatingActive(const DB_WeaponBonusSettings* _settings) {
    return _settings != nullptr && _settings->Enabled() && _settings->FreeRewardCount() > 0;
}

bool WeaponBonusSettingsUtility::IsCooldownActive(const DB_WeaponBonusSettings* _settings) {
    return _settings != nullptr && _settings->CooldownEndTime() > engine::DateTime::Now();
}

bool WeaponBonusSettingsUtility::CanClaimForFree(const DB_WeaponBonusSettings* _settings) {
    if (_settings == nullptr) return false;
    // Without a free limit, or with the offer disabled, this answers true, so it doesn't tell
    // whether the offer is open.
    if (!_settings->Enabled() || _settings->FreeRewardCount() < 1) return true;
    return _settings->ShowedRewardsCount() < _settings->FreeRewardCount();
}

bool WeaponBonusSettingsUtility::IsWeaponBonusInPaidCooldownPhase(DB_WeaponBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled() || _settings->FreeRewardCount() < 1) return false;
    TryExpireCooldownAndResetIfNeeded(_settings);
    if (!IsCooldownActive(_settings)) return false;
    // With 2 free and a maximum of 5, counts 2, 3 and 4 are the paid phase while the window is
    // open.
    return _settings->ShowedRewardsCount() >= _settings->FreeRewardCount() &&
           _settings->ShowedRewardsCount() < _settings->MaxRewardsPerCooldown();
}

bool WeaponBonusSettingsUtility::CanClaimWeaponBonusInteractable(DB_WeaponBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled()) return false;
    TryExpireCooldownAndResetIfNeeded(_settings);
    if (IsBonusOfferBlocked(_settings)) return false;
    const bool freeUsedUp =
        _settings->FreeRewardCount() > 0 && _settings->ShowedRewardsCount() >= _settings->FreeRewardCount();
    // The count is below the maximum here, so being outside the paid phase means that no window is
    // open. The paid check then decides, and its reason is dropped because the caller needs just
    // yes or no.
    if (freeUsedUp && !IsWeaponBonusInPaidCooldownPhase(_settings)) {
        std::string reason;
        return CanClaimWithPaid(_settings, reason);
    }
    return true;
}

bool WeaponBonusSettingsUtility::CanClaimWithPaid(DB_WeaponBonusSettings* _settings, std::string& _reason) {
    return CheckPaidClaim<WeaponBonusSettingsUtility>(_settings, &DB_WeaponBonusSettings::MaxRewardsPerCooldown,
                                                      _reason);
}

bool WeaponBonusSettingsUtility::TrySpendForPaidClaim(DB_WeaponBonusSettings* _settings) {
    if (_settings == nullptr || !_settings->Enabled() || _settings->FreeRewardCount() < 1) return false;
    TryExpireCooldownAndResetIfNeeded(_settings);
    std::string reason;
    // The claim is checked again right before the charge, after an ended window has been closed,
    // so an earlier answer isn't relied on.
    if (!CanClaimWithPaid(_settings, reason)) return false;
    return SpendForPaidClaim(_settings->PriceCurrency(), _settings->Price(), PaidSpendSource, PaidSpendGaItemType);
}

void WeaponBonusSettingsUtility::SaveProgress() { Core::Data::PlayerDataSo::SaveToFile(); }

}  // namespace Vexa::Game::Managers
