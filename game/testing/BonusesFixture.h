// The shipped game booted headless on a data folder, with taps on the stages page's buttons at
// their rects through the event system, and a restart on the same folder.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/testing/ShippedGame.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/pages/stages/AlertManagers.h"

namespace bonuses_testing {

class BonusesFixture : public ::testing::Test {
protected:
    BonusesFixture();
    ~BonusesFixture() override;

    // Boots the shipped game and waits for the main menu.
    void Boot();
    // Saves, quits and boots again on the same data folder.
    void RestartGame();

    // The stages page's child at path, tapped at the centre of its rect; a few frames go by.
    void TapStages(const std::string& path);
    engine::Transform* Stages(const std::string& path) const;
    bool StepUntil(const std::function<bool()>& done, int frames = 600) { return h.StepUntil(done, frames); }

    static std::int64_t Balance(DB_Currency* currency);
    static void SetBalance(DB_Currency* currency, std::int64_t amount);
    // The not-enough-money toast is on screen.
    static bool MoneyToastShown();
    // Leaves the very first level behind (the bonuses are not offered there), saved.
    static void MarkPastFirstLevelAndGameSpeedUnlocked();

    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

inline BonusesFixture::BonusesFixture() { Boot(); }
inline BonusesFixture::~BonusesFixture() { engine::Application::SetIsPlaying(false); }

inline void BonusesFixture::Boot() {
    Vexa::Testing::InstallShippedGame();
    ASSERT_TRUE(Vexa::Testing::BootShippedGame(h)) << "never reached the main menu";
    h.Step(30);
}

inline void BonusesFixture::RestartGame() {
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    engine::App::SendApplicationQuit();
    h.Restart();
    Boot();
}

inline engine::Transform* BonusesFixture::Stages(const std::string& path) const {
    return UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/" + path);
}

inline void BonusesFixture::TapStages(const std::string& path) {
    engine::Transform* button = Stages(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
    engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
    h.Step(3);
}

inline std::int64_t BonusesFixture::Balance(DB_Currency* currency) {
    return WalletManager::Instance()->GetBalance(currency)->Amount();
}

inline void BonusesFixture::SetBalance(DB_Currency* currency, std::int64_t amount) {
    WalletManager::Instance()->SetBalance(currency, amount);
}

inline bool BonusesFixture::MoneyToastShown() {
    auto* manager = Vexa::Game::Managers::Alert::MoneyAlertManager::Instance();
    if (manager == nullptr) return false;
    engine::Transform* toast = manager->transform()->Find("Toast");
    auto* group = toast ? toast->GetComponent<engine::CanvasGroup>() : nullptr;
    return group != nullptr && group->alpha() > 0.f;
}

inline void BonusesFixture::MarkPastFirstLevelAndGameSpeedUnlocked() {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    progress->SetActualLevelIndex(1);
    progress->SetIsShowedGameSpeedButton(true);
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
}

}  // namespace bonuses_testing
