/*
 * Runs the screen after a won level: it shows the level's gains, offers to double them for a
 * rewarded ad or a price, animates the progress bars and loads the next level. Show resets the
 * per-visit flags and starts two tasks on one cancellation token: one waits for the watch button
 * to become showable, the other keeps its state current until the screen is disabled. Every exit
 * sets hasLeft and every payout sets doubleGranted, and the click handlers test these so that a
 * visit pays and leaves once. Each bar's Setup method must run before its Play method, which
 * animates to the stored target.
 */
#include "ui/flow/screens/UIScreenComplete.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "animation/ZelvoPlayer.h"
#include "core/IntExtensions.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include <fmt/format.h>
#include "game/boot/HapticManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/rewards/LevelEndDoubleRewardGate.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "events/common/RewardTotals.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/DOVirtual.h"
#include "services/ads/AdManager.h"
#include "game/boot/ScreenHooks.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::UI::Screens::Complete {

using engine::Debug;
using Vexa::Core::Managers::AdManager;
using ::Vexa::Core::Utilities::IntExtensions;
using Vexa::Game::Components::RunnerLevel::LevelManager;
using Gate = Vexa::Game::Managers::LevelEndDoubleRewardGate;

namespace {

constexpr const char* kDoubleRewardPlacement = "level_end_double_reward";
constexpr const char* kDoubleRewardSource = "level_end_double_reward";

// Percent shown with halves to even, as "%62".
std::string PercentText(float percent) { return fmt::format("%{}", static_cast<long long>(std::nearbyint(percent))); }

void SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

// This getter and the three below read the LevelManager's totals afresh on each call and give 0
// without one. Texts and payout therefore draw on the same numbers.
std::int64_t Coin() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->GetLevelTotalGainedCoin() : 0;
}
std::int64_t Gem() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->GetLevelTotalGainedGem() : 0;
}
std::int64_t Gold() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->GetLevelTotalGainedGold() : 0;
}
std::int64_t PrestigeGain() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->GetLevelTotalGainedPrestigeCurrency() : 0;
}

// A won level ends on this screen.
VEXA_LINKED_HOOK const bool kLevelFlowHook = (
    ::Vexa::Game::ScreenHooks::ShowCompleteScreen() =
        [] {
            // The hook is assigned while this constant is initialised, and the comma expression
            // then yields true. With no screen instance the call does nothing.
            if (auto* screen = UIScreenComplete::Instance()) screen->Show(true);
        },
    true);

}  // namespace

// Looks one era ahead in the current timeline, then at the first era of the next timeline. From
// timeline 0, era 2 it tries (0, 3) and then (1, 0). Without a progress row it starts from (0, 1).
// Null means that the timeline is missing or that no further era exists.
DB_Era* UIScreenComplete::NextEra() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const int t = progress ? progress->CurrentTimelineIndex() : 0;
    const int e = progress ? progress->CurrentEraIndex() + 1 : 1;
    if (Vexa::Core::Data::TimelineAt(t) == nullptr) return nullptr;
    if (DB_Era* era = Vexa::Core::Data::EraAt(t, e)) return era;
    return Vexa::Core::Data::EraAt(t + 1, 0);
}

DB_Era* UIScreenComplete::CurrentEra() { return Vexa::Core::Data::ProgressEra(); }

void UIScreenComplete::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenComplete",
                   fmt::format("(coin {}, gem {}, gold {}, prestige {})", Coin(), Gem(), Gold(), PrestigeGain()));
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // The first era has index 0 and uses the two-slot layout; later eras, with an index above 0,
    // use three slots. A missing progress row counts as the first era.
    const bool threeSlots = progress != nullptr && progress->CurrentEraIndex() > 0;
    if (rewards3Elements) rewards3Elements->SetActive(threeSlots);
    if (rewards2Elements) rewards2Elements->SetActive(!threeSlots);

    DB_Era* next = NextEra();
    // With no next era the portal falls back to the current era's picture, while the name below is
    // cleared and hidden. A portal without a sprite disables the image instead of leaving an old
    // one on view.
    DB_Era* portal = next ? next : CurrentEra();
    if (nextEraPortalImage) {
        engine::Sprite* sprite = portal ? portal->PortalSprite() : nullptr;
        if (sprite) nextEraPortalImage->SetSprite(sprite);
        nextEraPortalImage->SetEnabled(sprite != nullptr);
    }
    if (txtNextEra) {
        txtNextEra->SetText(next ? next->name() : std::string());
        txtNextEra->gameObject()->SetActive(next != nullptr);
    }

    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    if (auto* sounds = Managers::SoundManager::Instance()) sounds->PlaySound(Managers::SoundType::LevelComplete);
    if (auto* haptics = Managers::HapticManager::Instance()) haptics->PlayHaptic(Managers::SoundType::LevelComplete);

    // Show can run again on the same instance, so what the last visit left behind is cleared here.
    // A stale hasLeft would make every exit ignore its press, and a stale doubleGranted would
    // block the double. Clearing the visuals flag makes the watch button's face be drawn anew.
    if (btnNoThanks) btnNoThanks->SetInteractable(true);
    isRewardReceived = false;
    pendingUsedPaidPathForCurrentAd = false;
    pendingShowInterstitialOnProceed = false;
    doubleRewardWatchButtonVisualsApplied = false;
    hasLeft = false;
    doubleGranted = false;

    // Tasks of an earlier Show are cancelled before new ones start; otherwise two loops would
    // drive the same button. Both new tasks take their token from this one source.
    CancelShow();
    showCts = std::make_unique<tasks::CancellationTokenSource>();
    Gate::RefreshCooldownIfExpired();
    WaitForAdAndShowButton(showCts->Token()).Forget();
    RefreshInteractableLoop(showCts->Token()).Forget();
    SetupPrestigeBar();
}

// Ends both tasks: they test the token on each round, and a cancelled delay throws the exception
// they catch. A repeated call finds no source and returns, so Show and OnDisable can both call
// this in any order.
void UIScreenComplete::CancelShow() {
    if (!showCts) return;
    showCts->Cancel();
    showCts->Dispose();
    showCts.reset();
}

void UIScreenComplete::OnDisable() {
    // Without this the tasks would go on changing the buttons of a disabled screen.
    CancelShow();
    UIScreen::OnDisable();
}

namespace {

// Whether the wallet has a row for every currency the double pays; a missing one is logged and the
// double is refused before an ad or a price is spent on it.
bool DoubleRewardPayable() {
    // Only coin and gem are checked, because they are what the double pays into the wallet. Gold
    // is not doubled, and prestige currency goes through the prestige manager instead.
    Vexa::Game::LiveOps::RewardTotals totals;
    Vexa::Game::LiveOps::AddRewardTotal(totals, DB_Currency::E_Cash(), Coin());
    Vexa::Game::LiveOps::AddRewardTotal(totals, DB_Currency::E_Diamond(), Gem());
    return totals.empty() || Vexa::Game::LiveOps::CanPayRewardTotals(totals, "UIScreenComplete");
}

// The watch button may show: the gate shows it and either an ad is ready or none is needed.
bool WatchButtonCanShow(bool display) {
    if (!display) return false;
    const AdManager* ads = AdManager::Instance();
    const bool required = Gate::NextDoubleRewardWatchRequiresRewardedAd();
    // Without an AdManager the button can show only when the next watch needs no ad.
    return ads ? ads->IsRewardedAdReady() || !required : !required;
}

}  // namespace

// Checks about every 100 ms whether the watch button can show, for some five seconds. The first
// check comes before any wait, so an ad that is already loaded brings the button up at once. The
// elapsed value adds 0.1 per round and is not measured, so slow frames stretch the wait.
tasks::Task<> UIScreenComplete::WaitForAdAndShowButton(tasks::CancellationToken token) {
    if (!btnWatchAd) co_return;
    // Hidden and not pressable until a check passes, so a button left on by an earlier visit does
    // not linger.
    btnWatchAd->gameObject()->SetActive(false);
    btnWatchAd->SetInteractable(false);
    AdManager* ads = AdManager::Instance();
    if (ads && !ads->IsRewardedAdReady()) ads->PreloadRewardedAd();
    bool display = false;
    try {
        for (float elapsed = 0.f; elapsed < 5.f; elapsed += 0.1f) {
            if (token.IsCancellationRequested() || !engine::Application::isPlaying()) break;
            Gate::RefreshCooldownIfExpired();
            // Fetched again on each round, since the manager may appear or go away during the
            // delay.
            ads = AdManager::Instance();
            const bool ready = ads && ads->IsRewardedAdReady();
            display = Gate::ShouldDisplayDoubleRewardWatchButton();
            if (display && (ready || !Gate::NextDoubleRewardWatchRequiresRewardedAd())) {
                ShowWatchButton(Gate::CanInteractDoubleRewardWatchButton());
                co_return;
            }
            co_await tasks::Delay(100, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        }
    } catch (const tasks::OperationCanceled&) {
        // Cancellation means the screen was disabled or shown again, so the last attempt below is
        // skipped.
        co_return;
    }
    // One last attempt after the loop: display still holds the answer of the last round, but ad
    // readiness is asked anew. An ad that arrived during the final delay therefore still brings up
    // the button.
    if (!token.IsCancellationRequested() && WatchButtonCanShow(display))
        ShowWatchButton(Gate::CanInteractDoubleRewardWatchButton());
}

void UIScreenComplete::ShowWatchButton(bool interactable) {
    if (!btnWatchAd) return;
    btnWatchAd->gameObject()->SetActive(true);
    btnWatchAd->SetInteractable(interactable);
    // The face is drawn when the button first appears, so it matches the gate's state at that
    // moment and not at the time of Show.
    ApplyDoubleRewardWatchButtonUiOnce();
}

// Every half second this brings the watch button in line with the gate, until the token is
// cancelled. It does not turn on a hidden button; that is left to the waiting task.
tasks::Task<> UIScreenComplete::RefreshInteractableLoop(tasks::CancellationToken token) {
    if (!btnWatchAd) co_return;
    try {
        while (!token.IsCancellationRequested() && engine::Application::isPlaying()) {
            Gate::RefreshCooldownIfExpired();
            // Once the double is paid the face stays as it was, even if the payout itself moves
            // the gate into another phase.
            if (!doubleGranted) RedrawDoubleIfPhaseChanged();
            const bool required = Gate::NextDoubleRewardWatchRequiresRewardedAd();
            // Once a double is paid the button stays off, so a second press cannot pay again.
            if (btnWatchAd && !doubleGranted && btnWatchAd->gameObject()->activeSelf() &&
                Gate::ShouldDisplayDoubleRewardWatchButton()) {
                const AdManager* ads = AdManager::Instance();
                const bool allowed = ads ? ads->IsRewardedAdReady() || !required : !required;
                // Reached only when an ad is ready or none is needed; otherwise the button keeps
                // the state it had.
                if (allowed) btnWatchAd->SetInteractable(Gate::CanInteractDoubleRewardWatchButton());
            }
            co_await tasks::Delay(500, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        }
    } catch (const tasks::OperationCanceled&) {}
}

// Draws the icon, price, remaining free ads and hint for the gate's current phase. The flag makes
// repeated calls cheap; RedrawDoubleIfPhaseChanged clears it when a new drawing is due.
void UIScreenComplete::ApplyDoubleRewardWatchButtonUiOnce() {
    if (doubleRewardWatchButtonVisualsApplied) return;
    doubleRewardWatchButtonVisualsApplied = true;
    const DB_DoubleRewardSettings* row = DB_DoubleRewardSettings::E_Default();
    // Remembers which face the player sees. A later press or refresh compares it with the current
    // phase, so a price is not taken under an ad's face, nor an ad started under a price.
    shownPaidDouble = PaidDoubleNow();
    if (img_rewardedIcon || txt_rewardedPrice) {
        // The paid face shows the price and its currency's icon; the other hides the price and
        // shows the ad-watch icon. A currency without an icon leaves the sprite that is already
        // set.
        if (shownPaidDouble) {
            if (txt_rewardedPrice) {
                txt_rewardedPrice->gameObject()->SetActive(true);
                txt_rewardedPrice->SetText(std::to_string(row ? row->Price() : 0));
            }
            if (img_rewardedIcon) {
                const DB_Currency* currency = row ? row->PriceCurrency() : nullptr;
                if (engine::Sprite* icon = currency ? currency->DefaultIcon() : nullptr)
                    img_rewardedIcon->SetSprite(icon);
                img_rewardedIcon->gameObject()->SetActive(true);
            }
        } else {
            if (txt_rewardedPrice) txt_rewardedPrice->gameObject()->SetActive(false);
            if (img_rewardedIcon)
                if (const DB_Currency* adWatch = DB_Currency::E_AdWatch()) {
                    if (engine::Sprite* icon = adWatch->DefaultIcon()) img_rewardedIcon->SetSprite(icon);
                    img_rewardedIcon->gameObject()->SetActive(true);
                }
        }
    }
    if (rewardedAdPurchaseLimitContainer || rewardedAdPurchaseLimitText) {
        Gate::RefreshCooldownIfExpired();
        // The count of free ads is shown only while gating is active, a limit above 0 is set and
        // the paid phase has not begun.
        const bool showLimit = Gate::IsGatingActive() && row != nullptr && row->FreeAdsBeforeCooldown() > 0 &&
                               !Gate::IsDoubleRewardInPaidCooldownPhase();
        if (rewardedAdPurchaseLimitContainer) rewardedAdPurchaseLimitContainer->SetActive(showLimit);
        // Shows the free ads left, held at 0 or more. With a limit of 3 and 1 used it shows 2;
        // with 5 used it shows 0. A negative used count is taken as 0, so it cannot raise the
        // number above the limit.
        if (showLimit && rewardedAdPurchaseLimitText)
            rewardedAdPurchaseLimitText->SetText(
                std::to_string(std::max(row->FreeAdsBeforeCooldown() - std::max(row->FreeAdsUsed(), 0), 0)));
    }
    if (txtWatchAdHint) {
        // An empty hint hides the text object, as does inactive gating.
        if (Gate::IsGatingActive()) {
            const std::string hint = Gate::BuildWatchAdHintText();
            txtWatchAdHint->SetText(hint);
            txtWatchAdHint->gameObject()->SetActive(!hint.empty());
        } else {
            txtWatchAdHint->SetText(std::string());
            txtWatchAdHint->gameObject()->SetActive(false);
        }
    }
}

// The double costs a price only when gating is active, no free watch is left and the cooldown
// phase is running. The refresh comes first so that an expired cooldown no longer counts.
bool UIScreenComplete::PaidDoubleNow() {
    Gate::RefreshCooldownIfExpired();
    return Gate::IsGatingActive() && !Gate::CanWatchForFree() && Gate::IsDoubleRewardInPaidCooldownPhase();
}

// The price shown in the cooldown gives way to the ad's button once the cooldown ends.
bool UIScreenComplete::RedrawDoubleIfPhaseChanged() {
    // Before the first drawing there is no face to compare, so nothing is redrawn. A true result
    // tells the click handler that the offer has just changed and the press must stop there.
    if (!doubleRewardWatchButtonVisualsApplied || PaidDoubleNow() == shownPaidDouble) return false;
    doubleRewardWatchButtonVisualsApplied = false;
    ApplyDoubleRewardWatchButtonUiOnce();
    return true;
}

void UIScreenComplete::OnClickBtnWatchAd() {
    if (hasLeft || doubleGranted) return;
    // A cooldown that ended while the screen stood open turns the shown price into a free ad: the
    // press shows the ad's button and takes neither; the next press watches.
    if (RedrawDoubleIfPhaseChanged()) return;
    Gate::RefreshCooldownIfExpired();
    pendingUsedPaidPathForCurrentAd = false;
    if (!DoubleRewardPayable()) return;
    // With no free watch left, the price buys the double outright and no rewarded ad is shown.
    // Both refusals return before any button changes, so the player can still press again or
    // leave.
    if (Gate::IsGatingActive() && !Gate::CanWatchForFree()) {
        std::string reason;
        if (!Gate::CanWatchWithPaid(reason)) {
            Debug::LogWarning("[UIScreenComplete] Double reward ad blocked: " + reason);
            return;
        }
        // The earlier check does not guarantee the spend, so its own result decides whether
        // anything is granted.
        if (!Gate::TrySpendForPaidWatch()) {
            Debug::LogWarning("[UIScreenComplete] Paid double-reward path failed after CanWatchWithPaid.");
            return;
        }
        pendingUsedPaidPathForCurrentAd = true;
        if (btnWatchAd) btnWatchAd->SetInteractable(false);
        if (btnNoThanks) {
            btnNoThanks->SetInteractable(false);
            btnNoThanks->Hide(false);
        }
        isRewardReceived = true;
        GrantLevelEndDoubleRewardAndPlayFeedback(true);
        pendingUsedPaidPathForCurrentAd = false;
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        Debug::LogWarning("[UIScreenComplete] AdManager is null. Cannot show rewarded ad.");
        // With no ad to show, the press moves on to the next level without the double and without
        // an interstitial. The same holds when the ad is not ready.
        LeaveWithoutInterstitial();
        return;
    }
    if (!ads->IsRewardedAdReady()) {
        Debug::LogWarning("[UIScreenComplete] Rewarded ad is not ready.");
        LeaveWithoutInterstitial();
        return;
    }
    if (btnWatchAd) btnWatchAd->SetInteractable(false);
    if (btnNoThanks) btnNoThanks->SetInteractable(false);
    // The ad can outlast the screen, so the callbacks hold a Ref and test it before touching
    // anything.
    engine::Ref<UIScreenComplete> self(this);
    // An ad closed before its reward, or one that could not show, gives the way on back; the
    // refresh loop makes the watch button pressable again once an ad is ready.
    const auto giveBack = [self] {
        if (!self || self->hasLeft || self->doubleGranted || self->isRewardReceived) return;
        if (self->btnNoThanks) {
            self->btnNoThanks->Show(false);
            self->btnNoThanks->SetInteractable(true);
        }
    };
    // The first callback only marks the reward as earned. The second pays, and only if that mark
    // is set and nothing has been paid yet, so repeated calls cannot pay twice. The last two share
    // giveBack, which does nothing once the reward is marked.
    ads->ShowRewardedAd(
        kDoubleRewardPlacement,
        [self] {
            if (self) self->isRewardReceived = true;
        },
        [self] {
            if (!self || !self->isRewardReceived || self->doubleGranted) return;
            const bool paid = self->pendingUsedPaidPathForCurrentAd;
            self->pendingUsedPaidPathForCurrentAd = false;
            self->GrantLevelEndDoubleRewardAndPlayFeedback(paid);
        },
        giveBack, giveBack);
    if (btnNoThanks) btnNoThanks->Hide(false);
}

// hasLeft is set before hiding starts, so presses during the hide are ignored. The level is loaded
// from the callback handed to Hide.
void UIScreenComplete::LeaveWithoutInterstitial() {
    hasLeft = true;
    Hide(true, [] {
        if (auto* level = LevelManager::Instance()) level->LoadNextLevel(false);
    });
}

void UIScreenComplete::GrantLevelEndDoubleRewardAndPlayFeedback(bool usedPaidPath) {
    // Set before anything is paid, so the refresh loop, a second press and a late ad callback all
    // see the double as done.
    doubleGranted = true;
    Gate::OnSuccessfulRewardedWatch(usedPaidPath);
    // A player who paid a price has seen no ad, so the interstitial is left on for
    // ProceedToNextLevel; one who watched the rewarded ad goes on without it.
    pendingShowInterstitialOnProceed = usedPaidPath;
    if (FbDouble) FbDouble->PlayAnimation();
    const std::int64_t coin = Coin();
    const std::int64_t gem = Gem();
    // Adds the level's gain once more, not twice: for 120 coins it adds 120, while the doubled
    // slot text reads 240. Amounts of 0 are skipped, and gold is left out.
    if (auto* wallet = Managers::WalletManager::Instance()) {
        if (coin > 0)
            wallet->AddBalance(DB_Currency::E_Cash(), coin, kDoubleRewardSource, kDoubleRewardSource, nullptr, 5,
                               false);
        if (gem > 0)
            wallet->AddBalance(DB_Currency::E_Diamond(), gem, kDoubleRewardSource, kDoubleRewardSource, nullptr, 5,
                               false);
    }
    if (auto* prestige = Vexa::Game::Managers::PrestigeManager::Instance())
        prestige->AddPendingPrestigeCurrency(PrestigeGain(), "level_end_double_reward");
    // Saving comes last, so one save covers the gate's record, the wallet and the pending prestige
    // currency.
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
}

// Declining the double loads the next level with the interstitial switched on, from the callback
// handed to Hide.
void UIScreenComplete::OnClickBtnNoThanks() {
    if (hasLeft) return;
    hasLeft = true;
    Hide(true, [] {
        if (auto* level = LevelManager::Instance()) level->LoadNextLevel(true);
    });
}

void UIScreenComplete::ProceedToNextLevel() {
    if (hasLeft) return;
    hasLeft = true;
    // The flag is copied and cleared first, so it applies to this exit only. Here the load is
    // requested right after Hide is called, not from its callback.
    const bool interstitial = pendingShowInterstitialOnProceed;
    pendingShowInterstitialOnProceed = false;
    Hide(true);
    if (auto* level = LevelManager::Instance()) level->LoadNextLevel(interstitial);
}

// Turns the level's start and target percentages into slider units and puts the bar at its start.
// On a slider from 0 to 1, a start of 40 and a target of 62 give 0.4 and 0.62. The stored values
// are what PlayProgressBar animates to.
void UIScreenComplete::SetupProgressBar() {
    const LevelManager* level = LevelManager::Instance();
    if (!progressBar || level == nullptr) return;
    progressBarStartProgress = level->GetProgressBarStartProgress();
    progressBarTargetProgress = level->GetProgressBarTargetProgress();
    const float min = progressBar->minValue();
    const float max = progressBar->maxValue();
    progressBarTargetValue = min + progressBarTargetProgress / 100.f * (max - min);
    progressBar->SetValue(min + progressBarStartProgress / 100.f * (max - min));
    if (progressBarText) progressBarText->SetText(PercentText(progressBarStartProgress));
}

void UIScreenComplete::PlayProgressBar() {
    if (!progressBar) return;
    engine::Ref<Slider> slider = progressBar;
    // The lambda captures a Ref to the slider and tests it on each step; the link ties the tween
    // to this object.
    tween::DOVirtual::Float(progressBar->value(), progressBarTargetValue, progressBarAnimationDuration,
                            [slider](float v) {
                                if (slider) slider->SetValue(v);
                            })
        .SetEase(progressBarEase)
        .SetLink(gameObject());
    // The text runs in percent while the bar runs in slider units. Both tweens share duration and
    // ease, so number and bar move in step.
    if (progressBarText) {
        engine::Ref<engine::Text> text = progressBarText;
        tween::DOVirtual::Float(progressBarStartProgress, progressBarTargetProgress, progressBarAnimationDuration,
                                [text](float v) {
                                    if (text) text->SetText(PercentText(v));
                                })
            .SetEase(progressBarEase)
            .SetLink(gameObject());
    }
}

namespace {
// "3/15": levels counted towards the next prestige, of the interval.
std::string PrestigeBarText(long long levels, int interval) { return fmt::format("{}/{}", levels, interval); }
// The bar empties as levels are gained: 3 of 15 gives 0.8 and 15 of 15 gives 0. The clamp holds
// progress beyond the interval at 0, and an interval below 1 returns a full bar before the
// division.
float PrestigeBarValue(int levels, int interval) {
    if (interval < 1) return 1.f;
    return 1.f - std::clamp(static_cast<float>(levels) / static_cast<float>(interval), 0.f, 1.f);
}
}  // namespace

// Puts the bar at the current progress and stores a target one level further for PlayPrestigeBar.
// With 3 of 15 levels it starts at 0.8 and aims for about 0.73. While prestige is locked the
// slider is hidden and the stored values are left alone.
void UIScreenComplete::SetupPrestigeBar() {
    auto* prestige = Vexa::Game::Managers::PrestigeManager::Instance();
    if (!sliderPrestigeBar || prestige == nullptr) return;
    const bool unlocked = prestige->IsPrestigeUnlocked();
    sliderPrestigeBar->gameObject()->SetActive(unlocked);
    if (!unlocked) return;
    prestigeBarInterval = Vexa::Game::Managers::PrestigeManager::LevelInterval();
    prestigeBarStartLevels = prestige->GetPrestigeLevelProgress();
    prestigeBarTargetLevels = IntExtensions::NextSaturated(prestigeBarStartLevels);
    prestigeBarTargetValue = PrestigeBarValue(prestigeBarTargetLevels, prestigeBarInterval);
    sliderPrestigeBar->SetValue(PrestigeBarValue(prestigeBarStartLevels, prestigeBarInterval));
    if (txtPrestigeBar) txtPrestigeBar->SetText(PrestigeBarText(prestigeBarStartLevels, prestigeBarInterval));
    // The number shown is two steps above the current prestige level: a level of 0 reads 2.
    if (txtPrestigeLevel)
        txtPrestigeLevel->SetText(std::to_string(
            IntExtensions::NextSaturated(IntExtensions::NextSaturated(prestige->GetCurrentPrestigeLevel()))));
}

void UIScreenComplete::PlayPrestigeBar() {
    if (!sliderPrestigeBar) return;
    engine::Ref<Slider> slider = sliderPrestigeBar;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fulled = fbOnPrestigeFulled;
    tween::DOVirtual::Float(sliderPrestigeBar->value(), prestigeBarTargetValue, prestigeBarAnimationDuration,
                            [slider](float v) {
                                if (slider) slider->SetValue(v);
                            })
        .SetEase(prestigeBarEase)
        .SetLink(gameObject())
        .OnComplete([fulled] {
            auto* prestige = Vexa::Game::Managers::PrestigeManager::Instance();
            // Asked when the bar has finished, not when it starts, so the feedback plays only if a
            // prestige can be performed at that moment.
            if (fulled && prestige != nullptr && prestige->CanPerformPrestige()) fulled->PlayAnimation();
        });
    if (txtPrestigeBar) {
        engine::Ref<engine::Text> text = txtPrestigeBar;
        // Interval and target are copied into the lambda, so a later SetupPrestigeBar does not
        // change a tween that is already running.
        const int interval = prestigeBarInterval;
        const int target = prestigeBarTargetLevels;
        // Rounded halves to even, never past the target a float near the int limit rounds over.
        tween::DOVirtual::Float(
            static_cast<float>(prestigeBarStartLevels), static_cast<float>(prestigeBarTargetLevels),
            prestigeBarAnimationDuration,
            [text, interval, target](float v) {
                if (text)
                    text->SetText(PrestigeBarText(
                        std::min<long long>(static_cast<long long>(std::nearbyint(v)), target), interval));
            })
            .SetEase(prestigeBarEase)
            .SetLink(gameObject());
    }
}

// The four plain setters accept a null text and do nothing with it.
void UIScreenComplete::SetCoinSlotText(engine::Text* text) { SetText(text, std::to_string(Coin())); }
void UIScreenComplete::SetGemSlotText(engine::Text* text) { SetText(text, std::to_string(Gem())); }
void UIScreenComplete::SetGoldSlotText(engine::Text* text) { SetText(text, std::to_string(Gold())); }
void UIScreenComplete::SetPrestigeCurrencySlotText(engine::Text* text) {
    SetText(text, std::to_string(PrestigeGain()));
}

namespace {
constexpr glm::vec4 kDoubledGreen{0.f, 1.f, 0.f, 1.f};
// Twice an amount, held at the 64-bit limits as the wallet holds the doubled balance.
std::string DoubledText(std::int64_t value) {
    return std::to_string(Vexa::Core::Utilities::LongExtensions::SaturatingAdd(value, value));
}
}  // namespace

// Computed from the level's total and not from the shown text, so a second call gives the same
// number. The gem version works the same way.
void UIScreenComplete::SetCoinSlotTextDoubled(engine::Text* text) {
    if (text == nullptr) return;
    text->SetText(DoubledText(Coin()));
    text->SetColor(kDoubledGreen);
}
void UIScreenComplete::SetGemSlotTextDoubled(engine::Text* text) {
    if (text == nullptr) return;
    text->SetText(DoubledText(Gem()));
    text->SetColor(kDoubledGreen);
}
// Keeps the plain amount and colour, because the payout does not double gold.
void UIScreenComplete::SetGoldSlotTextDoubled(engine::Text* text) { SetText(text, std::to_string(Gold())); }
// Doubles the number already on view, so SetPrestigeCurrencySlotText must run first, and each
// further call doubles again: 5, 10, 20.
void UIScreenComplete::SetPrestigeCurrencySlotTextDoubled(engine::Text* text) {
    if (text == nullptr) return;
    const std::string& shown = text->text();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // The whole text must be one integer. "12" becomes "24", while an empty text or "1.2K" is left
    // as it is, without the green colour.
    if (error != std::errc() || end != shown.data() + shown.size()) return;
    text->SetText(DoubledText(value));
    text->SetColor(kDoubledGreen);
}

// These four return the level's totals as LevelManager gives them; nothing here doubles them after
// a payout.
std::string UIScreenComplete::GetLevelCollectedCoinAmount() const { return std::to_string(Coin()); }
std::string UIScreenComplete::GetLevelCollectedGemAmount() const { return std::to_string(Gem()); }
std::string UIScreenComplete::GetLevelCollectedGoldAmount() const { return std::to_string(Gold()); }
std::string UIScreenComplete::GetLevelCollectedPrestigeCurrencyAmount() const { return std::to_string(PrestigeGain()); }

}  // namespace Vexa::Game::UI::Screens::Complete
