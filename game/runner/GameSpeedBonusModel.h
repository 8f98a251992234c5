// The timed game-speed buff over its settings row: the claim window (free claims by rewarded
// ad, then paid ones, then capped), the buff's end, the x1 / x1.5 / x2 runner-boost step and the
// move-speed and fire-rate factors the runner, the weapons and the giants read. Every query first
// expires a window or a buff whose end has passed, so none reports a stale one.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "game/boot/PaidClaimCheck.h"

#include "platform/engine/Event.h"
#include "game/runner/RunnerBoostStep.h"

class DB_GameSpeedBonusSettings;

namespace engine {
class DateTime;
}

namespace Vexa::Game::Managers {

class GameSpeedBonusModel {
public:
    static constexpr std::string_view RewardedPlacement = "GameSpeedBonus_TapPlay";
    static constexpr std::string_view PaidSpendSource = "game_speed_bonus_tap_play_paid";
    static constexpr std::string_view PaidSpendGaItemType = "game_speed_bonus_tap_play";
    static constexpr std::string_view PaidClaimBlockReasonNotEnoughCurrency = PaidClaimReasonNotEnoughCurrency;

    // The settings row "Default", else row 0; none for an empty table.
    static DB_GameSpeedBonusSettings* TryGetDefaultSettings();
    static bool IsGameSpeedButtonProgressUnlocked();

    // Window and buff.
    static void TryExpireCooldownAndResetIfNeeded(DB_GameSpeedBonusSettings* _settings);
    static void TryExpireBuffIfNeeded(DB_GameSpeedBonusSettings* _settings);
    static bool IsBuffActive(const DB_GameSpeedBonusSettings* _settings);
    static bool IsCooldownActive(const DB_GameSpeedBonusSettings* _settings);
    static bool IsGatingActive(const DB_GameSpeedBonusSettings* _settings);
    static bool IsBonusOfferBlocked(DB_GameSpeedBonusSettings* _settings);
    static bool CanClaimForFree(const DB_GameSpeedBonusSettings* _settings);
    static bool IsGameSpeedBonusInPaidCooldownPhase(DB_GameSpeedBonusSettings* _settings);
    // False with the first failing test's reason; the reason stays empty on success.
    static bool CanClaimWithPaid(DB_GameSpeedBonusSettings* _settings, std::string& _reason);
    // A press is accepted in the paid phase even without the money: it then leads to the shop.
    static bool CanClaimGameSpeedBonusInteractable(DB_GameSpeedBonusSettings* _settings);
    // Charges one paid claim; recording the claim is the caller's.
    static bool TrySpendForPaidClaim(DB_GameSpeedBonusSettings* _settings);
    // Counts a claim, opens the window on the first, extends the buff, saves.
    static void ApplyBuffAfterSuccessfulClaimCore(DB_GameSpeedBonusSettings* _settings);
    static bool HasFreeClaimAvailable();
    // A free claim by rewarded ad with no button (the next-era popup).
    static void TryClaimFreeWithRewardedAd(std::function<void()> _onStateChanged,
                                           std::function<void()> _onRewardGranted);

    // Factors; 1 without a running buff.
    static float GetActiveMoveSpeedMultiplier();
    static float GetActiveFireRateMultiplier();
    static bool IsBuffActiveForRunnerUi();

    // Runner-boost step: X2 at every start of the program, never saved.
    static float GetRunnerBoostBlend(eVIPRunnerBoostStep _step);
    static void CycleRunnerBoostStep();
    static void SetRunnerBoostStep(eVIPRunnerBoostStep _step);
    static void AlignRunnerBoostStepWithVipIfBothSourcesActive();
    static std::string GetRunnerBoostStepDisplayString();
    static eVIPRunnerBoostStep GetCurrentRunnerBoostStep();
    static void NotifyRunnerBoostChanged();
    static void ApplyRunnerBoostToGameplayIfBuffOrPassiveActive();

    // "0m 0s" for an end not after now, else whole minutes (uncapped) and seconds.
    static std::string FormatBuffTimeRemaining(const engine::DateTime& _buffEndTime);

    // Raised whenever the step or the buff changes.
    static engine::Event<>& OnGameSpeedRunnerBoostChanged();

private:
    static float ActiveMultiplier(float _field);
    static void Save();
};

}  // namespace Vexa::Game::Managers
