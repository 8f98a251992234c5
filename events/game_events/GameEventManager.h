// Giant-hunt events: the tier rules and giant health over the event rows, the tickets and the
// rewarded-ticket allowance, and the event level flow (enter, play, settle, leave). Player state
// lives in the event rows and the player-progress row; event mode itself is never saved.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "data/events/DB_GameEvent.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/TimeSpan.h"

class DB_Currency;
class DB_CurrencyRegeneration;
class DB_EventProperty;
class DB_EventReward;

namespace Vexa::Game::Managers::GameEvent {

enum class eEventSuccessCloseMode : std::int32_t { ExitEvent = 0, ReturnToPopup = 1 };
// Mirrors the level manager's finish states.
enum class eFinishState : std::int32_t { None = 0, Win = 1, Lose = 2 };

class GameEventManager final
    : public engine::Cloneable<GameEventManager, Core::Managers::SingletonManager<GameEventManager>> {
public:
    static constexpr std::int32_t EmptyCalculatedBaseHP = -1;
    static constexpr std::string_view TicketGaItemType = "event_ticket";
    static constexpr std::int64_t TicketRewardedGrantAmount = 1;
    static constexpr std::string_view TicketRewardedAdPlacement = "game_event_ticket_rewarded";
    static constexpr std::string_view TicketRewardedAdSource = "event_ticket_rewarded_ad";
    static constexpr std::string_view TicketRewardedAdGaItemType = "event_ticket_rewarded";

    // Tier rules.
    static int GetPropertyCount(const DB_GameEvent* gameEvent);
    static DB_EventProperty* GetEventPropertyAtIndex(const DB_GameEvent* gameEvent, int index);
    static int GetMaxSelectableIndex(const DB_GameEvent* gameEvent);
    static int GetFrontierIndex(const DB_GameEvent* gameEvent);
    static int GetDefaultPopupTierIndex(const DB_GameEvent* gameEvent);
    static bool IsEventCompleted(const DB_GameEvent* gameEvent);
    static bool CanOpenEventPopup(const DB_GameEvent* gameEvent);
    // Whether the player's era has reached the event's unlock era (no unlock era: always); and
    // whether its popup can open now, both that and CanOpenEventPopup.
    static bool IsEventUnlocked(const DB_GameEvent* gameEvent);
    static bool CanOpenUnlockedEventPopup(const DB_GameEvent* gameEvent);
    static bool CanEnterEvent(const DB_GameEvent* gameEvent) { return CanOpenEventPopup(gameEvent); }
    static bool IsOnLatestSelectableTier(const DB_GameEvent* gameEvent, int selectedIndex);
    static int GetSweepTargetIndex(const DB_GameEvent* gameEvent, int selectedIndex);
    static bool CanChallengeTier(const DB_GameEvent* gameEvent, int index);
    static bool CanQuickWin(const DB_GameEvent* gameEvent, int index);
    static bool CanSweepPrevious(const DB_GameEvent* gameEvent, int selectedIndex);
    static bool MeetsMinDamage(const DB_EventProperty* tier);
    static int GetCurrentEquippedWeaponDamage();
    static bool TryGetRecommendedDpsValues(const DB_EventProperty* tier, int currentDamage, int& recommendedDps,
                                           float& hpBudget);
    static bool MeetsRecommendedDps(const DB_EventProperty* tier, int currentDamage);
    static std::string GetRecommendedDpsText(const DB_EventProperty* tier, int currentDamage);
    static bool IsCalculatedBaseHPEmpty(std::int32_t value) { return value < 1; }
    static void SetCalculatedBaseHP(DB_EventProperty* tier, std::int32_t value);
    static void SetEventLevelIndex(DB_GameEvent* gameEvent, std::int32_t value);
    static bool TryEnsureCalculatedBaseHP(const DB_GameEvent* gameEvent, DB_EventProperty* tier, bool saveImmediately);
    static bool TryEnsureCalculatedBaseHPAtIndex(const DB_GameEvent* gameEvent, int tierIndex);
    static void EnsureGiantHuntCalculatedBaseHPForTier(const DB_GameEvent* gameEvent, int tierIndex);
    static void EnsureGiantHuntCalculatedBaseHPForPopup(const DB_GameEvent* gameEvent);
    static void EnsureGiantHuntCalculatedBaseHPAfterQuickWinAdvance(const DB_GameEvent* gameEvent);
    static void EnsureGiantHuntCalculatedBaseHPAfterChallengeWinAdvance(const DB_GameEvent* gameEvent);
    static void EnsureGiantHuntCalculatedBaseHPOnChallengeEnter(const DB_GameEvent* gameEvent, int playingIndex,
                                                                bool& changed);
    static void ResetAllGiantHuntCalculatedBaseHP();
    static std::vector<DB_EventReward*> CollectValidRewards(const DB_EventProperty* tier);
    static std::vector<DB_EventReward*> CollectGrantedRewards(const DB_EventProperty* tier);
    static bool IsEventTicketCurrency(const DB_Currency* currency);
    static float GiantHpMultiplier(const DB_EventProperty* tier, int giantIndex);

    // Tickets.
    static bool HasTicket(const DB_GameEvent* gameEvent);
    static std::int64_t GetTicketBalance(const DB_GameEvent* gameEvent);
    static DB_CurrencyRegeneration* GetTicketRegeneration(const DB_GameEvent* gameEvent);
    static std::int64_t GetTicketMaxBalance(const DB_GameEvent* gameEvent);
    static engine::TimeSpan GetTicketRegenerationRemainingTime(const DB_GameEvent* gameEvent);
    static bool TrySpendEventTicket(const DB_GameEvent* gameEvent, std::string_view source);
    // Whether the wallet has the ticket currency's row; its absence is logged as an error. Asked
    // before the ad is shown, so no ad is watched for a ticket that cannot be credited.
    static bool CanHoldRewardedTicket(const DB_GameEvent* gameEvent);
    static bool TryGrantTicketFromRewardedAd(DB_GameEvent* gameEvent);
    // "0S", "{M}M {S}S" or "{H}H {M}M {S}S" with whole total hours.
    static std::string FormatRemainingTime(engine::TimeSpan remaining);

    // Event level flow.
    bool IsInEventMode() const { return isInEventMode; }
    DB_GameEvent* ActiveEvent() const { return activeEvent; }
    bool IsGiantHuntActive() const;
    int PlayingDifficultyIndex() const { return playingDifficultyIndex; }
    int LastRewardedTierIndex() const { return lastRewardedTierIndex; }
    // Set when the last challenge win was not counted because its rewards could not be paid: why,
    // in the shop's words for a refused grant; empty after a paid win.
    const std::string& LastWinRefusal() const { return lastWinRefusal; }
    DB_EventProperty* GetPlayingEventProperty() const;
    DB_EventProperty* GetCurrentTier() const { return GetPlayingEventProperty(); }
    bool TryGetGiantMaxHp(int giantIndex, float& maxHp) const;
    void EnterEvent(DB_GameEvent* gameEvent, int difficultyIndex, int returnPageIndex);
    void EnterEvent(DB_GameEvent* gameEvent, int returnPageIndex);
    bool TryResolveGiantHuntOutcome(eFinishState finishState);
    bool TryQuickWin(DB_GameEvent* gameEvent, int difficultyIndex);
    bool TrySweepPrevious(DB_GameEvent* gameEvent, int selectedIndex);
    void RetryEventLevel();
    void ExitEvent();
    static void OpenEventPopupAfterExit(DB_GameEvent* gameEvent, int returnPageIndex);
    void TriggerEventSuccess();
    void TriggerEventFail();
    void ResetGiantHuntState() { giantHuntResolved = false; }
    static void GrantRewards(const DB_EventProperty* tier);
    void ShowTierRewardSuccess(eEventSuccessCloseMode closeMode);
    void DebugStartEvent();
    static constexpr std::string_view DebugOwner = "GameEventManager";
    DB_GameEvent* PopupContextEvent() const { return popupContextEvent; }
    int PopupReturnPageIndex() const { return popupReturnPageIndex; }
    void SetPopupContext(DB_GameEvent* gameEvent, int returnPageIndex);

    bool operator==(const GameEventManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleOnLevelLoad(const Core::EventPayload* payload);
    void HandleOnLevelStart(const Core::EventPayload* payload);
    void EnsureGiantHuntRuntimeState();
    void AdvanceTierOnWin();
    static void Save();
    static void RegisterDebugOptions();
    static void RefreshAllGiantHuntHealth();
    static void RefreshPopupAfterTierChange(DB_GameEvent* gameEvent);

    engine::Transient<bool> isInEventMode{false};
    engine::Transient<DB_GameEvent*> activeEvent{nullptr};
    engine::Transient<int> playingDifficultyIndex{0};
    engine::Transient<int> lastRewardedTierIndex{-1};
    engine::Transient<std::string> lastWinRefusal;
    engine::Transient<bool> giantHuntResolved{false};
    engine::Transient<DB_GameEvent*> popupContextEvent{nullptr};
    engine::Transient<int> popupReturnPageIndex{-1};
    engine::Transient<int> returnPageIndex{0};
    // The player's position before entering, written back on leaving.
    engine::Transient<int> savedTimelineIndex{0}, savedEraIndex{0}, savedLevelIndex{0}, savedActualTimelineIndex{0},
        savedActualLevelIndex{0};
    engine::ScopedSubscription levelLoadListening, levelStartListening;
};

// The rewarded-ad allowance of an event's tickets.
struct GameEventTicketRewardedGate {
    static int GetEffectiveDailyLimit(const DB_GameEvent* gameEvent);
    static int GetDailyLimit(const DB_GameEvent* gameEvent) { return GetEffectiveDailyLimit(gameEvent); }
    static bool IsDailyLimitConfigured(const DB_GameEvent* gameEvent);
    static bool CanWatchRewardedTicketAd(const DB_GameEvent* gameEvent);
    static bool IsDailyLimitExhausted(const DB_GameEvent* gameEvent);
    static int GetRemainingDailyWatches(const DB_GameEvent* gameEvent);
    static void OnSuccessfulWatch(DB_GameEvent* gameEvent);
    static void SaveProgress();
    static void ResetWatchCountForTicketCurrency(const DB_Currency* currency);
};

}  // namespace Vexa::Game::Managers::GameEvent
