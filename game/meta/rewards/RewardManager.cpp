/*
 * Tries the reward row against its known types in turn and stops at the first match, so one row
 * has one effect. A null row or one of another type is ignored.
 */
#include "game/meta/rewards/RewardManager.h"

#include "data/core/DB_Currency.h"
#include "data/gear/DB_GearChest.h"
#include "data/shop/DB_ShopNoAds.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "services/ads/AdManager.h"
#include "shop/ShopScreenHooks.h"

namespace Vexa::Game::Managers {

void RewardManager::GrantReward(DB_ViewReward* _reward, std::int64_t _amount, std::string_view _source,
                                std::string_view _gaItemType, engine::GameObject* _sender) {
    if (_reward == nullptr) return;
    if (auto* currency = dynamic_cast<DB_Currency*>(_reward)) {
        // A source such as "ShopGold" sets the wallet's UI flag; the match is case-sensitive, and
        // a source shorter than four characters just gives false.
        const bool showUI = _source.substr(0, 4) == "Shop";
        // Without a wallet the currency is dropped, yet the method still returns here.
        if (WalletManager* wallet = WalletManager::Instance())
            wallet->AddBalance(currency, _amount, _source, _gaItemType, _sender, 5, showUI);
        return;
    }
    if (auto* chest = dynamic_cast<DB_GearChest*>(_reward)) {
        auto rewards = GearManager::GetOrCreate()->OpenChest(chest, _amount, _source, _gaItemType, _sender);
        Components::Shop::Screens::ShowChestRewards(rewards, chest);
        return;
    }
    if (dynamic_cast<DB_ShopNoAds*>(_reward) != nullptr) {
        if (Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance()) ads->DestroyBanner();
    }
}

}  // namespace Vexa::Game::Managers
