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
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/tutorial/TutorialCondition_UI.h"

namespace Vexa::Game::UI::Tutorial {

using Core::Managers::EventManager;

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

bool TutorialStepGoal::IsShowing() const {
    return step && step->fbShow && step->fbShow->IsPlayingRequested();
}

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
            if (auto* anvil = Components::Anvil::AnvilManager::Instance())
                subscription = anvil->ActionCraftCounted.Subscribe(reach);
            break;
        case eGoal::WeaponMerge:
            if (auto* merge = Managers::MergeManager::Instance())
                subscription = merge->ActionWeaponsMergedPermanent.Subscribe([reach](auto*, auto*, int, const auto&) { reach(); });
            break;
        case eGoal::GatePassed:
            subscription = Components::Gates::GateController::OnAnyGatePassed.Subscribe([reach](auto*) { reach(); });
            break;
        case eGoal::WaterJetSelected:
            subscription = Components::WaterJets::WaterJetSelectorArea::OnWaterJetSelected.Subscribe([reach](auto*) { reach(); });
            break;
        case eGoal::StatUpgrade:
        case eGoal::LevelFinished:
            listener = Core::EventListener([reach](const Core::EventPayload*) { reach(); });
            if (DB_EventBus* key = BusKey(goal); key != nullptr && EventManager::HasInstance())
                EventManager::StartListening(key, listener);
            break;
    }
}

void TutorialStepGoal::OnDisable() {
    switch (goal) {
        case eGoal::AnvilCraft:
            if (auto* anvil = Components::Anvil::AnvilManager::TryGetInstance()) anvil->ActionCraftCounted.Unsubscribe(subscription);
            break;
        case eGoal::WeaponMerge:
            if (auto* merge = Managers::MergeManager::TryGetInstance()) merge->ActionWeaponsMergedPermanent.Unsubscribe(subscription);
            break;
        case eGoal::GatePassed:
            Components::Gates::GateController::OnAnyGatePassed.Unsubscribe(subscription);
            break;
        case eGoal::WaterJetSelected:
            Components::WaterJets::WaterJetSelectorArea::OnWaterJetSelected.Unsubscribe(subscription);
            break;
        case eGoal::StatUpgrade:
        case eGoal::LevelFinished:
            if (DB_EventBus* key = BusKey(goal)) EventManager::StopListening(key, listener);
            break;
    }
    subscription = 0;
}

void TutorialStepGoal::LateUpdate() {
    // A permanent step shown again after it was done asks nothing more of the player: its show
    // stops without completing again, so nothing is saved for it.
    if (IsShowing() && step->IsCompleted()) step->fbShow->StopAnimation();
    const bool showing = IsShowing();
    if (hint && hint->activeSelf() != showing) {
        hint->SetActive(showing);
        // The column of hints makes room for it, or closes up.
        if (auto* column = dynamic_cast<engine::RectTransform*>(hint->transform()->parent()))
            engine::LayoutRebuilder::MarkLayoutForRebuild(column);
    }
    if (!pointer) return;
    engine::RectTransform* button = Target();
    const bool on = showing && button != nullptr && button->gameObject()->activeInHierarchy();
    if (pointer->gameObject()->activeSelf() != on) pointer->gameObject()->SetActive(on);
    if (on) pointer->SetPosition(button->position());
}

}  // namespace Vexa::Game::UI::Tutorial
