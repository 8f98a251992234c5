#include "app/AutoPlayer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoSteer.h"
#include "app/Journey.h"
#include "app/LevelTally.h"
#include "app/PlaySession.h"
#include "app/UiTree.h"
#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_GameEvent.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "events/game_events/GameEventManager.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/rewards/LevelEndDoubleRewardGate.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "shop/ui/UIPopupOffer.h"
#include "shop/ui/UIPopupOfferContent.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"

namespace vexa::app {
namespace {

using engine::GameObject;
using engine::RectTransform;
using Vexa::Core::Managers::EventManager;
using Vexa::Game::Managers::GameManager;
using Vexa::UI::Core::Components::Button::UIButton;

class UIPopupBonus : public Vexa::UI::Core::Components::Element::UIElement {};

// A main screen with the buttons the autoplayer knows and one it does not, each counting the
// clicks the event system delivers; a popup with a free bonus and a close button over it.
struct MainScreenFixture {
    engine::testing::Harness h;
    GameObject* canvas = nullptr;
    GameObject* popup = nullptr;
    GameObject* energy = nullptr;  // what Play shows while refusePlay
    UIButton* play = nullptr;
    bool refusePlay = false;
    std::map<std::string, int> clicks;
    AutoPlayer hands;

    MainScreenFixture() {
        canvas = GameObject::Create<RectTransform>("Canvas Main");
        canvas->AddComponent<engine::Canvas>();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        RectTransform* screen = Place("Main", canvas->transform(), 0, 0, 1080, 1920);
        play = Button("ButtonPlay", screen, 340, 200);
        Button("ButtonPageStages", screen, 340, 1400);
        Button("ButtonAnvil", screen, 340, 400);
        Button("ButtonIncremental_Damage", screen, 40, 600);
        Button("ButtonIncremental_FireRate", screen, 640, 600)->SetInteractable(false);
        Button("ButtonPrestige", screen, 340, 800);
        Button("ButtonShopOffer", screen, 340, 1000);
        Button("ButtonIncremental_", screen, 340, 1200);  // no row after the prefix: not a stat
        // Lies over the prestige button: a tap there lands on the banner.
        Place("Banner", screen, 300, 780, 500, 200)->gameObject()->AddComponent<engine::Image>();

        // Its dimmed background covers the whole screen, as the game's popups do.
        RectTransform* back = Place("UIPopupBonus", canvas->transform(), 0, 0, 1080, 1920);
        popup = back->gameObject();
        popup->AddComponent<engine::Image>();
        popup->AddComponent<UIPopupBonus>();
        RectTransform* panel = Place("Panel", back, 140, 1300, 800, 500);
        Button("ButtonGameSpeed", panel, 40, 50);
        Button("ButtonClose", panel, 440, 300);
        popup->SetActive(false);

        RectTransform* energyBack = Place("UIPopupEnergy", canvas->transform(), 0, 0, 1080, 1920);
        energy = energyBack->gameObject();
        energy->AddComponent<engine::Image>();
        energy->AddComponent<UIPopupBonus>();
        Button("ButtonClose", energyBack, 340, 900);
        energy->SetActive(false);
    }

    static RectTransform* Place(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                float hgt) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, hgt});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }

    UIButton* Button(const std::string& name, engine::Transform* parent, float x, float y) {
        RectTransform* rt = Place(name, parent, x, y, 400, 150);
        rt->gameObject()->SetActive(false);
        rt->gameObject()->AddComponent<engine::Image>();
        auto* button = rt->gameObject()->AddComponent<UIButton>();
        button->VisibilityState = UIButton::eVisibility::Shown;
        button->ClickedEvent().Subscribe([this, name] {
            ++clicks[name];
            if (name == "ButtonPlay" && refusePlay) energy->SetActive(true);
            if (name == "ButtonClose") {
                popup->SetActive(false);
                energy->SetActive(false);
            }
        });
        rt->gameObject()->SetActive(true);
        return button;
    }

    // Frames until the autoplayer has tapped n times (or a generous limit).
    void RunUntilPresses(std::size_t n) {
        for (int i = 0; i < 60 * 120 && hands.presses().size() < n; ++i) {
            h.Step();
            hands.Update();
        }
        h.Step(5);  // the last tap's release
    }
};

std::vector<std::string> Repeat(const std::string& name, int n) {
    return std::vector<std::string>(std::size_t(n), name);
}

// On the main screen it crafts and upgrades as far as one visit allows, skipping what a tap would
// not reach (switched off, covered, unknown), then plays; the next visit starts over.
TEST(AutoPlayer, SpendsAVisitOnTheMainScreenButtonsThenPlays) {
    MainScreenFixture f;
    const int anvil = 12, stat = 6;
    std::vector<std::string> expected = Repeat("ButtonAnvil", anvil);
    for (const std::string& name : Repeat("ButtonIncremental_Damage", stat)) expected.push_back(name);
    expected.push_back("ButtonPlay");
    expected.push_back("ButtonAnvil");
    f.RunUntilPresses(expected.size());
    EXPECT_EQ(f.hands.presses(), expected);
    // Every tap reached its button through the event system, and only those.
    EXPECT_EQ(f.clicks["ButtonAnvil"], anvil + 1);
    EXPECT_EQ(f.clicks["ButtonIncremental_Damage"], stat);
    EXPECT_EQ(f.clicks["ButtonPlay"], 1);
    for (const char* never : {"ButtonIncremental_FireRate", "ButtonPrestige", "ButtonShopOffer", "ButtonIncremental_"})
        EXPECT_EQ(f.clicks[never], 0) << never;
    EXPECT_EQ(f.hands.PressesOf("ButtonIncremental_"), stat);
}

// The buttons it finds are kept between looks while the screens stay as they are, and follow
// every change to them: a button shown or hidden, switched off, destroyed, moved, or made.
TEST(AutoPlayer, TheButtonsFoundFollowEveryChangeToTheScreens) {
    MainScreenFixture f;
    const auto names = [] {
        std::vector<std::string> found;
        for (const GameObject* go : UiTree::Pressables()) found.push_back(go->name());
        return found;
    };
    const auto has = [&](const std::string& name) {
        const std::vector<std::string> found = names();
        return std::find(found.begin(), found.end(), name) != found.end();
    };
    GameObject* anvil = UiTree::Find("ButtonAnvil", false).object;
    GameObject* prestige = UiTree::Find("ButtonPrestige", false).object;
    GameObject* offer = UiTree::Find("ButtonShopOffer", false).object;
    GameObject* banner = UiTree::Find("Banner", false).object;
    ASSERT_TRUE(anvil && prestige && offer && banner);
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* button;
        bool found;
    };
    const std::vector<Change> changes = {
        {"hidden", [&] { anvil->SetActive(false); }, "ButtonAnvil", false},
        {"shown again", [&] { anvil->SetActive(true); }, "ButtonAnvil", true},
        {"switched off", [&] { prestige->GetComponent<UIButton>()->SetEnabled(false); }, "ButtonPrestige", false},
        {"destroyed", [&] { engine::DestroyImmediate(offer); }, "ButtonShopOffer", false},
        {"its popup shown", [&] { f.popup->SetActive(true); }, "ButtonGameSpeed", true},
        {"moved under a hidden popup", [&] { anvil->transform()->SetParent(f.energy->transform(), false); },
         "ButtonAnvil", false},
        {"made", [&] { banner->AddComponent<UIButton>()->VisibilityState = UIButton::eVisibility::Shown; }, "Banner",
         true},
    };
    ASSERT_TRUE(has("ButtonAnvil"));
    ASSERT_TRUE(has("ButtonPrestige"));
    ASSERT_TRUE(has("ButtonShopOffer"));
    ASSERT_FALSE(has("ButtonGameSpeed"));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::uint64_t before = UiTree::PressablesVersion();
        names();
        EXPECT_EQ(UiTree::PressablesVersion(), before) << "nothing changed";
        change.make();
        EXPECT_EQ(has(change.button), change.found);
        EXPECT_NE(UiTree::PressablesVersion(), before);
    }
    // A popup's buttons come before the screen's under it.
    EXPECT_EQ(names().front(), "ButtonGameSpeed");
}

// What the rules take a button for follows its name: two buttons that swap names in the middle
// of a visit are pressed as their new names say once the screens change.
TEST(AutoPlayer, ButtonsThatSwapNamesArePressedAsTheirNewNamesSay) {
    MainScreenFixture f;
    f.RunUntilPresses(1);
    ASSERT_EQ(f.clicks["ButtonAnvil"], 1);
    GameObject* anvil = UiTree::Find("ButtonAnvil", false).object;
    GameObject* offer = UiTree::Find("ButtonShopOffer", false).object;
    ASSERT_TRUE(anvil && offer);
    anvil->SetName("ButtonShopOffer");
    offer->SetName("ButtonAnvil");
    f.popup->SetActive(true);
    f.popup->SetActive(false);
    f.RunUntilPresses(4);
    EXPECT_EQ(f.hands.PressesOf("ButtonAnvil"), 4);
    EXPECT_EQ(f.clicks["ButtonAnvil"], 1);      // the first one, named for the offer now
    EXPECT_EQ(f.clicks["ButtonShopOffer"], 3);  // the offer's, named for the anvil now
}

// Play not on the page in front: back to the stages page, once a visit.
TEST(AutoPlayer, GoesBackToTheStagesPageWhenPlayTakesNoTap) {
    MainScreenFixture f;
    f.play->SetInteractable(false);
    f.RunUntilPresses(20);
    ASSERT_EQ(f.hands.presses().size(), 19u);
    EXPECT_EQ(f.hands.presses().back(), "ButtonPageStages");
    EXPECT_EQ(f.clicks["ButtonPageStages"], 1);
    EXPECT_EQ(f.clicks["ButtonPlay"], 0);
}

// A press after the return to the stages page sends the player away again (the popup's bonus with
// a short balance opens the shop page): back to the stages page once more, then Play.
TEST(AutoPlayer, ReturnsToTheStagesPageAgainAfterAPressThatSentItAway) {
    MainScreenFixture f;
    f.play->SetInteractable(false);
    UIButton* stages = f.canvas->transform()->Find("Main/ButtonPageStages")->gameObject()->GetComponent<UIButton>();
    int returns = 0;
    stages->ClickedEvent().Subscribe([&] {
        if (++returns == 1) f.popup->SetActive(true);  // a popup in front on arrival
        else f.play->SetInteractable(true);
    });
    std::vector<std::string> expected = Repeat("ButtonAnvil", 12);
    for (const std::string& name : Repeat("ButtonIncremental_Damage", 6)) expected.push_back(name);
    for (const char* name : {"ButtonPageStages", "ButtonGameSpeed", "ButtonClose", "ButtonPageStages", "ButtonPlay"})
        expected.push_back(name);
    f.RunUntilPresses(expected.size());
    EXPECT_EQ(f.hands.presses(), expected);
    EXPECT_EQ(f.clicks["ButtonPlay"], 1);
}

// Play answered by a popup (out of Energy): closed, then a long wait before Play again, and the
// visit goes on where it was (no new round of crafts).
TEST(AutoPlayer, WaitsAfterARefusedPlayWithoutStartingTheVisitOver) {
    MainScreenFixture f;
    f.refusePlay = true;
    f.RunUntilPresses(20);
    ASSERT_EQ(f.hands.presses().size(), 20u);
    EXPECT_EQ(f.hands.presses()[18], "ButtonPlay");
    EXPECT_EQ(f.hands.presses()[19], "ButtonClose");
    for (int i = 0; i < 60 * 25; ++i) {
        f.h.Step();
        f.hands.Update();
    }
    EXPECT_EQ(f.hands.presses().size(), 20u) << "it waits";
    f.RunUntilPresses(21);
    EXPECT_EQ(f.hands.presses().back(), "ButtonPlay");
    EXPECT_EQ(f.clicks["ButtonAnvil"], 12);
}

// A popup over the screen: its free bonus is claimed, then it is closed; what it covers waits.
TEST(AutoPlayer, ClaimsThePopupsFreeBonusThenClosesIt) {
    MainScreenFixture f;
    f.popup->SetActive(true);
    f.RunUntilPresses(3);
    const std::vector<std::string> expected = {"ButtonGameSpeed", "ButtonClose", "ButtonAnvil"};
    EXPECT_EQ(f.hands.presses(), expected);
    EXPECT_EQ(f.clicks["ButtonGameSpeed"], 1);
    EXPECT_FALSE(f.popup->activeSelf());
}

// A claimable reward below a list that does not scroll that far: a few drags, then the popup is
// closed and the visit goes on to Play.
TEST(AutoPlayer, LeavesARewardTheListCannotBringIntoViewAndClosesThePopup) {
    MainScreenFixture f;
    RectTransform* panel = static_cast<RectTransform*>(f.popup->transform()->Find("Panel"));
    RectTransform* scroll = MainScreenFixture::Place("Scroll", panel, 450, 0, 400, 250);
    auto* scrollRect = scroll->gameObject()->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    RectTransform* viewport = MainScreenFixture::Place("Viewport", scroll, 0, 0, 400, 250);
    viewport->gameObject()->AddComponent<engine::Image>();
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = MainScreenFixture::Place("Content", viewport, 0, 0, 400, 250);
    scrollRect->SetViewport(viewport);
    scrollRect->SetContent(content);
    UIButton* claim = f.Button("ButtonClaimFree", content, 0, -400);
    MainScreenFixture::Place("Claimable", claim->transform(), 0, 0, 40, 40)
        ->gameObject()
        ->AddComponent<engine::Image>();
    f.popup->SetActive(true);

    f.RunUntilPresses(3);
    const std::vector<std::string> expected = {"ButtonGameSpeed", "ButtonClose", "ButtonAnvil"};
    EXPECT_EQ(f.hands.presses(), expected);
    EXPECT_EQ(f.clicks["ButtonClaimFree"], 0);
    EXPECT_FALSE(f.popup->activeSelf());
}

GameSession::Options OptionsFor(const engine::testing::Harness& h) {
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "game").string();
    options.clockStart = engine::DateTime(2030, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    return options;
}

// A booted session of the real game whose journey (the headless player and the level tally) plays
// on each frame and keeps every line it says; a tester's session with the debug options when asked.
struct RecordedPlay {
    RecordedPlay(const engine::testing::Harness& h, bool debugUser) : play(Options(h, debugUser)) {}

    static GameSession::Options Options(const engine::testing::Harness& h, bool debugUser) {
        GameSession::Options options = OptionsFor(h);
        options.debugUser = debugUser;
        return options;
    }
    ::testing::AssertionResult Start() {
        std::string error;
        if (!play.Start(&error)) return ::testing::AssertionFailure() << error;
        if (!play.session().StepUntilInitialized(600))
            return ::testing::AssertionFailure() << "the session never initialised";
        journey.emplace([this](const std::string& line) { lines.push_back(line); });
        play.FrameStepped.Subscribe([this](long) { journey->Update(); });
        return ::testing::AssertionSuccess();
    }
    // Plays on a frame at a time until `done` holds, the journey is stuck or `minutes` of play
    // have passed.
    void PlayUntil(int minutes, const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 60 * minutes && !done() && journey->Stuck().empty(); ++i) play.Step(1);
    }
    // Everything said so far, one line each, for a failure's message.
    std::string Said() const {
        std::string said;
        for (const std::string& line : lines) said += line + "\n";
        return said;
    }

    PlaySession play;
    std::vector<std::string> lines;
    std::optional<Journey> journey;
};

int Number(const std::string& line, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" " + label + " (-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

// The first shipped level, played the way `vexa play` plays it: Play pressed on the main screen
// through the event system, the squad steered by touch drags, the result screen's button pressed.
TEST(AutoPlayer, PlaysTheFirstLevelThroughItsScreensAndTheNextOneAfterARestart) {
    engine::testing::Harness h;
    PlaySession play(OptionsFor(h));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));

    AutoPlayer hands;
    AutoSteer steer;
    std::vector<std::string> lines;
    LevelTally tally([&](const std::string& line) { lines.push_back(line); });
    tally.Listen();
    int finishes = 0;
    Vexa::Core::EventListener onFinish = [&](const Vexa::Core::EventPayload*) { ++finishes; };
    EventManager::StartListening(DB_EventBus::E_OnLevelFinish(), onFinish);
    play.FrameStepped.Subscribe([&](long) {
        hands.Update();
        steer.Update();
        tally.Update();
    });

    for (int i = 0; i < 60 * 150 && lines.empty(); ++i) play.Step(1);
    ASSERT_EQ(lines.size(), 1u) << "the first level did not end within 150 simulated seconds";
    const std::string line = lines[0];
    EXPECT_EQ(line.rfind("level 0 era 0 Win ", 0), 0u) << line;
    EXPECT_GT(Number(line, "bullets"), 0) << line;
    EXPECT_GT(Number(line, "gates"), 0) << line;
    EXPECT_NE(line.find(" Cash +"), std::string::npos) << line;
    EXPECT_EQ(finishes, 1);
    // Between runs it crafts and claims first; Play starts the run.
    ASSERT_FALSE(hands.presses().empty());
    EXPECT_NE(std::find(hands.presses().begin(), hands.presses().end(), "ButtonPlay"), hands.presses().end());

    // The result screen's button moves the game on to the next level, which the save keeps.
    for (int i = 0; i < 60 * 20 && DB_PlayerProgress::E_Default()->CurrentLevelIndex() != 1; ++i) play.Step(1);
    ASSERT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 1);
    EXPECT_EQ(finishes, 1) << "the level finished once";
    EventManager::StopListening(DB_EventBus::E_OnLevelFinish(), onFinish);

    // The visit after the level may spend (Diamonds on era upgrades): what the restart finds is
    // what was held as the game quit, Energy aside (it comes back over time).
    const auto withoutEnergy = [](std::vector<std::string> balances) {
        std::erase_if(balances, [](const std::string& b) { return b.rfind("Energy ", 0) == 0; });
        return balances;
    };
    const std::vector<std::string> held = withoutEnergy(GameSession::Balances());
    ASSERT_TRUE(play.Restart(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentLevelIndex(), 1);
    EXPECT_EQ(GameSession::Balances().empty(), false);
    EXPECT_EQ(withoutEnergy(GameSession::Balances()), held);
    tally.Listen();
    for (int i = 0; i < 60 * 150 && lines.size() < 2; ++i) play.Step(1);
    ASSERT_EQ(lines.size(), 2u) << "the second level did not end";
    EXPECT_EQ(lines[1].rfind("level 1 era 0 ", 0), 0u) << lines[1];
    play.Close();
}

// With a ticket and the hunt open, the player goes to the collection page, opens the event popup
// from its button, presses Challenge and the hub's Play, and is back on its level afterwards;
// once per level reached, so the next look goes on with the ordinary level. The hunt counts as won
// or lost.
TEST(AutoPlayer, EntersTheGiantHuntOncePerLevelWhileItHoldsATicket) {
    engine::testing::Harness h;
    PlaySession play(OptionsFor(h));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));
    DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt"));
    ASSERT_NE(hunt, nullptr);
    hunt->SetUnlockEra(nullptr);  // open from the first era here
    const int level = DB_PlayerProgress::E_Default()->ActualLevelIndex();

    AutoPlayer hands;
    AutoSteer steer;
    bool entered = false, left = false;
    play.FrameStepped.Subscribe([&](long) {
        hands.Update();
        steer.Update();
        const auto* events = Vexa::Game::Managers::GameEvent::GameEventManager::TryGetInstance();
        if (events != nullptr && events->IsInEventMode()) entered = true;
        if (entered && events != nullptr && !events->IsInEventMode()) left = true;
    });
    for (int i = 0; i < 60 * 240 && !left; ++i) play.Step(1);
    ASSERT_TRUE(entered) << "the hunt was never entered";
    std::string pressed;
    for (const std::string& p : hands.presses()) pressed += p + " ";
    ASSERT_TRUE(left) << "the hunt was never left: " << pressed;
    const std::vector<std::string>& presses = hands.presses();
    const auto at = [&](const std::string& name) {
        return std::find(presses.begin(), presses.end(), name) - presses.begin();
    };
    EXPECT_LT(at("ButtonPageCollection"), at("ButtonGameEvent_GiantHunt"));
    EXPECT_LT(at("ButtonGameEvent_GiantHunt"), at("ButtonChallenge"));
    EXPECT_LT(at("ButtonChallenge"), static_cast<long>(presses.size()));
    EXPECT_EQ(DB_PlayerProgress::E_Default()->ActualLevelIndex(), level);
    // The hunt's end is counted, won or lost.
    EXPECT_EQ(hands.Count("hunts"), 1);
    EXPECT_EQ(hands.Count("huntWins") + hands.Count("huntLosses"), 1) << pressed;

    // Back on the main screen it plays the ordinary level instead of entering again.
    const std::size_t before = presses.size();
    for (int i = 0; i < 60 * 60 && Vexa::Game::Managers::GameManager::Instance()->GameState !=
                                       Vexa::Game::Managers::GameManager::eGameState::Game;
         ++i)
        play.Step(1);
    EXPECT_EQ(std::count(presses.begin() + static_cast<long>(before), presses.end(), "ButtonChallenge"), 0);
    EXPECT_FALSE(Vexa::Game::Managers::GameEvent::GameEventManager::Instance()->IsInEventMode());
    play.Close();
}

// Pieces of one set held beside pieces of another worn in two of the same slots: the gear visit
// wears the set it holds most of, whose bonus comes on, and the next level's line says so.
TEST(AutoPlayer, TheGearVisitWearsTheSetItHoldsMostOfAndTheLevelLineShowsItsBonus) {
    engine::testing::Harness h;
    RecordedPlay run(h, true);
    ASSERT_TRUE(run.Start());
    PlaySession& play = run.play;
    const std::vector<std::string>& lines = run.lines;
    Journey& journey = *run.journey;
    std::string error;
    // The third era opens the King and Dragon sets.
    for (int tries = 0; tries < 6 && DB_PlayerProgress::E_Default()->CurrentEraIndex() < 2; ++tries) {
        ASSERT_TRUE(sdk::DebugPanel::Run("NextEra", &error)) << error;
        play.Step(60 * 10);
    }
    ASSERT_EQ(DB_PlayerProgress::E_Default()->CurrentEraIndex(), 2);
    using Vexa::Game::Managers::GearManager;
    GearManager* gear = GearManager::GetOrCreate();
    for (const char* piece : {"King Blade", "King Gauntlets", "King Boots"})
        ASSERT_NE(gear->GrantGear(DB_Gear::GetEntity(piece), eGearRarity::Base, 1), nullptr) << piece;
    for (const char* piece : {"Dragon Blade", "Dragon Gauntlets"}) {
        DB_PlayerGearInventory* row = gear->GrantGear(DB_Gear::GetEntity(piece), eGearRarity::Base, 1);
        ASSERT_NE(row, nullptr) << piece;
        ASSERT_TRUE(gear->Equip(row)) << piece;
    }
    ASSERT_FALSE(gear->IsSetBonusActive(eGearSet::King));
    const auto bonusLine = [&] {
        return std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("level ", 0) == 0 && l.find(" set bonus ") != std::string::npos;
        });
    };
    run.PlayUntil(6, [&] { return bonusLine() != lines.end(); });
    EXPECT_EQ(journey.Stuck(), "");
    std::string said = run.Said();
    ASSERT_NE(bonusLine(), lines.end()) << said;
    EXPECT_NE(bonusLine()->find(" set bonus King"), std::string::npos) << *bonusLine();
    EXPECT_TRUE(gear->IsSetBonusActive(eGearSet::King));
    EXPECT_GE(gear->GetEquippedCountForSet(eGearSet::King), 3);
    play.Close();
}

// A player of the second era holding chest keys, hero currencies and a prestige due, as days of
// play leave one: the journey's visits open the chests in the shop, dress the squad from the gear
// page, unlock, equip and upgrade a hero and prestige, each with its line and its count; and it
// never presses what costs real money.
TEST(AutoPlayer, AVisitUsesTheShopTheGearAndHeroPagesAndPrestiges) {
    engine::testing::Harness h;
    RecordedPlay run(h, true);  // the prestige set-up is a tester's option
    ASSERT_TRUE(run.Start());
    PlaySession& play = run.play;
    const std::vector<std::string>& lines = run.lines;
    Journey& journey = *run.journey;
    std::string error;
    // The era portal reached; the journey presses Continue on the era-complete screen itself.
    ASSERT_TRUE(sdk::DebugPanel::Run("NextEra", &error)) << error;
    play.Step(60 * 10);
    for (const char* option : {"Grant Chest Keys", "Grant Hero Currencies", "Setup for Prestige Test"})
        ASSERT_TRUE(sdk::DebugPanel::Run(option, &error)) << option << ": " << error;
    const auto allDone = [&] {
        for (const char* what : {"chests", "gear", "heroes", "heroEquips", "heroLevels", "prestiges"})
            if (journey.hands().Count(what) == 0) return false;
        return true;
    };
    run.PlayUntil(4, [&] { return journey.levelsEnded() >= 2 || allDone(); });
    play.Step(60);  // the last press's line
    EXPECT_EQ(journey.Stuck(), "");
    std::string said = run.Said();
    const AutoPlayer& hands = journey.hands();
    for (const char* what : {"chests", "gear", "heroes", "heroEquips", "heroLevels", "prestiges"})
        EXPECT_GE(hands.Count(what), 1) << what << "\n" << said;
    for (const char* line :
         {"chest opened", "gear equipped", "hero unlocked", "hero equipped", "hero upgraded", "prestiged"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << said;
    const std::string summary = journey.Summary();
    EXPECT_EQ(Number(summary, "chests"), hands.Count("chests")) << summary;
    EXPECT_EQ(Number(summary, "prestiges"), hands.Count("prestiges")) << summary;
    // Every close has its line, naming what it closed.
    const long closes = std::count_if(hands.presses().begin(), hands.presses().end(), [](const std::string& p) {
        return p == "ButtonClose" || p == "BottomPart/CloseButton";
    });
    const long closedLines =
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("closed ", 0) == 0; });
    EXPECT_GT(closes, 0);
    EXPECT_EQ(closedLines, closes) << said;
    for (const std::string& pressed : hands.presses())
        for (const char* paid : {"ButtonPurchase", "ButtonPaid", "ButtonActivate", "ButtonClaimPremium",
                                 "ButtonPremiumClaim", "shop_bundle_button_"})
            EXPECT_EQ(pressed.rfind(paid, 0), std::string::npos) << pressed;
    play.Close();
}

// A player of the second era without keys: the first shop visit opens the free Rare Chest and
// watches each chest's rewarded ads as far as the day's limit goes (two Rare, one Epic), every
// open counted and rolled; the next visits of the same day find the ad buttons off and watch none.
TEST(AutoPlayer, AShopVisitWatchesTheChestAdsUpToTheirDailyLimit) {
    engine::testing::Harness h;
    RecordedPlay run(h, true);
    ASSERT_TRUE(run.Start());
    PlaySession& play = run.play;
    const std::vector<std::string>& lines = run.lines;
    Journey& journey = *run.journey;
    std::string error;
    ASSERT_TRUE(sdk::DebugPanel::Run("NextEra", &error)) << error;
    play.Step(60 * 10);
    run.PlayUntil(4, [&] { return journey.levelsEnded() >= 2; });
    play.Step(60);
    EXPECT_EQ(journey.Stuck(), "");
    std::string said = run.Said();
    const AutoPlayer& hands = journey.hands();
    EXPECT_EQ(hands.PressesOf("RewardedButton/Button"), 3) << said;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "chest opened for an ad"), 3) << said;
    EXPECT_EQ(hands.Count("chests"), 4) << said;
    const DB_PlayerGearSettings* settings = DB_PlayerGearSettings::GetEntity(std::string_view("Default"));
    ASSERT_NE(settings, nullptr);
    // The pity counters count the opens that really rolled: the free one and two ads, one ad.
    EXPECT_EQ(settings->RareChestOpenCount(), 3);
    EXPECT_EQ(settings->EpicChestOpenCount(), 1);
    play.Close();
}

// The complete screen's Claim x2 is taken while an ad pays for it: three times a window, as the
// settings row allows; the fourth level's button asks for Diamonds and is left alone.
TEST(AutoPlayer, TheCompleteScreensClaimX2IsTakenForAnAdUntilTheWindowsAdsAreUsed) {
    engine::testing::Harness h;
    RecordedPlay run(h, false);
    ASSERT_TRUE(run.Start());
    PlaySession& play = run.play;
    Journey& journey = *run.journey;
    DB_DoubleRewardSettings* settings = DB_DoubleRewardSettings::E_Default();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->FreeAdsBeforeCooldown(), 3);
    run.PlayUntil(20, [&] { return journey.levelsEnded() >= 4; });
    play.Step(60 * 10);
    EXPECT_EQ(journey.Stuck(), "");
    const std::string said = run.Said();
    ASSERT_GE(journey.levelsEnded(), 4) << said;
    const std::vector<std::string>& lines = run.lines;
    const auto doubled = [](const std::string& line) { return line.rfind("reward doubled for an ad", 0) == 0; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), doubled), 3) << said;
    EXPECT_EQ(journey.hands().PressesOf("ButtonWatchAd"), 3) << said;
    EXPECT_EQ(journey.hands().Count("doubles"), 3) << said;
    EXPECT_EQ(settings->FreeAdsUsed(), 3) << "the window's ads are used";
    EXPECT_TRUE(Vexa::Game::Managers::LevelEndDoubleRewardGate::IsDoubleRewardInPaidCooldownPhase());
    // Each double follows its level's line, before the next level starts, and pays the Cash the
    // level brought once more.
    const auto first = std::find_if(lines.begin(), lines.end(), doubled);
    ASSERT_NE(first, lines.end());
    ASSERT_NE(first, lines.begin());
    const std::string& level = *std::prev(first);
    EXPECT_EQ(level.rfind("level 0 era 0 Win ", 0), 0u) << said;
    const auto cash = level.find(" earned Cash +");
    ASSERT_NE(cash, std::string::npos) << level;
    const std::string amount = level.substr(cash + 14, level.find(' ', cash + 14) - cash - 14);
    EXPECT_EQ(*first, "reward doubled for an ad: Cash +" + amount) << said;
    play.Close();
}

// With prestige currency to spend, the prestige button's dot takes it to the popup, where it buys
// the stats the balance pays for; the fifth purchase raises the tier, which closes the popup, and
// it opens the popup again, buys on and still prestiges when the prestige is due; then it reads
// the era list, the run skills, the prestige help and a hero's skills, once each.
TEST(AutoPlayer, BuysPrestigeStatsAcrossATierUpPrestigesThenReadsThePages) {
    engine::testing::Harness h;
    RecordedPlay run(h, true);  // the prestige set-up is a tester's option
    ASSERT_TRUE(run.Start());
    PlaySession& play = run.play;
    const std::vector<std::string>& lines = run.lines;
    Journey& journey = *run.journey;
    std::string error;
    ASSERT_TRUE(sdk::DebugPanel::Run("NextEra", &error)) << error;
    play.Step(60 * 10);
    ASSERT_TRUE(sdk::DebugPanel::Run("Setup for Prestige Test", &error)) << error;
    Vexa::Game::Managers::WalletManager::Instance()->SetBalance(DB_Currency::E_Prestige(), 200);
    run.PlayUntil(4, [&] { return journey.levelsEnded() >= 1 || journey.hands().Count("prestiges") > 0; });
    play.Step(60);
    EXPECT_EQ(journey.Stuck(), "");
    std::string said = run.Said();
    const AutoPlayer& hands = journey.hands();
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    ASSERT_NE(progress, nullptr);
    EXPECT_GE(progress->CurrentTier(), 1) << said;
    EXPECT_GT(hands.Count("prestigeStats"), 5) << said;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "prestige stat bought"), hands.Count("prestigeStats"));
    EXPECT_GE(hands.PressesOf("ButtonPrestige") - hands.PressesOf("ButtonPrestigeStat_") -
                  hands.PressesOf("ButtonPrestigeConfirm"),
              2)
        << "the popup opened again after the tier-up\n"
        << said;
    EXPECT_EQ(hands.Count("prestiges"), 1) << said;
    EXPECT_EQ(Number(journey.Summary(), "prestigeStats"), hands.Count("prestigeStats"));

    // Prestiged, it opens the pages a player reads, once each, and closes each again.
    const std::vector<std::string> reads = {"closed UIPopupEraInfo", "closed UIPopUpSkillUpgrade",
                                            "closed UIPopUpPrestigeInfo", "closed HeroSkillsPopup"};
    const auto allRead = [&] {
        for (const std::string& read : reads)
            if (std::find(lines.begin(), lines.end(), read) == lines.end()) return false;
        return true;
    };
    run.PlayUntil(4, allRead);
    play.Step(60 * 5);
    said = run.Said();
    for (const std::string& read : reads)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), read), 1) << read << "\n" << said;
    for (const char* look : {"ButtonEraInfo", "ButtonSkills", "ButtonHeroSkills", "ButtonPrestigeInfo"})
        EXPECT_EQ(hands.PressesOf(look), 1) << look;
    play.Close();
}

// A session that reaches the Iron era plays on without a restart: the season pass switches on
// with the era's first level, its button shows, and the headless player opens it and closes it.
TEST(AutoPlayer, TheSeasonPassOpensInTheSessionThatReachesItsEra) {
    engine::testing::Harness h;
    RecordedPlay run(h, false);
    ASSERT_TRUE(run.Start());
    PlaySession& play = run.play;
    const std::vector<std::string>& lines = run.lines;
    Journey& journey = *run.journey;
    std::string error;
    for (int era = 1; era <= 2; ++era) {
        ASSERT_TRUE(sdk::DebugPanel::Run("NextEra", &error)) << error;
        for (int i = 0; i < 60 * 60 && DB_PlayerProgress::E_Default()->CurrentEraIndex() < era; ++i) play.Step(1);
        ASSERT_EQ(DB_PlayerProgress::E_Default()->CurrentEraIndex(), era);
    }
    const auto opened = [&] {
        return std::find(lines.begin(), lines.end(), "closed UIPopUpTarvexPass") != lines.end();
    };
    run.PlayUntil(3, opened);
    std::string said = run.Said();
    EXPECT_TRUE(opened()) << said;
    EXPECT_GE(journey.hands().PressesOf("ButtonTarvexPass"), 1) << said;
    play.Close();
}

// Something stands over Play that no press takes away: after ten simulated minutes without a
// press the journey says it is stuck, naming the screen, the button and what covers it.
TEST(AutoPlayer, AVisitThatCannotPressForTenMinutesIsStuckWithWhatCoversPlay) {
    engine::testing::Harness h;
    PlaySession play(OptionsFor(h));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    ASSERT_TRUE(play.session().StepUntilInitialized(600));
    GameObject* cover = GameObject::Create<RectTransform>("Canvas Cover");
    cover->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
    MainScreenFixture::Place("Curtain", cover->transform(), 0, 0, 1080, 1920)
        ->gameObject()
        ->AddComponent<engine::Image>();
    Journey journey([](const std::string&) {});
    play.FrameStepped.Subscribe([&](long) { journey.Update(); });
    long frames = 0;
    for (; frames < Journey::kMostStuckFrames + 600 && journey.Stuck().empty(); ++frames) play.Step(1);
    const std::string stuck = journey.Stuck();
    EXPECT_GE(frames, Journey::kMostStuckFrames - 60);
    EXPECT_EQ(journey.levelsEnded(), 0);
    EXPECT_NE(stuck.find("a menu visit has pressed nothing in 10 simulated minutes"), std::string::npos) << stuck;
    // The screen is the topmost the game shows (an offer may have come up behind the curtain).
    EXPECT_TRUE(std::regex_search(
        stuck, std::regex(": on UI[A-Za-z/]+ it wants ButtonPlay: 'ButtonPlay' is covered by 'Curtain' at ")))
        << stuck;
    play.Close();
}

// A level's end screen with no button that takes a press is a stall too, though the game is still
// in its run: after ten minutes the journey names the screen and the button it cannot press.
TEST(AutoPlayer, AnEndScreenThatTakesNoPressIsStuckWithWhatCoversItsButton) {
    engine::testing::Harness h;
    RecordedPlay run(h, false);
    ASSERT_TRUE(run.Start());
    run.PlayUntil(5, [&] { return run.journey->levelsEnded() >= 1; });
    ASSERT_EQ(run.journey->levelsEnded(), 1) << run.Said();
    GameObject* cover = GameObject::Create<RectTransform>("Canvas Cover");
    cover->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
    MainScreenFixture::Place("Curtain", cover->transform(), 0, 0, 1080, 1920)
        ->gameObject()
        ->AddComponent<engine::Image>();
    long frames = 0;
    for (; frames < Journey::kMostStuckFrames + 600 && run.journey->Stuck().empty(); ++frames) run.play.Step(1);
    const std::string stuck = run.journey->Stuck();
    EXPECT_EQ(run.journey->levelsEnded(), 1);
    EXPECT_EQ(GameManager::Instance()->GameState, GameManager::eGameState::Game) << "still on the run's screens";
    EXPECT_NE(stuck.find("a menu visit has pressed nothing in 10 simulated minutes"), std::string::npos) << stuck;
    // The screen is the topmost the game shows (a popup may have come up behind the curtain).
    EXPECT_TRUE(std::regex_search(stuck, std::regex(": on UI[A-Za-z/]+ it wants ButtonNoThanks: "
                                                    "'ButtonNoThanks' is covered by 'Curtain' at \\(540, 260\\)")))
        << stuck;
    run.play.Close();
}

// The timed offers' buttons at the end of the autoplayer's first twelve levels of seed 2, as
// `vexa play --levels 12 --seed 2` leaves them: each on the stages page takes a press at its
// centre, nothing of the page over it, and the press opens its offer's popup.
TEST(AutoPlayer, EveryOfferButtonOnTheStagesPageTakesAPressAfterTwelveLevels) {
    using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIPopupOffer;
    engine::testing::Harness h;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "game").string();
    options.seed = 2;
    options.clockStart = engine::Clock::DefaultStart();
    options.continueSaveClock = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    std::vector<std::string> lines;
    Journey journey([&](const std::string& line) { lines.push_back(line); });
    {
        engine::ScopedSubscription perFrame = play.FrameStepped.SubscribeScoped([&](long) { journey.Update(); });
        for (long i = 0; i < 60L * 60 * 60 && journey.levelsEnded() < 12 && journey.Stuck().empty(); ++i) play.Step(1);
        ASSERT_EQ(journey.levelsEnded(), 12) << journey.Stuck();
        for (int i = 0; i < 60 * 60 && play.session().GameStateName() != "MainMenu"; ++i) play.Step(1);
    }
    play.Step(120);
    // Back on the stages page, wherever the last visit left the player.
    const UiTree::Lookup stagesTab = UiTree::Find("TabStages", true);
    ASSERT_NE(stagesTab.object, nullptr);
    engine::Input::scripted().Tap(static_cast<RectTransform*>(stagesTab.object->transform()));
    play.Step(120);
    // What the page put in front on the way (the era offer's popup) is closed first, as a player would.
    for (int i = 0; i < 4; ++i) {
        const UiTree::Lookup close = UiTree::Find("ButtonClose", true);
        if (close.object == nullptr || !close.object->activeInHierarchy() ||
            !UiTree::PressProblem(close.object).empty())
            break;
        engine::Input::scripted().Tap(static_cast<RectTransform*>(close.object->transform()));
        play.Step(60);
    }
    engine::GameObject* column = nullptr;
    engine::SceneManager::ForEachObject(true, [&](engine::GameObject* go) {
        if (go->name() == "OfferButtons") column = go;
        return true;
    });
    ASSERT_NE(column, nullptr) << "the stages page has no offer buttons";
    ASSERT_TRUE(column->activeInHierarchy()) << UiTree::Dump();
    std::vector<engine::GameObject*> buttons;
    for (engine::Transform* child : column->transform()->children())
        if (child->gameObject()->activeInHierarchy()) buttons.push_back(child->gameObject());
    ASSERT_FALSE(buttons.empty()) << "no offer after twelve levels:\n"
                                  << [&] {
                                         std::string said;
                                         for (const std::string& line : lines) said += line + "\n";
                                         return said;
                                     }();
    for (engine::GameObject* button : buttons) {
        SCOPED_TRACE(button->name());
        EXPECT_EQ(UiTree::PressProblem(button), "");
        // It popped in with its show animation and punches when pressed.
        const auto* look = button->GetComponent<UIButton>();
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->FbShow && look->FbHide && look->FbClick);
        engine::Input::scripted().Tap(static_cast<RectTransform*>(button->transform()));
        play.Step(60);
        ASSERT_NE(UIPopupOffer::Instance(), nullptr);
        EXPECT_TRUE(UIPopupOffer::Instance()->IsVisible()) << "the press opened no offer";
        // The offer's content fades in once the popup is up.
        ASSERT_NE(UIPopupOffer::Instance()->Content(), nullptr);
        EXPECT_TRUE(UIPopupOffer::Instance()->Content()->FbShow);
        EXPECT_TRUE(UIPopupOffer::Instance()->Content()->IsVisible());
        UIPopupOffer::Instance()->Hide(false);
        play.Step(60);
    }
    play.Close();
}

}  // namespace
}  // namespace vexa::app
