/*
 * Runs the whole game inside a gtest fixture and drives it as a player would: construction boots
 * it to the main menu, then tests tap transforms found by path and step frames so the game can
 * react. The helpers keep no state of their own and reach the game through its singletons, so they
 * need a finished boot. Progress crosses a restart by way of PlayerDataSo's save.
 */
#include "ui/flow/bonuses/tests/BonusesFixture.h"

#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/pages/stages/AlertManagers.h"

namespace bonuses_testing {

using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

namespace {

using Vexa::Testing::InMainMenu;

}  // namespace

// A failed assertion in Boot doesn't stop the constructors of derived fixtures, which still run;
// gtest then skips the test body.
BonusesFixture::BonusesFixture() { Boot(); }
BonusesFixture::~BonusesFixture() { engine::Application::SetIsPlaying(false); }

void BonusesFixture::Boot() {
    Vexa::Testing::InstallShippedGame();
    ASSERT_TRUE(Vexa::Testing::BootShippedGame(h)) << "never reached the main menu";
    h.Step(30);
}

void BonusesFixture::RestartGame() {
    // Saving comes first, so what a test changed in memory is written before the game goes down
    // and Boot starts it again.
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    engine::App::SendApplicationQuit();
    h.Restart();
    Boot();
}

engine::Transform* BonusesFixture::Stages(const std::string& path) const {
    return UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/" + path);
}

void BonusesFixture::TapStages(const std::string& path) {
    engine::Transform* button = Stages(path);
    // A failed ASSERT leaves only this helper, so the calling test carries on with its next line.
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
    engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
    h.Step(3);
}

std::int64_t BonusesFixture::Balance(DB_Currency* currency) {
    return WalletManager::Instance()->GetBalance(currency)->Amount();
}

void BonusesFixture::SetBalance(DB_Currency* currency, std::int64_t amount) {
    WalletManager::Instance()->SetBalance(currency, amount);
}

bool BonusesFixture::MoneyToastShown() {
    auto* manager = Vexa::Game::Managers::Alert::MoneyAlertManager::Instance();
    if (manager == nullptr) return false;
    engine::Transform* toast = manager->transform()->Find("Toast");
    auto* group = toast ? toast->GetComponent<engine::CanvasGroup>() : nullptr;
    // Visibility is judged by alpha alone: 0 counts as hidden, and anything above it, even halfway
    // through a fade, as shown.
    return group != nullptr && group->alpha() > 0.f;
}

void BonusesFixture::MarkPastFirstLevelAndGameSpeedUnlocked() {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    progress->SetActualLevelIndex(1);
    // GameSpeedBonusLocked sets the level index without this flag, and there the game-speed button
    // stays hidden.
    progress->SetIsShowedGameSpeedButton(true);
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
}

}  // namespace bonuses_testing
