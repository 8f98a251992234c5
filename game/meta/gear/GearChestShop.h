// How a chest sold in the shop may be had right now: the free claim on its cooldown and the
// rewarded-ad window, read from the chest row, the player's gear settings and the purchase log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/gear/eGearRarity.h"

#include "platform/engine/TimeSpan.h"

class DB_Gear;
class DB_GearChest;
class DB_GearChestDrop;
class DB_ShopItem;
class DB_ShopPurchasedItems;

namespace Vexa::Game::Components::Gear {

class GearChestShopItemResolver {
public:
    // The item's reward when it is a chest, or the chest of a shop item it carries (one level).
    static bool TryGetGearChest(const DB_ShopItem* _shopItem, DB_GearChest*& _gearChest);
};

class GearChestShopPhaseHelper {
public:
    // Free claim, shared by every chest of one type.
    static bool IsFreeAvailable(const DB_ShopItem* _shopItem, const DB_GearChest* _chest);
    static engine::TimeSpan GetFreeCooldownRemaining(const DB_GearChest* _chest);
    static void RecordFreeClaim(const DB_GearChest* _chest);

    // Rewarded ads: the item's log row counts the ads of the window that runs from the last ad.
    static int GetRewardedAdDailyLimit(const DB_GearChest* _chest);
    static int GetRewardedAdResetHours(const DB_GearChest* _chest);
    static int GetRewardedAdsConsumed(const DB_ShopItem* _shopItem);
    static DB_ShopPurchasedItems* FindPurchasedRow(const DB_ShopItem* _shopItem);
    static int GetRewardedAdsRemaining(const DB_ShopItem* _shopItem, const DB_GearChest* _chest);
    static bool HasRewardedAdsRemaining(const DB_ShopItem* _shopItem, const DB_GearChest* _chest);
    static bool IsRewardedAdBlocked(const DB_ShopItem* _shopItem, const DB_GearChest* _chest);
    static void RecordRewardedAdClaim(DB_ShopItem* _shopItem);
    static void TryResetRewardedAdCounter(const DB_ShopItem* _shopItem, const DB_GearChest* _chest);
};

// The chest's drop chances by section, for its information popup.
struct GearChestDropChanceEntry {
    DB_Gear* Gear = nullptr;
    eGearRarity Rarity = eGearRarity::Base;
    int GearStoneAmount = 0;
    float ProbabilityPercent = 0.f;
    bool IsGearStone = false;
};

struct GearChestDropChanceSection {
    std::string Title;
    std::string TitleColorHex;
    float SectionProbabilityPercent = 0.f;
    std::vector<GearChestDropChanceEntry> Entries;
};

class GearChestDropTableBuilder {
public:
    static std::vector<GearChestDropChanceSection> BuildSections(const DB_GearChest* chest);
    // Two decimals with a decimal comma, then "%": 12.5 gives "12,50%".
    static std::string FormatPercent(float value);
    static std::vector<DB_Gear*> CollectAllGear();
    static int CountUnlockedGear(const std::vector<DB_Gear*>& gear);
    static std::string ResolveSectionTitle(const DB_GearChestDrop* drop);
    static std::string ResolveSectionColorHex(const DB_GearChestDrop* drop);
    static int GetSectionSortOrder(const GearChestDropChanceSection& section);
};

}  // namespace Vexa::Game::Components::Gear
