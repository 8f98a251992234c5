// Static rules over the gear tables: slot levels and caps, rarity bonuses, set rows and their
// unlocks, the fixed set-bonus values and the set-bonus event. Every missing row or value has a
// fixed fallback so the game keeps working on an incomplete table. Nothing here holds state.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/EventListener.h"
#include "data/gear/eGearChestDropType.h"
#include "data/gear/eGearRarity.h"
#include "data/gear/eGearSet.h"
#include "data/gear/eGearSlotType.h"
#include "platform/engine/DateTime.h"

class DB_Currency;
class DB_Era;
class DB_EventBus;
class DB_Gear;
class DB_GearChest;
class DB_GearChestDrop;
class DB_GearRarity;
class DB_GearSet;
class DB_GearSlotConfig;
class DB_GearSlotRarityTier;
class DB_PlayerGearInventory;
class DB_PlayerGearSettings;
class DB_StatParameters;

namespace engine {
struct Sprite;
}

namespace Vexa::Game::Components::Gear {

constexpr eGearSet kAllGearSets[] = {eGearSet::King,  eGearSet::Dragon, eGearSet::Demon,
                                     eGearSet::Robot, eGearSet::Alien,  eGearSet::Titan};
const char* GearSetName(eGearSet _set);
const char* GearRarityName(eGearRarity _rarity);

class GearSlotConfigResolver {
public:
    static constexpr int FALLBACK_MAX_LEVEL = 10;
    static constexpr float FALLBACK_BASE_LEVEL_STAT_PERCENT = 2.f;
    static constexpr float FALLBACK_LEVEL_STAT_INCREMENT = 1.f;
    static constexpr std::int64_t FALLBACK_UPGRADE_STONE_BASE_COST = 5;

    struct GearUpgradeCostInfo {
        std::int64_t Cost = 0;
        DB_Currency* Currency = nullptr;
    };
    struct ActiveRarityBonuses {
        float DamagePercent = 0.f;
        float FireRatePercent = 0.f;
        float RangePercent = 0.f;
        float CriticalDamagePercent = 0.f;
        float TroopCount = 0.f;
    };
    struct RarityStatBonusLine {
        DB_StatParameters* Stat = nullptr;
        float BonusValue = 0.f;
        bool IsFlatValue = false;
        eGearRarity UnlockRarity = eGearRarity::Base;
        bool IsUnlocked = false;
        int DisplayOrder = 0;
    };

    static DB_GearSlotConfig* GetSlotRow(eGearSlotType _slotType);
    static int GetSlotLevel(eGearSlotType _slotType);
    static DB_StatParameters* GetDefaultStat(eGearSlotType _slotType);
    static float GetLevelBonusPercent(eGearSlotType _slotType, int _level);
    static float GetNextLevelBonusDelta(eGearSlotType _slotType, int _currentLevel);
    static int GetMaxLevel(eGearSlotType _slotType, eGearRarity _rarity);
    static DB_GearSlotRarityTier* GetRarityTier(eGearSlotType _slotType, eGearRarity _rarity);
    static GearUpgradeCostInfo GetUpgradeCostInfo(eGearSlotType _slotType, eGearRarity _rarity, int _currentLevel);
    static std::int64_t GetTotalUpgradeCostToMaxAffordable(
        eGearSlotType _slotType, eGearRarity _rarity, int _currentLevel,
        const std::function<std::int64_t(DB_Currency*)>& _getBalanceAmount);
    static ActiveRarityBonuses GetActiveRarityBonuses(eGearSlotType _slotType, eGearRarity _rarity);
    static float GetActiveBonusForStat(eGearSlotType _slotType, eGearRarity _rarity, const DB_StatParameters* _stat);
    static float GetRowTotalStatPercent(const DB_PlayerGearInventory* _row);
    static float GetRowTotalStatPercent(eGearSlotType _slotType, eGearRarity _rarity);
    static bool TryGetNextRarity(eGearRarity _current, eGearRarity& _next);
    // One line per tier with a stat above Base, by unlock rarity then display order.
    static std::vector<RarityStatBonusLine> GetRarityStatBonusLines(eGearSlotType _slotType,
                                                                    eGearRarity _currentRarity);
    static bool CompareRarityStatBonusLines(const RarityStatBonusLine& _left, const RarityStatBonusLine& _right);
    static bool IsFightBoostPercentStat(const DB_StatParameters* _stat);
};

class GearRarityConfig {
public:
    static DB_GearRarity* FindConfig(eGearRarity _rarity);
    // "#RRGGBBAA"; opaque white when the row is missing.
    static std::string GetColorHex(eGearRarity _rarity);
    // Opaque white when the row is missing.
    static glm::vec4 GetColor(eGearRarity _rarity);
};

class GearSetConfig {
public:
    static constexpr int DEFAULT_REQUIRED_EQUIPPED_COUNT = 6;
    static constexpr int MAX_SLOT_COUNT = 6;

    static DB_GearSet* GetSetRow(eGearSet _set);
    static int GetRequiredEquippedCount(eGearSet _set);
    static std::string GetDisplayName(eGearSet _set);
    static std::string GetBonusDescription(eGearSet _set);
    static DB_Era* GetUnlockEra(eGearSet _set);
    static engine::Sprite* GetSetBonusIcon(eGearSet _set);
    static bool GetIsActive(eGearSet _set);
};

class GearSetUnlockConfig {
public:
    static bool IsGearSystemUnlocked();
    static bool IsSetUnlocked(eGearSet _set);
    static bool IsGearUnlocked(const DB_Gear* _gear);
};

class GearSetBonusTable {
public:
    struct SetBonusData {
        float IncomeAndDiamondPercent = 0.f;
        int WoodGateExtraFill = 0;
        float GiantTroopDamagePercent = 0.f;
        float GiantTroopFireRatePercent = 0.f;
        float GiantTroopScale = 0.f;
        int CraftGateExtraWeapons = 0;
        float SimCoinPercent = 0.f;
    };
    static SetBonusData GetBonusData(eGearSet _set);
    static int GetRequiredEquippedCount(eGearSet _set) { return GearSetConfig::GetRequiredEquippedCount(_set); }
};

class GearSetBonusEvents {
public:
    static constexpr const char* EventName = "OnGearSetBonusChanged";
    static constexpr const char* GearSetKey = "gearSet";
    static constexpr const char* IsActiveKey = "isActive";

    // The event-bus key, cached once found; none while the table lacks it.
    static DB_EventBus* EventEntity();
    static void Trigger(eGearSet _set, bool _isActive);
    static bool TryParse(const Core::EventPayload* _payload, eGearSet& _set, bool& _isActive);
    static void ResetStatics();
};

class GearChestDropConfig {
public:
    static constexpr const char* ColorNumber = "#FFD700";
    static constexpr const char* ColorGearStone = "#FFA500";

    static eGearRarity MapDropTypeToRarity(eGearChestDropType _dropType);
    static eGearRarity ResolveGrantRarity(const DB_GearChestDrop* _drop);
    static eGearRarity ResolvePityGrantRarity(const DB_GearChest* _chest);
    static int GetOpensUntilPity(const DB_GearChest* _chest);
    // Keys: one purchase opens min(keys, MaxOpensPerClick) chests and spends that many keys.
    static bool ShouldUseKeyPurchase(const DB_GearChest* _chest);
    static std::int64_t ResolveKeyOpenCount(const DB_GearChest* _chest);
    // The sum of the drops' positive weights, in 64 bits: int weights of content overflow an int.
    static std::int64_t TotalWeight(const DB_GearChest* _chest);

    // The chest card's texts, with colour markup: "Contains <Common> and <Rare> gear." (or the
    // subtitle when it is not blank), "Guaranteed <Rare> gear in <n> opens", and the chances.
    static std::string BuildContentsDescriptionRichText(const DB_GearChest* _chest,
                                                        const std::string& _subTitleOverride);
    static std::string BuildPityBannerRichText(const DB_GearChest* _chest);
    static std::string BuildDropTableRichText(const DB_GearChest* _chest);
    static std::string FormatDropTypeLabel(eGearChestDropType _dropType, eGearRarity _rarity);
    static std::string ColorizeRarityName(eGearRarity _rarity);
    static std::string ColorizeNumber(int _value);
};

// Validated reads of a chest's shop fields: a bad value logs an error and is returned unchanged.
class GearChestShopDbAccess {
public:
    static constexpr const char* LOG_KEY = "GearChestShopDbAccess";
    static DB_Currency* GetKeyCurrency(const DB_GearChest* _chest);
    static std::int64_t GetKeyBalance(const DB_GearChest* _chest);
    static int GetMaxOpensPerClick(const DB_GearChest* _chest);
    // The reads below are defined with the chest shop rules (GearChestShop.cpp).
    static DB_Currency* GetFallbackPriceCurrency(const DB_GearChest* _chest);
    static int GetFallbackPrice(const DB_GearChest* _chest);
    static bool IsFreePurchaseEnabled(const DB_GearChest* _chest);
    static float GetFreePurchaseCooldownHours(const DB_GearChest* _chest);
    static int GetRewardedAdDailyLimit(const DB_GearChest* _chest);
    static int GetRewardedAdResetHours(const DB_GearChest* _chest);
    static DB_PlayerGearSettings* GetPlayerGearSettings();
    static engine::DateTime GetLastFreeClaimTime(const DB_GearChest* _chest);
    static void SetLastFreeClaimTime(const DB_GearChest* _chest, engine::DateTime _time);
    static bool IsFreeConfigValid(const DB_GearChest* _chest);
    static bool IsRewardedAdConfigValid(const DB_GearChest* _chest);
};

}  // namespace Vexa::Game::Components::Gear
