// The timed VIP offer kept in the DB_VIPOfferSettings row: while it runs the squad moves and
// fires faster (scaled by the runner-boost step the player cycles in a run), bonus weapons join
// every level start, and Gold is paid at the first activation and at every extension.
#pragma once
#include <string>
#include <string_view>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "game/runner/RunnerBoostStep.h"

class DB_ShopItem;
class DB_VIPOfferSettings;

namespace Vexa::Game::Managers {

class VIPOfferManager final : public Core::Managers::SingletonManager<VIPOfferManager> {
public:
    static constexpr std::string_view LOG_KEY = "VIP Offer Manager";
    static constexpr float DEFAULT_MOVE_SPEED_MULTIPLIER = 1.f;
    static constexpr float DEFAULT_FIRE_RATE_MULTIPLIER = 1.f;
    static constexpr int DEFAULT_BONUS_WEAPON_COUNT = 0;

    // State.
    static DB_VIPOfferSettings* VIPData();
    DB_ShopItem* ShortDurationShopItem() const { return shortDurationShopItemRef; }
    DB_ShopItem* LongDurationShopItem() const { return longDurationShopItemRef; }
    bool IsOfferActive() const;
    engine::TimeSpan RemainingTime() const;
    eVIPRunnerBoostStep CurrentRunnerBoostStep() const { return runnerBoostStep; }

    // Multipliers.
    static float GetRunnerBoostBlend(eVIPRunnerBoostStep _step);
    float GetMoveSpeedMultiplier() const;
    float GetFireRateMultiplier() const;
    float GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive() const;
    int GetBonusWeaponCount() const;
    void CycleRunnerBoostStep();
    void ApplyCurrentBoostToGameplayIfActive();
    std::string GetRunnerBoostStepDisplayString() const;

    // The shop's items.
    bool IsVIPOfferShopItem(const DB_ShopItem* _shopItem) const;
    int GetDurationForShopItem(const DB_ShopItem* _shopItem) const;
    // Whether buying the offer now pays its Gold: every extension, and the first activation.
    bool PurchasePaysGold() const;

    // Entitlement.
    void ActivateOffer(int _days);
    void DeactivateOffer();
    void CheckAndDeactivateIfExpired();
    void TryGrantOneTimeGold(DB_VIPOfferSettings* _data);
    void TryGrantExtendPurchaseGold(DB_VIPOfferSettings* _data);
    engine::Routine DOInitialization() override;

    static void NotifyTapPlayBonusPendingUi();
    void HandleOnLevelLoad(const Core::EventPayload* _args);
    void GrantLevelBonusWeaponsAfterPrestigeReset();

    // Notifications.
    engine::Event<> OnVIPOfferActivated;
    engine::Event<> OnVIPOfferExpired;
    engine::Event<> OnRunnerBoostStepChanged;

    // Set where the manager is placed.
    DB_ShopItem* shortDurationShopItemRef = nullptr;
    DB_ShopItem* longDurationShopItemRef = nullptr;
    float vipExtraBonusPercentWhenGameSpeedBuffAlsoActive = 0.f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Blended(float _multiplier) const;

    eVIPRunnerBoostStep runnerBoostStep = eVIPRunnerBoostStep::X2;
    engine::ScopedSubscription levelLoadListening;  // last: the listener uses the members above
};

}  // namespace Vexa::Game::Managers
