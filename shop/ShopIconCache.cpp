/*
 * Finds the sprite for a shop item, its reward, a currency or a bundle line, and remembers the
 * answer by the row's address. Each public getter passes its own map and a small lookup to Cached,
 * which runs the lookup on the first request only. The maps are static and own neither rows nor
 * sprites, so ResetStatics has to run when rows are replaced.
 */
#include "shop/ShopIconCache.h"

#include <array>

#include "data/core/DB_Currency.h"
#include "data/gear/DB_GearChest.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"

namespace Vexa::Game::Components::Shop {

namespace {

// One map per kind, since the item and reward getters both use the shop item as key yet may give
// different icons. kKinds stays last, as it sizes the array.
enum Kind { kItem, kReward, kCurrency, kLine, kKinds };

template <typename Row, typename Lookup>
const engine::Sprite* Cached(std::unordered_map<const void*, const engine::Sprite*>& cache, const Row* row,
                             Lookup lookup) {
    if (row == nullptr) return nullptr;
    const auto it = cache.find(row);
    if (it != cache.end()) return it->second;
    const engine::Sprite* icon = lookup(row);
    // A null icon is stored too, so a row without one is not looked up again until ResetStatics.
    cache.emplace(row, icon);
    return icon;
}

}  // namespace

std::unordered_map<const void*, const engine::Sprite*>& ShopIconCache::Cache(int kind) {
    static std::array<std::unordered_map<const void*, const engine::Sprite*>, kKinds> caches;
    return caches[static_cast<std::size_t>(kind)];
}

void ShopIconCache::ResetStatics() {
    for (int kind = 0; kind < kKinds; ++kind) Cache(kind).clear();
}

const engine::Sprite* ShopIconCache::RewardIconOf(const DB_ViewReward* reward) {
    // A null reward fails both casts and gives no icon.
    if (const auto* chest = dynamic_cast<const DB_GearChest*>(reward)) return chest->Icon();
    if (const auto* currency = dynamic_cast<const DB_Currency*>(reward)) return currency->DefaultIcon();
    return nullptr;
}

const engine::Sprite* ShopIconCache::GetShopItemIcon(const DB_ShopItem* item) {
    return Cached(Cache(kItem), item, [](const DB_ShopItem* row) -> const engine::Sprite* {
        if (const engine::Sprite* own = row->DefaultIcon()) return own;
        return RewardIconOf(row->Item());
    });
}

const engine::Sprite* ShopIconCache::GetRewardItemIcon(const DB_ShopItem* item) {
    return Cached(Cache(kReward), item, [](const DB_ShopItem* row) { return RewardIconOf(row->Item()); });
}

const engine::Sprite* ShopIconCache::GetCurrencyIcon(const DB_Currency* currency) {
    return Cached(Cache(kCurrency), currency,
                  [](const DB_Currency* row) -> const engine::Sprite* { return row->DefaultIcon(); });
}

const engine::Sprite* ShopIconCache::GetBundleItemIcon(const DB_ShopBundleItem* line) {
    return Cached(Cache(kLine), line,
                  [](const DB_ShopBundleItem* row) -> const engine::Sprite* { return row->DefaultIcon(); });
}

}  // namespace Vexa::Game::Components::Shop
