#include "ui/flow/tutorial/TutorialStepGoal.h"

#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/track/GateController.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/tutorial/TutorialCondition_UI.h"

namespace Vexa::Game::UI::Tutorial {

using Core::Managers::EventManager;
namespace Track = ::Vexa::Game::Components;  // not the screens' own Components

namespace {

engine::Transform* FindByName(engine::Transform* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::Transform* found = FindByName(root->GetChild(i), name)) return found;
    return nullptr;
}

DB_EventBus* BusKey(TutorialStepGoal::eGoal goal) {
    switch (goal) {
        case TutorialStepGoal::eGoal::StatUpgrade: return DB_EventBus::E_OnIncrementalStatLevelUp();
        case TutorialStepGoal::eGoal::LevelFinished: return DB_EventBus::E_OnLevelFinish();
        default: return nullptr;
    }
}

}  // namespace

bool TutorialStepGoal::IsShowing() const { return step && step->fbShow && step->fbShow->IsPlayingRequested(); }

void TutorialStepGoal::Reach() {
    if (!IsShowing()) return;
    step->fbShow->CompletePlaying();
}

engine::RectTransform* TutorialStepGoal::Target() {
    if (!target && !targetName.empty())
        if (auto* main = Screens::Main::UIScreenMain::Instance())
            target = dynamic_cast<engine::RectTransform*>(FindByName(main->transform(), targetName));
    return target.get();
}

void TutorialStepGoal::OnEnable() {
    // The gate and water-jet events are static and outlive a reset of the game: reach the goal
    // through a reference that reads absent once this component is gone.
    engine::Ref<TutorialStepGoal> self(this);
    const auto reach = [self] {
        if (TutorialStepGoal* live = self.get()) live->Reach();
    };
    switch (goal) {
        case eGoal::AnvilCraft:
            if (auto* anvil = Track::Anvil::AnvilManager::Instance())
                subscription = anvil->ActionCraftCounted.SubscribeScoped(reach);
            break;
        case eGoal::WeaponMerge:
            if (auto* merge = Managers::MergeManager::Instance())
                subscription = merge->ActionWeaponsMergedPermanent.SubscribeScoped(
                    [reach](auto*, auto*, int, const auto&) { reach(); });
            break;
        case eGoal::GatePassed:
            subscription = Track::Gates::GateController::OnAnyGatePassed.SubscribeScoped([reach](auto*) { reach(); });
            break;
        case eGoal::WaterJetSelected:
            subscription =
                Track::WaterJets::WaterJetSelectorArea::OnWaterJetSelected.SubscribeScoped([reach](auto*) { reach(); });
            break;
        case eGoal::StatUpgrade:
        case eGoal::LevelFinished:
            if (DB_EventBus* key = BusKey(goal); key != nullptr && EventManager::HasInstance())
                subscription = EventManager::Listen(key, [reach](const Core::EventPayload*) { reach(); });
            break;
    }
}

void TutorialStepGoal::OnDisable() { subscription.Reset(); }

bool TutorialStepGoal::InFront() {
    engine::RectTransform* button = Target();
    if (!targetName.empty()) {
        // The button shows and a press at its centre reaches it: nothing covers it or clips it.
        if (button == nullptr || !button->gameObject()->activeInHierarchy() ||
            engine::CanvasGroup::GetEffectiveAlpha(button->gameObject()) < 0.5f)
            return false;
        const auto corners = button->GetWorldCorners();
        const glm::vec2 centre =
            engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
        const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(centre);
        return hit.isValid() && hit.gameObject.get()->transform()->IsChildOf(button);
    }
    // A step of the run: while the run's screen is up and no popup lies over it (the labels over
    // the road's objects are no popup).
    auto* run = Screens::Game::UIScreenGame::TryGetInstance();
    if (run == nullptr || !run->IsVisible() || !run->gameObject()->activeInHierarchy()) return false;
    const glm::vec2 middle(float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.5f);
    const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(middle, true);
    return !hit.isValid() || hit.gameObject.get()->transform()->IsChildOf(run->transform());
}

void TutorialStepGoal::PointAt(engine::RectTransform* button) {
    // The finger points up from just below the button, or down from above it near the bottom.
    const auto pointed = button->GetWorldCorners();
    const auto own = pointer->GetWorldCorners();
    const float height = own[1].y - own[0].y;
    const bool below = engine::RectTransformUtility::WorldToScreenPoint(nullptr, pointed[0]).y > height;
    const glm::vec3 edge = below ? (pointed[0] + pointed[3]) * 0.5f : (pointed[1] + pointed[2]) * 0.5f;
    // Placed only when that moves it: an unmoved pointer changes nothing a hit test reads.
    const glm::vec3 place = edge + glm::vec3(0.f, (below ? -1.f : 1.f) * height * 0.5f, 0.f);
    const engine::Transform* holder = pointer->parent();
    const glm::vec3 local = holder ? holder->InverseTransformPoint(place) : place;
    if (local != pointer->localPosition()) pointer->SetLocalPosition(local);
    if (auto* image = pointer->gameObject()->GetComponent<engine::Image>()) {
        const engine::Sprite* look = below ? pointerUp : pointerDown;
        if (look != nullptr && image->sprite() != look) image->SetSprite(look);
    }
}

void TutorialStepGoal::LateUpdate() {
    // A permanent step shown again after it was done asks nothing more of the player: its show
    // stops without completing again, so nothing is saved for it.
    if (IsShowing() && step->IsCompleted()) step->fbShow->StopAnimation();
    // The hint and the pointer are seen only while the step's screen is in front.
    const bool showing = IsShowing() && InFront();
    if (hint && hint->activeSelf() != showing) {
        hint->SetActive(showing);
        // The column of hints makes room for it, or closes up.
        if (auto* column = dynamic_cast<engine::RectTransform*>(hint->transform()->parent()))
            engine::LayoutRebuilder::MarkLayoutForRebuild(column);
    }
    if (!pointer) return;
    engine::RectTransform* button = Target();
    const bool on = showing && button != nullptr;
    if (pointer->gameObject()->activeSelf() != on) pointer->gameObject()->SetActive(on);
    if (on) PointAt(button);
}

}  // namespace Vexa::Game::UI::Tutorial
