// The resource bars of the shipped game: the main screen's top bar and its add buttons, the run
// screen's bars that the currency of a run flies to, and the prestige bar of the level end.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/testing/ShippedGame.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/flow/screens/UIScreenComplete.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/UIResourceBar.h"
#include "ui/framework/UIResourceRegenerationBar.h"
#include "ui/framework/UIManager.h"
#include "game/level/LevelManager.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "ui/framework/UIBannerHooks.h"
#include "ui/framework/widgets/UISliderStaged.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/track/CurrencyParticleController.h"

namespace {

using Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Screens::Complete::UIScreenComplete;
using Vexa::Game::UI::Screens::Game::UIScreenGame;
using Vexa::Game::UI::Screens::Main::UIScreenMain;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBar;

class ResourceBars : public ::testing::Test {
protected:
    ResourceBars() {
        Vexa::Testing::InstallShippedGame();
        booted = Vexa::Testing::BootShippedGame(h);
    }
    ~ResourceBars() override { engine::Application::SetIsPlaying(false); }

    static UIResourceBar* Bar(engine::Component* screen, const std::string& path) {
        engine::Transform* t = screen->transform()->Find(path);
        return t ? t->GetComponent<UIResourceBar>() : nullptr;
    }
    static engine::RectTransform* RectOf(engine::Component* screen, const std::string& path) {
        return static_cast<engine::RectTransform*>(screen->transform()->Find(path));
    }
    static std::string Shown(UIResourceBar* bar) { return bar->textValue->text(); }
    static std::int64_t Wallet(DB_Currency* currency) {
        return WalletManager::Instance()->GetBalance(currency)->Amount();
    }
    void Tap(engine::Transform* t) {
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << t->gameObject()->name() << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(t));
        h.Step(3);
    }
    void StartRun() {
        Tap(UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/ButtonPlay"));
        ASSERT_TRUE(
            h.StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }, 600));
    }
    // Leaves the first era: the next show of the main screen is the second era's.
    void IntoSecondEra() {
        DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(12);
        UIScreenMain::Instance()->Hide(false);
        h.Step(2);
        UIScreenMain::Instance()->Show(false);
        h.StepSeconds(0.5f);
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    bool booted = false;
};

TEST_F(ResourceBars, TheTopBarShowsTheWalletAndThePrestigeBarOnlyFromTheSecondEra) {
    ASSERT_TRUE(booted);
    h.StepSeconds(0.5f);
    UIScreenMain* main = UIScreenMain::Instance();
    struct Case {
        const char* bar;
        DB_Currency* currency;
    };
    const Case cases[] = {{"ResourceBarCash", DB_Currency::E_Cash()},
                          {"ResourceBarDiamond", DB_Currency::E_Diamond()},
                          {"ResourceBarGold", DB_Currency::E_Gold()}};
    for (const Case& c : cases) {
        UIResourceBar* bar = Bar(main, std::string("Container/TopBar/") + c.bar);
        ASSERT_NE(bar, nullptr) << c.bar;
        EXPECT_TRUE(bar->IsVisible()) << c.bar;
        EXPECT_EQ(Shown(bar), LongExtensions::GetPrettyValue(Wallet(c.currency))) << c.bar;
    }
    UIResourceBar* prestige = Bar(main, "Container/TopBar/ResourceBarPrestige");
    ASSERT_NE(prestige, nullptr);
    EXPECT_FALSE(prestige->IsVisible()) << "hidden in the first era";
    // The first level shows the Energy bar without its add button; the row closes up over the
    // hidden Prestige bar.
    EXPECT_TRUE(Bar(main, "Container/TopBar/ResourceBarEnergy")->IsVisible());
    EXPECT_FALSE(
        main->transform()->Find("Container/TopBar/ResourceBarEnergy/Container/ButtonAdd")->gameObject()->activeSelf());
    const float firstRowWidth = RectOf(main, "Container/TopBar")->sizeDelta().x;
    EXPECT_LT(RectOf(main, "Container/TopBar/ResourceBarDiamond")->GetWorldCorners()[2].x,
              RectOf(main, "Container/TopBar/ResourceBarGold")->GetWorldCorners()[0].x + 0.5f);

    IntoSecondEra();
    EXPECT_TRUE(prestige->IsVisible());
    UIResourceBar* energy = Bar(main, "Container/TopBar/ResourceBarEnergy");
    ASSERT_TRUE(main->transform()
                    ->Find("Container/TopBar/ResourceBarEnergy/Container/ButtonAdd")
                    ->gameObject()
                    ->activeInHierarchy());
    EXPECT_EQ(Shown(energy), LongExtensions::GetPrettyValue(Wallet(DB_Currency::E_Energy())));
    EXPECT_EQ(energy->maxValue->text().substr(0, 1), "/");
    EXPECT_GT(RectOf(main, "Container/TopBar")->sizeDelta().x, firstRowWidth + 150.f)
        << "the row widens for the Prestige bar";
}

TEST_F(ResourceBars, TheAddButtonsOpenTheShopPageAndTheEnergyPopup) {
    ASSERT_TRUE(booted);
    IntoSecondEra();
    UIScreenMain* main = UIScreenMain::Instance();
    for (const char* bar : {"ResourceBarCash", "ResourceBarDiamond", "ResourceBarGold"}) {
        main->paginationSystem->ChangePage(0);
        h.StepSeconds(1.f);
        Tap(main->transform()->Find(std::string("Container/TopBar/") + bar + "/Container/ButtonAdd"));
        h.StepSeconds(1.f);
        EXPECT_EQ(main->paginationSystem->CurrentPageIndex(), 1) << bar << " opens the shop page";
    }
    EXPECT_EQ(main->transform()->Find("Container/TopBar/ResourceBarPrestige/Container/ButtonAdd"), nullptr);

    auto* energy = Vexa::Game::UI::Popups::Energy::UIPopUpEnergy::Instance();
    EXPECT_FALSE(energy->IsVisible());
    engine::Transform* add = main->transform()->Find("Container/TopBar/ResourceBarEnergy/Container/ButtonAdd");
    Tap(add);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(energy->IsVisible());
}

// The squad shoots the money of the road; each payout flies a pooled particle to the run
// screen's Cash bar, which counts up to the wallet's amount when it lands.
TEST_F(ResourceBars, CashCollectedInARunLandsOnTheRunScreensBarAndItsNumberReachesTheWallets) {
    ASSERT_TRUE(booted);
    StartRun();
    UIResourceBar* bar = Bar(UIScreenGame::Instance(), "Container/Resources/ResourceBarCash");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isActiveAndEnabled());
    const std::int64_t before = Wallet(DB_Currency::E_Cash());
    EXPECT_EQ(bar->DisplayedBalance(), before);

    using Vexa::Game::Components::Collectibles::CurrencyParticleController;
    int landed = 0;
    ASSERT_TRUE(h.StepUntil([&] { return Wallet(DB_Currency::E_Cash()) > before; }, 60 * 100)) << "no Cash in the run";
    for (auto* particle : engine::SceneManager::FindObjectsByType<CurrencyParticleController>(true))
        if (particle->BalanceData() == DB_CurrencyBalance::E_Cash() &&
            particle->gameObject()->name() != "particle_Cash")
            ++landed;
    EXPECT_GT(landed, 0) << "a pooled Cash particle flew to the bar";
    // A batch counts up once its first particle has flown to the bar; the road's next payouts
    // may start batches of their own meanwhile.
    ASSERT_TRUE(h.StepUntil([&] { return bar->DisplayedBalance() == Wallet(DB_Currency::E_Cash()); }, 60 * 5));
    EXPECT_EQ(Shown(bar), LongExtensions::GetPrettyValue(Wallet(DB_Currency::E_Cash())));
    EXPECT_FALSE(log.HasLine("Particle prefab is not assigned in UIResourceBar."));
}

// From the second era a run's end shows the levels counted towards the next prestige, and the
// bar moves on by the level just won.
TEST_F(ResourceBars, TheLevelEndShowsThePrestigeBarFromTheSecondEra) {
    ASSERT_TRUE(booted);
    struct Case {
        int era;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        progress->SetCurrentEraIndex(c.era);
        progress->SetPrestigeLevelProgress(3);
        UIScreenComplete* complete = UIScreenComplete::Instance();
        complete->Show(true);
        h.Step(1);
        auto* slider = complete->sliderPrestigeBar.get();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->gameObject()->activeInHierarchy(), c.shown) << "era " << c.era;
        if (c.shown) {
            const int interval = Vexa::Game::Managers::PrestigeManager::LevelInterval();
            EXPECT_EQ(complete->txtPrestigeBar->text(), "3/" + std::to_string(interval));
            EXPECT_NEAR(slider->value(), 1.f - 3.f / static_cast<float>(interval), 1e-4);
            h.StepSeconds(1.5f);
            EXPECT_EQ(complete->txtPrestigeBar->text(), "4/" + std::to_string(interval));
            EXPECT_NEAR(slider->value(), 1.f - 4.f / static_cast<float>(interval), 1e-4);
        }
        complete->Hide(false);
        h.Step(2);
    }
}

// The stages page's level marks show the block of five that holds the level about to be played:
// the marks behind it past, its own current.
TEST_F(ResourceBars, TheStagesPageMarksTheLevelAboutToBePlayed) {
    ASSERT_TRUE(booted);
    using Vexa::UI::Core::Components::Slider::Staged::UISliderStaged;
    using State = Vexa::UI::Core::Components::Slider::Staged::UISliderStagedMark::eState;
    auto* stages =
        UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageStages/Container/LevelStages");
    ASSERT_NE(stages, nullptr);
    auto* slider = stages->GetComponent<UISliderStaged>();
    // Each show glides from the first mark to the level's, so the marks it passes turn past; the
    // first stage is never made current from the start.
    constexpr State N = State::Next, C = State::Current, P = State::Past;
    struct Case {
        int level;
        const char* first;  // the first mark's number
        float value;
        std::vector<State> states;
    };
    const Case cases[] = {
        {0, "1", 0.f, {N, N, N, N, N}},
        {7, "6", 2.f, {P, P, C, N, N}},
        {13, "11", 3.f, {P, P, P, C, N}},
        {100000008, "100000006", 3.f, {P, P, P, C, N}},  // a block number past a float's whole numbers
    };
    for (const Case& c : cases) {
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(c.level);
        UIScreenMain::Instance()->Hide(false);
        h.Step(2);
        UIScreenMain::Instance()->Show(false);
        h.StepSeconds(1.f);
        ASSERT_EQ(slider->Stages().size(), 5u);
        std::vector<State> states;
        for (const auto& mark : slider->Stages()) states.push_back(mark->state());
        EXPECT_EQ(states, c.states) << "level " << c.level;
        EXPECT_EQ(slider->value(), c.value) << "level " << c.level;
        EXPECT_EQ(slider->Stages()[0]->CurrentState->TextStage->text(), c.first) << "level " << c.level;
    }
}

// A banner shown over the run lifts the run screen's bottom strip by the banner's height, and
// its removal puts the strip back.
TEST_F(ResourceBars, ABannerLiftsTheRunScreensBottomStrip) {
    ASSERT_TRUE(booted);
    StartRun();
    engine::Transform* tracker =
        UIScreenGame::Instance()->transform()->Find("Container/BottomSafeArea/WaterJetEvolverSliderTracker");
    ASSERT_NE(tracker, nullptr);
    const auto y = [tracker] { return static_cast<engine::RectTransform*>(tracker)->GetWorldCorners()[0].y; };
    const float resting = y();
    bool shown = true;
    Vexa::UI::Core::Components::UIBannerState::SetSource([&shown] {
        return Vexa::UI::Core::Components::UIBannerState{shown, shown};
    });
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnBannerLoad());
    h.Step(2);
    const float lifted = y();
    EXPECT_GT(lifted, resting + 50.f);
    shown = false;
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnBannerDestroy());
    h.Step(2);
    EXPECT_NEAR(y(), resting, 0.5f);
}

// A bought pack's Diamonds fly from the screen centre to the top bar's Diamond bar on the canvas,
// which counts up to the wallet's amount when the first of them lands.
TEST_F(ResourceBars, ABoughtPackFliesItsDiamondsToTheTopBar) {
    ASSERT_TRUE(booted);
    UIScreenMain* main = UIScreenMain::Instance();
    UIResourceBar* bar = Bar(main, "Container/TopBar/ResourceBarDiamond");
    const std::int64_t before = Wallet(DB_Currency::E_Diamond());
    Tap(main->transform()->Find("Container/TabShop"));
    h.StepSeconds(1.f);
    engine::Transform* pack = nullptr;
    for (auto* t : main->GetComponentsInChildren<engine::RectTransform>(false))
        if (t->gameObject()->name() == "shop_item_button_Diamond Handful") pack = t;
    ASSERT_NE(pack, nullptr);
    // The shop list scrolled as a player drags it, until the pack is in its view.
    if (auto* scroll = pack->GetComponentInParent<engine::ScrollRect>()) {
        for (int drags = 0; drags < 8; ++drags) {
            const auto view = static_cast<engine::RectTransform*>(scroll->viewport())->GetWorldCorners();
            const auto card = static_cast<engine::RectTransform*>(pack)->GetWorldCorners();
            if (card[0].y >= view[0].y && card[2].y <= view[2].y) break;
            const glm::vec2 centre = (glm::vec2(view[0]) + glm::vec2(view[2])) * 0.5f;
            const float move = std::clamp(centre.y - (card[0].y + card[2].y) * 0.5f, -(view[2].y - view[0].y) * 0.4f,
                                          (view[2].y - view[0].y) * 0.4f);
            engine::Input::scripted().Drag(centre - glm::vec2(0.f, move * 0.5f), centre + glm::vec2(0.f, move * 0.5f),
                                           10);
            h.Step(12);
        }
    }
    Tap(pack);
    bool flew = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            flew = flew || Vexa::Game::Managers::UIManager::Instance()->TopLayerCanvas()->Find(
                               "ParticleAttraction(Clone)") != nullptr;
            return Wallet(DB_Currency::E_Diamond()) > before;
        },
        600));
    EXPECT_LT(bar->DisplayedBalance(), Wallet(DB_Currency::E_Diamond())) << "the number waits for the particles";
    ASSERT_TRUE(h.StepUntil(
        [&] {
            flew = flew || Vexa::Game::Managers::UIManager::Instance()->TopLayerCanvas()->Find(
                               "ParticleAttraction(Clone)") != nullptr;
            return bar->DisplayedBalance() == Wallet(DB_Currency::E_Diamond());
        },
        300));
    EXPECT_TRUE(flew) << "the canvas fly-in played";
    EXPECT_EQ(Shown(bar), LongExtensions::GetPrettyValue(Wallet(DB_Currency::E_Diamond())));
    h.StepSeconds(2.f);
    EXPECT_EQ(Vexa::Game::Managers::UIManager::Instance()->TopLayerCanvas()->Find("ParticleAttraction(Clone)"), nullptr)
        << "the fly-in removes itself after its last particle";
}

// An add paid from the world (a sender, no canvas fly-in) reaches every bar of its currency on
// screen, whether the bar has pooled particles for it or none: each number ends on the wallet's.
TEST_F(ResourceBars, EveryBarOnScreenReachesAWorldPaidAdd) {
    ASSERT_TRUE(booted);
    IntoSecondEra();
    UIScreenMain* main = UIScreenMain::Instance();
    engine::GameObject* sender = engine::GameObject::Create("Pickup");
    std::vector<UIResourceBar*> bars;
    for (UIResourceBar* bar : main->GetComponentsInChildren<UIResourceBar>(false))
        if (bar->isActiveAndEnabled()) bars.push_back(bar);
    ASSERT_EQ(bars.size(), 5u) << "the top bar with the Prestige bar";
    log.Clear();
    for (UIResourceBar* bar : bars) {
        DB_Currency* currency = bar->BalanceData()->Currency();
        SCOPED_TRACE(currency->name());
        WalletManager::Instance()->AddBalance(currency, 7, "test", "test", sender, 3, false);
        ASSERT_TRUE(h.StepUntil([&] { return bar->DisplayedBalance() == Wallet(currency); }, 300));
        EXPECT_EQ(Shown(bar), LongExtensions::GetPrettyValue(Wallet(currency)));
    }
}

// Below its maximum, the Energy bar counts down to the next refill under it; at the maximum the
// countdown is gone.
TEST_F(ResourceBars, TheEnergyBarCountsDownToTheNextRefillBelowItsMaximum) {
    ASSERT_TRUE(booted);
    UIScreenMain* main = UIScreenMain::Instance();
    auto* countdown = main->transform()
                          ->Find("Container/TopBar/ResourceBarEnergy/Container/Regeneration")
                          ->GetComponent<Vexa::UI::Core::Components::ResourceBar::UIResourceRegenerationBar>();
    ASSERT_NE(countdown, nullptr);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(countdown->IsVisible()) << "a new player's Energy is full";
    StartRun();
    Vexa::Game::Components::RunnerLevel::LevelManager::Instance()->FinishLevel(
        Vexa::Game::Components::RunnerLevel::LevelManager::eFinishState::Win, false);
    ASSERT_TRUE(h.StepUntil([] { return UIScreenComplete::Instance()->IsVisible(); }, 600));
    h.StepSeconds(0.5f);
    Tap(UIScreenComplete::Instance()->transform()->Find("Container/ButtonNoThanks"));
    ASSERT_TRUE(h.StepUntil([] { return Vexa::Testing::InMainMenu(); }, 1200));
    h.StepSeconds(1.f);
    EXPECT_TRUE(countdown->IsVisible()) << "one Energy was spent on the run";
    const std::string time = countdown->txtTime->text();
    EXPECT_FALSE(time.empty());
    EXPECT_EQ(time.back(), 's') << time;
}

}  // namespace
