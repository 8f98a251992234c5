/*
 * Ties button state to two outside conditions: rewarded-ad readiness, and the SkipIt balance. The
 * ad checker reads readiness once on enable, then follows the ad events; Show and Hide both pass
 * through the step that sets the button's interactable flag. The skip-it helper instead polls the
 * balance every frame in a coroutine and handles clicks through a subscription held while it is
 * enabled.
 */
#include "ui/framework/UIRewardedAdChecker.h"

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/sdk/AdMediation.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI {

using Events = sdk::AdMediation::FullscreenEvents;

// Rewarded-ad checker.

UIRewardedAdChecker::UIButton* UIRewardedAdChecker::ResolveButton() {
    // An assigned target wins on every call, so a later SetTargetButton takes effect at the next
    // resolve. The parent search runs only while no button is held.
    if (targetButton) button = targetButton;
    else if (!button) button = gameObject()->GetComponentInParent<UIButton>();
    return button.get();
}

void UIRewardedAdChecker::ApplyParentButtonInteractable(bool _adReady) {
    UIButton* target = button.get();
    if (target == nullptr) return;
    if (!_adReady) {
        target->SetInteractable(false);
        return;
    }
    // An unset gate counts as permission; a set gate is asked anew each time.
    target->SetInteractable(!canEnableParentButton || canEnableParentButton());
}

void UIRewardedAdChecker::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    ResolveButton();
    UIElement::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    // Set after the base call, so this has the last word over anything the start of the show did
    // to the button. Hide keeps the same order.
    ApplyParentButtonInteractable(false);
}

void UIRewardedAdChecker::Hide(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    ResolveButton();
    UIElement::Hide(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    ApplyParentButtonInteractable(true);
}

// The gate is not watched, so its owner calls this when the gate's answer may have changed. A
// hidden overlay stands for a ready ad.
void UIRewardedAdChecker::RefreshParentButtonState() {
    ResolveButton();
    ApplyParentButtonInteractable(VisibilityState == eVisibility::Hidden);
}

void UIRewardedAdChecker::OnEnable() {
    UIElement::OnEnable();
    if (!engine::Application::isPlaying()) return;
    ResolveButton();
    Join();
    // An unset hook counts as no ad ready, which leaves the overlay shown and the button disabled.
    const auto& ready = ::Vexa::UI::Core::FrameworkHooks::RewardedAdReady();
    if (ready && ready()) Hide(false);
    else Show(false);
}

void UIRewardedAdChecker::OnDisable() {
    UIElement::OnDisable();
    Leave();
}

void UIRewardedAdChecker::OnDestroy() { Leave(); }

// Any rewarded unit's events count: the unit is not tested.
void UIRewardedAdChecker::Join() {
    // Keeps a repeated enable from subscribing again; Leave clears the flag so the next enable can
    // join.
    if (joined) return;
    Events& events = sdk::AdMediation::Rewarded();
    _loaded = events.Loaded.SubscribeScoped([this](const std::string&, const sdk::AdInfo&) {
        if (VisibilityState == eVisibility::Shown) Hide(false);
    });
    // An ad that was closed, failed to load or failed to display all lead here; the overlay
    // returns only if it is fully hidden.
    auto consumed = [this] {
        if (VisibilityState == eVisibility::Hidden) Show(false);
    };
    _hidden = events.Hidden.SubscribeScoped([consumed](const std::string&, const sdk::AdInfo&) { consumed(); });
    _loadFailed =
        events.LoadFailed.SubscribeScoped([consumed](const std::string&, const sdk::AdError&) { consumed(); });
    _displayFailed = events.DisplayFailed.SubscribeScoped(
        [consumed](const std::string&, const sdk::AdError&, const sdk::AdInfo&) { consumed(); });
    joined = true;
}

void UIRewardedAdChecker::Leave() {
    if (!joined) return;
    _loaded.Reset();
    _hidden.Reset();
    _loadFailed.Reset();
    _displayFailed.Reset();
    joined = false;
}

// Skip-it helper.

namespace {

int SkipItBalance() {
    const DB_CurrencyBalance* balance = DB_CurrencyBalance::E_SkipIt();
    return balance ? static_cast<int>(balance->Amount()) : 0;
}

}  // namespace

void UISkipItHelper::OnEnable() {
    if (!targetButton) return;
    if (loop) StopCoroutine(loop);
    loop = {};
    if (!targetImage) return;
    // Captured only once, so a re-enable while the SkipIt icon is displayed does not take that
    // icon for the default.
    if (imgDefault == nullptr) imgDefault = targetImage->sprite();
    // Forgets the last icon so that the new loop compares afresh and writes the sprite again.
    lastSet = nullptr;
    loop = StartCoroutine(DOUpdate());
    _clickSubscription = targetButton->OnClickedEvent.SubscribeScoped([this] { OnClick(); });
}

void UISkipItHelper::OnDisable() {
    if (!targetButton) return;
    if (loop) StopCoroutine(loop);
    loop = {};
    _clickSubscription.Reset();
    if (clickParticles) clickParticles->Stop();
}

engine::Routine UISkipItHelper::DOUpdate() {
    // All three references are required, so without clickParticles the icon is not swapped either.
    if (!targetImage || !targetButton || !clickParticles) co_return;
    while (engine::Application::isPlaying()) {
        const DB_Currency* skipIt = DB_Currency::E_SkipIt();
        // A balance of 0 or a missing currency row gives the default sprite; 1 or more gives the
        // currency's icon.
        const engine::Sprite* icon = SkipItBalance() < 1 || skipIt == nullptr ? imgDefault : skipIt->DefaultIcon();
        if (icon != lastSet && targetImage) {
            targetImage->SetSprite(icon);
            lastSet = icon;
        }
        co_yield nullptr;
    }
}

void UISkipItHelper::OnClick() {
    // Only checks the balance; nothing is spent here.
    if (SkipItBalance() <= 0) return;
    ::Vexa::Core::Utilities::LogSystem::Log("SkipItHelper", "Skip it!");
    if (!clickParticles) return;
    // Anchors the burst to the icon's transform before it plays.
    if (targetImage) clickParticles->SetEmitterConstraintTransform(targetImage->transform());
    clickParticles->Play();
}

}  // namespace Vexa::Game::UI
