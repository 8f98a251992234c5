/*
 * Refreshes the home page's buttons at each show, turns a Play press into a level start, and opens
 * popups for the other buttons. Two free functions are also stored in ScreenHooks, so the prestige
 * reset can animate and refresh these buttons through a function pointer instead of this class.
 * They find the page through the main screen's instance and do nothing when it is absent. Play
 * goes from the visibility check to the Energy check, then the screen change, then the level
 * start; pending tap-play bonuses are granted last. Popups and managers are looked up at the
 * moment of the click, and a missing one is skipped.
 */
#include "ui/pages/stages/UIPageStages.h"

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/TapPlayBonusGrantHelper.h"
#include "game/level/LevelManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "platform/tasks/WhenAll.h"
#include "services/analytics/AnalyticManager.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "ui/flow/popups/UIPopupEraInfo.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/bonuses/BonusWeaponButton.h"
#include "ui/flow/bonuses/GameSpeedBonusButton.h"
#include "ui/flow/bonuses/UIButtonIncrementalProperty.h"
#include "ui/pages/stages/UIButtonAnvil.h"
#include "ui/pages/stages/UIPopUpSkillUpgrade.h"
#include "ui/pages/stages/UIPopupUpgrade.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

using Managers::TapPlayBonusGrantHelper;

namespace {

// Null when the main screen has no instance, so both prestige functions below test the result
// before using it.
UIPageStages* StagesPage() {
    const auto* main = Screens::Main::UIScreenMain::Instance();
    return main ? main->GetStagesPage() : nullptr;
}

// The water-jet button counts down only while it shows the water-jet XP.
tasks::Task<> PrestigeResetAnimation(float _duration, tasks::CancellationToken _token) {
    UIPageStages* page = StagesPage();
    if (page == nullptr) co_return;
    // The animations are gathered first and awaited together, so they overlap and the reset
    // continues once the slowest is done. Buttons that are not assigned add no task.
    std::vector<tasks::Task<>> running;
    if (auto* jet = page->BtnWaterJetEvolve(); jet && jet->IsWaterJetXP())
        running.push_back(jet->DOPrestigeResetAnimationAsync(_duration, _token));
    if (auto* income = page->BtnIncome()) running.push_back(income->DOPrestigeResetAnimationAsync(_duration, _token));
    if (auto* anvil = page->BtnAnvil()) running.push_back(anvil->DOPrestigeResetAnimationAsync(_duration, _token));
    co_await tasks::WhenAll(std::move(running));
}

// Reads the buttons' values anew after the reset. The water-jet button is set up here whatever it
// currently shows, while the animation above runs on it only in its XP mode.
void RefreshAfterPrestigeReset() {
    UIPageStages* page = StagesPage();
    if (page == nullptr) return;
    if (auto* jet = page->BtnWaterJetEvolve()) jet->Setup();
    if (auto* income = page->BtnIncome()) income->Setup();
    if (auto* anvil = page->BtnAnvil()) anvil->Setup(false);
}

// The constant exists for its initializer: the comma expression stores both function pointers
// during static initialization and then yields true.
VEXA_LINKED_HOOK const bool kPrestigeResetHooks =
    (::Vexa::Game::ScreenHooks::StagesPrestigeResetAnimation() = &PrestigeResetAnimation,
     ::Vexa::Game::ScreenHooks::RefreshStagesAfterPrestigeReset() = &RefreshAfterPrestigeReset, true);

}  // namespace

void UIPageStages::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    UIPaginationPage::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    if (btnWaterJetEvolve) btnWaterJetEvolve->Setup();
    if (btnIncome) btnIncome->Setup();
    if (btnAnvil) btnAnvil->Setup(false);
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Level index 0 hides the skills and Energy buttons and index 1 shows them. A missing progress
    // row counts as past the first level, so they stay visible.
    const bool pastFirstLevel = progress == nullptr || progress->ActualLevelIndex() != 0;
    if (skillsButton) skillsButton->SetActive(pastFirstLevel);
    if (energyResourceButton) energyResourceButton->SetActive(pastFirstLevel);
    if (bonusWeaponButton) bonusWeaponButton->RefreshState();
    if (gameSpeedBonusButton) gameSpeedBonusButton->RefreshState();
    if (eraUpgradeButton) eraUpgradeButton->Init();
    TapPlayBonusGrantHelper::NotifyPendingChanged();
}

void UIPageStages::OnClickBtnPlay() {
    // A second press while the main screen fades out would start the level (and spend) again.
    if (const auto* main = Screens::Main::UIScreenMain::Instance(); main != nullptr && !main->IsVisible()) return;
    Managers::WalletManager* wallet = Managers::WalletManager::Instance();
    const DB_CurrencyBalance* energy = wallet ? wallet->GetBalance(DB_Currency::E_Energy()) : nullptr;
    // A missing wallet or balance is handled like an empty one. With 0 Energy the popup opens and
    // nothing else changes; with 1 the start goes on. This handler only checks the amount and does
    // not deduct it.
    if (energy == nullptr || energy->Amount() <= 0) {
        engine::Debug::LogWarning("Not enough energy to start the level.");
        if (auto* popup = Popups::Energy::UIPopUpEnergy::Instance()) popup->Show(true);
        return;
    }
    if (auto* game = Screens::Game::UIScreenGame::Instance()) game->Show(true);
    TapPlayBonusGrantHelper::HideIndicatorBeforeLevelStart();
    // The grant must follow StartLevel, because it turns the pending bonuses into temporary ones
    // for the level that has just started.
    const auto start = [] {
        if (auto* level = Vexa::Game::Components::RunnerLevel::LevelManager::Instance()) level->StartLevel();
        TapPlayBonusGrantHelper::GrantPendingToTemporaryAfterLevelStart();
    };
    // The level start is handed to the hide as its last callback. Without a main screen there is
    // no hide to carry it, so it runs directly.
    if (auto* main = Screens::Main::UIScreenMain::Instance()) main->Hide(true, {}, start);
    else start();
}

void UIPageStages::OnClickBtnSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

void UIPageStages::OnClickBtnEraInfo() {
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->ButtonClicked("era_info");
    if (auto* popup = Popups::EraInfo::UIPopupEraInfo::Instance()) popup->Show(true);
}

void UIPageStages::OnClickBtnUpgrade() {
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->ButtonClicked("era_upgrade");
    if (auto* popup = Popups::Upgrade::UIPopupUpgrade::Instance()) popup->Show(true);
}

void UIPageStages::OnClickBtnEraOffer() {
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->ButtonClicked("era_offer");
    if (auto* popup = Popups::Offers::UIPopUpEraOffer::Instance()) popup->Show(true);
}

void UIPageStages::OnClickBtnSkillUpgrades() {
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->ButtonClicked("skills");
    if (auto* popup = Popups::SkillUpgrade::UIPopUpSkillUpgrade::Instance()) popup->Show(true);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
