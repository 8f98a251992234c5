/*
 * Runs the HUD of a level and lends two widgets, the evolver slider and the equipment bar, between
 * this screen and the main screen. Gameplay code reaches the screen through hooks registered at
 * start-up, while player zone events and boost changes arrive through subscriptions held from
 * enable to disable. Show pulls the shared widgets under this centre and makes them opaque; Hide
 * hands them back before the base hide starts. In between, alpha alone fades them out and in, so
 * every path that takes a widget over must also restore its alpha.
 */
#include "ui/flow/screens/UIScreenGame.h"

#include "core/IntExtensions.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/finish/RunScreenSkillHooks.h"
#include "game/finish/SkillCardContainer.h"
#include "game/finish/UIRarityBar.h"
#include "game/level/LevelManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "game/track/RunHudHooks.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Transform.h"
#include "services/ads/AdManager.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/FrameworkHooks.h"
#include "game/boot/ScreenHooks.h"
#include "ui/pages/stages/UIPopupSettings.h"
#include "ui/pages/stages/UISliderWaterJetEvolver.h"

namespace Vexa::Game::UI::Screens::Game {

using engine::Debug;
using Vexa::Game::Components::Player::PlayerController;
using Vexa::Game::Components::RunnerLevel::LevelManager;

namespace {

// The framework's resource bars start their fly-ins at the centre.
VEXA_LINKED_HOOK const bool kRunScreenHook = (
    ::Vexa::UI::Core::FrameworkHooks::RunScreenCenter() = []() -> engine::Transform* {
        const UIScreenGame* run = UIScreenGame::Instance();
        return run != nullptr ? run->Center() : nullptr;
    },
    true);

// The cleaning-zone diamonds and the water-jet parts fly into the run screen's trackers; the
// prestige rebuild hides the screen and brings its widgets back under the main screen.
VEXA_LINKED_HOOK const bool kTrackerHooks = [] {
    ::Vexa::Game::ScreenHooks::CleaningZoneXpBarTracker() = []() -> engine::Transform* {
        const UIScreenGame* run = UIScreenGame::TryGetInstance();
        return run != nullptr ? run->cleaningZoneXPBarTracker.get() : nullptr;
    };
    ::Vexa::Game::ScreenHooks::WaterJetEvolverSliderTracker() = []() -> engine::Transform* {
        const UIScreenGame* run = UIScreenGame::TryGetInstance();
        return run != nullptr ? run->waterJetEvolverSliderTracker.get() : nullptr;
    };
    // The level flow hides the run screen at a level's end and shows it at its start.
    ::Vexa::Game::ScreenHooks::HideRunScreen() = [](std::function<void()> hidden) {
        // Without a screen the result is false and the hidden callback is dropped uncalled, so a
        // caller waiting on it has to go on by itself. Otherwise it is passed as the complete
        // action, after an empty start action.
        UIScreenGame* run = UIScreenGame::Instance();
        if (run == nullptr) return false;
        run->Hide(true, {}, std::move(hidden));
        return true;
    };
    ::Vexa::Game::ScreenHooks::ShowRunScreen() = [] {
        // A screen already up is left alone, since a second Show would ask for the banner, move
        // the widgets and play the expand feedback again.
        if (UIScreenGame* run = UIScreenGame::Instance(); run && !run->IsVisible()) run->Show(true);
    };
    ::Vexa::Game::ScreenHooks::ReparentRunScreenToMain() = [] {
        if (UIScreenGame* run = UIScreenGame::Instance()) run->ReparentToMainScreen();
    };
    // The skills fill the rarity bar and the card strip.
    ::Vexa::Game::ScreenHooks::RunScreenSkillWidgets() = [] {
        ::Vexa::Game::ScreenHooks::RunScreenSkillView widgets;
        // The leading true is set just when a screen exists; otherwise the view goes back as
        // default-constructed. The values are positional, so their order must follow the members
        // of RunScreenSkillView.
        if (const UIScreenGame* run = UIScreenGame::Instance())
            widgets = {true, run->RarityBar(), run->SkillCardContainer(), run->Center()};
        return widgets;
    };
    ::Vexa::Game::ScreenHooks::SuppressVipRunnerBoostUntilSkillClaim() = [](bool suppressed) {
        if (UIScreenGame* run = UIScreenGame::Instance()) run->SetVipRunnerBoostSuppressedUntilSkillClaim(suppressed);
    };
    // The water-spending areas clear the HUD; the currency particles land on their balance's widget.
    ::Vexa::Game::ScreenHooks::HideRunHudWidgets() = [] {
        UIScreenGame* run = UIScreenGame::TryGetInstance();
        if (run == nullptr) return false;
        run->HideHudWidgets();
        return true;
    };
    ::Vexa::Game::ScreenHooks::RunScreenCurrencyTarget() = [](const DB_CurrencyBalance* balance) -> engine::Transform* {
        const UIScreenGame* run = UIScreenGame::TryGetInstance();
        return run != nullptr ? run->CurrencyTarget(balance) : nullptr;
    };
    ::Vexa::Game::ScreenHooks::RunScreenForRebuild() = [](bool back) {
        UIScreenGame* run = UIScreenGame::TryGetInstance();
        if (run == nullptr) return;
        // Going back only moves the shared widgets. The other branch hides at once without
        // feedbacks, and as Hide itself reparents, the widgets end up under the main screen's
        // centre there too.
        if (back) run->ReparentToMainScreen();
        else run->Hide(false);
    };
    // The returned value carries nothing; it gives the constant an initialiser, and running that
    // initialiser is what fills the hooks.
    return true;
}();

// Does nothing for a null widget or one without a CanvasGroup. The object stays active at alpha 0,
// so a later call with 1 is enough to bring it back.
void SetGroupAlpha(engine::Component* widget, float alpha) {
    if (widget == nullptr) return;
    if (auto* group = widget->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

}  // namespace

void UIScreenGame::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenGame");
    if (auto* ads = Vexa::Core::Managers::AdManager::Instance()) ads->ShowBanner();
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    if (levelLabel)
        if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
            levelLabel->SetLevel(Vexa::Core::Utilities::IntExtensions::NextSaturated(progress->ActualLevelIndex()));
    // Without a centre the shared widgets stay where they are and the skill cards are not shown
    // here, but the safe area and boost button steps below still run.
    if (!center) {
        Debug::LogWarning("UIScreenGame: Center transform is null. Cannot reparent UI elements.");
    } else {
        if (waterJetEvolverSliderWaterJet) {
            waterJetEvolverSliderWaterJet->transform()->SetParent(center.get(), false);
            waterJetEvolverSliderWaterJet->Show(false);
            // The field is typed as a plain UIElement while the expand feedback belongs to the
            // evolver slider class, so any other element is shown without it.
            if (auto* slider =
                    dynamic_cast<Components::Slider::UISliderWaterJetEvolver*>(waterJetEvolverSliderWaterJet.get()))
                slider->PlayExpandFeedback();
            // The finish line of the previous run leaves this alpha at 0; without the reset the
            // slider would be active but invisible in the next run.
            SetGroupAlpha(waterJetEvolverSliderWaterJet.get(), 1.f);
        } else {
            Debug::LogWarning("UIScreenGame: waterJetEvolverSliderWaterJet is null. Cannot reparent.");
        }
        if (fakeWaterJetEvolverSlider) fakeWaterJetEvolverSlider->SetParent(center.get(), false);
        ReparentPlayerEquipmentBarTo(center.get());
        if (skillCardContainer) skillCardContainer->ShowElement();
    }
    UpdateSafeArea(nullptr);
    SubscribeRunnerBoostSources();
    // The subscriptions report only later changes, so this call brings the button up to date with
    // what happened before them.
    if (vipRunnerBoostButton) vipRunnerBoostButton->RefreshVisibilityAndLabel();
}

void UIScreenGame::Hide(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    // Runs before the base hide, so the shared widgets have left this screen before it starts to
    // disappear.
    ReparentToMainScreen();
    if (auto* ads = Vexa::Core::Managers::AdManager::Instance()) ads->HideBanner();
    UpdateSafeArea(nullptr);
    UIScreen::Hide(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenGame::ReparentToMainScreen() {
    Main::UIScreenMain* main = Main::UIScreenMain::Instance();
    if (main == nullptr) {
        Debug::LogWarning("UIScreenGame: UIScreenMain.Instance is null. Cannot reparent UI elements.");
        return;
    }
    engine::Transform* mainCenter = main->Center();
    if (mainCenter == nullptr) {
        Debug::LogWarning("UIScreenGame: UIScreenMain.center is null. Cannot reparent UI elements.");
        return;
    }
    // Reached only once the main screen and its centre are both known; the early returns above
    // leave all the shared widgets under their present parent.
    if (waterJetEvolverSliderWaterJet) {
        waterJetEvolverSliderWaterJet->transform()->SetParent(mainCenter, false);
        waterJetEvolverSliderWaterJet->Hide(false);
        // The slider is hidden yet made opaque, so a fade from the finish line does not follow it
        // to the main screen.
        SetGroupAlpha(waterJetEvolverSliderWaterJet.get(), 1.f);
    }
    if (fakeWaterJetEvolverSlider) fakeWaterJetEvolverSlider->SetParent(mainCenter, false);
    ReparentPlayerEquipmentBarTo(mainCenter);
}

// Used in both directions, by Show with this centre and by the hand-back with the main one.
// Besides moving the bar it activates it and sets its alpha to 1, which undoes a fade left by
// HideHudWidgets.
void UIScreenGame::ReparentPlayerEquipmentBarTo(engine::Transform* anchor) {
    if (!playerEquipmentBar) {
        Debug::LogWarning("UIScreenGame: playerEquipmentBar is null. Cannot reparent.");
        return;
    }
    if (anchor == nullptr) {
        Debug::LogWarning("UIScreenGame: target center is null. Cannot reparent PlayerEquipmentBar.");
        return;
    }
    playerEquipmentBar->SetParent(anchor, false);
    playerEquipmentBar->gameObject()->SetActive(true);
    if (auto* group = playerEquipmentBar->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.f);
}

void UIScreenGame::SetVipRunnerBoostSuppressedUntilSkillClaim(bool suppressed) {
    if (vipRunnerBoostButton) vipRunnerBoostButton->SetSuppressedUntilSkillClaim(suppressed);
}

void UIScreenGame::HideHudWidgets() {
    SetSharedWidgetsAlpha(0.f);
    if (skillCardContainer) skillCardContainer->HideElement();
}

engine::Transform* UIScreenGame::CurrencyTarget(const DB_CurrencyBalance* balance) const {
    // Balances are compared by address, so the caller must pass the shared row itself, not a copy.
    // Null is turned away first because it would otherwise match any currency whose row accessor
    // returned null.
    if (balance == nullptr) return nullptr;
    if (balance == DB_CurrencyBalance::E_Cash()) return resourceCash.get();
    if (balance == DB_CurrencyBalance::E_Diamond()) return resourceGem.get();
    if (balance == DB_CurrencyBalance::E_Water()) return resourceWater.get();
    if (balance == DB_CurrencyBalance::E_Gold()) return resourceGold.get();
    return nullptr;
}

void UIScreenGame::OnClickBtnSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

void UIScreenGame::OnClickBtnCompleteLevel() {
    if (auto* level = LevelManager::Instance()) level->FinishLevel(LevelManager::eFinishState::Win);
}

void UIScreenGame::OnClickBtnFailLevel() {
    if (auto* level = LevelManager::Instance()) level->FinishLevel(LevelManager::eFinishState::Lose);
}

void UIScreenGame::OnEnable() {
    UIScreen::OnEnable();
    // A screen dropped by an engine reset gets no OnDisable; its handlers then do nothing.
    const engine::Ref<UIScreenGame> self(this);
    // Turns a member handler into a callable without arguments that looks the screen up again at
    // each event instead of holding a raw pointer.
    const auto on = [self](void (UIScreenGame::*handler)()) {
        return [self, handler] {
            if (UIScreenGame* screen = self.get()) (screen->*handler)();
        };
    };
    _enterCleaning =
        PlayerController::OnEnterCleaningZone.SubscribeScoped(on(&UIScreenGame::HandleOnEnterCleaningZone));
    // Rail slides reuse the cleaning-zone handlers for entry and exit, so a change to either
    // handler affects both kinds of zone.
    _enterRail = PlayerController::OnEnterRailSlideZone.SubscribeScoped(on(&UIScreenGame::HandleOnEnterCleaningZone));
    _exitCleaning = PlayerController::OnExitCleaningZone.SubscribeScoped(on(&UIScreenGame::HandleOnExitCleaningZone));
    _exitRail = PlayerController::OnExitRailSlideZone.SubscribeScoped(on(&UIScreenGame::HandleOnExitCleaningZone));
    _finishLine =
        PlayerController::OnReachedFinishLineEvent.SubscribeScoped(on(&UIScreenGame::HandleOnReachedFinishLine));
    SubscribeRunnerBoostSources();
}

// The VIP offer manager may come after the UI: a show subscribes to what the enable missed.
void UIScreenGame::SubscribeRunnerBoostSources() {
    if (!engine::Application::isPlaying()) return;
    const engine::Ref<UIScreenGame> self(this);
    const auto refresh = [self] {
        if (UIScreenGame* screen = self.get()) screen->HandleRunnerBoostSourceChanged();
    };
    // Enable and show both come through here, and the Active check keeps the second call from
    // subscribing twice. The three VIP subscriptions are taken and dropped together, so testing
    // the first stands for all of them. If the manager is absent, they stay inactive and the next
    // show tries again.
    if (!_vipActivated.Active())
        if (auto* vip = Managers::VIPOfferManager::TryGetInstance()) {
            _vipActivated = vip->OnVIPOfferActivated.SubscribeScoped(refresh);
            _vipExpired = vip->OnVIPOfferExpired.SubscribeScoped(refresh);
            _vipStepChanged = vip->OnRunnerBoostStepChanged.SubscribeScoped(refresh);
        }
    if (!_gameSpeedBoostChanged.Active())
        _gameSpeedBoostChanged =
            Managers::GameSpeedBonusModel::OnGameSpeedRunnerBoostChanged().SubscribeScoped(refresh);
}

void UIScreenGame::OnDisable() {
    _enterCleaning.Reset();
    _enterRail.Reset();
    _exitCleaning.Reset();
    _exitRail.Reset();
    _finishLine.Reset();
    // Dropping these also clears the way for the Active checks, so the next enable subscribes
    // afresh. A new subscription in this class needs its own Reset here.
    _vipActivated.Reset();
    _vipExpired.Reset();
    _vipStepChanged.Reset();
    _gameSpeedBoostChanged.Reset();
    UIScreen::OnDisable();
}

void UIScreenGame::HandleRunnerBoostSourceChanged() {
    if (vipRunnerBoostButton) vipRunnerBoostButton->RefreshVisibilityAndLabel();
}

void UIScreenGame::HandleOnEnterCleaningZone() {
    if (!rarityBar) return;
    // Cleared before it is shown, so progress from an earlier zone is not seen.
    rarityBar->ResetBar();
    rarityBar->Show(0.f);
}

void UIScreenGame::HandleOnExitCleaningZone() {
    if (rarityBar) rarityBar->Hide(1.f, {});
    // Undoes HideHudWidgets whether or not it was called in this zone; with the HUD already
    // visible, the alpha is simply set to 1 again.
    SetSharedWidgetsAlpha(1.f);
    if (skillCardContainer) skillCardContainer->ShowElement();
    // A stick's zone held the VIP boost back; leaving it without a skill to claim frees it too.
    SetVipRunnerBoostSuppressedUntilSkillClaim(false);
}

// Nothing in this handler brings the widgets back. After a finish, the next Show does it, provided
// the centre is set: slider and equipment bar return to alpha 1 and the cards are shown.
void UIScreenGame::HandleOnReachedFinishLine() { HideHudWidgets(); }

// Leaves the skill cards out, so callers pair it with HideElement or ShowElement on the card
// container.
void UIScreenGame::SetSharedWidgetsAlpha(float alpha) {
    SetGroupAlpha(waterJetEvolverSliderWaterJet.get(), alpha);
    if (playerEquipmentBar)
        if (auto* group = playerEquipmentBar->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

}  // namespace Vexa::Game::UI::Screens::Game
