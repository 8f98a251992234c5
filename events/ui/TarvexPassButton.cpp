#include "events/ui/TarvexPassButton.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "events/passes/TarvexPassManager.h"
#include "events/ui/UIPopUpTarvexPass.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Components::TarvexPass {

using Popups::TarvexPass::UIPopUpTarvexPass;
using ::Vexa::Core::Managers::EventManager;
using ::Vexa::Game::Managers::TarvexPass::TarvexPassManager;

void TarvexPassButton::RefreshVisibility() {
    TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
    const bool enabled = pass->IsFeatureEnabled();
    // Only the face hides: the UI is built before the save is read, and the button must come
    // back at the next level load once the pass is switched on.
    if (enabled && !IsVisible()) Show(false);
    else if (!enabled && IsVisible()) Hide(false);
    if (enabled && claimableBadge) claimableBadge->SetActive(pass->HasAnyClaimable());
}

void TarvexPassButton::OpenPopup() {
    if (UIPopUpTarvexPass* popup = UIPopUpTarvexPass::Instance()) popup->Show(true);
}

// Start-up switches the pass on once its era is reached; a session that reaches that era plays on
// without a start-up, so the first level load there switches it on too.
void TarvexPassButton::HandleLevelLoad(const ::Vexa::Core::EventPayload*) {
    TarvexPassManager::GetOrCreate()->ActivateIfUnlocked();
    RefreshVisibility();
}

void TarvexPassButton::OnEnable() {
    UIButton::OnEnable();
    clickSub = OnClickedEvent.SubscribeScoped([this] { OpenPopup(); });
    if (!engine::Application::isPlaying()) return;
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad())
        levelLoadListening =
            EventManager::Listen(key, [this](const ::Vexa::Core::EventPayload* payload) { HandleLevelLoad(payload); });
    RefreshVisibility();
}

void TarvexPassButton::OnDisable() {
    clickSub.Reset();
    levelLoadListening.Reset();
    UIButton::OnDisable();
}

void TarvexPassButton::Update() {
    if (!timerText || !gameObject()->activeInHierarchy() || !IsVisible()) return;
    countdown.Show(timerText.get(), TarvexPassManager::GetOrCreate()->GetRemainingTime());
}

}  // namespace Vexa::Game::UI::Components::TarvexPass
