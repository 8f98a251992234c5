// The player's gear: stacks of (gear, rarity), the equipped piece of each slot, slot levels, the
// three-into-one merge, the single active set bonus and chest opening with pity counted per chest
// type. All state lives in the gear rows; the manager keeps only the eligible-set cache.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "data/gear/eGearRarity.h"
#include "data/gear/eGearSet.h"
#include "data/gear/eGearSlotType.h"
#include "platform/engine/Event.h"

class DB_Gear;
class DB_GearChest;
class DB_GearChestDrop;
class DB_PlayerGearInventory;
class DB_PlayerGearSettings;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components::Gear {

// One successful chest open.
struct GearChestOpenReward {
    // The defaults describe no reward at all: no stone, no piece and an amount of zero. Gear is a
    // plain pointer that the struct never deletes, so copies of a reward share one row.
    bool IsGearStone = false;
    DB_Gear* Gear = nullptr;
    // Base is also what ResolveGrantRarity returns for a gear stone drop, so Base alone does not
    // tell which kind of reward this is.
    eGearRarity Rarity = eGearRarity::Base;
    int Amount = 0;
};

}  // namespace Vexa::Game::Components::Gear

namespace Vexa::Game::Managers {

class GearManager final : public Core::Managers::SingletonManager<GearManager> {
public:
    using GearChestOpenReward = Components::Gear::GearChestOpenReward;
    static constexpr std::string_view LOG_KEY = "GearManager";
    // Nine equal copies come down to three after one round of merging and to one after a second;
    // fewer than three cannot merge.
    static constexpr int MERGE_REQUIRED_COUNT = 3;

    static GearManager* GetOrCreate();

    // Queries.
    bool IsGearSystemUnlocked() const;
    bool IsGearUnlocked(const DB_Gear* _gear) const;
    bool IsSetUnlocked(eGearSet _set) const;
    // Piece and rarity together name a stack, so one piece held at two rarities is two separate
    // rows.
    DB_PlayerGearInventory* GetOwned(const DB_Gear* _gear, eGearRarity _rarity) const;
    DB_PlayerGearInventory* GetBestOwnedStack(const DB_Gear* _gear) const;
    eGearRarity GetHighestRarityForSlot(eGearSlotType _slotType) const;
    // The level belongs to the slot's config row and not to a piece, so another piece put in the
    // slot meets the same level.
    int GetSlotLevel(eGearSlotType _slotType) const;
    int GetMaxSlotLevel(eGearSlotType _slotType) const;
    int GetMaxLevelForRarity(eGearSlotType _slotType, eGearRarity _rarity) const;
    DB_PlayerGearInventory* GetEquipped(eGearSlotType _slot) const;
    std::vector<DB_PlayerGearInventory*> GetAllEquipped() const;
    bool HasQuickMergeable() const;

    // Commands.
    DB_PlayerGearInventory* GrantGear(DB_Gear* _gear, eGearRarity _rarity, int _count);
    DB_PlayerGearInventory* FindOrCreateStack(DB_Gear* _gear, eGearRarity _rarity);
    bool Equip(DB_PlayerGearInventory* _row);
    // True during an equip's clearing of the slot: the loadout notice then raised shows the slot
    // empty for a moment, and another follows with the new piece in place.
    bool IsReplacingSlot() const { return replacingSlot; }
    void Unequip(eGearSlotType _slot);
    void UnequipAll();
    void RaiseLoadoutChanged();
    bool TryUpgradeLevel(DB_PlayerGearInventory* _row, std::string_view _source, std::string_view _gaItemType,
                         engine::GameObject* _sender, bool _notify);
    int TryUpgradeToMaxLevel(DB_PlayerGearInventory* _row, std::string_view _source, std::string_view _gaItemType,
                             engine::GameObject* _sender);
    bool TryMerge(DB_Gear* _gear, eGearRarity _rarity);
    int TryQuickMergeAll();
    void Save();

    // Set bonuses.
    int GetEquippedCountForSet(eGearSet _set) const;
    // Eligible and active are separate states: cachedEligibleSets can hold several sets at once,
    // while GetSelectedSetBonus can name just one.
    bool IsSetEligible(eGearSet _set) const;
    // The optional carries the case of no selection, so test it before reading the set.
    std::optional<eGearSet> GetSelectedSetBonus() const;
    bool IsSetBonusActive(eGearSet _set) const;
    std::vector<eGearSet> GetActiveSetBonuses() const;
    bool TryActivateSetBonus(eGearSet _set);
    bool TryDeactivateSetBonus(eGearSet _set);
    bool TryToggleSetBonus(eGearSet _set);
    void NotifySetBonusChangesIfNeeded();
    void EnsureSetBonusCache();
    void ResyncActiveSetBonuses();
    void BootstrapSetBonusFromLoadout();
    void HandleOnLevelStart(const Core::EventPayload* _payload);
    float GetIncomeAndDiamondBonusPercent() const;
    int GetWoodGateExtraFill() const;
    float GetGiantTroopDamageBonusPercent() const;
    float GetGiantTroopFireRateBonusPercent() const;
    float GetGiantTroopScale() const;
    int GetCraftGateExtraWeapons() const;
    float GetSimCoinBonusPercent() const;
    bool HasBarrierSetBonus() const;
    float GetCashSetBonusMultiplierFactor() const;
    // Another name for the same factor; multiplying an income by both would count the bonus twice.
    float GetIncomeMultiplierFactor() const { return GetCashSetBonusMultiplierFactor(); }
    static void FireSetBonusChanged(eGearSet _set, bool _isActive);

    // Chests.
    std::vector<GearChestOpenReward> OpenChest(DB_GearChest* _chest, std::int64_t _amount, std::string_view _source,
                                               std::string_view _gaItemType, engine::GameObject* _sender);
    std::optional<GearChestOpenReward> RollSingleChestOpen(DB_GearChest* _chest, std::string_view _source,
                                                           std::string_view _gaItemType, engine::GameObject* _sender);
    // The count is kept in the settings row, where GetOpensUntilPity reads EpicChestOpenCount for
    // an Epic chest and RareChestOpenCount for any other type. Counting and reading have to agree
    // on that field, or the banner shows a wrong number.
    static int IncrementChestOpenCount(const DB_GearChest* _chest, DB_PlayerGearSettings* _settings);
    static void ResetChestOpenCount(const DB_GearChest* _chest, DB_PlayerGearSettings* _settings);
    std::optional<GearChestOpenReward> GrantPityDrop(DB_GearChest* _chest, std::string_view _source,
                                                     std::string_view _gaItemType, engine::GameObject* _sender);
    // BuildDropTableRichText shows odds made from the positive weights alone. The roll has to use
    // the same weights for those percentages to be true.
    static DB_GearChestDrop* RollWeightedDrop(const DB_GearChest* _chest);
    std::optional<GearChestOpenReward> GrantDrop(DB_GearChest* _chest, DB_GearChestDrop* _drop,
                                                 std::string_view _source, std::string_view _gaItemType,
                                                 engine::GameObject* _sender);
    static int FindDropAmountForType(const DB_GearChest* _chest, int _dropType);
    static void GrantGearStone(int _amount, std::string_view _source, std::string_view _gaItemType,
                               engine::GameObject* _sender);
    DB_Gear* PickRandomUnlockedGear() const;

    // Notifications.
    engine::Event<DB_PlayerGearInventory*> ActionGearGranted;
    engine::Event<> ActionLoadoutChanged;
    // GearSetBonusEvents::Trigger carries the same pair, set and flag, over the event bus for
    // listeners that do not hold the manager.
    engine::Event<eGearSet, bool> ActionSetBonusChanged;
    engine::Event<DB_Gear*, eGearRarity> ActionGearMerged;
    engine::Event<DB_GearChest*, int> ActionChestOpened;

    bool IsSetBonusCacheReady() const { return setBonusCacheReady; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<eGearSet> GetDbSelectedSet() const;
    void SetDbActiveSet(eGearSet _set);
    void NormalizeDbActiveSet();
    void AutoActivateBestEligibleSetIfNeeded();

    std::set<eGearSet> cachedEligibleSets;
    // An empty cache can simply mean that no set is eligible, so this flag, and not emptiness, has
    // to tell whether the cache was built.
    bool setBonusCacheReady = false;
    // Must be false again before the second loadout notice, or listeners would take the finished
    // loadout for the momentary empty slot.
    bool replacingSlot = false;
    // A bulk action (chests opened by the hundred, a quick merge) writes the save once at its end.
    friend class SaveBatch;
    // A depth and not a flag, so that a batch ending inside another one does not end the outer
    // batch as well.
    int saveBatchDepth = 0;
    bool saveBatchPending = false;
    // Members are destroyed in reverse order of declaration, so the subscription ends first, while
    // the cache and flags still exist. Add new members above it.
    engine::ScopedSubscription levelStartListening;  // last: the listener uses the members above
};

}  // namespace Vexa::Game::Managers
