// Blessings: stat buffs for damage, income or troops that last a number of levels, activated
// free (a rewarded ad, or at once while the blessings card runs) or for currency, and levelled
// by the experience each activation adds. Also the blessings card, a bought timed pass that makes
// free claims ad-free, adds experience and lowers prices. All player state is in the rows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/TimeSpan.h"

class DB_BlessingLevelTable;
class DB_Blessings;
class DB_BlessingsCardSettings;
class DB_BlessingsSettings;
class DB_PremiumCard;
class DB_ShopItem;
class DB_StatParameters;

namespace Vexa::Game::Managers::Blessings {

class BlessingsManager final
    : public engine::Cloneable<BlessingsManager, Core::Managers::SingletonManager<BlessingsManager>> {
public:
    static constexpr std::string_view LOG_KEY = "BlessingsManager";
    static constexpr const char* FreeAdPlacement = "Blessings_FreeActivate";
    static constexpr std::string_view PaidSpendSource = "Blessings";
    static constexpr std::string_view PaidSpendGaItemType = "BlessingsActivate";
    static constexpr const char* CardPurchaseSource = "BlessingsCard";
    static constexpr std::string_view DebugOwner = "BlessingsManager";
    using Callback = std::function<void()>;

    // Settings and the blessings on offer.
    static DB_BlessingsSettings* Settings();
    static bool IsFeatureEnabled();
    static bool IsFeatureUnlocked();
    static std::vector<DB_Blessings*> GetEnabledBlessings();

    // Levels.
    static DB_BlessingLevelTable* GetLevelRow(const DB_Blessings* blessing, int level);
    static DB_BlessingLevelTable* GetCurrentLevelRow(const DB_Blessings* blessing);
    static DB_BlessingLevelTable* GetNextLevelRow(const DB_Blessings* blessing);
    static void AddXp(DB_Blessings* blessing, int xp);

    // What running blessings give.
    static float GetActiveValue(const DB_StatParameters* stat);
    static float GetActiveDamageBonusFraction();
    static float GetActiveIncomeBonusFraction();
    static int GetActiveTroopBonus();

    // Prices and claims.
    static std::int32_t GetDiscountedPrice(const DB_Blessings* blessing);
    static int GetXpGain();
    static bool CanClaimFree(DB_Blessings* blessing);
    static bool CanClaimPaid(DB_Blessings* blessing);
    static engine::TimeSpan GetRefreshRemaining(DB_Blessings* blessing);
    static void RefreshCooldown(DB_Blessings* blessing);
    static void RefreshAllCooldowns();
    // One level of play went by: every active blessing counts down.
    static void NotifyLevelProgressed();

    // Activation through the manager object. onDone runs once when the attempt is over.
    void TryActivateFree(DB_Blessings* blessing, Callback onDone);
    bool TryActivatePaid(DB_Blessings* blessing);
    void NotifyLevelFinished() { NotifyLevelProgressed(); }

    // The blessings card.
    static DB_BlessingsCardSettings* CardSettings();
    static bool IsCardActive();
    static engine::TimeSpan CardRemainingTime();
    static DB_PremiumCard* FindBlessingsPremiumCard();
    // A premium card row's name marks the blessings card when it holds "bless" in any letter case;
    // the row is the blessings card by that name or by its type.
    static bool NameMarksBlessings(const std::string& name);
    static bool IsBlessingsPremiumCard(const DB_PremiumCard* card);
    void PurchaseCard(DB_ShopItem* shopItem, Callback onSuccess, Callback onFailed);
    void ActivateCard();
    void SyncCardEndTimeFromPremium(engine::DateTime endTime);
    void CheckAndDeactivateExpiredCard();

    engine::Routine DOInitialization() override;

    engine::Transient<engine::Event<>> OnBlessingsChanged;
    engine::Transient<engine::Event<>> OnCardChanged;

    bool operator==(const BlessingsManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyActivation(DB_Blessings* blessing, bool usedFreeSlot);
    static void MirrorEndTimeToPremiumCard(engine::DateTime endTime);
    // A blessings card that runs while its premium card row does not (the row unset or ended)
    // gives the row its end time, saved with the next save, so the shop's card reads the same.
    static void LendEndTimeToIdlePremiumCard();
    static void SyncFieldTroopBonus();
    static void Save();
    static void RegisterDebugOptions();
    void HandleGameManagerInitialize(const Core::EventPayload* payload);
    void HandleLevelLoad(const Core::EventPayload* payload);

    engine::ScopedSubscription _initializeListening, _levelLoadListening, _changedRelay;
};

}  // namespace Vexa::Game::Managers::Blessings
