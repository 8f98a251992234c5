// The shipped game booted headless, driven into the giant hunt the way a tester does: the debug
// option starts the event, Play on the event hub runs its level, the giants fall through their
// damage detectors, and the success screen's Continue leaves the event.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "content/screens/tests/CoverLift.h"
#include "content/screens/tests/PressesWhileHiding.h"
#include "game/testing/ShippedGame.h"
#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_EventReward.h"
#include "game/combat/RunnerDamageCalculator.h"
#include <fmt/format.h>
#include "data/events/DB_GameEvent.h"
#include "data/events/DB_PremiumCard.h"
#include "data/events/DB_PremiumCardDiamondConfig.h"
#include "data/events/DB_PremiumCardEnergyConfig.h"
#include "events/game_events/GameEventManager.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "events/ui/UIButtonGameEvent.h"
#include "events/ui/UIEventRewardList.h"
#include "events/ui/UIPopUpGameEvent.h"
#include "events/ui/UIScreenEventMain.h"
#include "platform/canvas/Text.h"
#include "services/ads/AdManager.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/gear/UIPageGear.h"
#include "ui/pages/heroes/UIPageHero.h"
#include "ui/pages/stages/UIPopupSettings.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageData.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/track/GiantController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "game/level/LevelManager.h"
#include "game/meta/prestige/PrestigeRebuildManager.h"

namespace {

using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::Managers::GameEvent::GameEventManager;
using Vexa::Game::Managers::GameEvent::GameEventTicketRewardedGate;
using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
using Vexa::Game::UI::Popups::GameEvent::UIEventRewardList;
using Vexa::Game::UI::Popups::GameEvent::UIPopUpGameEvent;
using Vexa::Game::UI::Popups::GameEvent::UIPopUpGameEventRewards;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageCollection;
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
    // Taps the named button three times, two frames apart, while it stays on screen: the presses
    // of a player who taps again as the screen fades away.
    // Returns the taps taken as presses.
    int PressThriceWhileItHides(engine::Component* screen, const std::string& path) {
        return Vexa::Testing::PressThriceWhileItHides(h, screen, path);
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
    bool RewardedAdReady() {
        return h.StepUntil(
            [] {
                return Vexa::Core::Managers::AdManager::Instance() &&
                       Vexa::Core::Managers::AdManager::Instance()->IsRewardedAdReady();
            },
            60 * 30);
    }
    // Each giant takes one hit through its damage detector, a point more than its health.
    void FellTheGiants(const std::vector<GiantController*>& giants) {
        for (GiantController* g : giants) {
            Vexa::Game::Data::Local::DamageData hit;
            hit.Damage = g->CurrentHealth() + 1.f;
            g->damageDetector->ApplyDamage(hit);
            h.Step(2);
        }
    }

    void ShowTheCollectionPage() {
        Tap(UIScreenMain::Instance(), "Container/ButtonPageCollection");
        ASSERT_TRUE(h.StepUntil([] { return CollectionPage()->IsActivePage(); }, 300));
    }
    // The collection page's tab, then the event button on it; none when the page does not show.
    Vexa::Game::UI::Screen::Main::Pagination::Pages::UIButtonGameEvent* EventButtonOnTheCollectionPage() {
        ShowTheCollectionPage();
        if (!CollectionPage()->IsActivePage()) return nullptr;
        return CollectionPage()
            ->gameObject()
            ->GetComponentInChildren<Vexa::Game::UI::Screen::Main::Pagination::Pages::UIButtonGameEvent>(true);
    }
    // The collection page's tab, then the giant-hunt button on it: the event popup opens.
    void OpenPopupFromTheEventButton() {
        ShowTheCollectionPage();
        Tap(UIScreenMain::Instance(),
            "Container/Pagination/UIPageCollection/Container/UnlockedContent/ButtonGameEvent_GiantHunt/"
            "UnlockedContent");
        ASSERT_TRUE(h.StepUntil([] { return UIPopUpGameEvent::Instance()->IsVisible(); }, 300));
    }
    // The hunt open from the first era, every ticket spent, then its popup from the event button.
    void OpenPopupOutOfTickets() {
        Hunt()->SetUnlockEra(nullptr);
        WalletManager::Instance()->SpendBalance(Hunt()->TicketCurrency(), GameEventManager::GetTicketBalance(Hunt()),
                                                "test", "test", nullptr);
        OpenPopupFromTheEventButton();
    }
    static UIPageCollection* CollectionPage() {
        return engine::SceneManager::FindFirstObjectByType<UIPageCollection>(true);
    }
    static int ShownSlots(const UIEventRewardList* list) {
        int shown = 0;
        for (const auto* slot : list->Slots()) shown += slot->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeInHierarchy(); }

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
    // Each giant reads the multiplier of its own number, the nearest giant being giant 1.
    const float multipliers[] = {tier->Giant1HPMultiplier(), tier->Giant2HPMultiplier(), tier->Giant3HPMultiplier()};
    std::sort(giants.begin(), giants.end(), [](const GiantController* a, const GiantController* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GiantController* g = giants[static_cast<std::size_t>(i)];
        ASSERT_EQ(g->giantIndex, i);
        EXPECT_FLOAT_EQ(g->CurrentHealth(), multipliers[i] * static_cast<float>(tier->CalculatedBaseHP()));
        EXPECT_FLOAT_EQ(g->maxHealth, g->CurrentHealth());
    }
    EXPECT_EQ(Balance(DB_Currency::E_Energy()), energy) << "an event run spends no Energy";

    FellTheGiants(giants);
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
    ASSERT_TRUE(h.StepUntil(
        [] { return UIScreenEventFail::Instance()->IsVisible() || UIScreenEventSuccess::Instance()->IsVisible(); },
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

// The event hub's Play, pressed three times while the hub fades away, starts the level once.
TEST_F(EventScreens, TheHubsPlayPressedWhileTheHubHidesStartsOneLevel) {
    StartHunt();
    h.StepSeconds(0.6f);
    const int starts = log.Occurrences("[AnalyticManager] LevelStarted");
    PressThriceWhileItHides(UIScreenEventMain::Instance(), "Container/ButtonPlay");
    ASSERT_TRUE(h.StepUntil([] { return State() == GameManager::eGameState::Game; }, 600));
    h.StepSeconds(2.f);
    EXPECT_EQ(log.Occurrences("[AnalyticManager] LevelStarted") - starts, 1);
}

// The hub has two ways out, Play and Close; once one is pressed the hub fades away and a press of
// either while it fades does nothing: Play then Close runs the event level (no exit under it),
// Close then Play or Close again leaves the event once (one level load, no level start).
TEST_F(EventScreens, TheHubTakesOneWayOutWhileItHides) {
    const struct {
        const char* first;
        const char* second;
        bool plays;
    } cases[] = {
        {"Container/ButtonPlay", "Container/ButtonClose", true},
        {"Container/ButtonClose", "Container/ButtonPlay", false},
        {"Container/ButtonClose", "Container/ButtonClose", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        StartHunt();
        // The popup that the last case's exit reopened is put away, as the player would close it.
        if (UIPopUpGameEvent::Instance()->IsVisible()) UIPopUpGameEvent::Instance()->Hide(false);
        h.StepSeconds(0.6f);
        const int starts = log.Occurrences("[AnalyticManager] LevelStarted");
        const int loads = log.Occurrences("[UIManager] Show UIScreenLevelTransition");
        UIScreenEventMain* hub = UIScreenEventMain::Instance();
        engine::Transform* first = hub->transform()->Find(c.first);
        engine::Transform* second = hub->transform()->Find(c.second);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(first));
        h.Step(2);
        ASSERT_TRUE(second->gameObject()->activeInHierarchy()) << "the hub is still fading";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(second));
        h.Step(2);
        h.StepSeconds(5.f);
        EXPECT_EQ(GameEventManager::Instance()->IsInEventMode(), c.plays);
        EXPECT_EQ(log.Occurrences("[AnalyticManager] LevelStarted") - starts, c.plays ? 1 : 0);
        EXPECT_EQ(log.Occurrences("[UIManager] Show UIScreenLevelTransition") - loads, c.plays ? 0 : 1);
        EXPECT_EQ(State(), c.plays ? GameManager::eGameState::Game : GameManager::eGameState::MainMenu);
        // The run screen that Play shows is up only for the run, not over the main menu.
        EXPECT_EQ(Vexa::Game::UI::Screens::Game::UIScreenGame::Instance()->IsVisible(), c.plays);
        if (c.plays) {
            // Back to the main menu for the next case: the squad loses its weapons, the fail screen leaves.
            auto* spawner =
                engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerWeaponSpawner>();
            ASSERT_NE(spawner, nullptr);
            while (!spawner->ActiveWeapons().empty()) spawner->RemoveWeapon(spawner->ActiveWeapons().back().get());
            ASSERT_TRUE(h.StepUntil([] { return UIScreenEventFail::Instance()->IsVisible(); }, 600));
            Tap(UIScreenEventFail::Instance(), "Container/ButtonClose");
            ASSERT_TRUE(h.StepUntil(InMainMenu, 1200));
        }
        ASSERT_TRUE(h.StepUntil(InMainMenu, 1200));
        h.StepSeconds(1.f);
    }
}

// A standard level load over the event hub (here the debug GoToLevel on the current level) puts
// the hub away under the cover: the main screen comes up alone. From the main menu it changes nothing.
TEST_F(EventScreens, AStandardLoadPutsTheEventHubAwayUnderTheCover) {
    int loads = 0;
    const engine::ScopedSubscription onLoad = Vexa::Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnLevelLoad(), [&loads](const Vexa::Core::EventPayload*) { ++loads; });
    if (!Vexa::Game::DebugOptions::Current()) Vexa::Game::DebugOptions::Register();  // as vexa play does
    std::vector<bool> hubAtLift;
    const engine::ScopedSubscription onLift = UIScreenLevelTransition::Instance()->ActionHideStart.SubscribeScoped(
        [&hubAtLift] { hubAtLift.push_back(UIScreenEventMain::Instance()->IsVisible()); });
    for (const bool overHub : {false, true}) {
        SCOPED_TRACE(overHub ? "over the hub" : "from the main menu");
        if (overHub) StartHunt();
        h.StepSeconds(0.6f);
        hubAtLift.clear();
        const int before = loads;
        std::string message;
        ASSERT_TRUE(sdk::DebugPanel::Set("Level", std::to_string(Now().level + 1), &message)) << message;
        ASSERT_TRUE(sdk::DebugPanel::Run("GoToLevel", &message)) << message;
        ASSERT_TRUE(h.StepUntil([&] { return loads > before && InMainMenu(); }, 1200));
        EXPECT_EQ(loads, before + 1);
        EXPECT_EQ(hubAtLift, std::vector<bool>{false}) << "the hub is gone before the cover lifts";
        EXPECT_FALSE(UIScreenEventMain::Instance()->IsVisible());
        EXPECT_TRUE(UIScreenMain::Instance()->IsVisible());
    }
}

// The event level's load, like a standard one: the hub's state (the main menu) comes as the cover
// starts to lift, so the hub's buttons answer during the lift, and the level's load once it has.
TEST_F(EventScreens, TheEventHubsStateComesAsTheCoverStartsToLift) {
    h.StepSeconds(1.f);  // the start-up's own level load has gone by
    int loads = 0;
    const engine::ScopedSubscription onLoad = Vexa::Core::Managers::EventManager::Listen(
        DB_EventBus::E_OnLevelLoad(), [&loads](const Vexa::Core::EventPayload*) { ++loads; });
    ASSERT_TRUE(sdk::DebugPanel::Run("Start Giant Hunt"));
    Vexa::Testing::ExpectMainMenuThroughTheLift(h, loads);
    EXPECT_TRUE(UIScreenEventMain::Instance()->IsVisible());
    h.Step(2);
    EXPECT_EQ(loads, 1) << "the load as the lift ends";
    EXPECT_EQ(State(), GameManager::eGameState::MainMenu);
}

// The event popup's Challenge, pressed three times while the popup fades away, enters the event
// once: one level load, one hub.
TEST_F(EventScreens, ChallengePressedWhileThePopupHidesEntersOnce) {
    Hunt()->SetUnlockEra(nullptr);  // the hunt opens from the first era here
    OpenPopupFromTheEventButton();
    h.StepSeconds(0.6f);
    const int loads = log.Occurrences("[UIManager] Show UIScreenLevelTransition");
    PressThriceWhileItHides(UIPopUpGameEvent::Instance(), "Container/Panel/ButtonChallenge");
    h.StepSeconds(5.f);
    EXPECT_TRUE(UIScreenEventMain::Instance()->IsVisible());
    EXPECT_EQ(log.Occurrences("[UIManager] Show UIScreenLevelTransition") - loads, 1);
}

// Once Challenge has begun to hide the event popup, none of its other buttons takes a press while
// it fades: the event is entered once, into the hub.
class EventPopupButton : public EventScreens, public ::testing::WithParamInterface<const char*> {};

TEST_P(EventPopupButton, PressedWhileChallengeHidesThePopupIsNotTaken) {
    Hunt()->SetUnlockEra(nullptr);  // the hunt opens from the first era here
    OpenPopupFromTheEventButton();
    h.StepSeconds(0.6f);
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    const std::string path = std::string("Container/Panel/") + GetParam();
    engine::Transform* button = popup->transform()->Find(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
    const int loads = log.Occurrences("[UIManager] Show UIScreenLevelTransition");
    engine::Input::scripted().Tap(
        static_cast<engine::RectTransform*>(popup->transform()->Find("Container/Panel/ButtonChallenge")));
    h.Step(2);
    ASSERT_FALSE(popup->IsVisible()) << "the popup has begun to hide";
    EXPECT_EQ(PressThriceWhileItHides(popup, path), 0);
    h.StepSeconds(5.f);
    EXPECT_TRUE(UIScreenEventMain::Instance()->IsVisible());
    EXPECT_EQ(log.Occurrences("[UIManager] Show UIScreenLevelTransition") - loads, 1);
}

INSTANTIATE_TEST_SUITE_P(EventPopup, EventPopupButton, ::testing::Values("ButtonQuickWin", "ButtonClose"),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

// A tap beside the panel while Challenge hides the popup does not close it over the entry.
TEST_F(EventScreens, ATapBesideThePopupWhileChallengeHidesItEntersTheEvent) {
    Hunt()->SetUnlockEra(nullptr);
    OpenPopupFromTheEventButton();
    h.StepSeconds(0.6f);
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    const int loads = log.Occurrences("[UIManager] Show UIScreenLevelTransition");
    engine::Input::scripted().Tap(
        static_cast<engine::RectTransform*>(popup->transform()->Find("Container/Panel/ButtonChallenge")));
    h.Step(2);
    ASSERT_FALSE(popup->IsVisible()) << "the popup has begun to hide";
    engine::Input::scripted().Tap(glm::vec2{540, 1860});  // above the panel
    h.Step(2);
    h.StepSeconds(5.f);
    EXPECT_TRUE(UIScreenEventMain::Instance()->IsVisible());
    EXPECT_EQ(log.Occurrences("[UIManager] Show UIScreenLevelTransition") - loads, 1);
}

// Every way out of the event's result screens, pressed three times while the screen fades away,
// goes once: a second press ran the way out again when the fade ended (two level loads).
struct EventWayOut {
    bool win;
    const char* button;
};

class EventScreensWayOut : public EventScreens, public ::testing::WithParamInterface<EventWayOut> {};

TEST_P(EventScreensWayOut, PressedWhileTheScreenHidesGoesOnce) {
    StartHunt();
    PlayHub();
    if (GetParam().win) {
        FellTheGiants(LiveGiants());
    } else {
        auto* spawner =
            engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerWeaponSpawner>();
        ASSERT_NE(spawner, nullptr);
        while (!spawner->ActiveWeapons().empty()) spawner->RemoveWeapon(spawner->ActiveWeapons().back().get());
    }
    Vexa::UI::Core::Components::Element::UIElement* screen =
        GetParam().win ? static_cast<Vexa::UI::Core::Components::Element::UIElement*>(UIScreenEventSuccess::Instance())
                       : UIScreenEventFail::Instance();
    ASSERT_TRUE(h.StepUntil([screen] { return screen->IsVisible(); }, 600));
    h.Step(30);
    const int loads = log.Occurrences("[UIManager] Show UIScreenLevelTransition");
    PressThriceWhileItHides(screen, std::string("Container/") + GetParam().button);
    h.StepSeconds(5.f);
    EXPECT_EQ(log.Occurrences("[UIManager] Show UIScreenLevelTransition") - loads, 1);
}

INSTANTIATE_TEST_SUITE_P(EventResults, EventScreensWayOut,
                         ::testing::Values(EventWayOut{false, "ButtonRetry"}, EventWayOut{false, "ButtonClose"},
                                           EventWayOut{true, "ButtonContinue"}),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param.win ? "Success" : "Fail") + paramInfo.param.button;
                         });

// The way a player goes: the collection page's event button opens the popup on the frontier tier,
// Challenge plays it, and leaving brings the popup back on the next tier; all of it kept over a restart.
TEST_F(EventScreens, TheEventButtonsChallengePlaysTheTierAndLeavingReopensThePopupOnTheNext) {
    Hunt()->SetUnlockEra(nullptr);  // the hunt opens from the first era here
    const Position before = Now();
    const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    ASSERT_EQ(tickets, 3);

    OpenPopupFromTheEventButton();
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    EXPECT_EQ(popup->eventTitleText->text(), "Giant Hunt");
    EXPECT_EQ(popup->difficultyText->text(), "1");
    EXPECT_EQ(popup->ticketCountText->text(), "3/3");
    EXPECT_EQ(popup->sweepPreviousButtonText->text(), "Sweep Previous Rewards");
    EXPECT_FALSE(popup->previousDifficultyButton->interactable());
    EXPECT_FALSE(popup->nextDifficultyButton->interactable());
    EXPECT_FALSE(popup->sweepPreviousButton->interactable());
    EXPECT_TRUE(popup->challengeButton->interactable());
    EXPECT_FALSE(Shown(popup->rewardedTicketButton.get()));
    EXPECT_EQ(ShownSlots(popup->rewardList.get()), 2);
    EXPECT_GT(GameEventManager::GetEventPropertyAtIndex(Hunt(), 0)->CalculatedBaseHP(), 0)
        << "the popup fixes the frontier tier's base HP";

    Tap(popup, "Container/Panel/ButtonChallenge");
    ASSERT_TRUE(h.StepUntil(
        [] {
            return UIScreenEventMain::Instance()->IsVisible() && State() == GameManager::eGameState::MainMenu &&
                   !UIScreenLevelTransition::Instance()->IsVisible();
        },
        600));
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(UIScreenEventMain::Instance()->levelLabel->levelText->text(), "Difficulty 1/10");
    PlayHub();
    FellTheGiants(LiveGiants());
    ASSERT_TRUE(h.StepUntil([] { return UIScreenEventSuccess::Instance()->IsVisible(); }, 600));
    EXPECT_EQ(ShownSlots(UIScreenEventSuccess::Instance()->dynamicRewardList.get()), 2);
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);

    Tap(UIScreenEventSuccess::Instance(), "Container/ButtonContinue");
    ASSERT_TRUE(h.StepUntil([] { return InMainMenu() && UIPopUpGameEvent::Instance()->IsVisible(); }, 1200));
    EXPECT_FALSE(GameEventManager::Instance()->IsInEventMode());
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(CollectionPage()->IsActivePage()) << "the main screen opens on the page the event was entered from";
    EXPECT_EQ(popup->SelectedIndex(), 1);
    EXPECT_EQ(popup->difficultyText->text(), "2");
    EXPECT_EQ(popup->ticketCountText->text(), "2/3");
    EXPECT_TRUE(popup->previousDifficultyButton->interactable());
    EXPECT_EQ(popup->sweepPreviousButtonText->text(), "Sweep Previous Rewards");

    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    EXPECT_EQ(Hunt()->EventLevelIndex(), 1);
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);
    EXPECT_EQ(Now(), before);
}

// A locked event shows its cover and refuses the press.
TEST_F(EventScreens, ALockedEventButtonShowsItsUnlockTextAndOpensNothing) {
    auto* button = EventButtonOnTheCollectionPage();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->lockedContent->activeSelf());
    EXPECT_FALSE(button->unlockedContent->interactable());
    EXPECT_FALSE(button->unlockText->text().empty());
    EXPECT_EQ(button->difficultyText->text(), "1");
    EXPECT_EQ(button->ticketChancesLeftText->text(), "3");
    button->OnClick();
    h.Step(30);
    EXPECT_FALSE(UIPopUpGameEvent::Instance()->IsVisible());
    EXPECT_TRUE(log.HasLine("[GameEventLevelDebug] [TryEnterEvent] ABORT era not unlocked."));
}

// A frontier and a level count kept at the largest int show as it, never wrapped below 0: the
// event button's difficulty and the hub's level label.
TEST_F(EventScreens, TheEventButtonAndTheHubShowCountersAtTheIntLimitAsTheLimit) {
    const std::string max = std::to_string(std::numeric_limits<int>::max());
    GameEventManager::SetEventLevelIndex(Hunt(), std::numeric_limits<int>::max());
    auto* button = EventButtonOnTheCollectionPage();
    ASSERT_NE(button, nullptr);
    button->RefreshFromDatabase();
    EXPECT_EQ(button->difficultyText->text(), max);

    DB_PlayerProgress::E_Default()->SetActualLevelIndex(std::numeric_limits<int>::max());
    UIScreenEventMain::Instance()->Show(false);
    h.Step(3);
    EXPECT_EQ(UIScreenEventMain::Instance()->levelLabel->levelText->text(), "Level " + max);
}

// The rewarded ticket's button while the ticket currency has no wallet row is refused with an error
// naming it before any ad is shown: no ad is watched, nothing is credited, the watch not counted.
TEST_F(EventScreens, ARewardedTicketWithoutItsWalletRowIsRefusedAndNotCounted) {
    OpenPopupOutOfTickets();
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    ASSERT_TRUE(Shown(popup->rewardedTicketButton.get()));
    ASSERT_TRUE(RewardedAdReady());
    DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(Hunt()->TicketCurrency());
    row->SetCurrency(nullptr);
    Tap(popup, "Container/Panel/ButtonRewardedTicket");
    EXPECT_TRUE(log.ErrorMentions("[GameEventManager] No wallet row for " + Hunt()->TicketCurrency()->name()));
    h.StepSeconds(5.f);
    EXPECT_FALSE(log.Contains("Showing Rewarded Ad: ")) << "no ad is shown for a ticket that cannot be held";
    row->SetCurrency(Hunt()->TicketCurrency());
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), 0);
    EXPECT_EQ(Hunt()->TicketRewardedDailyWatchCount(), 0);
}

// The debug start tops the tickets up to the event's maximum; without their wallet row it says so
// and enters nothing, instead of throwing out of the panel.
TEST_F(EventScreens, TheDebugHuntStartWithoutTheTicketsWalletRowLogsAndEntersNothing) {
    DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(Hunt()->TicketCurrency());
    row->SetAmount(0);
    row->SetCurrency(nullptr);
    ASSERT_TRUE(sdk::DebugPanel::Run("Start Giant Hunt"));
    EXPECT_TRUE(log.ErrorMentions("[GameEventManager] No wallet row for " + Hunt()->TicketCurrency()->name()));
    h.StepSeconds(2.f);
    EXPECT_FALSE(GameEventManager::Instance()->IsInEventMode());
    row->SetCurrency(Hunt()->TicketCurrency());
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), 0);
    StartHunt();
    EXPECT_TRUE(GameEventManager::Instance()->IsInEventMode());
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()),
              std::max<std::int64_t>(1, GameEventManager::GetTicketMaxBalance(Hunt())));
}

// Out of tickets the popup swaps its actions for the rewarded ticket and the countdown; the ad's
// ticket brings them back, and a quick win pays through its button and opens the next tier.
TEST_F(EventScreens, WithoutTicketsTheRewardedTicketStandsInAndAQuickWinPaysThroughItsButton) {
    OpenPopupOutOfTickets();
    ASSERT_EQ(GameEventManager::GetTicketBalance(Hunt()), 0);
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    EXPECT_FALSE(Shown(popup->challengeButton.get()));
    EXPECT_FALSE(Shown(popup->quickWinButton.get()));
    EXPECT_FALSE(popup->ticketAreaRoot->activeInHierarchy());
    EXPECT_TRUE(Shown(popup->rewardedTicketButton.get()));
    EXPECT_EQ(popup->txtRewardedDailyLimit->text(), "2");
    EXPECT_TRUE(popup->remainingTimeArea->activeInHierarchy());
    h.Step(5);
    EXPECT_EQ(popup->remainingTimeText->text().rfind("Remaining time: 1H 59M", 0), 0u)
        << popup->remainingTimeText->text();

    ASSERT_TRUE(RewardedAdReady());
    Tap(popup, "Container/Panel/ButtonRewardedTicket");
    ASSERT_TRUE(h.StepUntil([] { return GameEventManager::GetTicketBalance(Hunt()) == 1; }, 60 * 30));
    ASSERT_TRUE(h.StepUntil([popup] { return Shown(popup->challengeButton.get()); }, 60 * 30));
    EXPECT_EQ(Hunt()->TicketRewardedDailyWatchCount(), 1);
    EXPECT_FALSE(Shown(popup->rewardedTicketButton.get()));
    EXPECT_EQ(popup->ticketCountText->text(), "1/3");

    // A tier whose giants are weak beside the squad's DPS can be won without playing.
    DB_EventProperty* tier = GameEventManager::GetEventPropertyAtIndex(Hunt(), 0);
    tier->SetCalculatedBaseHP(1);
    tier->SetGiant1HPMultiplier(0.1f);
    tier->SetGiant2HPMultiplier(0.1f);
    tier->SetGiant3HPMultiplier(0.1f);
    popup->RefreshView(false);
    ASSERT_TRUE(popup->quickWinButton->interactable());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    Tap(popup, "Container/Panel/ButtonQuickWin");
    ASSERT_TRUE(h.StepUntil([] { return UIPopUpGameEventRewards::Instance()->IsVisible(); }, 300));
    EXPECT_EQ(ShownSlots(UIPopUpGameEventRewards::Instance()->rewardList.get()), 2);
    // The rewards fly to the events page's button as the popup shows.
    h.StepSeconds(0.5f);
    engine::Transform* flown = UIPopUpGameEventRewards::Instance()->transform()->Find("Container/Panel/FlyIcon");
    engine::Transform* eventsButton = UIScreenMain::Instance()->transform()->Find("Container/ButtonPageCollection");
    ASSERT_TRUE(flown != nullptr && eventsButton != nullptr);
    EXPECT_NEAR(glm::distance(glm::vec2(flown->position()), glm::vec2(eventsButton->position())), 0.f, 1.f);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash + 2000);
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), 0);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 1);
    EXPECT_FALSE(GameEventManager::Instance()->IsInEventMode());
    EXPECT_EQ(popup->difficultyText->text(), "2");
    EXPECT_GT(GameEventManager::GetEventPropertyAtIndex(Hunt(), 1)->CalculatedBaseHP(), 0);
}

// The quick win and the sweep spend a ticket only when their tier's rewards can be credited: with
// the Cash's wallet row gone a press logs an error and keeps the ticket and the tier; with the row
// back the quick win pays, and the sweep is refused the same way.
TEST_F(EventScreens, AQuickWinOrASweepWhoseRewardHasNoWalletRowKeepsItsTicket) {
    Hunt()->SetUnlockEra(nullptr);
    DB_EventProperty* tier = GameEventManager::GetEventPropertyAtIndex(Hunt(), 0);
    tier->SetCalculatedBaseHP(1);
    tier->SetGiant1HPMultiplier(0.1f);
    tier->SetGiant2HPMultiplier(0.1f);
    tier->SetGiant3HPMultiplier(0.1f);
    OpenPopupFromTheEventButton();
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    popup->RefreshView(false);
    ASSERT_TRUE(popup->quickWinButton->interactable());
    DB_CurrencyBalance* cash = WalletManager::Instance()->GetBalance(DB_Currency::E_Cash());
    const std::int64_t before = cash->Amount();
    const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
    ASSERT_GT(tickets, 1);

    cash->SetCurrency(nullptr);
    Tap(popup, "Container/Panel/ButtonQuickWin");
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 0);
    EXPECT_FALSE(UIPopUpGameEventRewards::Instance()->IsVisible());
    EXPECT_TRUE(log.ErrorMentions("[GameEventManager] No wallet row for Cash"));

    cash->SetCurrency(DB_Currency::E_Cash());
    Tap(popup, "Container/Panel/ButtonQuickWin");
    ASSERT_TRUE(h.StepUntil([] { return UIPopUpGameEventRewards::Instance()->IsVisible(); }, 300));
    EXPECT_EQ(cash->Amount(), before + 2000);
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 1);
    UIPopUpGameEventRewards::Instance()->Hide(false);
    h.Step(3);

    popup->RefreshView(false);
    ASSERT_TRUE(popup->sweepPreviousButton->interactable());
    cash->SetCurrency(nullptr);
    Tap(popup, "Container/Panel/ButtonSweep");
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_FALSE(UIPopUpGameEventRewards::Instance()->IsVisible());
    cash->SetCurrency(DB_Currency::E_Cash());
    EXPECT_EQ(cash->Amount(), before + 2000);
}

// A challenge won by felling the giants pays only when the wallet can credit every reward of the
// tier: with any one reward currency's row gone the win logs an error and keeps the ticket, the
// tier and every balance, and its success screen lists no reward and says why nothing was paid;
// with the rows back the next win pays in full and lists what it paid.
TEST_F(EventScreens, AWonChallengeWhoseRewardHasNoWalletRowKeepsItsTicketAndTier) {
    // The success screen's rewards and its refusal line, read before leaving.
    int slots = -1;
    std::string refusal;
    const auto winAndLeave = [&, this] {
        FellTheGiants(LiveGiants());
        ASSERT_TRUE(h.StepUntil([] { return UIScreenEventSuccess::Instance()->IsVisible(); }, 600));
        UIScreenEventSuccess* screen = UIScreenEventSuccess::Instance();
        slots = ShownSlots(screen->dynamicRewardList.get());
        refusal = Shown(screen->refusalText.get()) ? screen->refusalText->text() : std::string("(hidden)");
        Tap(UIScreenEventSuccess::Instance(), "Container/ButtonContinue");
        // Leaving the event reopens its popup; closed again for the next run.
        ASSERT_TRUE(h.StepUntil([] { return InMainMenu() && UIPopUpGameEvent::Instance()->IsVisible(); }, 1200));
        UIPopUpGameEvent::Instance()->Hide(false);
        h.Step(30);
    };
    std::vector<DB_Currency*> currencies;
    for (const DB_EventReward* reward :
         GameEventManager::CollectGrantedRewards(GameEventManager::GetEventPropertyAtIndex(Hunt(), 0)))
        currencies.push_back(reward->Currency());
    ASSERT_FALSE(currencies.empty());
    std::vector<std::int64_t> before;
    for (DB_Currency* currency : currencies) before.push_back(Balance(currency));

    for (DB_Currency* missing : currencies) {
        SCOPED_TRACE(missing->name());
        StartHunt();
        const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
        PlayHub();
        DB_CurrencyBalance* row = WalletManager::Instance()->GetBalance(missing);
        row->SetCurrency(nullptr);
        winAndLeave();
        row->SetCurrency(missing);
        EXPECT_TRUE(log.ErrorMentions("[GameEventManager] No wallet row for " + missing->name()));
        EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets);
        EXPECT_EQ(Hunt()->EventLevelIndex(), 0);
        for (std::size_t i = 0; i < currencies.size(); ++i) EXPECT_EQ(Balance(currencies[i]), before[i]);
        EXPECT_EQ(slots, 0) << "a win that paid nothing lists no reward";
        EXPECT_EQ(refusal, "No wallet row for " + missing->name() + "; nothing was paid.");
    }

    StartHunt();
    const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
    PlayHub();
    winAndLeave();
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets - 1);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 1);
    for (std::size_t i = 0; i < currencies.size(); ++i) EXPECT_GT(Balance(currencies[i]), before[i]);
    EXPECT_EQ(slots, static_cast<int>(currencies.size()));
    EXPECT_EQ(refusal, "(hidden)");
}

// Out of tickets, the countdown under the rewarded ticket reads the regeneration's time left at
// every frame: as the clock runs, after a jump of the clock, and after the regeneration restarts.
TEST_F(EventScreens, TheTicketCountdownFollowsTheClockAndTheRegeneration) {
    OpenPopupOutOfTickets();
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    ASSERT_TRUE(popup->remainingTimeArea->activeInHierarchy());
    const auto expected = [] {
        return "Remaining time: " +
               GameEventManager::FormatRemainingTime(GameEventManager::GetTicketRegenerationRemainingTime(Hunt()));
    };
    const auto followsForFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            ASSERT_EQ(popup->remainingTimeText->text(), expected()) << "frame " << i;
        }
    };
    followsForFrames(150);
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));
    followsForFrames(2);
    EXPECT_EQ(popup->remainingTimeText->text().rfind("Remaining time: 1H 29M", 0), 0u)
        << popup->remainingTimeText->text();
    DB_CurrencyRegeneration* regeneration = GameEventManager::GetTicketRegeneration(Hunt());
    ASSERT_NE(regeneration, nullptr);
    regeneration->SetLastUpdateTime(engine::DateTime::Now() - engine::TimeSpan::FromMinutes(10));
    followsForFrames(2);
    EXPECT_EQ(popup->remainingTimeText->text().rfind("Remaining time: 1H 49M", 0), 0u)
        << popup->remainingTimeText->text();
}

// The hero page's giant-hunt handler opens the same popup, returning to the hero page.
TEST_F(EventScreens, TheHeroPagesGiantHuntHandlerOpensThePopup) {
    Hunt()->SetUnlockEra(nullptr);
    auto* hero =
        engine::SceneManager::FindFirstObjectByType<Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero::UIPageHero>(
            true);
    ASSERT_NE(hero, nullptr);
    hero->OnClickBtnGiantHunt();
    ASSERT_TRUE(h.StepUntil([] { return UIPopUpGameEvent::Instance()->IsVisible(); }, 300));
    EXPECT_EQ(UIPopUpGameEvent::Instance()->ReturnPageIndex(), hero->GetPageIndex());
    EXPECT_EQ(GameEventManager::Instance()->PopupReturnPageIndex(), hero->GetPageIndex());
}

// Every main page through its tab: its settings button opens the settings popup, and the pages
// that carry a giant-hunt button (hero, collection) open the event popup from it, returning to
// the page they were opened from.
TEST_F(EventScreens, EveryMainPagesSettingsAndGiantHuntButtonsOpenTheirPopups) {
    using Vexa::Game::UI::Popups::Settings::UIPopupSettings;
    using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIPageGear;
    using Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero::UIPageHero;
    Hunt()->SetUnlockEra(nullptr);
    // A settings button shows whether or not its page is locked: the gear page stays locked.
    const auto find = [](engine::Transform* root, const std::string& name) -> engine::Transform* {
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    };
    const auto press = [this](engine::Transform* control) {
        h.StepSeconds(0.6f);
        ASSERT_TRUE(control->gameObject()->activeInHierarchy()) << control->gameObject()->name();
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(control));
        h.Step(3);
    };
    auto* pagination = UIScreenMain::Instance()->paginationSystem.get();
    ASSERT_NE(pagination, nullptr);
    ASSERT_EQ(pagination->paginationButtons.size(), static_cast<std::size_t>(pagination->PageCount()));
    std::vector<std::string> huntPages;
    for (int i = 0; i < pagination->PageCount(); ++i) {
        auto* page = pagination->GetPage(i);
        const std::string name = page->gameObject()->name();
        SCOPED_TRACE(name);
        press(pagination->paginationButtons[static_cast<std::size_t>(i)]->transform());
        ASSERT_TRUE(h.StepUntil([&] { return pagination->CurrentPageIndex() == i; }, 300));

        if (auto* gear = dynamic_cast<UIPageGear*>(page)) {
            ASSERT_TRUE(gear->lockedContent->activeSelf());
        }
        engine::Transform* settings = find(page->transform(), "ButtonSettings");
        ASSERT_NE(settings, nullptr);
        press(settings);
        UIPopupSettings* popup = UIPopupSettings::Instance();
        ASSERT_TRUE(popup->IsVisible());
        popup->Hide(false);
        ASSERT_TRUE(h.StepUntil([popup] { return !popup->IsVisible() && !popup->Container->activeSelf(); }, 300));

        engine::Transform* hunt = find(page->transform(), "ButtonGiantHunt");
        if (engine::Transform* card = find(page->transform(), "ButtonGameEvent_GiantHunt"))
            hunt = card->Find("UnlockedContent");
        const bool carriesHunt = dynamic_cast<UIPageHero*>(page) != nullptr || name == "UIPageCollection";
        ASSERT_EQ(hunt != nullptr, carriesHunt);
        if (!hunt) continue;
        press(hunt);
        UIPopUpGameEvent* event = UIPopUpGameEvent::Instance();
        ASSERT_TRUE(h.StepUntil([event] { return event->IsVisible(); }, 300));
        EXPECT_EQ(event->ReturnPageIndex(), i);
        event->Hide(false);
        ASSERT_TRUE(h.StepUntil([event] { return !event->IsVisible() && !event->Container->activeSelf(); }, 300));
        huntPages.push_back(name);
    }
    EXPECT_EQ(huntPages, (std::vector<std::string>{"UIPageHero", "UIPageCollection"}));
}

// A hunt whose era is still ahead does not open from a page's own hunt button (the hero page's,
// which has no event card to press and opens the popup itself), as the events page's card refuses.
TEST_F(EventScreens, AHuntStillLockedOpensFromNoPagesButton) {
    using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;
    ASSERT_NE(Hunt()->UnlockEra(), nullptr);
    ASSERT_FALSE(SkillProgressUnlock::IsUnlockedForCurrentProgress(Hunt()->UnlockEra()));
    auto* pagination = UIScreenMain::Instance()->paginationSystem.get();
    ASSERT_NE(pagination, nullptr);
    UIPopUpGameEvent* event = UIPopUpGameEvent::Instance();
    int checked = 0;
    for (bool locked : {true, false}) {
        if (!locked) Hunt()->SetUnlockEra(nullptr);
        for (int i = 0; i < pagination->PageCount(); ++i) {
            auto* page = pagination->GetPage(i);
            SCOPED_TRACE(page->gameObject()->name() + (locked ? " locked" : " open"));
            engine::Transform* hunt = nullptr;
            for (engine::Transform* t : page->transform()->GetComponentsInChildren<engine::Transform>(true))
                if (t->gameObject()->name() == "ButtonGiantHunt") hunt = t;
            if (!hunt) continue;
            h.StepSeconds(0.6f);
            engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(
                pagination->paginationButtons[static_cast<std::size_t>(i)]->transform()));
            ASSERT_TRUE(h.StepUntil([&] { return pagination->CurrentPageIndex() == i; }, 300));
            h.StepSeconds(0.6f);
            ASSERT_TRUE(hunt->gameObject()->activeInHierarchy());
            engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(hunt));
            h.StepSeconds(1.f);
            EXPECT_EQ(event->IsVisible(), !locked);
            if (event->IsVisible()) {
                event->Hide(false);
                ASSERT_TRUE(
                    h.StepUntil([event] { return !event->IsVisible() && !event->Container->activeSelf(); }, 300));
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

// The tier rules over the shipped hunt (10 tiers) at a few frontiers, with tickets held.
TEST_F(EventScreens, TheFrontierDecidesWhatCanBeSelectedChallengedQuickWonAndSwept) {
    DB_GameEvent* hunt = Hunt();
    ASSERT_EQ(GameEventManager::GetPropertyCount(hunt), 10);
    // Every tier's budget is within reach, so the quick win depends on the frontier alone.
    for (DB_EventProperty* tier : hunt->EventProperty()) {
        tier->SetCalculatedBaseHP(1);
        tier->SetMinRequiredDamage(0);
        tier->SetGiant1HPMultiplier(0.1f);
        tier->SetGiant2HPMultiplier(0.f);
        tier->SetGiant3HPMultiplier(0.f);
    }
    struct Case {
        int level, maxSelectable, frontier, defaultTier;
        bool completed;
        int sweepFromLatest, sweepFromFirst;
        bool canSweepLatest, canSweepFirst;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, -1, -1, false, false},
        {2, 2, 2, 2, false, 1, 0, true, true},
        {9, 9, 9, 9, false, 8, 0, true, true},
        {10, 9, -1, 9, true, 9, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        hunt->SetEventLevelIndex(c.level);
        EXPECT_EQ(GameEventManager::GetMaxSelectableIndex(hunt), c.maxSelectable);
        EXPECT_EQ(GameEventManager::GetFrontierIndex(hunt), c.frontier);
        EXPECT_EQ(GameEventManager::GetDefaultPopupTierIndex(hunt), c.defaultTier);
        EXPECT_EQ(GameEventManager::IsEventCompleted(hunt), c.completed);
        EXPECT_EQ(GameEventManager::GetSweepTargetIndex(hunt, c.maxSelectable), c.sweepFromLatest);
        EXPECT_EQ(GameEventManager::CanSweepPrevious(hunt, c.maxSelectable), c.canSweepLatest);
        EXPECT_EQ(GameEventManager::CanSweepPrevious(hunt, 0), c.canSweepFirst && c.maxSelectable > 0);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(GameEventManager::CanQuickWin(hunt, i), i == c.frontier) << i;
            EXPECT_EQ(GameEventManager::CanChallengeTier(hunt, i), i <= c.maxSelectable) << i;
        }
        const UIPopUpGameEvent::PopupViewState view = UIPopUpGameEvent::BuildViewState(hunt, 99);
        EXPECT_EQ(view.SelectedIndex, c.maxSelectable);
        EXPECT_FALSE(view.CanNavigateNext);
        EXPECT_EQ(view.CanNavigatePrevious, c.maxSelectable > 0);
    }
    // No ticket: nothing can be played, won or swept.
    hunt->SetEventLevelIndex(2);
    WalletManager::Instance()->SetBalance(hunt->TicketCurrency(), 0);
    EXPECT_FALSE(GameEventManager::CanChallengeTier(hunt, 0));
    EXPECT_FALSE(GameEventManager::CanQuickWin(hunt, 2));
    EXPECT_FALSE(GameEventManager::CanSweepPrevious(hunt, 2));
}

// The quick-win test compares the squad's total DPS with the tier's HP budget; a reward in the
// ticket currency is shown but never paid.
TEST_F(EventScreens, TheRecommendedDpsAndTheRewardsATierShowsAndPays) {
    DB_EventProperty* tier = GameEventManager::GetEventPropertyAtIndex(Hunt(), 0);
    tier->SetCalculatedBaseHP(-1);
    EXPECT_EQ(GameEventManager::GetRecommendedDpsText(tier, 0), "");
    EXPECT_FALSE(GameEventManager::MeetsRecommendedDps(tier, 0));
    const int dps = Vexa::Game::Helpers::GearDpsCalculator::GetTotalDPS(false);
    ASSERT_GT(dps, 0);
    tier->SetCalculatedBaseHP(dps);
    tier->SetGiant1HPMultiplier(0.5f);
    tier->SetGiant2HPMultiplier(0.25f);
    tier->SetGiant3HPMultiplier(0.25f);
    EXPECT_EQ(GameEventManager::GetRecommendedDpsText(tier, 0), fmt::format("{}/{}", dps, dps));
    EXPECT_TRUE(GameEventManager::MeetsRecommendedDps(tier, 0)) << "a budget equal to the DPS is enough";
    tier->SetGiant3HPMultiplier(0.5f);
    EXPECT_FALSE(GameEventManager::MeetsRecommendedDps(tier, 0));

    DB_EventReward* diamonds = tier->EventReward()[1];
    diamonds->SetCurrency(Hunt()->TicketCurrency());
    const auto shown = GameEventManager::CollectValidRewards(tier);
    const auto paid = GameEventManager::CollectGrantedRewards(tier);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]->Currency(), DB_Currency::E_Cash());
    // A list that shrinks keeps its slots, the extra ones cleared.
    UIEventRewardList* list = UIPopUpGameEvent::Instance()->rewardList.get();
    const std::vector<DB_EventReward*> many =
        GameEventManager::CollectValidRewards(GameEventManager::GetEventPropertyAtIndex(Hunt(), 4));
    ASSERT_EQ(many.size(), 4u);
    list->SetRewards(&many, false);
    list->SetRewards(&paid, false);
    EXPECT_EQ(list->Slots().size(), 4u);
    EXPECT_EQ(ShownSlots(list), 1);
}

// Giants left alive walk on into the portal: the level is lost, nothing is paid or spent, and
// Close on the fail screen leaves the event. The first tier's giants fall to a Bronze squad, so
// here they take the health of a far stronger squad's.
TEST_F(EventScreens, AGiantReachingThePortalLosesTheHunt) {
    StartHunt();
    GameEventManager::SetCalculatedBaseHP(GameEventManager::GetEventPropertyAtIndex(Hunt(), 0), 100000);
    const std::int64_t tickets = GameEventManager::GetTicketBalance(Hunt());
    const std::int64_t cash = Balance(DB_Currency::E_Cash());
    PlayHub();
    ASSERT_TRUE(h.StepUntil(
        [] { return UIScreenEventFail::Instance()->IsVisible() || UIScreenEventSuccess::Instance()->IsVisible(); },
        60 * 120));
    EXPECT_TRUE(UIScreenEventFail::Instance()->IsVisible());
    EXPECT_EQ(GameEventManager::GetTicketBalance(Hunt()), tickets);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()), cash);
    EXPECT_EQ(Hunt()->EventLevelIndex(), 0);
    Tap(UIScreenEventFail::Instance(), "Container/ButtonClose");
    ASSERT_TRUE(h.StepUntil([] { return InMainMenu() && UIPopUpGameEvent::Instance()->IsVisible(); }, 1200));
    EXPECT_FALSE(GameEventManager::Instance()->IsInEventMode());
}

// The success screen shown to go back to the popup: without its grid it shows at most two
// rewards and warns for more; Continue reopens the popup and leaves event mode as it was.
TEST_F(EventScreens, TheSuccessScreenInPopupModeWarnsForThreeRewardsAndReturnsToThePopup) {
    Hunt()->SetEventLevelIndex(3);  // nothing paid yet: the tier below the frontier, with three rewards
    GameEventManager::Instance()->SetPopupContext(Hunt(), 0);
    UIScreenEventSuccess* screen = UIScreenEventSuccess::Instance();
    screen->dynamicRewardList = nullptr;
    GameEventManager::Instance()->ShowTierRewardSuccess(
        Vexa::Game::Managers::GameEvent::eEventSuccessCloseMode::ReturnToPopup);
    EXPECT_TRUE(
        log.HasLine("UIScreenEventSuccess: Event has 3 reward rows; assign dynamicRewardList for dynamic display."));
    Tap(screen, "Container/ButtonContinue");
    ASSERT_TRUE(h.StepUntil([] { return UIPopUpGameEvent::Instance()->IsVisible(); }, 300));
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_FALSE(GameEventManager::Instance()->IsInEventMode());
    EXPECT_EQ(UIPopUpGameEvent::Instance()->SelectedIndex(), 3);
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

// The raid card raises the hunt's ticket maximum and rewarded allowance while it runs, keeps the
// maximum found before it outside the save, applies it again at start-up, and gives it back once
// it has run out, at the next level load.
TEST_F(EventScreens, TheRaidCardRaisesTheTicketsWhileItRunsAndGivesThemBackAfter) {
    DB_PremiumCard* card = PremiumCardManager::GetCard(ePremiumCardType::Raid);
    ASSERT_NE(card, nullptr);
    DB_CurrencyRegeneration* regen = GameEventManager::GetTicketRegeneration(Hunt());
    ASSERT_EQ(regen->MaxBalance(), 3);
    ASSERT_EQ(GameEventTicketRewardedGate::GetEffectiveDailyLimit(Hunt()), 2);
    PremiumCardManager::Instance()->ActivateFromPurchase(card);
    EXPECT_EQ(regen->MaxBalance(), 6);
    EXPECT_EQ(GameEventManager::GetTicketMaxBalance(Hunt()), 6);
    EXPECT_EQ(GameEventTicketRewardedGate::GetEffectiveDailyLimit(Hunt()), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RaidTicketOrigMax_0"), 3);

    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    regen = GameEventManager::GetTicketRegeneration(Hunt());
    EXPECT_EQ(regen->MaxBalance(), 6);

    engine::Clock::JumpDays(15);
    EXPECT_EQ(GameEventTicketRewardedGate::GetEffectiveDailyLimit(Hunt()), 2) << "a lapsed card overrides nothing";
    Vexa::Game::Components::RunnerLevel::LevelManager::Instance()->ReloadLevel();
    ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, 1200));
    EXPECT_EQ(regen->MaxBalance(), 3);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("RaidTicketOrigMax_0"));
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

// Every grant of the diamond card (level start, era start, after a prestige) to a currency with no
// wallet row is logged as an error and skipped: the start, the era load and the reload go on. With
// its currency back each grant pays.
TEST_F(EventScreens, ADiamondCardGrantToACurrencyWithoutAWalletRowIsSkippedNotThrown) {
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    DB_PremiumCard* card = PremiumCardManager::GetCard(ePremiumCardType::Diamond);
    PremiumCardManager::Instance()->ActivateFromPurchase(card);
    DB_PremiumCardDiamondConfig* config = card->PremiumCardDiamondConfig().front();
    DB_Currency* paid = config->RewardCurrency();
    DB_Currency* orphan = DB_Currency::NewEntity([](DB_Currency* c) { c->Setname("Orphan"); });
    ASSERT_EQ(WalletManager::Instance()->GetBalance(orphan), nullptr);

    struct Grant {
        const char* source;
        std::int64_t amount;
        std::function<void()> drive;
    };
    const Grant grants[] = {
        {"premium_card_level_start", config->LevelStartAmount(),
         [this] {
             Tap(UIScreenMain::Instance(), "Container/Pagination/UIPageStages/Container/ButtonPlay");
             ASSERT_TRUE(h.StepUntil([] { return State() == GameManager::eGameState::Game; }, 600));
             LevelManager::Instance()->ReloadLevel();
             ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, 1200));
         }},
        {"premium_card_era_start", config->EraStartAmount(),
         [this] {
             LevelManager::Instance()->LoadNextEra();
             ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, 1200));
         }},
        {"premium_card_prestige_start", config->PrestigeStartAmount(),
         [this] {
             LevelManager::Instance()->ReloadLevel(
                 [] { Vexa::Game::Managers::PrestigeRebuildManager::GrantPostPrestigeCardRewardsAfterReload(); });
             ASSERT_TRUE(h.StepUntil([] { return InMainMenu(); }, 1200));
         }},
    };
    for (const Grant& grant : grants) {
        SCOPED_TRACE(grant.source);
        ASSERT_GT(grant.amount, 0);
        config->SetRewardCurrency(orphan);
        grant.drive();
        EXPECT_TRUE(log.ErrorMentions(
            fmt::format("[PremiumCardManager] No wallet row for Orphan; the {} grant of {} is not paid.", grant.source,
                        grant.amount)));
        // The next era empties the Diamond first: the grant is measured against the same drive.
        const std::int64_t unpaid = Balance(paid);

        config->SetRewardCurrency(paid);
        grant.drive();
        EXPECT_EQ(Balance(paid), unpaid + grant.amount);
    }
}

// The popup's one title is the event's: the panel carries no second, empty one under it.
TEST_F(EventScreens, TheEventPopupShowsOneTitleTheEventsOwn) {
    Hunt()->SetUnlockEra(nullptr);
    OpenPopupFromTheEventButton();
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    engine::Transform* panel = popup->transform()->Find("Container/Panel");
    ASSERT_NE(panel, nullptr);
    std::vector<engine::Text*> titles;
    for (int i = 0; i < panel->childCount(); ++i)
        if (engine::Transform* child = panel->GetChild(i); child->gameObject()->name() == "Title")
            if (auto* text = child->gameObject()->GetComponent<engine::Text>()) titles.push_back(text);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], popup->eventTitleText.get());
    EXPECT_EQ(titles[0]->text(), "Giant Hunt");
}

}  // namespace
