// The few places where the level flow, the giants, the portal and the start-up chain ask the
// live-event and premium-card managers. The managers fill these in when they wake; the game
// reads them without linking to the managers, and an empty slot means "no live-ops".
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Event.h"

class DB_Currency;
class DB_PremiumCard;
namespace engine {
class GameObject;
}
class DB_ShopItem;

namespace Vexa::Game::LiveOps {

struct LiveOpsHooks {
    // Game events.
    inline static std::function<bool()> IsInEventMode;
    inline static std::function<bool()> IsGiantHuntActive;
    inline static std::function<bool(int giantIndex, float& maxHp)> TryGetGiantMaxHp;
    // finishState: 1 win, 2 lose. True when this call settled the level.
    inline static std::function<bool(int finishState)> TryResolveGiantHuntOutcome;
    // Builds the active event's level into the level container; false when there is none.
    inline static std::function<bool()> BuildEventLevel;
    // Shows the event hub screen over a freshly built event level.
    inline static std::function<void()> ShowEventHub;
    // Shows the event's success (win) or fail screen in place of the ordinary ones.
    inline static std::function<void(bool win)> ShowEventOutcome;
    // A main-screen page's giant-hunt handler: the page's own event button when it has one, else
    // the "GiantHunt" event's popup with the page as the return page.
    inline static std::function<void(engine::GameObject* page, int pageIndex)> OpenGiantHuntFromPage;
    // The era change, the level loop and the prestige rebuild clear the giant-hunt base HPs.
    inline static std::function<void()> ResetAllGiantHuntCalculatedBaseHP;

    // The wallet credited a regeneration amount to this currency.
    inline static std::function<void(DB_Currency* currency)> OnRegenerationCredited;

    // Premium cards.
    inline static std::function<bool()> MigrateLegacyEnergyBoost;
    inline static std::function<void()> StartupCardChecks;
    inline static std::function<void()> LevelLoadCardChecks;
    inline static std::function<void()> LevelStartCardRewards;
    // The next era's position is stored, its level still to build: the era-start grants.
    inline static std::function<void()> EraStartCardRewards;
    // The level reload after a prestige has finished: the cards' post-prestige rewards.
    inline static std::function<void()> PostPrestigeCardRewards;
    // The cards' income bonus on a whole amount (exact) and on a value still to be rounded.
    inline static std::function<std::int64_t(std::int64_t amount, DB_Currency* currency)> ApplyIncomeBonus;
    inline static std::function<float(float value, DB_Currency* currency)> ApplyIncomeBonusValue;
    // The Prestige Card's factor on the prestige payout; 1 without it.
    inline static std::function<float()> PrestigeWalletBonusMultiplier;
    // The shop hands a bought premium card over here.
    inline static std::function<void(DB_PremiumCard* card)> ActivatePremiumCard;
    // False with the reason when a purchase of the card would not run it or pay its grant.
    inline static std::function<bool(const DB_PremiumCard* card, std::string& reason)> CanActivatePremiumCard;

    // Blessings: the level flow counts active blessings down; play reads their bonuses.
    inline static std::function<void()> NotifyBlessingLevelProgressed;
    inline static std::function<float()> BlessingDamageFraction;
    inline static std::function<float()> BlessingIncomeFraction;
    inline static std::function<int()> BlessingTroopBonus;
    // Raised with the blessings manager's OnBlessingsChanged, for listeners in the game.
    inline static engine::Event<> BlessingsChanged;
    // Start-up and a cloud copy in the main menu: the blessings card's expiry check.
    inline static std::function<void()> BlessingsCardExpiryCheck;

    // Funds: start-up syncs the prestige metric; raid wins count; the shop opens premium lanes.
    inline static std::function<void()> StartupFundMetric;
    inline static std::function<void(std::int64_t amount)> AddRaidFundProgress;
    inline static std::function<bool(const DB_ShopItem* item)> IsFundShopItem;
    // False with the reason when the item's fund has no enabled definition to open.
    inline static std::function<bool(const DB_ShopItem* item, std::string& reason)> CanActivateFundShopItem;
    inline static std::function<bool(const DB_ShopItem* item)> ActivateFundPremium;
    // The event pass: one metric step from play (trackerType an eEventPassTrackerType), the
    // start-up slot check, the intro popup's activation, and the shop's premium-lane grant
    // (true when the item was the pass's and was granted).
    inline static std::function<void(int trackerType, std::int64_t amount)> AddEventPassProgress;
    inline static std::function<void()> EventPassStartup;
    inline static std::function<void(bool save)> ActivateEventPassFromIntro;
    inline static std::function<bool(DB_ShopItem* item)> ActivateEventPassItem;
    // False with the reason when buying the pass's item now would open no premium lane.
    inline static std::function<bool(const DB_ShopItem* item, std::string& reason)> CanActivateEventPassItem;
    // The season pass: its start-up step after the heroes, and the shop's premium-lane grant.
    inline static std::function<void()> SeasonPassStartup;
    inline static std::function<bool(DB_ShopItem* item)> ActivateSeasonPassItem;
    inline static std::function<bool(const DB_ShopItem* item, std::string& reason)> CanActivateSeasonPassItem;

    static bool InEventMode() { return IsInEventMode && IsInEventMode(); }
    static bool GiantHuntActive() { return IsGiantHuntActive && IsGiantHuntActive(); }
    static bool GrantEventPassPremium(DB_ShopItem* item) {
        return ActivateEventPassItem && ActivateEventPassItem(item);
    }
    static bool GrantSeasonPassPremium(DB_ShopItem* item) {
        return ActivateSeasonPassItem && ActivateSeasonPassItem(item);
    }
    static void EventPassStep(int trackerType, std::int64_t amount) {
        if (AddEventPassProgress) AddEventPassProgress(trackerType, amount);
    }
};

}  // namespace Vexa::Game::LiveOps
