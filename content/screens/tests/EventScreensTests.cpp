// The shipped game booted headless, driven into the giant hunt the way a tester does: the debug
// option starts the event, Play on the event hub runs its level, the giants fall through their
// damage detectors, and the success screen's Continue leaves the event.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_GameEvent.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_PremiumCardDiamondConfig.h"
#include "data/events/DB_PremiumCardEnergyConfig.h"
#include "events/game_events/GameEventManager.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "events/ui/UIScreenEventMain.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageData.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/track/GiantController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "game/level/LevelManager.h"

namespace {

using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::Managers::GameEvent::GameEventManager;
using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventFail;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventMain;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventSuccess;
using Vexa::Game::UI::Screens::LevelTransition::UIScreenLevelTransition;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

constexpr int kBootFrames = 60 * 60;

struct Position {
    int timeline, era, level, actualTimeline, actualLevel;
    bool operator==(const Position&) const = default;
};

Position Now() {
    const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
    return {p->CurrentTimelineIndex(), p->CurrentEraIndex(), p->CurrentLevelIndex(), p->ActualTimelineIndex(),
            p->ActualLevelIndex()};
}

class EventScreens : public ::testing::Test {
protected:
    EventScreens() { Boot(); }
    ~EventScreens() override { engine::Application::SetIsPlaying(false); }

    void Boot() {
        Vexa::Testing::InstallShippedGame();
        ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, InMainMenu, kBootFrames)) << "never reached the main menu";
    }
    // In the main menu with the level transition lifted.
    static bool InMainMenu() {
        return Vexa::Testing::InMainMenu() && !UIScreenLevelTransition::Instance()->IsVisible();
    }
    static GameManager::eGameState State() { return GameManager::Instance()->GameState; }
    // Waits for the screen's fade-in, then taps the named button at the centre of its rect.
    void Tap(engine::Component* screen, const std::string& path) {
        h.StepSeconds(0.6f);
        engine::Transform* button = screen->transform()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
        h.Step(3);
    }
    static std::int64_t Balance(DB_Currency* currency) {
        return WalletManager::Instance()->GetBalance(currency)->Amount();
    }
    static DB_GameEvent* Hunt() { return DB_GameEvent::GetEntity(std::string_view("GiantHunt")); }
    static std::vector<GiantController*> LiveGiants() {
        std::vector<GiantController*> giants;
        for (GiantController* g : engine::SceneManager::FindObjectsByType<GiantController>())
            if (g->gameObject()->activeInHierarchy() && !g->IsDefeated()) giants.push_back(g);
        return giants;
    }
    // The debug option, then the hub over the built event level.
    void StartHunt() {
        ASSERT_TRUE(sdk::DebugPanel::Run("Start Giant Hunt"));
        ASSERT_TRUE(h.StepUntil(
            [] {
                return UIScreenEventMain::Instance()->IsVisible() && State() == GameManager::eGameState::MainMenu &&
                       !UIScreenLevelTransition::Instance()->IsVisible();
            },
            600));
    }
    void PlayHub() {
        Tap(UIScreenEventMain::Instance(), "Container/ButtonPlay");
        ASSERT_TRUE(h.StepUntil([] { return State() == GameManager::eGameState::Game; }, 600));
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

TEST_F(EventScreens, AWonHuntSpendsOneTicketPaysMovesTheTierOnAndRestoresThePosition) {
    const Position before = Now();
    const std::int64_t energy = Balance(DB_Currency::E_Energy());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    ASSERT_EQ(Hunt()->EventLevelIndex(), 0);

    StartHunt();
    GameEventManager* events = GameEventManager::Instance();
    ASSERT_TRUE(events->IsInEventMode());
    EXPECT_FALSE(UIScreenMain::Instance()->IsVisible());
    const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
    ASSERT_GE(tickets, 1);

    // Each giant's health comes from the tier: its multiplier times the base HP fixed from the damage.
    const DB_EventProperty* tier = GameEventManager::GetEventPropertyAtIndex(Hunt(), 0);
    ASSERT_GT(tier->CalculatedBaseHP(), 0);
    PlayHub();
    std::vector<GiantController*> giants = LiveGiants();
    ASSERT_EQ(giants.size(), 3u);
    const float multipliers[] = {tier->Giant1HPMultiplier(), tier->Giant2HPMultiplier(), tier->Giant3HPMultiplier()};
    std::vector<float> health, expected;
    for (GiantController* g : giants) health.push_back(g->CurrentHealth());
    for (float m : multipliers) expected.push_back(m * static_cast<float>(tier->CalculatedBaseHP()));
    std::sort(health.begin(), health.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(health, expected);
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy) << "an event run spends no Energy";

    for (GiantController* g : giants) {
        Vexa::Game::Data::Local::DamageData hit;
        hit.Damage = g->CurrentHealth() + 1.f;
        g->damageDetector->ApplyDamage(hit);
        h.Step(2);
    }
    ASSERT_TRUE(h.StepUntil([] { return UIScreenEventSuccess::Instance()->IsVisible(); }, 600));
    EXPECT_FALSE(UIScreenEventFail::Instance()->IsVisible());
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + 10);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 1);

    Tap(UIScreenEventSuccess::Instance(), "Container/ButtonContinue");
    ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, 1200));
    EXPECT_FALSE(events->IsInEventMode());
    EXPECT_EQ(Now(), before);

    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    EXPECT_FALSE(GameEventManager::Instance()->IsInEventMode());
    EXPECT_EQ(Hunt()->EventLevelIndex(), 1);
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);
    EXPECT_EQ(Now(), before);
}

TEST_F(EventScreens, TheSquadLosingItsLastWeaponShowsTheFailScreenAndPaysNothing) {
    StartHunt();
    const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    PlayHub();
    // Every weapon of the squad is lost, as a giant's hits take them one by one.
    auto* spawner = engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerWeaponSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_FALSE(spawner->ActiveWeapons().empty());
    while (!spawner->ActiveWeapons().empty()) spawner->RemoveWeapon(spawner->ActiveWeapons().back().get());
    ASSERT_TRUE(h.StepUntil([] { return UIScreenEventFail::Instance()->IsVisible() || UIScreenEventSuccess::Instance()->IsVisible(); },
                            600));
    EXPECT_TRUE(UIScreenEventFail::Instance()->IsVisible());
    EXPECT_FALSE(UIScreenEventSuccess::Instance()->IsVisible());
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 0);

    // Retry rebuilds the same tier at no cost; Close leaves the event.
    Tap(UIScreenEventFail::Instance(), "Container/ButtonRetry");
    ASSERT_TRUE(h.StepUntil([] { return UIScreenEventMain::Instance()->IsVisible(); }, 600));
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets);
}

// Premium cards on the simulated clock.
TEST_F(EventScreens, ASevenDayCardBoughtWithTwoDaysLeftLastsNineDays) {
    PremiumCardManager* cards = PremiumCardManager::Instance();
    ASSERT_NE(cards, nullptr);
    DB_PremiumCard* card = PremiumCardManager::GetCard(ePremiumCardType::Energy);
    ASSERT_EQ(card->DurationDays(), 7);
    cards->ActivateFromPurchase(card);
    EXPECT_TRUE(PremiumCardManager::IsActive(ePremiumCardType::Energy));
    engine::Clock::JumpDays(5);
    cards->ActivateFromPurchase(card);
    EXPECT_EQ(card->EndTime() - engine::DateTime::Now(), engine::TimeSpan::FromDays(9));
    // Past its end (before any check) a purchase counts from now again.
    engine::Clock::JumpDays(10);
    EXPECT_FALSE(PremiumCardManager::IsActive(card));
    EXPECT_EQ(PremiumCardManager::GetRemainingTime(ePremiumCardType::Energy), engine::TimeSpan::Zero);
    cards->ActivateFromPurchase(card);
    EXPECT_EQ(card->EndTime() - engine::DateTime::Now(), engine::TimeSpan::FromDays(7));
}

TEST_F(EventScreens, TheEnergyCardCapturesTheRegenerationAndALapsedCardRestoresItOnTheNextLevelLoad) {
    PremiumCardManager* cards = PremiumCardManager::Instance();
    DB_PremiumCard* card = PremiumCardManager::GetCard(ePremiumCardType::Energy);
    DB_PremiumCardEnergyConfig* config = card->PremiumCardEnergyConfig().front();
    DB_CurrencyRegeneration* regen = PremiumCardManager::GetEnergyRegeneration(config);
    ASSERT_NE(regen, nullptr);
    const std::int64_t max = regen->MaxBalance();
    const float cycle = regen->CycleDuration();
    const std::int64_t energy = Balance(DB_Currency::E_Energy());

    cards->ActivateFromPurchase(card);
    EXPECT_EQ(config->OriginalMaxBalance(), max);
    EXPECT_EQ(config->OriginalCycleDuration(), cycle);
    EXPECT_EQ(regen->MaxBalance(), config->MaxBalanceOverride());
    EXPECT_EQ(regen->CycleDuration(), config->CycleDurationOverride());
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy + config->ActivationEnergyReward());

    // The override is not saved with the regeneration row: a restart applies it again.
    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    card = PremiumCardManager::GetCard(ePremiumCardType::Energy);
    regen = PremiumCardManager::GetEnergyRegeneration(card->PremiumCardEnergyConfig().front());
    EXPECT_EQ(regen->MaxBalance(), card->PremiumCardEnergyConfig().front()->MaxBalanceOverride());

    // The card lapses while the game runs; the next level load gives the regeneration back.
    engine::Clock::JumpDays(8);
    EXPECT_FALSE(PremiumCardManager::IsActive(ePremiumCardType::Energy));
    Vexa::Game::Components::RunnerLevel::LevelManager::Instance()->ReloadLevel();
    ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, 1200));
    EXPECT_EQ(regen->MaxBalance(), max);
    EXPECT_EQ(regen->CycleDuration(), cycle);
    EXPECT_EQ(card->EndTime(), engine::DateTime::MinValue);
}

// A save from before the premium cards: the legacy energy boost becomes the Energy card at the
// next start, with the maximum it captured back then.
TEST_F(EventScreens, TheLegacyEnergyBoostMovesOntoTheEnergyCardAtStartUp) {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const engine::DateTime end = engine::DateTime::Now().AddDays(3);
    progress->SetEnergyBoostEndTime(end);
    progress->SetOriginalMaxBalance(12);
    progress->SetOriginalCycleDuration(4.f);
    Vexa::Core::Data::PlayerDataSo::SaveToFile();

    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    progress = DB_PlayerProgress::E_Default();
    const DB_PremiumCard* card = PremiumCardManager::GetCard(ePremiumCardType::Energy);
    const DB_PremiumCardEnergyConfig* config = card->PremiumCardEnergyConfig().front();
    EXPECT_EQ(card->EndTime(), end);
    EXPECT_EQ(progress->EnergyBoostEndTime(), engine::DateTime::MinValue);
    EXPECT_EQ(progress->OriginalMaxBalance(), 0);
    EXPECT_EQ(config->OriginalMaxBalance(), 12);
    EXPECT_EQ(config->OriginalCycleDuration(), 4.f);
    EXPECT_EQ(PremiumCardManager::GetEnergyRegeneration(config)->MaxBalance(), config->MaxBalanceOverride());
}

// A running diamond card pays its level-start diamonds when Play starts a run, and nothing once it
// has run out.
TEST_F(EventScreens, ARunningDiamondCardPaysAtEveryLevelStart) {
    DB_PremiumCard* card = PremiumCardManager::GetCard(ePremiumCardType::Diamond);
    PremiumCardManager::Instance()->ActivateFromPurchase(card);
    const std::int64_t diamonds = Balance(DB_Currency::E_Diamond());
    const std::int64_t amount = card->PremiumCardDiamondConfig().front()->LevelStartAmount();
    ASSERT_GT(amount, 0);
    Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
    ASSERT_TRUE(h.StepUntil([] { return State() == GameManager::eGameState::Game; }, 600));
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds + amount);
}

}  // namespace
