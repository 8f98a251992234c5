/*
 * Keeps the hub button in step with the blessings manager while it is enabled. Enabling subscribes
 * to the manager's change event and draws once; each later change or level load draws again, and
 * disabling drops both subscriptions. A draw first settles visibility from the feature unlock,
 * then fills the icon slots by position from the enabled blessings.
 */
#include "ui/flow/blessings/BlessingsButton.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_Blessings.h"
#include "events/blessings/BlessingsManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/blessings/UIPopUpBlessings.h"

namespace Vexa::Game::UI::Popups::Blessings {

using Managers::Blessings::BlessingsManager;

void BlessingsButton::Init() {
    UIButton::Init();
    _clickSub = OnClickedEvent.SubscribeScoped([this] { HandleOnClicked(); });
}

void BlessingsButton::HandleOnClicked() {
    if (UIPopUpBlessings* popup = UIPopUpBlessings::Instance()) popup->Show(true);
}

void BlessingsButton::OnEnable() {
    UIButton::OnEnable();
    if (!engine::Application::isPlaying()) return;
    // A level load attaches again before drawing, so a manager that was missing or replaced since
    // the last attach is picked up.
    _levelLoadListening = ::Vexa::Core::Managers::EventManager::Listen(DB_EventBus::E_OnLevelLoad(),
                                                                       [this](const ::Vexa::Core::EventPayload*) {
                                                                           AttachManager();
                                                                           Refresh();
                                                                       });
    AttachManager();
    Refresh();
}

void BlessingsButton::OnDisable() {
    // The level listener goes first, so that no load can attach the manager again after
    // DetachManager.
    _levelLoadListening.Reset();
    DetachManager();
    UIButton::OnDisable();
}

void BlessingsButton::AttachManager() {
    DetachManager();
    BlessingsManager* manager = BlessingsManager::Instance();
    if (manager == nullptr) return;
    _changedSub = manager->OnBlessingsChanged.SubscribeScoped([this] { Refresh(); });
}

void BlessingsButton::DetachManager() { _changedSub.Reset(); }

void BlessingsButton::Refresh() {
    RefreshVisibility();
    RefreshIcons();
}

void BlessingsButton::RefreshVisibility() {
    if (BlessingsManager::IsFeatureUnlocked()) Show(false);
    else Hide(false);
}

void BlessingsButton::RefreshIcons() {
    if (iconSlots.empty()) return;
    const std::vector<DB_Blessings*> blessings =
        BlessingsManager::IsFeatureUnlocked() ? BlessingsManager::GetEnabledBlessings() : std::vector<DB_Blessings*>{};
    // Slots and blessings pair up by index: with 3 slots and 2 blessings the last slot gets null
    // and hides, and a fourth blessing would have no slot.
    for (std::size_t i = 0; i < iconSlots.size(); ++i)
        iconSlots[i].Apply(i < blessings.size() ? blessings[i] : nullptr);
}

void BlessingsButton::BlessingIconSlot::Apply(const DB_Blessings* blessing) const {
    if (!root) return;
    root->SetActive(blessing != nullptr);
    if (blessing == nullptr) return;
    if (activeRoot) activeRoot->SetActive(blessing->IsActive());
    if (deactiveRoot) deactiveRoot->SetActive(!blessing->IsActive());
    // Written only while active, so an inactive blessing leaves the previous count in the text.
    if (blessing->IsActive() && remainingText) remainingText->SetText(fmt::format("{0}", blessing->RemainingLevels()));
    if (icon && blessing->DefaultIcon() != nullptr) icon->SetSprite(blessing->DefaultIcon());
}

}  // namespace Vexa::Game::UI::Popups::Blessings
