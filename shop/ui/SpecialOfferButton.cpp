/*
 * Keeps a hub button in step with the offer rules and opens the popup on a press. Visibility
 * follows the hub unlock and is settled on enable and on level load; the interactable state,
 * overlay and cooldown are recomputed at those moments and also every sixteenth frame. The
 * settings' lifecycle is refreshed before the rules are asked, both for drawing and for a press.
 */
#include "shop/ui/SpecialOfferButton.h"

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "data/shop/eOfferPopupType.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "shop/OfferPopupManager.h"
#include "shop/SpecialOfferRules.h"
#include "shop/ui/UIPopUpSpecialOffer.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

using Vexa::Game::Managers::OfferPopup::OfferPopupManager;
using Vexa::UI::Core::Components::Button::UIButton;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

DB_SpecialOfferSettings* SpecialOfferButton::Settings() const {
    return settingsOverride != nullptr ? settingsOverride : DB_SpecialOfferSettings::E_Default();
}

// Show and Hide are called only when the unlock state and the current visibility differ, so
// repeated refreshes do not restart them.
void SpecialOfferButton::RefreshHubUnlockVisibility() {
    if (!engine::Application::isPlaying()) return;
    auto* button = GetComponent<UIButton>();
    if (button == nullptr) return;
    const bool unlocked = OfferPopupManager::IsUnlockedForHubAccess(eOfferPopupType::SpecialOffer);
    if (unlocked && !button->IsVisible()) button->Show(false);
    else if (!unlocked && button->IsVisible()) button->Hide(false);
}

void SpecialOfferButton::UpdateVisual() {
    auto* button = GetComponent<UIButton>();
    if (button == nullptr || !button->IsVisible()) return;
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr) {
        // Without settings the button is locked and its cooldown hidden, but only if this
        // component manages the interactable state; otherwise everything is left as it was.
        if (syncInteractableWithRules) {
            button->SetInteractable(false);
            SetShown(disabledOverlay, true);
            SetShown(cooldownContainer, false);
        }
        return;
    }
    SpecialOfferRules::RefreshLifecycle(settings);
    if (syncInteractableWithRules) {
        const bool allowed = SpecialOfferRules::IsOfferButtonAllowed(settings);
        button->SetInteractable(allowed);
        SetShown(disabledOverlay, !allowed);
    }
    const float cooldown = SpecialOfferRules::CooldownRemainingSeconds(settings);
    using Vexa::UI::Core::Components::CountdownText;
    // Half a second or less counts as finished: 0.6 still shows the countdown, 0.4 hides it. Both
    // fall in the same whole second, so running is passed to the key as well to tell the two texts
    // apart.
    const bool running = cooldown > 0.5f;
    cooldownCountdown.ShowKeyed(
        txtCooldown.get(), CountdownText::KeyOf(engine::TimeSpan::FromSeconds(cooldown), running),
        [&] { return running ? UIPopUpSpecialOffer::FormatCountdown(cooldown) : std::string(); });
    SetShown(cooldownContainer, running);
}

void SpecialOfferButton::OnClick() {
    DB_SpecialOfferSettings* settings = Settings();
    if (settings == nullptr) {
        Core::Utilities::LogSystem::LogError(
            this,
            "No special offer settings row exists; the table data must provide one or settingsOverride be assigned.");
        return;
    }
    // The rules are checked again on the press because the drawn state can be several frames old,
    // and with syncInteractableWithRules off the rules never disable the button.
    SpecialOfferRules::RefreshLifecycle(settings);
    if (!SpecialOfferRules::IsOfferButtonAllowed(settings)) return;
    if (UIPopUpSpecialOffer* popup = UIPopUpSpecialOffer::Instance()) popup->Show(true);
    else
        Core::Utilities::LogSystem::LogError(this,
                                             "UIPopUpSpecialOffer instance not found. Place the popup in the scene.");
}

void SpecialOfferButton::OnEnable() {
    if (!subscribed) {
        if (auto* button = GetComponent<UIButton>())
            clickSubscription = button->ClickedEvent().SubscribeScoped([this] { OnClick(); });
        if (DB_EventBus::E_OnLevelLoad() != nullptr && Core::Managers::EventManager::HasInstance())
            levelLoadListening =
                Core::Managers::EventManager::Listen(DB_EventBus::E_OnLevelLoad(), [this](const Core::EventPayload*) {
                    // Visibility goes first: UpdateVisual returns early for a hidden button, so in
                    // the other order a newly unlocked one would keep its old look until a later
                    // update.
                    RefreshHubUnlockVisibility();
                    UpdateVisual();
                });
        subscribed = true;
    }
    RefreshHubUnlockVisibility();
    // UpdateVisual refreshes the lifecycle only for a visible button, so this call covers an offer
    // whose button is still hidden.
    if (DB_SpecialOfferSettings* settings = Settings()) SpecialOfferRules::RefreshLifecycle(settings);
    UpdateVisual();
}

void SpecialOfferButton::OnDisable() {
    if (!subscribed) return;
    clickSubscription.Reset();
    levelLoadListening.Reset();
    subscribed = false;
}

void SpecialOfferButton::Update() {
    // At 60 frames a second this is nearly four updates a second, enough for a countdown in whole
    // seconds.
    if (engine::Application::isPlaying() && engine::Time::frameCount() % 16 == 0) UpdateVisual();
}

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
