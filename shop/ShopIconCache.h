// The icons the shop cards and offer popups show, looked up once per row: an item's own icon
// (its DefaultIcon, else its reward's), a reward's icon, a currency's and a bundle line's.
#pragma once
#include <unordered_map>

class DB_Currency;
class DB_ShopBundleItem;
class DB_ShopItem;
class DB_ViewReward;

namespace engine {
class Sprite;
}

namespace Vexa::Game::Components::Shop {

class ShopIconCache {
public:
    static const engine::Sprite* GetShopItemIcon(const DB_ShopItem* item);
    // A gear chest's Icon or a currency's DefaultIcon; none for other rewards.
    static const engine::Sprite* GetRewardItemIcon(const DB_ShopItem* item);
    static const engine::Sprite* GetCurrencyIcon(const DB_Currency* currency);
    static const engine::Sprite* GetBundleItemIcon(const DB_ShopBundleItem* line);
    // Forgets every icon; the shop page does so when it is built, as the rows may be new.
    static void ResetStatics();

private:
    static const engine::Sprite* RewardIconOf(const DB_ViewReward* reward);
    static std::unordered_map<const void*, const engine::Sprite*>& Cache(int kind);
};

}  // namespace Vexa::Game::Components::Shop
