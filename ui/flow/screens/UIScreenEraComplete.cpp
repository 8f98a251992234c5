/*
 * Registers the hook that brings up the screen after a win through the era portal, then pays the
 * Continue gift and moves on to the next era. Each Show arms Continue again and the first press
 * uses it up. The coin and gem texts and the log line read the same LevelManager totals at the
 * moment they are asked for, so nothing about the run is stored here.
 */
#include "ui/flow/screens/UIScreenEraComplete.h"

#include <fmt/format.h>

#include "data/core/DB_Currency.h"
#include "events/common/RewardTotals.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "platform/canvas/Text.h"
#include "game/boot/ScreenHooks.h"
#include "platform/engine/HookSlot.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Screens::Complete {

using Vexa::Game::Components::RunnerLevel::LevelManager;

namespace {

// A level won through the era portal ends on this screen.
VEXA_LINKED_HOOK const bool kLevelFlowHook = (
    ::Vexa::Game::ScreenHooks::ShowEraCompleteScreen() =
        [] {
            if (auto* screen = UIScreenEraComplete::Instance()) screen->Show(true);
        },
    true);

}  // namespace

void UIScreenEraComplete::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenEraComplete",
                   fmt::format("(coin {}, gem {})", GetLevelCollectedCoinAmount(), GetLevelCollectedGemAmount()));
    // The same instance serves every era win, so without this reset Continue would stay dead from
    // the second show on. It comes before the base Show so the button is armed before the screen
    // starts to appear.
    hasContinued = false;
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    if (auto* sounds = Managers::SoundManager::Instance()) sounds->PlaySound(Managers::SoundType::LevelComplete);
    if (auto* haptics = Managers::HapticManager::Instance()) haptics->PlayHaptic(Managers::SoundType::LevelComplete);
}

// Pays once per show: a second press while the screen hides does nothing.
void UIScreenEraComplete::OnClickBtnContinue() {
    if (hasContinued) return;
    // Set before the payment and the hide, so a press arriving during either one finds the guard
    // taken: two quick presses pay 10 Energy, not 20.
    hasContinued = true;
    // Without the Energy row the gift is logged as unpaid and the next era loads all the same.
    Vexa::Game::LiveOps::TryPayReward(Managers::WalletManager::Instance(), DB_Currency::E_Energy(), ContinueEnergy,
                                      "UIScreenEraComplete", "era_complete", nullptr, 5, false);
    // The load is passed as the hide's start action, not as its complete action.
    Hide(true, [] {
        if (auto* level = LevelManager::Instance()) level->LoadNextEra();
    });
}

void UIScreenEraComplete::SetCoinSlotText(engine::Text* text) {
    if (text) text->SetText(GetLevelCollectedCoinAmount());
}

void UIScreenEraComplete::SetGemSlotText(engine::Text* text) {
    if (text) text->SetText(GetLevelCollectedGemAmount());
}

std::string UIScreenEraComplete::GetLevelCollectedCoinAmount() const {
    const LevelManager* level = LevelManager::Instance();
    // Without a LevelManager the slot reads "0" instead of staying blank.
    return std::to_string(level ? level->GetLevelTotalGainedCoin() : 0);
}

std::string UIScreenEraComplete::GetLevelCollectedGemAmount() const {
    const LevelManager* level = LevelManager::Instance();
    return std::to_string(level ? level->GetLevelTotalGainedGem() : 0);
}

}  // namespace Vexa::Game::UI::Screens::Complete
