/*
 * Ties the banner to the current event pass manager and redraws it on the manager's events.
 * Refresh decides between shown and hidden and records the result in wasVisible, which then steers
 * Update: a shown banner only advances its countdown, a hidden one retries Refresh. The manager
 * last subscribed to is remembered, so a replaced instance is noticed at the next Refresh.
 */
#include "events/ui/UIEventPassBanner.h"

#include "data/events/DB_EventPassDefinition.h"
#include "events/passes/EventPassManager.h"
#include "events/ui/UIPopUpEventPass.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::UI::Components::EventPass {

using Popups::EventPass::UIPopUpEventPass;
using ::Vexa::Game::Managers::EventPass::EventPassManager;

std::string UIEventPassBanner::FormatRemaining(engine::TimeSpan remaining) {
    return UIPopUpEventPass::FormatRemaining(remaining);
}

void UIEventPassBanner::SubscribeManager() {
    EventPassManager* pass = EventPassManager::TryGetInstance();
    // The old subscriptions go before the null check, so with no manager the banner holds none and
    // subscribed is null. That equals a null TryGetInstance, and Refresh does not resubscribe in
    // vain.
    UnsubscribeManager();
    if (pass == nullptr) return;
    progressSub = pass->OnProgressChanged.SubscribeScoped([this] { Refresh(); });
    slotSub = pass->OnSlotChanged.SubscribeScoped([this] { Refresh(); });
    premiumSub = pass->OnPremiumActivated.SubscribeScoped([this] { Refresh(); });
    subscribed = pass;
}

void UIEventPassBanner::UnsubscribeManager() {
    progressSub.Reset();
    slotSub.Reset();
    premiumSub.Reset();
    subscribed.reset();
}

void UIEventPassBanner::Refresh() {
    // A refresh from the manager's own event must not drop the handler being run.
    if (subscribed.get() != EventPassManager::TryGetInstance()) SubscribeManager();
    EventPassManager* pass = EventPassManager::TryGetInstance();
    // Must come before ActiveDefinition is read, so that the icon and timer are drawn from the
    // slot as it stands after this call.
    if (pass != nullptr) pass->EnsureCurrentSlot(false);
    DB_EventPassDefinition* d = pass != nullptr ? pass->ActiveDefinition() : nullptr;
    if (pass != nullptr && pass->IsFeatureEnabled() && d != nullptr) {
        if (!IsVisible()) Show(false);
        wasVisible = true;
        if (bannerIcon) {
            engine::Sprite* icon = d->BannerIcon();
            bannerIcon->SetSprite(icon);
            bannerIcon->SetEnabled(icon != nullptr);
        }
        UpdateTimer();
    } else {
        if (IsVisible()) Hide(false);
        wasVisible = false;
    }
}

void UIEventPassBanner::UpdateTimer() {
    const EventPassManager* pass = EventPassManager::TryGetInstance();
    if (!timerText || pass == nullptr) return;
    const engine::TimeSpan remaining = pass->RemainingTime();
    if (remaining <= engine::TimeSpan::Zero) {
        if (lastTimerSecond != 0) timerText->SetText("0S");
        lastTimerSecond = 0;
        return;
    }
    // Text is written only when the whole second changes. At 90.7 and 90.2 seconds left the value
    // is 90, so the second frame writes nothing; at 89.9 it becomes 89 and the text is set.
    const std::int64_t seconds = remaining.Ticks() / engine::TimeSpan::TicksPerSecond;
    if (seconds == lastTimerSecond) return;
    lastTimerSecond = seconds;
    timerText->SetText(FormatRemaining(remaining));
}

void UIEventPassBanner::OpenPopup() {
    if (UIPopUpEventPass* popup = UIPopUpEventPass::Instance()) popup->Show(true);
}

void UIEventPassBanner::OnEnable() {
    UIButton::OnEnable();
    clickSub = OnClickedEvent.SubscribeScoped([this] { OpenPopup(); });
    if (!engine::Application::isPlaying()) return;
    SubscribeManager();
    Refresh();
}

void UIEventPassBanner::OnDisable() {
    clickSub.Reset();
    UnsubscribeManager();
    UIButton::OnDisable();
}

void UIEventPassBanner::Update() {
    if (!engine::Application::isPlaying()) return;
    if (wasVisible) {
        UpdateTimer();
        return;
    }
    // Limits the retry to one a second: a Refresh at 12.0 sets the next for 13.0. Unscaled time
    // keeps this running while game time is slowed or paused.
    if (engine::Time::unscaledTime() >= nextRetryTime) {
        nextRetryTime = engine::Time::unscaledTime() + 1.f;
        Refresh();
    }
}

}  // namespace Vexa::Game::UI::Components::EventPass
