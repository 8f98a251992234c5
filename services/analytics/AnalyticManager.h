// The one entry point through which the game reports what the player does: turns the game's data
// into the vocabulary of the game-analytics, product-analytics, social and crash-report services
// and sends it. Also runs the play-time clock and saves player data on pause and quit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/SingletonManager.h"
#include "game/level/LevelManager.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "services/iap/InAppPurchaseManager.h"

class DB_ShopItem;
class DB_Currency;
class DB_IncrementalProperty;
class DB_StatsPlayerBase;

namespace Vexa::Game::Data::Local::Analytic {
class AnalyticParams;
}

namespace Vexa::Game::Managers {

class AnalyticManager final : public Core::Managers::SingletonManager<AnalyticManager> {
public:
    static constexpr const char* LOG_KEY = "AnalyticManager";
    using AdType = sdk::GameAnalytics::eAdType;
    using Params = Game::Data::Local::Analytic::AnalyticParams;

    // Start-up waits for each of the two services at most this long (real time), then warns
    // and goes on without it.
    static constexpr float SDK_WAIT_BUDGET_SECONDS = 10.f;
    engine::Routine DOInitialization() override;

    // User properties and remote configuration.
    void SetFirebaseUserProperty();
    void SendRcAppliedEvent(const std::string& fetchStatus);

    // Progress.
    void ButtonClicked(const std::string& buttonName);
    void CloseShop() {}
    void LevelStarted(int currentLevelIndex, const Params* params);
    void LevelFinished(Components::RunnerLevel::LevelManager::eFinishState finishState, int currentLevelIndex,
                       const Params* params);
    void CurrencyEarned(DB_Currency*, std::int64_t, std::string_view, std::string_view, int) {}
    void CurrencySpent(DB_Currency*, std::int64_t, std::string_view, std::string_view, int) {}
    void GoldCurrencySpent(const std::string& spendSource, const std::string& currencyType, int amount);
    void IncrementalPropertyUpgrade(DB_IncrementalProperty* property);
    void StatPropertyUpgrade(DB_StatsPlayerBase* stat);
    void AnvilItemCraft(int itemLevel);
    void TutorialShowed(const std::string& tutorialId);
    void PrestigeUpgrade(int prestigeLevel, std::int64_t prestigeClaimCurrency);
    void PrestigeStatUpgrade(const std::string& property, int statLevel);
    void PrepareSimulationSkillClaimContext(int sprayerLv);
    void SimulationSkillEarned(const std::string& skillId, const std::string& skillRarity);

    // Shop and store.
    void BuyShopItem(DB_ShopItem* shopItem, bool isFreePhaseClaim, const std::string& source);
    void IAPPurchaseFailed(DB_ShopItem* shopItem, const std::string& error);
    void IAPInitializeFailed(const std::string& error);
    void TrackPurchase(const Core::Managers::InAppPurchaseManager::ActivePurchaseProcess& process);

    // Ads.
    void AdRequested(AdType) {}
    void AdLoaded(AdType format, const sdk::AdInfo* info);
    void AdLoadFailed(AdType format, const std::string& placement, const sdk::AdError* error);
    void AdDisplayed(AdType format, const std::string& placement, const sdk::AdInfo* info);
    void AdDisplayFailed(AdType format, const std::string& placement, const sdk::AdError* error,
                         const sdk::AdInfo* info);
    void AdClicked(AdType format, const std::string& placement, const sdk::AdInfo* info);
    void AdRevenuePaid(AdType format, const std::string& placement, const sdk::AdInfo* info);
    void AdRewardReceived(AdType format, const std::string& placement, const sdk::AdInfo* info);
    void AdHidden(AdType format, const std::string& placement, const sdk::AdInfo* info);

    // Crash-report keys.
    void SendCrashlyticsAdContext(const std::string& eventName, int interRetryAttempt, int rewardedRetryAttempt,
                                  bool interLoadInFlight, bool rewardedLoadInFlight);
    void SendCrashlyticsLowMemoryWarning(int warningCount);
    void SendCrashlyticsMeshCombine(const std::string& meshName, std::int64_t vertexCount, int childMeshCount,
                                    int combinePerMinute);

    // Events with their event id; the parameters keep their order.
    static void SendFirebaseEvent(const std::string& eventName, sdk::ProductAnalytics::Parameters params);
    static void SendFacebookEvent(const std::string& eventName, const nlohmann::json& params);
    static std::string NewEventId();
    // The common user parameters, from player progress (empty without it).
    static sdk::ProductAnalytics::Parameters GetCommonUserParameters();
    static sdk::ProductAnalytics::Parameters GetLevelEndParameters(bool success, const Params* params);

    float PendingPlayMinutes() const { return pendingPlayMinutes; }
    // Adds one frame of unscaled time to the clock (the play-time loop's step).
    void AddPlayTime(float unscaledSeconds);
    void CommitPendingPlaytime();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void LevelCompleted(int currentLevelIndex, const Params* params);
    void LevelFailed(int currentLevelIndex, const Params* params);
    void SendCrashlyticsAdInfo(const std::string& status, const std::string& source, const std::string& format,
                               const std::string& placement, const std::string& unitId, const std::string& creativeId);
    void SendAdStatus(const std::string& status, AdType format, const std::string& placement, const sdk::AdInfo* info);
    void FlushPlayerData();
    tasks::Task<> DOPlayTimeLoop(tasks::CancellationToken token);

    std::optional<tasks::CancellationTokenSource> cts;
    int _simAreaCounter = 0;
    int _pendingSimAreaIndex = -1;
    int _pendingSprayerLv = -1;
    float pendingPlayMinutes = 0.f;
};

}  // namespace Vexa::Game::Managers
