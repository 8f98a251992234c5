// Prestige in the shipped game booted headless: the debug grant, then the player's taps through
// the event system on the prestige button, the popup and the confirmation; the rebuild's phases
// in their order and timing; and a process killed in each phase restarting consistent.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "content/scenes/GameContent.h"
#include "content/screens/PrestigePresentation.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/DB_EventProperty.h"
#include "data/events/DB_GameEvent.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "game/combat/DamageDetector.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/world/DB_LevelObject.h"
#include "game/meta/gear/GearManager.h"
#include "game/testing/PremiumCardRows.h"
#include "game/track/CurrencyCollectibleController.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "game/level/LevelManager.h"
#include <cmath>
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageData.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "ui/flow/bonuses/UIButtonUpgradeProperty.h"
#include "game/meta/prestige/PrestigeRebuildManager.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/TempFolder.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/DebugPanel.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/weapons/DB_Upgrade.h"
#include "ui/flow/prestige/UIPopUpAreYouSure.h"
#include "ui/flow/prestige/UIPrestigeButtonUpgradeProperty.h"
#include "ui/pages/stages/AlertManagers.h"
#include "ui/flow/screens/UIScreenComplete.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/flow/bonuses/UIButtonIncrementalProperty.h"
#include "ui/pages/stages/UIButtonAnvil.h"
#include "ui/pages/stages/UIPageStages.h"
#include "ui/pages/prestige/PrestigeButton.h"
#include "platform/tween/Tween.h"
#include "ui/framework/UISlider.h"
#include "ui/pages/prestige/UIPopUpPrestige.h"

namespace {

using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::PrestigeManager;
using Vexa::Game::Managers::PrestigeRebuildManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Popups::Areyousure::UIPopUpAreYouSure;
using Vexa::Game::UI::Popups::Prestige::PrestigeButton;
using Vexa::Game::UI::Popups::Prestige::UIPopUpPrestige;
using Vexa::Game::UI::Screens::Main::UIScreenMain;
using ePhase = PrestigeRebuildManager::ePhase;
using Vexa::Game::Components::LevelEnd::LevelEndController;

// The boot gets a budget of 60 * 60 = 3600 frames to reach the main menu, for a first launch and
// for a restart on an existing save alike.
constexpr int kPrestigeBootFrames = 60 * 60;

using Vexa::Testing::InMainMenu;

// Boots the shipped game on the harness's folder and steps to the main menu, on the QA test device
// so the prestige debug options are there.
bool BootGame(engine::testing::Harness& h) {
    // The advertising id goes in after the install and before the boot, because the boot decides
    // which debug options exist. Without it "Setup for Prestige Test" is absent and
    // PrepareForPrestige fails. Calling this again on a restarted harness is how the tests launch
    // the game a second time.
    Vexa::Testing::InstallShippedGame();
    sdk::Device::SetAdvertisingId("6b1d7e2a-9c40-4f0e-8a53-2d4c9e7f1a01");
    return Vexa::Testing::BootShippedGame(h, InMainMenu, kPrestigeBootFrames);
}

// Finds an active object by name anywhere in the loaded scenes. Each match overwrites the one
// before, so with several active objects of one name the last one visited is returned. Inactive
// objects are passed over, so a null result means "not on screen", and several tests rely on that.
engine::GameObject* Named(const std::string& name) {
    engine::GameObject* found = nullptr;
    engine::SceneManager::ForEachObject(false, [&](engine::GameObject* go) {
        if (go->name() == name && go->activeInHierarchy()) found = go;
        return true;
    });
    return found;
}

// The active object of that name under `root` (other screens use the same names).
engine::GameObject* NamedUnder(engine::GameObject* root, const std::string& name) {
    // The same walk as Named with one more condition, so the last active match below the root
    // wins. The root has to exist: it is dereferenced as soon as an active object of that name
    // turns up, and callers often pass the result of Named straight in.
    engine::GameObject* found = nullptr;
    engine::SceneManager::ForEachObject(false, [&](engine::GameObject* go) {
        if (go->name() == name && go->activeInHierarchy() && go->transform()->IsChildOf(root->transform())) found = go;
        return true;
    });
    return found;
}

// Reads through the wallet singleton, so it works only while a booted game is up. Tests compare
// balances as differences where the starting amount is not under their control.
std::int64_t Balance(DB_Currency* currency) { return WalletManager::Instance()->GetBalance(currency)->Amount(); }

// What a prestige leaves behind, or what it has not yet touched.
struct Snapshot {
    // The prestige level, and the levels played toward the next prestige, which the shipped
    // interval completes at 6.
    int prestigeLevel, progress;
    std::int64_t cash;
    int crafted;
    bool columnStateEmpty;
};
// Reads the live data, so after a restart it shows what the save file gave back. Call it only once
// the game has booted.
Snapshot Take() {
    const DB_PlayerProgress* p = DB_PlayerProgress::E_Default();
    int crafted = 0;
    // Sums the crafts over every anvil of the current era. PrepareForPrestige sets 3 on the first
    // anvil only, so 3 before a prestige and 0 after it are the totals the tests look for.
    if (DB_Era* era = Vexa::Data::EraTracks::CurrentEra())
        for (DB_Anvil* anvil : era->Anvil()) crafted += anvil->CraftedAmount();
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    // With no current era the column state counts as not empty, and the crafted sum is 0.
    return {p->PrestigeLevel(), p->PrestigeLevelProgress(), Balance(DB_Currency::E_Cash()), crafted,
            era && era->LevelEndColumnState().empty()};
}

// The grant, plus an era economy worth resetting and a saved level end.
void PrepareForPrestige(engine::testing::Harness& h) {
    // The assertion below returns from this helper only, and the calling test carries on with its
    // next line. The option writes its reason into the message, which the failure then prints.
    std::string message;
    ASSERT_TRUE(sdk::DebugPanel::Run("Setup for Prestige Test", &message)) << message;
    // Cash is set after the grant, so 5000 is the amount that gets saved whatever the grant gave.
    // The amount differs from the Cash a reset leaves, so a snapshot can tell the two states
    // apart.
    WalletManager::Instance()->SetBalance(DB_Currency::E_Cash(), 5000);
    if (DB_Era* era = Vexa::Data::EraTracks::CurrentEra()) {
        if (!era->Anvil().empty()) era->Anvil().front()->SetCraftedAmount(3);
        // The snapshot only asks whether this state is empty, so a short marker is enough. It
        // stands for a level end already begun, which a prestige has to throw away.
        era->SetLevelEndColumnState("{\"kept\":1}");
    }
    // Writes the whole starting point to the file at once. The kill test depends on it: a process
    // ended by SIGKILL saves nothing on its way out, so level 0, progress 6, Cash 5000 and 3
    // crafts come back only because they were written here.
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    h.Step(2);
}

// Each test gets a freshly booted game standing in the main menu, on a harness of its own. The
// tests act on it through screen taps, direct calls to the managers, or writes to the data rows,
// and read back labels, data and log lines.
class PrestigeFlow : public ::testing::Test {
protected:
    // A constructor cannot hold a fatal assertion, so a failed boot is recorded and the test body
    // still runs.
    PrestigeFlow() { EXPECT_TRUE(BootGame(h)) << "never reached the main menu"; }
    // This body runs before the members are destroyed, so play mode ends while the harness is
    // still alive.
    ~PrestigeFlow() override { engine::Application::SetIsPlaying(false); }

    // Presses the button through the scripted input, as a player would, then steps 3 frames so
    // that the press is handled. A missing button ends this helper only, not the test that called
    // it. Longer effects such as a popup's entrance need more steps from the caller.
    void Tap(const std::string& name) {
        engine::GameObject* button = Named(name);
        ASSERT_NE(button, nullptr) << name << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button->transform()));
        h.Step(3);
    }

    // The prestige button refreshed, then the popup's prestige button: the confirmation shows.
    void OpenTheConfirmation() {
        // The button is redrawn first because the grant may have changed the data since it last
        // drew itself. Progress must be complete: with levels still to play, the popup's button
        // raises a toast and no confirmation appears. The final tap on "ButtonPrestigeConfirm" is
        // left to the caller, who can set up its watches before it.
        Named("ButtonPrestige")->GetComponent<PrestigeButton>()->RefreshAll();
        h.Step(30);
        Tap("ButtonPrestige");
        h.Step(30);
        Tap("ButtonDoPrestige");
        h.Step(30);
    }

    // Do Prestige on the open popup and confirm it; back once the rebuild and its load are done.
    void ConfirmPrestige() {
        // Starts from the open prestige popup, not from the stages page. It holds fatal
        // assertions, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop when it fails.
        Tap("ButtonDoPrestige");
        h.Step(30);
        Tap("ButtonPrestigeConfirm");
        // The flag is also down before a rebuild begins, so this wait counts on the confirm tap
        // and its 3 frames having raised it. The end of the rebuild does not mean the menu is
        // back, because the level still reloads; hence the second wait.
        ASSERT_TRUE(h.StepUntil([] { return !PrestigeRebuildManager::Instance()->IsRebuildInProgress(); }, 60 * 30));
        ASSERT_TRUE(h.StepUntil(InMainMenu, 60 * 30));
    }

    // Members are built in this order and both exist before the constructor's body boots the game,
    // so the capture also holds the lines logged during boot. They are destroyed the other way
    // round, the capture before the harness.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

// The prestige and mediation debugger buttons are the debug users' only: a device that is not a
// listed test device boots without them.
TEST(PrestigeDebugOptions, OnlyADebugUsersPanelHasThem) {
    // The plain device goes first, before this test sets the advertising id, since nothing here
    // takes the id back. Each pass has its own harness, so the second boot does not see the first
    // one's save.
    for (const bool testDevice : {false, true}) {
        engine::testing::Harness h;
        // The steps of BootGame are spelled out here because BootGame sets the test device's id
        // every time, and the first pass has to boot without it.
        Vexa::Testing::InstallShippedGame();
        if (testDevice) sdk::Device::SetAdvertisingId("6b1d7e2a-9c40-4f0e-8a53-2d4c9e7f1a01");
        ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, InMainMenu, kPrestigeBootFrames));
        std::vector<std::string> names;
        for (const sdk::DebugOption* option : sdk::DebugPanel::Options()) names.push_back(option->name);
        // Comparing "found" with the device flag checks both directions in one line: on a test
        // device all three names must be listed, and on any other device none of them may be.
        for (const char* name : {"Setup for Prestige Test", "Perform Prestige", "Mediation Debugger"})
            EXPECT_EQ(std::find(names.begin(), names.end(), name) != names.end(), testDevice)
                << name << " " << testDevice;
        engine::Application::SetIsPlaying(false);
    }
}

TEST_F(PrestigeFlow, TheButtonIsLockedInTheFirstEraAndOpensNothing) {
    // Nothing has been granted here, so this is the state of a new player: first era, prestige
    // locked.
    ASSERT_NE(Named("ButtonPrestige"), nullptr);
    EXPECT_NE(Named("ButtonPrestige")->transform()->Find("Locked"), nullptr);
    EXPECT_TRUE(Named("ButtonPrestige")->transform()->Find("Locked")->gameObject()->activeSelf());
    Tap("ButtonPrestige");
    h.Step(30);
    // The popup object exists while hidden, so its instance can be asked about visibility without
    // ever having been opened.
    EXPECT_FALSE(UIPopUpPrestige::Instance()->IsVisible());
}

// The player's path: grant, press the prestige button, the popup's prestige button, confirm.
TEST_F(PrestigeFlow, PressAndConfirmPlaysTheRebuildInOrderAndResetsTheEra) {
    // The longest path through the feature: grant, button, popup, confirmation, rebuild, reload,
    // then a second launch. Everything that watches the rebuild is attached before the confirm
    // tap, because the first phase may be logged within that tap's frames.
    PrepareForPrestige(h);
    auto* button = Named("ButtonPrestige")->GetComponent<PrestigeButton>();
    button->RefreshAll();
    h.Step(30);
    EXPECT_TRUE(Named("ButtonPrestige")->transform()->Find("Unlocked")->gameObject()->activeSelf());
    EXPECT_TRUE(button->WasReadyForUpgrade()) << "the fill shows the ready state";
    // The badge shows all 6 levels of the interval as played.
    EXPECT_EQ(NamedUnder(Named("ButtonPrestige"), "LevelProgress")->GetComponent<engine::Text>()->text(), "6");
    EXPECT_EQ(NamedUnder(Named("ButtonPrestige"), "Count")->GetComponent<engine::Text>()->text(), "3")
        << "three tier-0 stats are affordable";

    // Read before the pending amount is added. Pending currency is kept apart from the wallet
    // until the prestige pays it, so the wallet should end exactly 40 above this value.
    const std::int64_t prestigeBefore = Balance(DB_Currency::E_Prestige());
    PrestigeManager::Instance()->AddPendingPrestigeCurrency(40, "LevelEndColumn");
    Tap("ButtonPrestige");
    h.Step(30);
    ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());
    EXPECT_EQ(Named("LevelsProgress")->GetComponent<engine::Text>()->text(), "6/6");

    Tap("ButtonDoPrestige");
    h.Step(30);
    ASSERT_TRUE(UIPopUpAreYouSure::Instance()->IsVisible());
    EXPECT_EQ(Named("PendingCurrency")->GetComponent<engine::Text>()->text(), "40");

    // A platform the player destroyed comes back: phases 3 and 4 have work to do.
    auto* levelEnd = engine::SceneManager::FindFirstObjectByType<LevelEndController>();
    ASSERT_NE(levelEnd, nullptr);
    ASSERT_FALSE(levelEnd->GetPlatformControllers().empty());
    // The index is copied out first, since the controller is gone after the next line. The log
    // line that proves the rebuild brought this very platform back is built from it.
    const int destroyedIndex = levelEnd->GetPlatformControllers().back()->GetPlatformIndex();
    engine::DestroyImmediate(levelEnd->GetPlatformControllers().back()->gameObject());

    // The phases with the game time each began at.
    std::vector<std::pair<std::string, float>> phases;
    // The phases are recognised by the rebuild manager's log text alone. A change to that wording
    // leaves the list empty and makes the order check fail.
    const std::string prefix = "[PrestigeRebuildManager] Rebuild phase: ";
    const engine::Subscription watch = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& line, const std::string&, engine::LogType) {
            // A match at position 0 means the line starts with the prefix, and what follows the
            // prefix is the phase's name.
            if (line.rfind(prefix, 0) == 0) phases.emplace_back(line.substr(prefix.size()), engine::Time::time());
        });
    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    ASSERT_NE(rebuild, nullptr);
    // The presentation's panel: seen after the rebuild with the level reached, then gone.
    auto* presentation = engine::SceneManager::FindFirstObjectByType<content::screens::PrestigePresentation>(true);
    ASSERT_NE(presentation, nullptr);
    // Proves that a panel seen later was raised by this prestige and was not simply left on.
    ASSERT_FALSE(presentation->panel->activeSelf()) << "shown before any prestige";
    std::string presented;
    // Keeps the first text the panel shows and ignores later ones. The panel is up for a limited
    // time only, so this has to run on every frame from the confirm tap onward; a single look at
    // the end could miss it.
    const auto watchPanel = [&] {
        if (presented.empty() && presentation->panel->activeInHierarchy())
            presented = presentation->helper->txtCurrentPrestigeLevel->text();
    };
    Tap("ButtonPrestigeConfirm");
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The wait's condition doubles as a per-frame hook, so the panel is looked at between
            // steps while the rebuild runs.
            watchPanel();
            return !rebuild->IsRebuildInProgress();
        },
        60 * 30))
        << "the rebuild never finished";
    // This subscription is ended by hand. Its callback writes into locals of this test, so it must
    // not outlive them.
    engine::Debug::logMessageReceived().Unsubscribe(watch);
    ASSERT_TRUE(h.StepUntil(
        [&] {
            watchPanel();
            return InMainMenu();
        },
        60 * 30));
    // One more stretch of frames with the menu already up, in case the panel appears only after
    // the reload.
    for (int i = 0; i < 60; ++i) {
        h.Step();
        watchPanel();
    }

    // The names are split from their times so that order, duplicates and missing phases are all
    // checked by one comparison. That comparison is fatal on purpose: the timing checks index
    // entries up to 4 and need all six to be there.
    std::vector<std::string> order;
    for (const auto& [name, at] : phases) order.push_back(name);
    const std::vector<std::string> expected{"Camera",     "MissingColumns", "PlatformsHome", "DestroyedPlatforms",
                                            "NewColumns", "Complete"};
    ASSERT_EQ(order, expected);
    // Entry 0 is Camera and entry 1 MissingColumns, so the difference is how long the camera phase
    // lasted.
    EXPECT_NEAR(phases[1].second - phases[0].second, rebuild->cameraChangeDelay, 0.05f) << "the camera turn waits";
    // Entry 3 is DestroyedPlatforms and entry 4 NewColumns, so the difference is the time spent
    // raising platforms. Only one platform was destroyed above; a second one would change the
    // expected length.
    EXPECT_NEAR(phases[4].second - phases[3].second, 0.5f * rebuild->phase3Duration, 0.05f)
        << "one destroyed platform rises at once over half of phase 3";
    EXPECT_TRUE(log.HasLine("[LevelEndController] SpawnPlatformAtIndexAnimatedWithScale: Starting for index " +
                            std::to_string(destroyedIndex)));

    EXPECT_FALSE(UIPopUpPrestige::Instance()->IsVisible());
    EXPECT_FALSE(UIPopUpAreYouSure::Instance()->IsVisible());
    // The mirror image of PrepareForPrestige: the level went from 0 to 1, and progress, Cash and
    // crafts were reset.
    const Snapshot after = Take();
    EXPECT_EQ(after.prestigeLevel, 1);
    EXPECT_EQ(after.progress, 0);
    EXPECT_EQ(after.cash, PrestigeRebuildManager::CashAfterReset);
    EXPECT_EQ(after.crafted, 0);
    EXPECT_FALSE(DB_PlayerProgress::E_Default()->PrestigeUpgraded()) << "cleared by the first load after it";
    EXPECT_EQ(DB_PlayerProgress::E_Default()->PendingPrestigeCurrency(), 0);
    EXPECT_EQ(Balance(DB_Currency::E_Prestige()), prestigeBefore + 40) << "the pending currency was paid";
    EXPECT_EQ(presented, "Level 1") << "the presentation's panel never showed the level reached";
    EXPECT_TRUE(h.StepUntil([&] { return !presentation->panel->activeSelf(); }, 60 * 10))
        << "the presentation's labels stay on the stages page";
    // The lookup skips inactive objects, so null here means the label is off the page, not that it
    // was destroyed.
    EXPECT_EQ(Named("CurrentPrestigeLevel"), nullptr);
    EXPECT_TRUE(
        log.HasLine("[PrestigeRebuildManager] Rebuilt after prestige 1: tier 1, damage multiplier x1.00, "
                    "critical damage multiplier x1.00, obstacle health x1.00"));

    // A second launch keeps it.
    engine::Application::NotifyQuitting();
    // Quitting is announced first so that the game can save, then the same harness starts again on
    // its folder. The snapshot below therefore comes from the file and not from memory.
    h.Restart();
    ASSERT_TRUE(BootGame(h));
    const Snapshot loaded = Take();
    EXPECT_EQ(loaded.prestigeLevel, 1);
    EXPECT_EQ(loaded.cash, PrestigeRebuildManager::CashAfterReset);
    EXPECT_EQ(loaded.crafted, 0);
}

// Each state of a stat row as the player sees it in the open popup, and what a tap on it does.
// Every stat row's title fits its line, which ends before the row's current value.
TEST_F(PrestigeFlow, StatRowTitlesFitBeforeTheirValues) {
    PrepareForPrestige(h);
    Tap("ButtonPrestige");
    h.Step(30);
    ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());
    int rows = 0;
    for (DB_StatPrestige* stat : DB_StatPrestige::FindEntities()) {
        // Row objects carry the stat's name without its spaces: "Money Stack Capacity" becomes
        // "ButtonPrestigeStat_MoneyStackCapacity". A stat added to the data without a matching row
        // fails here, and the count after the loop then has to be raised too.
        std::string id = stat->name();
        id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
        engine::GameObject* row = Named("ButtonPrestigeStat_" + id);
        ASSERT_NE(row, nullptr) << stat->name();
        ++rows;
        auto* name = row->transform()->Find("Unlocked/Name")->GetComponent<engine::Text>();
        auto* value = row->transform()->Find("Unlocked/CurrentValue");
        // Corner 0 supplies a box's left edge and corner 2 its right edge. The first check
        // compares the text's own width with its box, and the second makes sure the box ends
        // before the value's box starts. Both are needed, since a title can fit a box that
        // overlaps its neighbour.
        const auto nameBox = static_cast<engine::RectTransform*>(name->transform())->GetWorldCorners();
        const auto valueBox = static_cast<engine::RectTransform*>(value)->GetWorldCorners();
        EXPECT_EQ(name->text(), stat->Title());
        EXPECT_LE(name->preferredWidth(), nameBox[2].x - nameBox[0].x)
            << "\"" << stat->Title() << "\" runs out of its line";
        EXPECT_LE(nameBox[2].x, valueBox[0].x) << "\"" << stat->Title() << "\" runs into its value";
    }
    EXPECT_EQ(rows, 9);
}

TEST_F(PrestigeFlow, StatRowsShowTheirStateAndATapBuysOrRaisesOneToast) {
    using Vexa::Game::UI::Components::Upgrade::UIPrestigeButtonUpgradeProperty;
    namespace Alert = Vexa::Game::Managers::Alert;
    // The cases below run in order on one save and build on each other: the 100 Prestige set by
    // the first is still there for the second and third. Reordering them, or taking one out,
    // changes the balances the later ones expect.
    PrepareForPrestige(h);
    Tap("ButtonPrestige");
    h.Step(30);
    ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());

    // One counter for each kind of toast, so a tap that raises the wrong kind, or two kinds at
    // once, is caught as well as one that raises none.
    int tierToasts = 0, levelToasts = 0, moneyToasts = 0;
    // Scoped: the events outlive the test, and the next one raises them.
    const engine::ScopedSubscription tierSubscription =
        Alert::TierLevelAlertManager::ActionShowTierLevelAlert.SubscribeScoped([&] { ++tierToasts; });
    const engine::ScopedSubscription levelSubscription =
        Alert::PrestigeLevelAlertManager::ActionShowPrestigeLevelAlert.SubscribeScoped([&] { ++levelToasts; });
    const engine::ScopedSubscription moneySubscription =
        Alert::MoneyAlertManager::ActionShowMoneyAlert.SubscribeScoped([&] { ++moneyToasts; });
    const auto text = [](engine::GameObject* row, const char* path) {
        return row->transform()->Find(path)->GetComponent<engine::Text>()->text();
    };
    // Asks about the whole chain of parents, so a child that is switched on inside a hidden face
    // still counts as not shown.
    const auto active = [](engine::GameObject* row, const char* path) {
        return row->transform()->Find(path)->gameObject()->activeInHierarchy();
    };

    // A case runs in three steps: arrange changes the data, shows checks the redrawn row before
    // any tap, and the remaining fields are what must hold after one tap.
    struct Case {
        const char* name;
        const char* row;
        std::function<void()> arrange;
        std::function<void(engine::GameObject*)> shows;
        int tier, level, money;  // toasts a tap raises
        // The stat's level and the Prestige balance after the tap. For a refused tap they equal
        // the arranged values, which proves that nothing was bought or charged.
        int levelAfter;
        std::int64_t balanceAfter;
        bool punched;  // the row's click punch played
    };
    DB_StatPrestige* damage = DB_StatPrestige::E_Damage();
    const std::vector<Case> cases{
        {"needs a higher tier", "ButtonPrestigeStat_WeakenedObstacles",
         [] { WalletManager::Instance()->SetBalance(DB_Currency::E_Prestige(), 100); },
         [&](engine::GameObject* row) {
             // The row is wholly on its locked face, so no price or level is shown. The tap raises
             // the tier toast, and the 100 Prestige stays although it would have been enough to
             // pay.
             EXPECT_TRUE(active(row, "Locked"));
             EXPECT_FALSE(active(row, "Unlocked"));
             EXPECT_EQ(text(row, "Locked/UnlocksAtTier"), "Unlocks at tier 2");
             EXPECT_TRUE(active(row, "Locked/Star1"));
             EXPECT_FALSE(active(row, "Locked/Star2"));
         },
         1, 0, 0, 0, 100, false},
        {"maxed", "ButtonPrestigeStat_Damage", [damage] { damage->SetCurrentLevel(10); },
         [&](engine::GameObject* row) {
             EXPECT_EQ(text(row, "Unlocked/Level"), "MAX");
             EXPECT_EQ(text(row, "Unlocked/ComingSoon"), "MAX");
             // At the last level there is no further step, so the next value repeats the current
             // one. A tap on a maxed row raises no toast of any kind.
             EXPECT_EQ(text(row, "Unlocked/CurrentValue"), text(row, "Unlocked/NextValue"));
             EXPECT_FALSE(active(row, "Unlocked/Cost"));
             EXPECT_TRUE(active(row, "Unlocked/Disabled"));
         },
         0, 0, 0, 10, 100, false},
        {"needs prestige level 4", "ButtonPrestigeStat_Damage",
         [damage] {
             // Takes back the level 10 of the case before, then makes the first step wait for a
             // prestige level the player does not have. The price is hidden in that state, so a
             // full wallet makes no difference.
             damage->SetCurrentLevel(0);
             damage->CostTable().front()->SetRequiredPrestigeLevel(4);
         },
         [&](engine::GameObject* row) {
             // The label counts prestige levels from 1 while the data counts from 0, so a required
             // level of 4 reads "5".
             EXPECT_EQ(text(row, "Unlocked/ComingSoon"), "5");
             EXPECT_FALSE(active(row, "Unlocked/Cost"));
             EXPECT_TRUE(active(row, "Unlocked/Disabled"));
             EXPECT_FALSE(active(row, "Unlocked/Enabled"));
         },
         0, 1, 0, 0, 100, false},
        {"too little currency", "ButtonPrestigeStat_Damage",
         [damage] {
             // Lifts the requirement from the case before, so that the empty wallet is the only
             // thing in the way.
             damage->CostTable().front()->SetRequiredPrestigeLevel(0);
             WalletManager::Instance()->SetBalance(DB_Currency::E_Prestige(), 0);
         },
         [&](engine::GameObject* row) {
             // The first step costs 1 Prestige. The next case starts with 100 and therefore ends
             // with 99.
             EXPECT_EQ(text(row, "Unlocked/Cost"), "1");
             EXPECT_EQ(text(row, "Unlocked/CurrentValue"), "%0");
             EXPECT_EQ(text(row, "Unlocked/NextValue"), "%100");
             EXPECT_TRUE(active(row, "Unlocked/Disabled"));
         },
         0, 0, 1, 0, 0, false},
        {"affordable", "ButtonPrestigeStat_Damage",
         [] { WalletManager::Instance()->SetBalance(DB_Currency::E_Prestige(), 100); },
         [&](engine::GameObject* row) {
             // Levels are shown from 1 as well: the unbought stat, at level 0, reads "Lv.1", and
             // after the purchase it reads "Lv.2".
             EXPECT_EQ(text(row, "Unlocked/Level"), "Lv.1");
             EXPECT_TRUE(active(row, "Unlocked/Enabled"));
             EXPECT_FALSE(active(row, "Unlocked/Disabled"));
         },
         0, 0, 0, 1, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked before every case, because a purchase can close this popup when it completes a
        // tier, and the remaining taps would then find no row.
        ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());
        engine::GameObject* row = Named(c.row);
        ASSERT_NE(row, nullptr);
        // The data rows are changed directly, so Setup is called to redraw the row before it is
        // inspected. The toast counters are cleared after that, leaving only what the tap itself
        // raises.
        c.arrange();
        row->GetComponent<UIPrestigeButtonUpgradeProperty>()->Setup();
        c.shows(row);
        tierToasts = levelToasts = moneyToasts = 0;
        auto* punch = row->GetComponent<UIPrestigeButtonUpgradeProperty>()->FbClick.get();
        ASSERT_NE(punch, nullptr) << "the row has no click punch";
        int punches = 0;
        // Attached just before the tap and removed just after it. The counter belongs to this pass
        // of the loop, so the callback must not survive into the next.
        const engine::Subscription watch = punch->GetZelvoPlayerEvents()->AddOnStartPlaying([&] { ++punches; });
        Tap(c.row);
        punch->GetZelvoPlayerEvents()->RemoveOnStartPlaying(watch);
        EXPECT_EQ(punches, c.punched ? 1 : 0) << "the punch plays after a bought level only";
        EXPECT_EQ(tierToasts, c.tier);
        EXPECT_EQ(levelToasts, c.level);
        EXPECT_EQ(moneyToasts, c.money);
        const auto* stat = row->GetComponent<UIPrestigeButtonUpgradeProperty>()->StatPrestigeRef();
        EXPECT_EQ(stat->CurrentLevel(), c.levelAfter);
        EXPECT_EQ(Balance(DB_Currency::E_Prestige()), c.balanceAfter);
    }
    EXPECT_EQ(text(Named("ButtonPrestigeStat_Damage"), "Unlocked/Level"), "Lv.2")
        << "the row shows the level it bought";
    // Only the one real purchase counts toward the tier. The level 10 that the maxed case wrote
    // straight into the stat added nothing.
    EXPECT_EQ(Named("TierProgress")->GetComponent<engine::Text>()->text(), "1/5");
}

// The first prestige's confirmation enters with its own animation, the normal show left out, and
// ends shown with the amount it pays; from the second prestige on it shows as any popup does.
TEST_F(PrestigeFlow, TheFirstPrestigesConfirmationEntersWithItsOwnAnimation) {
    PrepareForPrestige(h);
    // Added before the confirmation opens, because the confirmation shows the pending amount.
    // Opening it pays nothing, so the second pass expects the same 40.
    PrestigeManager::Instance()->AddPendingPrestigeCurrency(40, "LevelEndColumn");
    UIPopUpAreYouSure* popup = UIPopUpAreYouSure::Instance();
    ASSERT_NE(popup->fbOnShowForTutorial.get(), nullptr);
    ASSERT_NE(popup->FbShow.get(), nullptr);
    // Counts the starts of both animations, so each pass can show that one played and that the
    // other did not.
    struct Count {
        int tutorial = 0, normal = 0;
    } count;
    auto* tutorial = popup->fbOnShowForTutorial->GetZelvoPlayerEvents();
    auto* normal = popup->FbShow->GetZelvoPlayerEvents();
    const engine::Subscription a = tutorial->AddOnStartPlaying([&] { ++count.tutorial; });
    const engine::Subscription b = normal->AddOnStartPlaying([&] { ++count.normal; });
    // Opens both popups from the stages page and checks the resting state. It steps 120 frames
    // instead of the usual 30, so that the entrance has ended before the panel's scale is compared
    // with 1. Fatal assertions in a lambda leave only the lambda, hence the wrapper around each
    // call.
    const auto open = [&] {
        count = {};
        Tap("ButtonPrestige");
        h.Step(30);
        ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());
        Tap("ButtonDoPrestige");
        h.Step(120);
        ASSERT_TRUE(popup->IsVisible());
        EXPECT_EQ(Named("PendingCurrency")->GetComponent<engine::Text>()->text(), "40");
        EXPECT_NEAR(popup->transform()->Find("Container/Panel")->localScale().x, 1.f, 1e-3f) << "it ends at rest";
    };
    // The choice of animation depends on the prestige level, so the starting level is pinned
    // before the first pass.
    ASSERT_EQ(DB_PlayerProgress::E_Default()->PrestigeLevel(), 0);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(count.tutorial, 1);
    EXPECT_EQ(count.normal, 0);

    // Closed, both popups; a player who has prestiged before.
    for (Vexa::UI::Core::Components::Element::UIElement* up :
         std::initializer_list<Vexa::UI::Core::Components::Element::UIElement*>{popup, UIPopUpPrestige::Instance()})
        up->Hide(false);
    // The hide needs time to finish, and the second pass starts again from the button on the
    // stages page, which has to be reachable.
    h.Step(30);
    // Only the level is changed, with no prestige performed. The pending 40 is therefore still
    // owed, and the level is the one difference between the passes.
    DB_PlayerProgress::E_Default()->SetPrestigeLevel(1);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(count.tutorial, 0);
    EXPECT_EQ(count.normal, 1);
    // The callbacks write to a local counter, so both are removed before the test returns.
    tutorial->RemoveOnStartPlaying(a);
    normal->RemoveOnStartPlaying(b);
}

// An era upgrade row whose next step waits for prestige level 1 shows the level it needs; the
// prestige itself opens the step on the popup that is up, with no other refresh.
// An era stat row punches after a bought step only: a refused tap plays nothing.
TEST_F(PrestigeFlow, AnEraStatRowPunchesAfterABoughtStepOnly) {
    PrepareForPrestige(h);
    Tap("ButtonEraUpgrade");
    h.Step(30);
    engine::GameObject* row = Named("ButtonUpgrade_FireRate");
    ASSERT_NE(row, nullptr);
    auto* button = row->GetComponent<Vexa::Game::UI::Components::Upgrade::UIButtonUpgradeProperty>();
    ASSERT_NE(button, nullptr);
    auto* punch = button->FbClick.get();
    ASSERT_NE(punch, nullptr) << "the era stat row has no click punch";
    const DB_Upgrade* track = button->UpgradeTable();
    ASSERT_NE(track, nullptr);
    // Levels are compared as a difference, because the first case leaves the track where it was
    // and the test does not rely on its starting level.
    struct Case {
        const char* name;
        std::int64_t diamonds;
        int levelsBought, punches;
    };
    // The refused case comes first, while nothing has been bought. The same row in the same open
    // popup is then given 1000 Diamonds and accepts the tap, so the balance is what decides.
    const Case cases[] = {{"too few diamonds", 0, 0, 0}, {"affordable", 1000, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), c.diamonds);
        // Redraws the row after the balance changed, so the tap meets a row that matches the
        // wallet.
        button->Setup();
        const int before = track->CurrentLevel();
        int punches = 0;
        const engine::Subscription watch = punch->GetZelvoPlayerEvents()->AddOnStartPlaying([&] { ++punches; });
        Tap("ButtonUpgrade_FireRate");
        h.Step(30);
        punch->GetZelvoPlayerEvents()->RemoveOnStartPlaying(watch);
        EXPECT_EQ(track->CurrentLevel() - before, c.levelsBought);
        EXPECT_EQ(punches, c.punches);
    }
}

TEST_F(PrestigeFlow, AnEraUpgradeRowWaitingForThePrestigeLevelOpensWithThePrestige) {
    PrepareForPrestige(h);
    DB_Upgrade* track = DB_Upgrade::GetEntity(std::string_view("Bronze FireRate Upgrade"));
    ASSERT_NE(track, nullptr);
    // Puts the Bronze fire rate track just before the step that waits for prestige. The level is
    // written directly, so no price is paid for the eight steps below it.
    track->SetCurrentLevel(8);
    // Enough Diamonds for the step, which costs 39, so prestige is the only thing holding it back.
    // It also means the dot can count the step as soon as it opens.
    WalletManager::Instance()->SetBalance(DB_Currency::E_Diamond(), 1000);
    Tap("ButtonEraUpgrade");
    h.Step(30);
    engine::GameObject* row = Named("ButtonUpgrade_FireRate");
    ASSERT_NE(row, nullptr);
    // The pointer is kept because NamedUnder finds active objects only. Once the label is hidden,
    // a second lookup would give null, while the pointer can still be asked for its state.
    engine::GameObject* needs = NamedUnder(row, "PrestigeLevel");
    ASSERT_NE(needs, nullptr);
    ASSERT_TRUE(needs->activeInHierarchy());
    // The step requires prestige level 1 and the label counts from 1, so it reads "2".
    EXPECT_EQ(needs->GetComponent<engine::Text>()->text(), "2");
    EXPECT_EQ(NamedUnder(row, "Cost"), nullptr) << "no price while the step waits";
    // The era upgrade button's dot counts the Diamond steps open now.
    engine::GameObject* dot = NamedUnder(Named("ButtonEraUpgrade"), "Count");
    ASSERT_NE(dot, nullptr);
    const std::string before = dot->GetComponent<engine::Text>()->text();

    // Performs the prestige directly and takes no frame step before the checks, so the row and the
    // dot must have been refreshed within this call.
    ASSERT_TRUE(PrestigeManager::Instance()->PerformPrestige());
    EXPECT_FALSE(needs->activeSelf()) << "the step opened with the prestige level";
    ASSERT_NE(NamedUnder(row, "Cost"), nullptr);
    EXPECT_EQ(NamedUnder(row, "Cost")->GetComponent<engine::Text>()->text(), "39");
    // The dot's earlier number is read from its label, because other tracks may already have steps
    // open. Only the increase by one matters.
    EXPECT_EQ(dot->GetComponent<engine::Text>()->text(), std::to_string(std::stoi(before) + 1))
        << "the dot counts the step the prestige opened";
}

// Once the prestige manager is gone, a wallet change leaves every stat row on its waiting face
// with one warning line each, as written.
TEST_F(PrestigeFlow, StatRowsWithoutThePrestigeManagerWarnInOneLineAndWait) {
    PrepareForPrestige(h);
    Tap("ButtonPrestige");
    h.Step(30);
    std::vector<std::string> stats;
    // The names are gathered from the data, so every stat is held to the warning, including one
    // added later.
    DB_StatPrestige::ForEachEntity([&](DB_StatPrestige* stat) { stats.push_back(stat->name()); });
    ASSERT_FALSE(stats.empty());
    // Destroys the manager while the popup is still open, which leaves the rows on screen with
    // nothing to ask for tiers or prices.
    engine::DestroyImmediate(PrestigeManager::Instance()->gameObject());
    h.Step(2);
    // Any wallet change makes the rows set themselves up again; here it is 1 Cash, which no
    // prestige stat costs.
    WalletManager::Instance()->AddBalance(DB_Currency::E_Cash(), 1, "test", "test", nullptr, 0, false);
    for (const std::string& stat : stats)
        EXPECT_TRUE(log.HasLine(
            "[UIPrestigeButtonUpgradeProperty] PrestigeManager.Instance is null. Cannot setup button for " + stat))
            << stat;
    // Every row has a label of this name, and the lookup returns whichever active one it visits
    // last. That is enough here, since all rows should show the same waiting face.
    engine::GameObject* waiting = Named("UnlocksAtTier");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetComponent<engine::Text>()->text(), "Loading...");
}

TEST_F(PrestigeFlow, TheLevelThatReachesTheNextTierClosesThePopup) {
    PrepareForPrestige(h);
    // One short of the 5 purchases the first tier takes, so the next purchase completes it.
    DB_PlayerProgress::E_Default()->SetTotalPrestigeUpgradeCount(4);
    Tap("ButtonPrestige");
    h.Step(30);
    ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());
    EXPECT_EQ(Named("TierProgress")->GetComponent<engine::Text>()->text(), "4/5");
    EXPECT_EQ(Named("CurrentTier")->GetComponent<engine::Text>()->text(), "Tier 1");
    // The grant leaves enough Prestige for this stat's first step, so the tap is a real purchase
    // and brings the count from 4 to 5.
    Tap("ButtonPrestigeStat_Damage");
    h.Step(30);
    // The tier is stored from 0 and shown from 1: value 0 read "Tier 1" before, and value 1 reads
    // "Tier 2" below. The purchase count starts over for the new tier.
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentTier(), 1);
    EXPECT_EQ(DB_PlayerProgress::E_Default()->TotalPrestigeUpgradeCount(), 0);
    EXPECT_FALSE(UIPopUpPrestige::Instance()->IsVisible()) << "the tier-up presentation closes it";

    // The popup closed itself, so it is opened again to read the new tier. The following tier
    // takes 10 purchases.
    Tap("ButtonPrestige");
    h.Step(30);
    EXPECT_EQ(Named("CurrentTier")->GetComponent<engine::Text>()->text(), "Tier 2");
    EXPECT_EQ(Named("TierProgress")->GetComponent<engine::Text>()->text(), "0/10");
    EXPECT_TRUE(
        Named("ButtonPrestigeStat_WeakenedObstacles")->transform()->Find("Unlocked")->gameObject()->activeSelf())
        << "tier 2 unlocks its stats";
}

// A scene may give the prestige button a progress slider: each level load glides it to the new
// share of the interval, and a load during a glide takes over from it, so the fill never steps
// back to the older share.
TEST_F(PrestigeFlow, TheButtonsProgressSliderGlidesToTheLatestLoadsShare) {
    auto* button = Named("ButtonPrestige")->GetComponent<PrestigeButton>();
    // The slider is built here and assigned to the button's field by hand. It hangs below the
    // button in the hierarchy.
    auto* slider = engine::GameObject::Create("ProgressSlider", button->transform())
                       ->AddComponent<Vexa::UI::Core::Components::UISlider>();
    button->sliderProgress = slider;
    // Raises the level-load event alone, so the button reacts as it would to a load while the
    // level itself stays as it is.
    const auto levelLoad = [] { Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad()); };

    // Three of six levels aims the first glide at 0.5. The second load, 0.1 seconds later, aims at
    // 6 / 6 = 1.
    DB_PlayerProgress::E_Default()->SetPrestigeLevelProgress(3);
    levelLoad();
    EXPECT_TRUE(tween::IsTweening(slider)) << "the glide targets the slider";
    h.StepSeconds(0.1f);
    DB_PlayerProgress::E_Default()->SetPrestigeLevelProgress(6);
    levelLoad();
    // Taken right after the second load, so every later frame is compared with the point where the
    // new glide took over.
    float last = slider->value();
    for (int frame = 0; frame < 40; ++frame) {
        h.Step(1);
        // If the first glide were still running, it would pull the fill back toward 0.5 after the
        // second had passed it, and some frame would fall below the one before. The small
        // allowance covers float rounding only.
        EXPECT_GE(slider->value(), last - 1e-6f) << "frame " << frame;
        last = slider->value();
    }
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "six of six levels";
    EXPECT_FALSE(tween::IsTweening(slider));
}

TEST_F(PrestigeFlow, ThePopupsPrestigeButtonTellsTheLevelsStillToPlay) {
    PrepareForPrestige(h);
    // Overrides the complete progress of the grant: with 3 of 6 levels played, the toast must name
    // 6 - 3 = 3.
    DB_PlayerProgress::E_Default()->SetPrestigeLevelProgress(3);
    std::vector<int> toasts;
    const engine::ScopedSubscription subscription =
        Vexa::Game::Managers::Alert::PrestigeUpgradeAlertManager::ActionShowPrestigeUpgradeAlert.SubscribeScoped(
            [&](int levels) { toasts.push_back(levels); });
    Tap("ButtonPrestige");
    h.Step(30);
    Tap("ButtonDoPrestige");
    h.Step(30);
    // Comparing the whole list also checks that one tap raises exactly one toast.
    EXPECT_EQ(toasts, std::vector<int>{3});
    EXPECT_FALSE(UIPopUpAreYouSure::Instance()->IsVisible());
    EXPECT_EQ(DB_PlayerProgress::E_Default()->PrestigeLevel(), 0);
}

// Prestige counters held at the int limit show as the limit wherever a screen counts on from
// them, never a wrapped number: the complete screen's next level and its bar's levels, the
// popup's level and tier and, after a prestige, the presentation's next level.
TEST_F(PrestigeFlow, CountersAtTheIntLimitShowAsTheLimit) {
    const std::string max = std::to_string(std::numeric_limits<int>::max());
    PrepareForPrestige(h);
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Both counters are one step from overflow, so any place that shows "level + 1" or adds a
    // played level has to stop at the limit.
    progress->SetPrestigeLevel(std::numeric_limits<int>::max());
    progress->SetPrestigeLevelProgress(std::numeric_limits<int>::max());

    // Plays a level and wins it, because the complete screen is where the played level is counted
    // and the next prestige level is shown.
    LevelManager::Instance()->StartLevel();
    h.Step(10);
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    ASSERT_TRUE(h.StepUntil([] { return Named("ButtonNoThanks") != nullptr; }, 60 * 20));
    h.StepSeconds(3.f);
    const auto* complete = Vexa::Game::UI::Screens::Complete::UIScreenComplete::Instance();
    EXPECT_EQ(complete->txtPrestigeLevel->text(), max);
    EXPECT_EQ(complete->txtPrestigeBar->text(), max + "/" + std::to_string(PrestigeManager::LevelInterval()));
    Tap("ButtonNoThanks");
    ASSERT_TRUE(h.StepUntil(InMainMenu, 60 * 30));
    h.StepSeconds(2.f);

    Tap("ButtonPrestige");
    h.Step(30);
    ASSERT_TRUE(UIPopUpPrestige::Instance()->IsVisible());
    EXPECT_EQ(UIPopUpPrestige::Instance()->txtPrestigeLevel->text(), "LEVEL " + max);
    // The popup is already open and has drawn the earlier tier, so it is refreshed by hand. Tiers
    // are shown from 1, which is why the largest stored tier would otherwise need a number one
    // past the limit.
    progress->SetCurrentTier(std::numeric_limits<int>::max());
    UIPopUpPrestige::Instance()->RefreshAll();
    EXPECT_EQ(Named("CurrentTier")->GetComponent<engine::Text>()->text(), "Tier " + max);
    ASSERT_NO_FATAL_FAILURE(ConfirmPrestige());
    h.StepSeconds(1.f);
    // A prestige performed at the limit leaves the level there.
    EXPECT_EQ(progress->PrestigeLevel(), std::numeric_limits<int>::max());
    auto* presentation = engine::SceneManager::FindFirstObjectByType<content::screens::PrestigePresentation>(true);
    ASSERT_NE(presentation, nullptr);
    // The presentation sets its labels during the prestige, so they can still be read after the
    // panel has gone. Current and next level both read the limit, since there is no level above
    // it.
    EXPECT_EQ(presentation->helper->txtCurrentPrestigeLevel->text(), "Level " + max);
    EXPECT_EQ(presentation->helper->txtNextPrestigeLevel->text(), "Level " + max);
}

// Level-end columns and an emptied platform earn pending prestige currency once prestige is
// unlocked; the many additions reach the file in one write.
TEST_F(PrestigeFlow, DestroyedColumnsAndAnEmptiedPlatformEarnPendingCurrency) {
    using Vexa::Game::Components::LevelEnd::LevelEndColumnController;
    auto* levelEnd = engine::SceneManager::FindFirstObjectByType<LevelEndController>();
    ASSERT_NE(levelEnd, nullptr);
    // Two platforms are needed: the first is emptied while prestige is locked and the second after
    // it is unlocked, and an emptied platform cannot be used twice.
    ASSERT_GE(levelEnd->GetPlatformControllers().size(), 2u);
    // Destroys every column still standing on one platform and returns how many there were. Empty
    // slots and columns already destroyed are skipped, so the result counts real kills only.
    const auto killAllOf = [&](std::size_t index) {
        int killed = 0;
        auto* platform = levelEnd->GetPlatformControllers()[index].get();
        for (const auto& column : platform->GetSpawnedColumns()) {
            auto* controller = column ? column->GetComponent<LevelEndColumnController>() : nullptr;
            if (!controller || controller->IsDestroyed()) continue;
            Vexa::Game::Data::Local::DamageData hit;
            // One point more than the health left, so a single hit always destroys the column.
            hit.Damage = controller->CurrentHealth() + 1.f;
            controller->OnDamage(hit);
            ++killed;
        }
        // The wait grows with the number of kills: 12 columns get 17 frames.
        h.Step(killed + 5);
        return killed;
    };

    // Locked in the first era: dropped.
    ASSERT_GT(killAllOf(0), 0);
    EXPECT_EQ(DB_PlayerProgress::E_Default()->PendingPrestigeCurrency(), 0);
    EXPECT_TRUE(
        log.HasLine("[PrestigeManager] Prestige currency gain blocked - prestige not unlocked yet. Timeline: 0, "
                    "Current era: 0"));

    // The second era unlocks prestige. The save counter is read after this change and before the
    // kills, so the single write expected below has to come from the earnings.
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    const int saves = Vexa::Core::Data::PlayerDataSo::SavesWritten();
    const int killed = killAllOf(1);
    ASSERT_GT(killed, 0);
    // A platform with 10 columns earns 11: ten for the columns and one more for emptying it.
    EXPECT_EQ(DB_PlayerProgress::E_Default()->PendingPrestigeCurrency(), killed + 1)
        << "one per column, one for the platform";
    // Gives the delayed save time to be written. Saving on every addition would raise the count by
    // one for each column.
    h.StepSeconds(2.5f);
    EXPECT_EQ(Vexa::Core::Data::PlayerDataSo::SavesWritten() - saves, 1);
}

TEST_F(PrestigeFlow, QuittingDuringTheShowKeepsThePrestigeWhole) {
    PrepareForPrestige(h);
    ASSERT_TRUE(PrestigeManager::Instance()->PerformPrestige());
    // One second in, the show is still in its first phase, which the next line confirms. A longer
    // wait, or a shorter camera delay, would move the quit to another phase.
    h.StepSeconds(1.f);
    ASSERT_EQ(PrestigeRebuildManager::Instance()->CurrentPhase(), ePhase::Camera);
    // An announced quit lets the game put the whole prestige into the file even though the show
    // has barely begun. A kill in the same phase gives the opposite result: the save from before
    // the prestige.
    engine::Application::NotifyQuitting();
    h.Restart();
    ASSERT_TRUE(BootGame(h));
    const Snapshot s = Take();
    EXPECT_EQ(s.prestigeLevel, 1);
    EXPECT_EQ(s.progress, 0);
    EXPECT_EQ(s.cash, PrestigeRebuildManager::CashAfterReset);
    EXPECT_EQ(s.crafted, 0);
}

// A process killed in any phase of the show restarts from before the prestige, and one killed
// after it from after it, never from half of it.
TEST(PrestigeKill, AKillInEachPhaseLeavesASaveThatLoadsConsistent) {
    // Killed the moment the phase begins; "after" once the prestige is over and the menu is back.
    const std::vector<std::string> phases{"Camera",     "MissingColumns", "PlatformsHome", "DestroyedPlatforms",
                                          "NewColumns", "Complete",       "after"};
    // For each phase a child process plays the prestige until it is killed, and this process then
    // boots the game on the folder the child left. A real process death is used because a
    // simulated one could still run destructors or save on exit.
    for (const std::string& target : phases) {
        SCOPED_TRACE(target);
        // The folder is created before the fork, so both processes use the same path, and each
        // phase has a folder of its own.
        const engine::testing::TempFolder folder("vexa-prestige-kill-" + target);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Debug::SetEchoToStderr(false);
            engine::testing::Harness h(folder);
            // The child leaves with _exit, which runs no destructors and no exit handlers, so it
            // neither cleans up the shared folder nor goes on into the tests that follow. The
            // codes 3, 4, 5 and 6 tell which step it stopped at, and the parent prints them.
            if (!BootGame(h)) _exit(3);
            PrepareForPrestige(h);
            // For "after" no phase line ever matches, so the callback stays quiet and the child
            // runs on to the kill at its end.
            const std::string line = "[PrestigeRebuildManager] Rebuild phase: " + target;
            engine::Debug::logMessageReceived().Subscribe(
                [line](const std::string& logged, const std::string&, engine::LogType) {
                    // The signal is raised inside the logging call, so the code after that log
                    // line never runs. SIGKILL cannot be caught, which rules out a last save.
                    if (logged == line) raise(SIGKILL);
                });
            if (!PrestigeManager::Instance()->PerformPrestige()) _exit(4);
            PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
            if (!h.StepUntil([&] { return !rebuild->IsRebuildInProgress() && InMainMenu(); }, 60 * 60)) _exit(5);
            // Lets the reloaded menu run for another 60 frames before the kill.
            h.Step(60);
            raise(SIGKILL);
            _exit(6);
        }
        int status = 0;
        // Blocks until the child is gone. Only then is its folder complete and free to be opened
        // here.
        waitpid(child, &status, 0);
        // Only death by SIGKILL means that the child reached its target. If it left through _exit,
        // the message shows the code, and -1 stands for an end by some other signal.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended early with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // A new harness on the child's folder, so the game loads exactly what had reached the
        // disk.
        engine::testing::Harness h(folder);
        ASSERT_TRUE(BootGame(h));
        const Snapshot s = Take();
        if (target == "after") {
            EXPECT_EQ(s.prestigeLevel, 1);
            EXPECT_EQ(s.progress, 0);
            EXPECT_EQ(s.cash, PrestigeRebuildManager::CashAfterReset);
            EXPECT_EQ(s.crafted, 0);
            // Once the first load after a prestige has cleared the flag, a new level may have
            // saved column state again. State left over while the flag is still set would be a
            // prestige done by half.
            EXPECT_TRUE(s.columnStateEmpty || !DB_PlayerProgress::E_Default()->PrestigeUpgraded());
        } else {
            // This holds even for a kill as "Complete" begins, so the save that carries the
            // prestige must come after that phase's log line. Moving the save earlier would break
            // this branch. The expected values are the ones PrepareForPrestige wrote.
            EXPECT_EQ(s.prestigeLevel, 0) << "the prestige is not in the file yet";
            EXPECT_EQ(s.progress, 6) << "so it can be performed again";
            EXPECT_EQ(s.cash, 5000);
            EXPECT_EQ(s.crafted, 3);
            EXPECT_FALSE(s.columnStateEmpty);
            EXPECT_FALSE(DB_PlayerProgress::E_Default()->PrestigeUpgraded());
        }
        engine::Application::SetIsPlaying(false);
    }
}

}  // namespace

namespace {

// The Raid and Prestige Cards bought on the shop page's cards tab through the store stand-in,
// then back on the stages page.
// The cards' buttons in the store's Cards tab, one after the other, and back to the stages page.
void BuyCards(engine::testing::Harness& h, std::initializer_list<const char*> cards) {
    // The fixture's Tap is a member and out of reach for this free function, so it has one of its
    // own. It steps a full second, giving the page and tab changes time to finish before the next
    // button is looked up.
    const auto tap = [&](const std::string& name) {
        engine::GameObject* button = Named(name);
        ASSERT_NE(button, nullptr) << name << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button->transform()));
        h.StepSeconds(1.f);
    };
    // The order matters because only active objects are found: the card buttons can be tapped only
    // once the shop page and its cards tab are open.
    tap("TabShop");
    tap("ButtonTabCards");
    for (const char* card : cards) {
        tap(card);
        // Each purchase gets 4 seconds in all, one from the tap and three here, to go through the
        // store before the next card is tapped.
        h.StepSeconds(3.f);
    }
    // Callers go on with buttons of the stages page, so the function has to end there.
    tap("TabStages");
}

void BuyTheRaidAndPrestigeCards(engine::testing::Harness& h) {
    BuyCards(h, {"shop_card_button_Raid Card", "shop_card_button_Prestige Card"});
}

}  // namespace

// Both cards from the store, a level whose columns the squad destroys, then the prestige: each
// Cash column pays its income with the cards' +35 % (Raid 10 %, Prestige 25 %) after every other
// multiplier, halves to even; the prestige pays the pending currency with the Prestige Card's
// +20 %, cut to a whole number.
TEST_F(PrestigeFlow, TheCardsBoughtInTheStorePayAtTheColumnsAndAtThePrestige) {
    using Vexa::Game::Components::LevelEnd::LevelEndColumnController;
    using Vexa::Game::Components::RunnerLevel::LevelManager;
    PrepareForPrestige(h);
    BuyTheRaidAndPrestigeCards(h);
    using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
    ASSERT_TRUE(PremiumCardManager::IsActive(ePremiumCardType::Raid));
    ASSERT_TRUE(PremiumCardManager::IsActive(ePremiumCardType::Prestige));
    // While prestige is locked the pending currency is dropped, and the counts below would stay at
    // 0.
    ASSERT_TRUE(PrestigeManager::Instance()->IsPrestigeUnlocked());

    const float income = DB_IncrementalProperty::E_Income()->CurrentValue();
    // 16 * 1.35 = 21.6 rounds to 22 for each column. The rounding happens per column, so the total
    // is a multiple of 22 and not one rounded sum.
    const auto perColumn = static_cast<std::int64_t>(std::nearbyint(income * 1.35f));
    ASSERT_EQ(income, 16.f) << "Bronze's first income level";
    ASSERT_EQ(perColumn, 22) << "21.6";

    LevelManager::Instance()->StartLevel();
    h.Step(10);
    auto* levelEnd = engine::SceneManager::FindFirstObjectByType<LevelEndController>();
    ASSERT_NE(levelEnd, nullptr);
    ASSERT_FALSE(levelEnd->GetPlatformControllers().empty());
    // Both balances are read before the first hit, so only the columns' earnings are in the
    // differences.
    const std::int64_t cashBefore = Balance(DB_Currency::E_Cash());
    const std::int64_t pendingBefore = DB_PlayerProgress::E_Default()->PendingPrestigeCurrency();
    int cashColumns = 0, killed = 0;
    for (const auto& column : levelEnd->GetPlatformControllers().front()->GetSpawnedColumns()) {
        auto* controller = column ? column->GetComponent<LevelEndColumnController>() : nullptr;
        if (!controller || controller->IsDestroyed()) continue;
        Vexa::Game::Data::Local::DamageData hit;
        hit.Damage = controller->CurrentHealth() + 1.f;
        // The hit enters through the damage detector and not through the column's own handler, so
        // the path from detection to payment is covered.
        controller->damageDetector->ApplyDamage(hit);
        // Columns with a gem reward pay no Cash, so they are left out of this count. They still
        // earn pending prestige currency and are therefore included in the kills.
        cashColumns += controller->IsGemReward() ? 0 : 1;
        ++killed;
    }
    h.Step(killed + 5);
    ASSERT_GT(cashColumns, 0);
    EXPECT_EQ(Balance(DB_Currency::E_Cash()) - cashBefore, cashColumns * perColumn);
    const std::int64_t pending = DB_PlayerProgress::E_Default()->PendingPrestigeCurrency();
    // The pending amount grows by the plain count. The Prestige Card's +20 % is not added here but
    // once, when the prestige pays out.
    EXPECT_EQ(pending - pendingBefore, killed + 1) << "one per column, one for the platform";
    LevelManager::Instance()->FinishLevel(LevelManager::eFinishState::Win);
    ASSERT_TRUE(h.StepUntil([] { return Named("ButtonNoThanks") != nullptr; }, 60 * 20));
    h.StepSeconds(1.f);
    Tap("ButtonNoThanks");
    ASSERT_TRUE(h.StepUntil(InMainMenu, 60 * 30));
    h.StepSeconds(2.f);

    // Read again after the level has ended, so that anything earned on the way back to the menu is
    // part of the amount owed.
    const std::int64_t owed = DB_PlayerProgress::E_Default()->PendingPrestigeCurrency();
    const std::int64_t prestigeBefore = Balance(DB_Currency::E_Prestige());
    Named("ButtonPrestige")->GetComponent<PrestigeButton>()->RefreshAll();
    Tap("ButtonPrestige");
    h.Step(30);
    ASSERT_NO_FATAL_FAILURE(ConfirmPrestige());
    h.Step(60);
    // The cast cuts the fraction off: 11 pending would give 13.2 and pay 13. The sum is done in
    // float, as the game's result must match it to the unit.
    EXPECT_EQ(Balance(DB_Currency::E_Prestige()) - prestigeBefore,
              static_cast<std::int64_t>(static_cast<float>(owed) * 1.2f))
        << owed << " pending";
    EXPECT_EQ(DB_PlayerProgress::E_Default()->PendingPrestigeCurrency(), 0);
}

// A gem stack's Diamond: the break (10 at +25 % "Diamond Break Reward": 12.5) rounded up to 13,
// then the cards' bonus on that whole amount, then the Demon set's +50 % rounded up, outside
// the first rounding: 20, where one rounding of 10 x 1.25 x 1.5 would pay 19.
TEST_F(PrestigeFlow, AGemStackRoundsItsBreakThenTakesTheCardsAndLastTheDemonSet) {
    using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
    using Vexa::Game::Managers::GearManager;
    int worn = 0;
    // Puts four pieces of the Demon set into the inventory as worn and ignores the rest. The rows
    // are written directly, so the set bonus has to be activated by hand afterwards; that call
    // fails if too few pieces were found.
    DB_Gear::ForEachEntity([&](DB_Gear* gear) {
        if (gear->GearSet() != eGearSet::Demon || worn == 4) return;
        DB_PlayerGearInventory* row = DB_PlayerGearInventory::NewEntity();
        row->SetGear(gear);
        row->SetDuplicateCount(1);
        row->SetIsEquipped(true);
        ++worn;
    });
    ASSERT_TRUE(GearManager::GetOrCreate()->TryActivateSetBonus(eGearSet::Demon));
    ASSERT_FLOAT_EQ(GearManager::GetOrCreate()->GetIncomeAndDiamondBonusPercent(), 50.f);
    DB_StatPrestige* breakReward = DB_StatPrestige::GetEntity(std::string_view("Diamond Break Reward"));
    ASSERT_NE(breakReward, nullptr);
    // Every level is given the same value, so the multiplier is 1.25 whichever row the stat reads
    // at level 1.
    for (DB_CostTable* level : breakReward->CostTable()) level->SetValue(25.f);
    breakReward->SetCurrentLevel(1);
    ASSERT_FLOAT_EQ(PrestigeManager::Instance()->GetDiamondBreakRewardMultiplier(), 1.25f);
    // A double payout would break the arithmetic below, so it is ruled out first.
    ASSERT_FALSE(PrestigeManager::Instance()->ShouldApplyDoubleDiamond());

    Vexa::Testing::PremiumCardRows cards;
    cards.raid = DB_PremiumCard::GetEntity(std::string_view("Raid Card"));
    cards.prestige = DB_PremiumCard::GetEntity(std::string_view("Prestige Card"));
    struct Case {
        const char* what;
        bool raid;
        std::int64_t paid;
    };
    // Without a card the break gives 13, and 13 x 1.5 = 19.5 is rounded up to 20. With the Raid
    // Card, 14.3 becomes 14 before the set's bonus is applied.
    for (const Case& c : {Case{"no card", false, 20}, Case{"Raid Card: 13 x 1.1 = 14.3, 14 x 1.5 = 21", true, 21}}) {
        SCOPED_TRACE(c.what);
        cards.RunCards(c.raid, false);
        engine::GameObject* stack =
            engine::Instantiate(engine::Resources::Load<engine::GameObject>("Prefabs/LevelObjects/GemCollectible"));
        ASSERT_NE(stack, nullptr);
        auto* controller = stack->GetComponent<CurrencyCollectibleController>();
        // The stack is set up before its thresholds are read and before the payment per break is
        // overridden with 10.
        controller->InitializeCurrencyCollectible(DB_LevelObject::GetEntity(std::string_view("GemCollectible")),
                                                  DB_Currency::E_Diamond());
        controller->currencyPerDeactivation = 10;
        const auto& thresholds = controller->Health().Thresholds();
        ASSERT_GE(thresholds.size(), 2u);
        const std::int64_t before = Balance(DB_Currency::E_Diamond());
        Vexa::Game::Data::Local::DamageData hit;
        // The distance between the first two thresholds is exactly one break, so the stack pays
        // once.
        hit.Damage = thresholds[0] - thresholds[1];
        controller->damageDetector->ApplyDamage(hit);
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()) - before, c.paid);
        engine::DestroyImmediate(stack);
    }
}

namespace {

// Collects the tiers of every giant hunt event in the data, in the order of the events. An empty
// result means there is no such event, and the caller treats that as a failure so its loops cannot
// pass on nothing.
std::vector<DB_EventProperty*> GiantHuntTiers() {
    std::vector<DB_EventProperty*> tiers;
    for (DB_GameEvent* gameEvent : DB_GameEvent::FindEntities())
        if (gameEvent->EventType() == eGameEventType::GiantHunt)
            for (DB_EventProperty* tier : gameEvent->EventProperty()) tiers.push_back(tier);
    return tiers;
}

}  // namespace

// The rebuild forgets every giant-hunt health worked out for the squad before the prestige, and
// after the reload the stages page's income, water-jet and anvil buttons count down over the
// reset's duration before they show the era's economy reset.
TEST_F(PrestigeFlow, APrestigeClearsTheGiantHuntHealthAndCountsTheStagesButtonsDown) {
    PrepareForPrestige(h);
    const std::vector<DB_EventProperty*> tiers = GiantHuntTiers();
    ASSERT_FALSE(tiers.empty()) << "the shipped game has a giant hunt";
    // Any value other than -1 would do as a marker. -1 is what a cleared tier holds, so finding it
    // after the rebuild proves the reset.
    for (DB_EventProperty* tier : tiers) tier->SetCalculatedBaseHP(17);
    OpenTheConfirmation();

    // The income button's cost and the anvil's crafts, frame by frame, from the confirmation on.
    auto* stages = UIScreenMain::Instance()->GetStagesPage();
    ASSERT_NE(stages, nullptr);
    auto* income = stages->BtnIncome();
    auto* anvil = stages->BtnAnvil();
    // These labels are read on every frame of the wait below, so all of them are checked once
    // beforehand.
    ASSERT_TRUE(income && income->txtCost && anvil && anvil->txtCraftInfo);
    std::vector<std::string> costs;
    Tap("ButtonPrestigeConfirm");
    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    ASSERT_TRUE(h.StepUntil([&] { return !rebuild->IsRebuildInProgress(); }, 60 * 30));
    // Checked as soon as the rebuild ends, before the level has reloaded, so the clearing is
    // credited to the rebuild itself.
    for (DB_EventProperty* tier : tiers) EXPECT_EQ(tier->CalculatedBaseHP(), -1) << tier->name();
    // The rebuild resets the values with the prestige's one save; the presentation after the reload
    // counts the buttons down, then resets and shows them again.
    const std::string reset =
        "[PrestigeRebuildManager] Era economy reset: Cash 150, income and water-jet levels 0, anvil counts 0";
    // The reset line is logged twice, first by the rebuild and then by the presentation once its
    // count-down is over. Waiting for the second one covers the whole count-down, and the cost
    // label is recorded on each check along the way.
    const bool shown = h.StepUntil(
        [&] {
            costs.push_back(income->txtCost->text());
            return log.Occurrences(reset) >= 2 && InMainMenu();
        },
        60 * 30);
    ASSERT_TRUE(shown);
    h.Step(30);

    // The count-down ran to its end: the first level's cost fell to nothing, then came back.
    const std::string full = income->txtCost->text();
    // Only neighbouring repeats are removed, so the list keeps the sequence of costs the player
    // saw, and a cost that returns later appears again.
    costs.erase(std::unique(costs.begin(), costs.end()), costs.end());
    EXPECT_NE(std::find(costs.begin(), costs.end(), "0"), costs.end())
        << "the cost counts down to 0: " << fmt::format("{}", fmt::join(costs, " "));
    EXPECT_NE(full, "0");
    EXPECT_EQ(anvil->txtCraftInfo->text().rfind("0/", 0), 0u) << anvil->txtCraftInfo->text();
    // Asked again after the reload: loading the level must not have worked the healths out anew.
    for (DB_EventProperty* tier : tiers) EXPECT_EQ(tier->CalculatedBaseHP(), -1) << tier->name();
}

// The tier stops at the largest int; the rebuild's line counts it from 1 without wrapping.
TEST_F(PrestigeFlow, APrestigeAtATierHeldAtTheLargestIntNamesItsTier) {
    PrepareForPrestige(h);
    DB_PlayerProgress::E_Default()->SetCurrentTier(INT_MAX);
    OpenTheConfirmation();
    Tap("ButtonPrestigeConfirm");
    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    ASSERT_TRUE(h.StepUntil([&] { return !rebuild->IsRebuildInProgress(); }, 60 * 30));
    const auto& lines = log.Texts();
    // The stored tier is 2147483647 and the line counts from 1, so it has to name 2147483648, a
    // number that does not fit an int. Only the start of the line is compared, since the
    // multipliers after it are not the point here.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.starts_with(
                                   "[PrestigeRebuildManager] Rebuilt after prestige 1: tier "
                                   "2147483648, ");
                           }),
              lines.end());
    // A prestige leaves the tier as it was and resets only the era's economy.
    EXPECT_EQ(DB_PlayerProgress::E_Default()->CurrentTier(), INT_MAX);
}

// Income bought up to Lv.4 and a craft on the anvil: after the reload the stages page's
// buttons count down from the bought level, cost and crafts, not from the reset ones.
TEST_F(PrestigeFlow, TheStagesCountDownStartsFromTheBoughtValues) {
    PrepareForPrestige(h);
    auto* stages = UIScreenMain::Instance()->GetStagesPage();
    ASSERT_NE(stages, nullptr);
    auto* income = stages->BtnIncome();
    auto* anvil = stages->BtnAnvil();
    ASSERT_TRUE(income && income->txtLevel && income->txtCost && anvil && anvil->txtCraftInfo);
    // Three purchases lead from "Lv.1" to "Lv.4", paid from the 5000 Cash that PrepareForPrestige
    // set.
    for (int i = 0; i < 3; ++i) Tap("ButtonIncremental_Income");
    Tap("ButtonAnvil");
    h.Step(120);
    ASSERT_EQ(income->txtLevel->text(), "Lv.4");
    // The labels are copied before the prestige, because the rebuild resets the data behind them.
    // The cost and crafts at this moment are what the count-down must start from.
    const std::string boughtCost = income->txtCost->text();
    const std::string boughtCrafts = anvil->txtCraftInfo->text();
    ASSERT_NE(boughtCrafts.rfind("0/", 0), 0u) << boughtCrafts;

    OpenTheConfirmation();
    Tap("ButtonPrestigeConfirm");
    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    ASSERT_TRUE(h.StepUntil([&] { return !rebuild->IsRebuildInProgress(); }, 60 * 30));

    std::vector<std::string> levels, costs, crafts;
    const std::string reset =
        "[PrestigeRebuildManager] Era economy reset: Cash 150, income and water-jet levels 0, anvil counts 0";
    // Records the three labels on every check until the presentation's own reset, which is the
    // second time the line is logged.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            levels.push_back(income->txtLevel->text());
            costs.push_back(income->txtCost->text());
            crafts.push_back(anvil->txtCraftInfo->text());
            return log.Occurrences(reset) >= 2 && InMainMenu();
        },
        60 * 30));
    h.Step(30);
    const auto seen = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // Runs of equal texts are cut to one entry, which keeps the failure messages readable.
    for (auto* texts : {&levels, &costs, &crafts})
        texts->erase(std::unique(texts->begin(), texts->end()), texts->end());
    // "Lv.4" shows the right start. "Lv.2" shows that the label passed through a value in between
    // and did not jump straight to the reset level.
    EXPECT_TRUE(seen(levels, "Lv.4")) << fmt::format("{}", fmt::join(levels, " "));
    EXPECT_TRUE(seen(levels, "Lv.2")) << fmt::format("{}", fmt::join(levels, " "));
    EXPECT_TRUE(seen(costs, boughtCost)) << fmt::format("{}", fmt::join(costs, " "));
    EXPECT_TRUE(seen(crafts, boughtCrafts)) << fmt::format("{}", fmt::join(crafts, " "));
    // The count-down only shows the bought values: the era ends reset, on screen and in the save.
    EXPECT_EQ(income->txtLevel->text(), "Lv.1");
    EXPECT_EQ(anvil->txtCraftInfo->text().rfind("0/", 0), 0u) << anvil->txtCraftInfo->text();
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    ASSERT_NE(era, nullptr);
    // Looks at the data as well as the label, since the count-down puts the bought values on
    // screen again after the rebuild had already reset them.
    for (DB_Anvil* row : era->Anvil()) EXPECT_EQ(row->CraftedAmount(), 0);
}

// Income held at the largest level: the count-down after the reload starts from the limit and
// never reads a number past it (a single-precision start rounded it up by one).
TEST_F(PrestigeFlow, TheStagesCountDownFromALevelAtTheIntLimitStartsAtTheLimit) {
    PrepareForPrestige(h);
    auto* stages = UIScreenMain::Instance()->GetStagesPage();
    ASSERT_NE(stages, nullptr);
    auto* income = stages->BtnIncome();
    ASSERT_TRUE(income && income->txtLevel && income->IncrementalTable());
    // Written straight into the table, as no number of purchases could get there. The label
    // normally reads one more than the stored level, so at the limit it has to hold back that
    // extra one too.
    income->IncrementalTable()->SetCurrentLevel(std::numeric_limits<int>::max());
    Vexa::Core::Data::PlayerDataSo::SaveToFile();

    OpenTheConfirmation();
    Tap("ButtonPrestigeConfirm");
    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    ASSERT_TRUE(h.StepUntil([&] { return !rebuild->IsRebuildInProgress(); }, 60 * 30));
    std::vector<std::string> levels;
    const std::string reset =
        "[PrestigeRebuildManager] Era economy reset: Cash 150, income and water-jet levels 0, anvil counts 0";
    ASSERT_TRUE(h.StepUntil(
        [&] {
            levels.push_back(income->txtLevel->text());
            return log.Occurrences(reset) >= 2 && InMainMenu();
        },
        60 * 30));
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    const std::string all = fmt::format("{}", fmt::join(levels, " "));
    // The first value shown must be the limit itself, not one below it and not one above.
    EXPECT_NE(std::find(levels.begin(), levels.end(), "Lv.2147483647"), levels.end()) << all;
    for (const std::string& text : levels) {
        // Texts without the level prefix carry no number to compare and are passed over.
        if (text.rfind("Lv.", 0) != 0) continue;
        // Parsed as a long long because 2147483648, the value to be caught, does not fit an int
        // and would make std::stoi throw before the comparison.
        EXPECT_LE(std::stoll(text.substr(3)), std::numeric_limits<int>::max()) << all;
    }
}

// The Diamond Card bought in the store pays its 50 era-start Diamonds when the next era loads:
// once the era position has moved on (the new era's Diamonds start from 0), before the new era's
// level is built.
TEST_F(PrestigeFlow, TheDiamondCardPaysItsEraStartDiamondsWhenTheNextEraLoads) {
    using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
    BuyCards(h, {"shop_card_button_Diamond Card"});
    ASSERT_TRUE(PremiumCardManager::IsActive(ePremiumCardType::Diamond));
    // The era before the change. The payment is expected in the era after it, so a grant made too
    // early would be recorded with the old number and would not match.
    const int era = DB_PlayerProgress::E_Default()->CurrentEraIndex();
    // What happened, in order: each Diamond payment (the balance it left, the era it came in, its
    // particles) and each level load.
    std::vector<std::string> events;
    const engine::ScopedSubscription adds = WalletManager::Instance()->ActionBalanceAdd.SubscribeScoped(
        [&](DB_CurrencyBalance* balance, engine::GameObject*, int particles, bool) {
            // Other currencies change during the transition as well and are kept out of the
            // record.
            if (balance->Currency() != DB_Currency::E_Diamond()) return;
            events.push_back(fmt::format("Diamond {} in era {} ({} particles)", balance->Amount(),
                                         DB_PlayerProgress::E_Default()->CurrentEraIndex(), particles));
        });
    Vexa::Core::EventListener onLoad([&](const Vexa::Core::EventPayload*) { events.push_back("level load"); });
    // The listener is a local object, so it is taken off again by hand once the new era has
    // loaded.
    Vexa::Core::Managers::EventManager::StartListening(DB_EventBus::E_OnLevelLoad(), onLoad);
    Vexa::Game::DebugOptions::Register();  // as vexa play does once the first scene is up
    std::string message;
    ASSERT_TRUE(sdk::DebugPanel::Run("NextEra", &message)) << message;
    ASSERT_TRUE(h.StepUntil([] { return Named("ButtonContinue") != nullptr; }, 60 * 30));
    h.StepSeconds(1.f);
    Tap("ButtonContinue");
    ASSERT_TRUE(h.StepUntil(InMainMenu, 60 * 30));
    Vexa::Core::Managers::EventManager::StopListening(DB_EventBus::E_OnLevelLoad(), onLoad);
    // A balance of 50 after the payment also proves that the Diamonds had been cleared first;
    // anything carried over from the old era would show here.
    const std::string grant = fmt::format("Diamond 50 in era {} (10 particles)", era + 1);
    const auto paid = std::find(events.begin(), events.end(), grant);
    ASSERT_NE(paid, events.end()) << fmt::format("{}", fmt::join(events, "; "));
    EXPECT_EQ(std::count(events.begin(), events.end(), grant), 1);
    // The search starts at the payment, so a level load from before it does not count.
    EXPECT_NE(std::find(paid, events.end(), "level load"), events.end()) << "the new era's level loads after it";
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 50);
}

// A "Money Stack Capacity" level bought while the level's money stacks stand enlarges them at
// once: more health and more rewards, the same share of health left.
TEST_F(PrestigeFlow, ACapacityLevelBoughtDuringALevelEnlargesItsStandingStacks) {
    using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
    PrepareForPrestige(h);
    CurrencyCollectibleController* stack = nullptr;
    // Takes a money stack of the running level that still has health. With several of them the
    // last one found is used, and any will do because the purchase concerns them all.
    for (CurrencyCollectibleController* candidate :
         engine::SceneManager::FindObjectsByType<CurrencyCollectibleController>())
        if (candidate->LevelObjectPrefab() && candidate->LevelObjectPrefab()->name() == "MoneyCollectible" &&
            candidate->Health().CurrentHealth() > 0.f)
            stack = candidate;
    ASSERT_NE(stack, nullptr) << "the level holds a money stack";
    const float full = stack->Health().MaxHealth();
    const std::size_t levels = stack->Health().Thresholds().size();
    ASSERT_GE(levels, 2u);
    // The multiplier may already be above 1 before the purchase, so it is kept to work back to the
    // stack's plain health.
    const float before = PrestigeManager::Instance()->GetMoneyStackCapacityMultiplier();

    DB_StatPrestige* capacity = DB_StatPrestige::GetEntity(std::string_view("Money Stack Capacity"));
    ASSERT_NE(capacity, nullptr);
    WalletManager::Instance()->SetBalance(DB_Currency::E_Prestige(), 1000);
    // Bought through the manager and not by writing the level, because it is the purchase that has
    // to reach the standing stacks.
    ASSERT_TRUE(PrestigeManager::Instance()->TryUpgradeStat(capacity, "test", "test", nullptr));
    const float m = PrestigeManager::Instance()->GetMoneyStackCapacityMultiplier();
    ASSERT_GT(m, std::max(before, 1.f));
    // Divides out a multiplier that was already in the full health; at 1 or below, the full health
    // is the base. The new maximum is the new multiplier times this base, rounded up: a base of 10
    // at x1.25 would give 13.
    const float base = before > 1.f ? full / before : full;
    EXPECT_FLOAT_EQ(stack->Health().MaxHealth(), std::ceil(m * base));
    EXPECT_FLOAT_EQ(stack->Health().CurrentHealth(), stack->Health().MaxHealth()) << "untouched: still full";
    EXPECT_GT(stack->Health().Thresholds().size(), levels) << "more rewards";
}

// A gem stack's huge break pays every Diamond at once and flies ten particles, not one a Diamond.
TEST_F(PrestigeFlow, AGemStacksHugeBreakFliesTenParticles) {
    using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
    engine::GameObject* stack =
        engine::Instantiate(engine::Resources::Load<engine::GameObject>("Prefabs/LevelObjects/GemCollectible"));
    ASSERT_NE(stack, nullptr);
    auto* controller = stack->GetComponent<CurrencyCollectibleController>();
    controller->InitializeCurrencyCollectible(DB_LevelObject::GetEntity(std::string_view("GemCollectible")),
                                              DB_Currency::E_Diamond());
    // Large enough that one particle for each Diamond would be a million of them.
    controller->currencyPerDeactivation = 1'000'000;
    // One entry for each Diamond payment, so comparing the list with a single 10 checks both the
    // number of particles and that there was only one payment.
    std::vector<int> particles;
    const engine::ScopedSubscription adds = WalletManager::Instance()->ActionBalanceAdd.SubscribeScoped(
        [&](DB_CurrencyBalance* balance, engine::GameObject*, int count, bool) {
            if (balance->Currency() == DB_Currency::E_Diamond()) particles.push_back(count);
        });
    const std::int64_t before = Balance(DB_Currency::E_Diamond());
    const auto& thresholds = controller->Health().Thresholds();
    ASSERT_GE(thresholds.size(), 2u);
    Vexa::Game::Data::Local::DamageData hit;
    // Damage for exactly one break, the step between the first two thresholds.
    hit.Damage = thresholds[0] - thresholds[1];
    controller->damageDetector->ApplyDamage(hit);
    ASSERT_EQ(particles, std::vector<int>{10});
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()) - before, 1'000'000) << "the whole break in one payment";
    engine::DestroyImmediate(stack);
}
