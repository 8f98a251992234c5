/*
 * Reads and checks gear chest settings, decides when a chest can be claimed free or by rewarded
 * ad, and builds its drop-chance table. Free claims rest on a last-claim time kept by chest type
 * in the player's gear settings; ad claims rest on a count and a time in the shop item's purchased
 * row. Here the ad count returns to zero only through TryResetRewardedAdCounter, so call it before
 * asking how many claims remain. The table builder turns drop weights into section percentages,
 * shares gear sections among the unlocked gear and sorts the result.
 */
#include "game/meta/gear/GearChestShop.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "game/meta/gear/GearRules.h"
#include "platform/engine/DateTime.h"

namespace Vexa::Game::Components::Gear {

using Core::Utilities::LogSystem;

namespace {

// True means the chest is null and the error is already logged, so the getters below just return
// their neutral value.
bool NullChest(const DB_GearChest* chest) {
    if (chest != nullptr) return false;
    LogSystem::LogError(GearChestShopDbAccess::LOG_KEY, "Gear chest is null.");
    return true;
}

// Only logs: the getter still returns the value as stored. A FallbackPrice of 0 is reported and
// then returned as 0, so callers can't take the result as positive.
template <typename T>
void RequirePositive(const DB_GearChest* chest, const char* field, T value) {
    if (value > 0) return;
    LogSystem::LogError(GearChestShopDbAccess::LOG_KEY,
                        fmt::format("{0}: {1} must be greater than 0 (current: {2}).", chest->name(), field, value));
}

}  // namespace

// Validated reads.

DB_Currency* GearChestShopDbAccess::GetFallbackPriceCurrency(const DB_GearChest* _chest) {
    if (NullChest(_chest)) return nullptr;
    if (!_chest->FallbackPriceCurrency())
        LogSystem::LogError(LOG_KEY, _chest->name() + ": FallbackPriceCurrency is not set.");
    return _chest->FallbackPriceCurrency();
}

int GearChestShopDbAccess::GetFallbackPrice(const DB_GearChest* _chest) {
    if (NullChest(_chest)) return 0;
    RequirePositive(_chest, "FallbackPrice", _chest->FallbackPrice());
    return _chest->FallbackPrice();
}

bool GearChestShopDbAccess::IsFreePurchaseEnabled(const DB_GearChest* _chest) {
    if (NullChest(_chest)) return false;
    return _chest->EnableFreePurchase();
}

float GearChestShopDbAccess::GetFreePurchaseCooldownHours(const DB_GearChest* _chest) {
    if (NullChest(_chest)) return 0.f;
    RequirePositive(_chest, "FreePurchaseCooldownHours", _chest->FreePurchaseCooldownHours());
    return _chest->FreePurchaseCooldownHours();
}

int GearChestShopDbAccess::GetRewardedAdDailyLimit(const DB_GearChest* _chest) {
    if (NullChest(_chest)) return 0;
    RequirePositive(_chest, "RewardedAdDailyLimit", _chest->RewardedAdDailyLimit());
    return _chest->RewardedAdDailyLimit();
}

int GearChestShopDbAccess::GetRewardedAdResetHours(const DB_GearChest* _chest) {
    if (NullChest(_chest)) return 0;
    RequirePositive(_chest, "RewardedAdResetHours", _chest->RewardedAdResetHours());
    return _chest->RewardedAdResetHours();
}

DB_PlayerGearSettings* GearChestShopDbAccess::GetPlayerGearSettings() {
    DB_PlayerGearSettings* settings = DB_PlayerGearSettings::E_Default();
    if (settings == nullptr) LogSystem::LogError(LOG_KEY, "DB_PlayerGearSettings.Default row is missing.");
    return settings;
}

engine::DateTime GearChestShopDbAccess::GetLastFreeClaimTime(const DB_GearChest* _chest) {
    if (_chest == nullptr) return engine::DateTime();
    const DB_PlayerGearSettings* settings = GetPlayerGearSettings();
    if (settings == nullptr) return engine::DateTime();
    // Epic has its own time; every other chest type shares the Rare one, so a claim on one of
    // those starts the cooldown for all of them. SetLastFreeClaimTime must branch the same way, or
    // a claim would be read back from the wrong field.
    return _chest->ChestType() == eGearChestType::Epic ? settings->EpicChestLastFreeClaimTime()
                                                       : settings->RareChestLastFreeClaimTime();
}

void GearChestShopDbAccess::SetLastFreeClaimTime(const DB_GearChest* _chest, engine::DateTime _time) {
    if (_chest == nullptr) return;
    DB_PlayerGearSettings* settings = GetPlayerGearSettings();
    if (settings == nullptr) return;
    if (_chest->ChestType() == eGearChestType::Epic) settings->SetEpicChestLastFreeClaimTime(_time);
    else settings->SetRareChestLastFreeClaimTime(_time);
}

// Unlike the getters above, this check and the rewarded-ad one log nothing, so a chest with the
// feature switched off can be asked repeatedly without filling the log.
bool GearChestShopDbAccess::IsFreeConfigValid(const DB_GearChest* _chest) {
    return _chest != nullptr && _chest->EnableFreePurchase() && _chest->FreePurchaseCooldownHours() > 0.f;
}

bool GearChestShopDbAccess::IsRewardedAdConfigValid(const DB_GearChest* _chest) {
    return _chest != nullptr && _chest->RewardedAdDailyLimit() > 0 && _chest->RewardedAdResetHours() > 0;
}

// Resolver.

bool GearChestShopItemResolver::TryGetGearChest(const DB_ShopItem* _shopItem, DB_GearChest*& _gearChest) {
    // Cleared first, so a failed lookup leaves null rather than the caller's earlier pointer.
    _gearChest = nullptr;
    if (_shopItem == nullptr || _shopItem->Item() == nullptr) return false;
    if (auto* chest = dynamic_cast<DB_GearChest*>(_shopItem->Item())) {
        _gearChest = chest;
        return true;
    }
    // A shop item may wrap another shop item that holds the chest. Just one such level is
    // followed; a deeper nesting returns false.
    if (const auto* inner = dynamic_cast<const DB_ShopItem*>(_shopItem->Item())) {
        if (auto* chest = dynamic_cast<DB_GearChest*>(inner->Item())) {
            _gearChest = chest;
            return true;
        }
    }
    return false;
}

// Free claim.

bool GearChestShopPhaseHelper::IsFreeAvailable(const DB_ShopItem* _shopItem, const DB_GearChest* _chest) {
    if (_shopItem == nullptr || _chest == nullptr || !_chest->EnableFreePurchase() ||
        _chest->FreePurchaseCooldownHours() <= 0.f)
        return false;
    const engine::DateTime last = GearChestShopDbAccess::GetLastFreeClaimTime(_chest);
    // A default DateTime stands for no claim yet, so the chest is available without any wait.
    if (last == engine::DateTime()) return true;
    // The end of the cooldown is inclusive: a claim at 10:00 with 4 hours makes the chest
    // available from 14:00 itself.
    return engine::DateTime::Now() >= last.AddHours(_chest->FreePurchaseCooldownHours());
}

// Zero has several meanings here: cooldown over, never claimed, or free claims not configured. Use
// IsFreeAvailable to decide on a claim and this for the countdown. With a claim at 10:00 and 4
// hours, 12:30 gives an hour and a half.
engine::TimeSpan GearChestShopPhaseHelper::GetFreeCooldownRemaining(const DB_GearChest* _chest) {
    if (!GearChestShopDbAccess::IsFreeConfigValid(_chest)) return engine::TimeSpan();
    const engine::DateTime last = GearChestShopDbAccess::GetLastFreeClaimTime(_chest);
    if (last == engine::DateTime()) return engine::TimeSpan();
    const engine::TimeSpan left = last.AddHours(_chest->FreePurchaseCooldownHours()) - engine::DateTime::Now();
    // Once the cooldown has passed the difference turns negative, so it is held at zero.
    return left > engine::TimeSpan() ? left : engine::TimeSpan();
}

// Restarts the cooldown from now without checking availability; calling it before the cooldown
// ends would push the next free claim further back.
void GearChestShopPhaseHelper::RecordFreeClaim(const DB_GearChest* _chest) {
    GearChestShopDbAccess::SetLastFreeClaimTime(_chest, engine::DateTime::Now());
}

// Rewarded-ad window.

int GearChestShopPhaseHelper::GetRewardedAdDailyLimit(const DB_GearChest* _chest) {
    return GearChestShopDbAccess::GetRewardedAdDailyLimit(_chest);
}

int GearChestShopPhaseHelper::GetRewardedAdResetHours(const DB_GearChest* _chest) {
    return GearChestShopDbAccess::GetRewardedAdResetHours(_chest);
}

// Matches rows with Equals on their item and passes over rows that have none. Null means nothing
// has been recorded for this shop item, which GetRewardedAdsConsumed counts as 0.
DB_ShopPurchasedItems* GearChestShopPhaseHelper::FindPurchasedRow(const DB_ShopItem* _shopItem) {
    if (_shopItem == nullptr) return nullptr;
    return DB_ShopPurchasedItems::FindEntity([_shopItem](DB_ShopPurchasedItems* row) {
        const DB_ShopItem* item = row->Item();
        return item != nullptr && item->Equals(_shopItem);
    });
}

int GearChestShopPhaseHelper::GetRewardedAdsConsumed(const DB_ShopItem* _shopItem) {
    const DB_ShopPurchasedItems* row = FindPurchasedRow(_shopItem);
    return row != nullptr ? row->PurchasedAmount() : 0;
}

int GearChestShopPhaseHelper::GetRewardedAdsRemaining(const DB_ShopItem* _shopItem, const DB_GearChest* _chest) {
    if (_chest == nullptr) return 0;
    const int limit = _chest->RewardedAdDailyLimit();
    if (limit < 1) return 0;
    // A limit of 3 with 2 consumed leaves 1. If the limit is lowered below the stored count, say 3
    // with 5 consumed, the result is 0 and not -2. The reset time plays no part here, so an
    // expired count still weighs until it is zeroed.
    return std::max(0, limit - GetRewardedAdsConsumed(_shopItem));
}

bool GearChestShopPhaseHelper::HasRewardedAdsRemaining(const DB_ShopItem* _shopItem, const DB_GearChest* _chest) {
    return GearChestShopDbAccess::IsRewardedAdConfigValid(_chest) && GetRewardedAdsRemaining(_shopItem, _chest) > 0;
}

// Tells whether the player must wait. Missing arguments or an unconfigured limit or reset time
// count as blocked, and claims left mean not blocked. With none left, the block lasts until the
// reset hours have passed since the last claim. From then on this returns false, although
// HasRewardedAdsRemaining stays false until TryResetRewardedAdCounter has run.
bool GearChestShopPhaseHelper::IsRewardedAdBlocked(const DB_ShopItem* _shopItem, const DB_GearChest* _chest) {
    if (_shopItem == nullptr || _chest == nullptr || _chest->RewardedAdDailyLimit() < 1 ||
        _chest->RewardedAdResetHours() < 1)
        return true;
    if (GetRewardedAdsRemaining(_shopItem, _chest) >= 1) return false;
    const DB_ShopPurchasedItems* row = FindPurchasedRow(_shopItem);
    if (row == nullptr) return false;
    return engine::DateTime::Now() < row->PurchasedTime().AddHours(_chest->RewardedAdResetHours());
}

void GearChestShopPhaseHelper::RecordRewardedAdClaim(DB_ShopItem* _shopItem) {
    if (_shopItem == nullptr) return;
    DB_ShopPurchasedItems* row = FindPurchasedRow(_shopItem);
    if (row == nullptr) {
        row = DB_ShopPurchasedItems::NewEntity();
        row->SetItem(_shopItem);
        row->SetPurchasedAmount(1);
    } else {
        // Held at the largest int: a wrapped count would reopen the day's limit.
        row->SetPurchasedAmount(Core::Utilities::IntExtensions::NextSaturated(row->PurchasedAmount()));
    }
    // Stamped on each claim, so the reset period runs from the latest one, not the first. With 24
    // hours and claims at 9:00 and 20:00, the count can reset at 20:00 the next day.
    row->SetPurchasedTime(engine::DateTime::Now());
}

void GearChestShopPhaseHelper::TryResetRewardedAdCounter(const DB_ShopItem* _shopItem, const DB_GearChest* _chest) {
    if (_shopItem == nullptr || _chest == nullptr || _chest->RewardedAdDailyLimit() <= 0 ||
        _chest->RewardedAdResetHours() <= 0)
        return;
    DB_ShopPurchasedItems* row = FindPurchasedRow(_shopItem);
    // A count already at zero needs no write. A partly used count is reset as well, not just one
    // that reached the limit.
    if (row == nullptr || row->PurchasedAmount() <= 0) return;
    // Uses >= where IsRewardedAdBlocked uses <, so at the exact reset time the block ends and the
    // count can be zeroed together. The row and its time stay, and the next claim raises the
    // amount from 0 to 1.
    if (engine::DateTime::Now() >= row->PurchasedTime().AddHours(_chest->RewardedAdResetHours()))
        row->SetPurchasedAmount(0);
}

// Drop-chance table.

std::vector<DB_Gear*> GearChestDropTableBuilder::CollectAllGear() {
    std::vector<DB_Gear*> gear = DB_Gear::FindEntities();
    // Ordered by set, then by slot; the stable sort leaves gear with equal set and slot in the
    // order the table returned it.
    std::stable_sort(gear.begin(), gear.end(), [](const DB_Gear* a, const DB_Gear* b) {
        if (a->GearSet() != b->GearSet()) return a->GearSet() < b->GearSet();
        return a->SlotType() < b->SlotType();
    });
    return gear;
}

int GearChestDropTableBuilder::CountUnlockedGear(const std::vector<DB_Gear*>& gear) {
    return static_cast<int>(std::count_if(gear.begin(), gear.end(),
                                          [](const DB_Gear* g) { return GearSetUnlockConfig::IsGearUnlocked(g); }));
}

// The order of the checks matters: gear stones win over any rarity on the row, an explicit rarity
// wins over the drop type, and the type names the section only when the rarity is Base.
std::string GearChestDropTableBuilder::ResolveSectionTitle(const DB_GearChestDrop* drop) {
    if (drop->DropType() == eGearChestDropType::GearStone) return "Gear";
    if (drop->GrantRarity() != eGearRarity::Base) return GearRarityName(drop->GrantRarity());
    if (drop->DropType() == eGearChestDropType::CommonItem) return "Common";
    if (drop->DropType() == eGearChestDropType::RareItem) return "Rare";
    return "Base";
}

std::string GearChestDropTableBuilder::ResolveSectionColorHex(const DB_GearChestDrop* drop) {
    if (drop->DropType() == eGearChestDropType::GearStone) return "#FFA500";
    return GearRarityConfig::GetColorHex(GearChestDropConfig::ResolveGrantRarity(drop));
}

// Ranks by words in the title, so changing the wording in ResolveSectionTitle or GearRarityName
// can reorder the sections. The first match wins, a title with none of these words gets 50 and
// follows the named ones, and gear stones come last.
int GearChestDropTableBuilder::GetSectionSortOrder(const GearChestDropChanceSection& section) {
    if (!section.Entries.empty() && section.Entries.front().IsGearStone) return 100;
    const std::string& title = section.Title;
    if (title.find("Common") != std::string::npos) return 0;
    if (title.find("Rare") != std::string::npos) return 1;
    if (title.find("Epic") != std::string::npos) return 2;
    if (title.find("Base") != std::string::npos) return 3;
    return 50;
}

std::vector<GearChestDropChanceSection> GearChestDropTableBuilder::BuildSections(const DB_GearChest* chest) {
    std::vector<GearChestDropChanceSection> sections;
    if (chest == nullptr) return sections;
    const std::vector<DB_GearChestDrop*> drops = chest->GearChestDrop();
    const std::int64_t total = GearChestDropConfig::TotalWeight(chest);
    // Guards the division below; a chest without weight yields an empty table.
    if (total < 1) return sections;
    const std::vector<DB_Gear*> allGear = CollectAllGear();
    const int unlocked = CountUnlockedGear(allGear);
    for (const DB_GearChestDrop* drop : drops) {
        if (drop == nullptr || drop->Weight() < 1) continue;
        GearChestDropChanceSection section;
        section.Title = ResolveSectionTitle(drop);
        section.TitleColorHex = ResolveSectionColorHex(drop);
        // The share of the total weight: 30 out of 40 gives 75 percent. Multiplying as float
        // avoids integer division, which would cut the share down to whole numbers.
        section.SectionProbabilityPercent = static_cast<float>(drop->Weight()) * 100.f / static_cast<float>(total);
        if (drop->DropType() == eGearChestDropType::GearStone) {
            // A stone section has one entry that carries the whole section percentage, with an
            // amount of at least 1 even if the row holds 0.
            section.Entries.push_back(
                {nullptr, eGearRarity::Base, std::max(1, drop->Amount()), section.SectionProbabilityPercent, true});
        } else {
            const eGearRarity rarity = GearChestDropConfig::ResolveGrantRarity(drop);
            // With no gear at all, one entry with a null gear keeps the section's rarity and
            // percentage, so readers of the entries must accept a null gear.
            if (allGear.empty())
                section.Entries.push_back({nullptr, rarity, 0, section.SectionProbabilityPercent, false});
            for (DB_Gear* gear : allGear) {
                // Locked gear is still listed, at 0 percent, and the unlocked pieces share the
                // section equally: 75 percent over 6 unlocked pieces gives 12.5 each. The division
                // runs only when at least one piece is unlocked.
                const bool open = unlocked > 0 && GearSetUnlockConfig::IsGearUnlocked(gear);
                section.Entries.push_back(
                    {gear, rarity, 0, open ? section.SectionProbabilityPercent / static_cast<float>(unlocked) : 0.f,
                     false});
            }
        }
        sections.push_back(std::move(section));
    }
    // Stable, so sections of equal rank, such as two Rare drops, keep the chest's own order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto& a, const auto& b) { return GetSectionSortOrder(a) < GetSectionSortOrder(b); });
    return sections;
}

// Two decimals with a comma as the separator: 12.5 becomes "12,50%". This format always writes a
// dot, whatever the locale, so replacing that one character is enough.
std::string GearChestDropTableBuilder::FormatPercent(float value) {
    std::string text = fmt::format("{:.2f}", value);
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
    return text + "%";
}

}  // namespace Vexa::Game::Components::Gear
