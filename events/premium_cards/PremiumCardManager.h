// Timed premium cards bought in the shop: activation and stacking, the lazy end at the next
// check, and what a running card changes (energy and ticket regeneration, income, diamonds).
// Every bit of player state lives in the card rows; the manager saves after each change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/SingletonManager.h"
#include "data/events/DB_PremiumCard.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/TimeSpan.h"

class DB_Currency;
class DB_CurrencyRegeneration;
class DB_GameEvent;
class DB_PremiumCardDiamondConfig;
class DB_PremiumCardEnergyConfig;
class DB_PremiumCardEventOverride;
class DB_PremiumCardPrestigeConfig;
class DB_PremiumCardRaidConfig;
class DB_ShopItem;

namespace Vexa::Game::Managers::PremiumCard {

class PremiumCardManager final
    : public engine::Cloneable<PremiumCardManager, Core::Managers::SingletonManager<PremiumCardManager>> {
public:
    static constexpr std::string_view LOG_KEY = "PremiumCardManager";
    static constexpr std::string_view RAID_ORIGINAL_MAX_PREFS_PREFIX = "RaidTicketOrigMax_";

    // Life cycle.
    static DB_PremiumCard* GetCard(ePremiumCardType type);
    static bool IsActive(ePremiumCardType type);
    static bool IsActive(const DB_PremiumCard* card);
    static engine::TimeSpan GetRemainingTime(ePremiumCardType type);
    static bool IsPremiumCardShopItem(const DB_ShopItem* item);
    void ActivateFromPurchase(const DB_ShopItem* item);
    void ActivateFromPurchase(DB_PremiumCard* card);
    // Whether a purchase of the card would run it and could pay its activation grant; false with
    // the reason when it would not.
    static bool CanActivateFromPurchase(const DB_PremiumCard* card, std::string& reason);
    // The currency an energy card pays once per purchase; none for a card without that grant.
    static DB_Currency* ActivationRewardCurrency(const DB_PremiumCard* card);
    void CheckAndDeactivateExpiredCards();
    void ReapplyActiveEnergyRegenIfNeeded();
    void ReapplyActiveRaidRegenIfNeeded();
    // Start-up and level load: ends lapsed cards (restoring their regeneration), then applies
    // the running energy and raid overrides again.
    void RunExpiryAndReapply();
    static bool MigrateLegacyEnergyBoost();
    engine::Routine DOInitialization() override;

    // Effects.
    static DB_PremiumCardPrestigeConfig* GetActivePrestigeConfig();
    static DB_PremiumCardDiamondConfig* GetActiveDiamondConfig();
    static DB_PremiumCardEnergyConfig* GetActiveEnergyConfig();
    static DB_PremiumCardRaidConfig* GetActiveRaidConfig();
    static float GetPrestigeWalletBonusMultiplier();
    static double GetIncomeBonusPercent(const DB_Currency* currency);
    static float ApplyIncomeBonus(float amount, const DB_Currency* currency);
    // Worked exactly in integers and saturated at the 64-bit limits.
    static std::int64_t ApplyIncomeBonus(std::int64_t amount, const DB_Currency* currency);
    static std::int64_t ApplyIncomeBonusPercent(std::int64_t amount, double percent);
    static std::int32_t GetTicketMaxBalanceOverride(const DB_GameEvent* gameEvent);
    static std::int32_t GetTicketDailyLimitOverride(const DB_GameEvent* gameEvent);
    static void TryGrantEraStartDiamond();
    static void TryGrantLevelStartDiamond();
    static void TryGrantPrestigeStartDiamond();
    static void TryGrantPostPrestigeEnergy();
    static void TryGrantPostPrestigeCardRewards();

    static DB_CurrencyRegeneration* GetEnergyRegeneration(const DB_PremiumCardEnergyConfig* config);
    static DB_CurrencyRegeneration* GetTicketRegeneration(const DB_GameEvent* gameEvent);
    static std::int64_t GetStoredRaidOriginalMax(const DB_GameEvent* gameEvent);

    engine::Transient<engine::Event<ePremiumCardType>> OnPremiumCardActivated;
    engine::Transient<engine::Event<ePremiumCardType>> OnPremiumCardExpired;
    engine::Transient<engine::Event<>> OnEnergyCardMaxBalanceChanged;

    bool operator==(const PremiumCardManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DeactivateCard(DB_PremiumCard* card);
    void ApplyEnergyCardBenefits(DB_PremiumCard* card, bool grantActivationReward);
    void RestoreEnergyRegen(DB_PremiumCard* card);
    static void ApplyRaidCardBenefits(DB_PremiumCard* card);
    static void RestoreRaidRegen(DB_PremiumCard* card);
    static bool TryGetEventOverride(const DB_GameEvent* gameEvent, DB_PremiumCardEventOverride*& result);
    static void EnsureRaidOriginalMaxStored(const DB_GameEvent* gameEvent, DB_CurrencyRegeneration* regen,
                                            std::int64_t overrideMax);
    static void StoreRaidOriginalMax(const DB_GameEvent* gameEvent, std::int64_t value);
    static void ClearStoredRaidOriginalMax(const DB_GameEvent* gameEvent);
    static void GrantDiamond(DB_Currency* currency, std::int64_t amount, std::string_view source);
    static void GrantCardReward(DB_Currency* currency, std::int64_t amount, std::string_view source, int particles);
    static void SaveProgress();
    // Applies the energy override without a manager (the save migration runs before it wakes).
    static void ApplyEnergyOverride(DB_PremiumCard* card, PremiumCardManager* raiser, bool grantActivationReward);
};

}  // namespace Vexa::Game::Managers::PremiumCard
