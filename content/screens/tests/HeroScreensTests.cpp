// Heroes and the pet in the shipped game booted headless: the hero page driven by taps through
// the event system, and a pet bought through the debug options that fires in a played level,
// survives a restart and is gone once the clock passes its end.
#include <string>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/testing/LogCapture.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_PetSettings.h"
#include "data/skills/DB_PlayerHero.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/WeaponController.h"
#include "game/meta/heroes/HeroManager.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/meta/pets/PetManager.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/framework/UISelectable.h"
#include "ui/pages/heroes/UIHeroSkillsPopup.h"
#include "ui/pages/heroes/UIPageHero.h"
#include "ui/flow/screens/UIScreenMain.h"

namespace {

using Vexa::Game::Components::Pet::PetController;
using Vexa::Game::Components::Pet::PetShootController;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::HeroManager;
using Vexa::Game::Managers::PetManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero::UIPageHero;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

// Boots the whole game without a display for each test, then plays it as a user would. Tap finds a
// button by its path under the main screen, queues a scripted tap and steps frames, after which
// the tests compare on-screen text with the state held by the hero, wallet and pet managers. Where
// a case needs progress or money, the tests write it straight into the data rows, then open or
// reopen the page. Restart boots again within a test, so entities and components have to be
// fetched anew after it.
constexpr int kHeroBootFrames = 60 * 60;
// Both prefixes are relative to the main screen's transform and end in a slash so that child names
// can be appended. Tests also pass this one to Find as it is, so Find has to resolve a path with a
// trailing slash.
constexpr const char* kPage = "Container/Pagination/UIPageHero/Container/";
constexpr const char* kHeroUnlocked = "Container/Pagination/UIPageHero/Container/UnlockedContent/";

class HeroScreens : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the harness is ready for Boot. The ASSERT
    // lives in Boot because gtest's fatal assertions need a function returning void, which a
    // constructor is not; if it fails here, gtest skips the test body.
    HeroScreens() { Boot(); }
    ~HeroScreens() override { engine::Application::SetIsPlaying(false); }

    void Boot() {
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        // A function-local static runs its initialiser once per process, so the registration is
        // not repeated by later tests or by Restart. The bool exists only to give the lambda
        // something to initialise.
        static const bool debugOptions = [] {
            Vexa::Game::DebugOptions::InstallRegistration();
            return true;
        }();
        (void)debugOptions;
        engine::App::RunPendingStartupHooks();
        // Gives up after 60 * 60 = 3600 frames instead of waiting forever.
        ASSERT_TRUE(Vexa::Testing::BootShippedGame(h, InMainMenu, kHeroBootFrames)) << "never reached the main menu";
        h.Step(60);  // the level transition lifts
    }
    // Quits and starts again on the same data folder; the wall clock goes on from where it was,
    // moved on by later.
    void Restart(engine::TimeSpan later = engine::TimeSpan::Zero) {
        // The time is read before shutdown and set again before Boot, so start-up code already
        // sees the moved clock. With FromDays(8), the new run begins eight days after the old one
        // stopped.
        const engine::DateTime now = engine::Clock::UtcNow();
        engine::Application::NotifyQuitting();
        h.Restart();
        engine::Clock::Set(now + later);
        Boot();
    }
    static bool InMainMenu() { return Vexa::Testing::InMainMenu(); }
    static engine::Transform* Find(const std::string& path) {
        // The screen instance is looked up on each call rather than cached, which keeps the helper
        // valid after Restart.
        return UIScreenMain::Instance()->transform()->Find(path);
    }
    static std::string TextAt(const std::string& path) {
        engine::Transform* t = Find(path);
        // A missing object yields a string naming its path, so an EXPECT_EQ fails with a readable
        // message instead of dereferencing null. An object that is found must carry a Text
        // component.
        return t ? t->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
    }
    static bool Interactable(const std::string& path) {
        // Has no fallback for a missing path: the object must exist and carry a UISelectable.
        return Find(path)->GetComponent<Vexa::UI::Core::Components::Element::UISelectable>()->IsInteractable();
    }
    void Tap(const std::string& path) {
        engine::Transform* button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Find can return hidden objects, so visibility is checked separately; all parents must be
        // active too.
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << path << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
        // The tap takes effect only as frames run, so stepping here lets callers check the result
        // straight away.
        h.Step(3);
    }
    static void Debug(const char* option) {
        std::string message;
        ASSERT_TRUE(sdk::DebugPanel::Run(option, &message)) << message;
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

TEST_F(HeroScreens, TheHeroPageOpensAtTheFirstHerosEraAndUnlocksEquipsAndUpgradesThroughItsButtons) {
    Tap("Container/ButtonPageHero");
    ASSERT_TRUE(Find(kPage)->gameObject()->activeInHierarchy());
    EXPECT_EQ(TextAt(std::string(kPage) + "LockedContent/LockedRequirement"), "Unlocks at:\nTimeline 1, Era 2");
    EXPECT_FALSE(Find(std::string(kPage) + "UnlockedContent")->gameObject()->activeSelf());

    // The index counts from 0, so 1 is the "Era 2" named in the requirement text above.
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    // Going to another tab and back reopens the page, so its contents are read after the progress
    // change.
    Tap("Container/TabStages");
    Tap("Container/ButtonPageHero");
    ASSERT_TRUE(Find(std::string(kPage) + "UnlockedContent")->gameObject()->activeInHierarchy());
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "HeroName"), "Blaze") << "nothing equipped: the hero of order 0";
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "ButtonHeroAction/Label"), "Unlock");

    Tap(std::string(kHeroUnlocked) + "ButtonHeroAction");
    HeroManager* heroes = HeroManager::Instance();
    DB_Hero* blaze = DB_Hero::GetEntity(std::string_view("Blaze"));
    ASSERT_TRUE(heroes->IsUnlocked(blaze));
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "ButtonHeroEquip/Label"), "Equip");
    Tap(std::string(kHeroUnlocked) + "ButtonHeroEquip");
    EXPECT_EQ(heroes->GetEquippedHero(0), blaze);
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "HeroSlot0/State"), "Equipped");
    // Once Blaze sits in the slot, the equip button stays visible but can no longer be pressed.
    EXPECT_FALSE(Interactable(std::string(kHeroUnlocked) + "ButtonHeroEquip"));
    EXPECT_TRUE(Find(std::string(kHeroUnlocked) + "Roster/HeroCard0/EquippedBadge")->gameObject()->activeSelf());

    // An upgrade with HeroUpgrade from the wallet: the node's bonus reaches the squad's weapons.
    WalletManager::Instance()->SetBalance(DB_Currency::E_HeroUpgrade(), 3);
    // The balance was written behind the page's back, so the page is reopened before its button is
    // read.
    Tap("Container/TabStages");
    Tap("Container/ButtonPageHero");
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "ButtonHeroAction/Label"), "Upgrade");
    // The price equals the balance of 3 set above, so the upgrade is just affordable.
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "ButtonHeroAction/Cost"), "3");
    const Vexa::Game::Components::Weapons::WeaponController* weapon = PetShootController::GetPlayerWeapon();
    ASSERT_NE(weapon, nullptr);
    // Taken before the upgrade, with Blaze already equipped, so that the rise checked below comes
    // from the node alone.
    const float damage = weapon->GetDamage();
    Tap(std::string(kHeroUnlocked) + "ButtonHeroAction");
    EXPECT_EQ(heroes->GetProgress(blaze)->CompletedNodeCount(), 1);
    EXPECT_GT(weapon->GetDamage(), damage) << "Blaze's first node adds 5% damage";
    // Bonuses are in percentage points: 5.f means 5%, not a factor of 0.05.
    EXPECT_FLOAT_EQ(heroes->GetEquippedNodeBonus(HeroManager::eHeroNodeEffectType::Damage), 5.f);
    EXPECT_TRUE(Find(std::string(kHeroUnlocked) + "Nodes/HeroNode0/ActiveBadge")->gameObject()->activeSelf());

    // Frost's card selects Frost, whose unlock waits for its price.
    Tap(std::string(kHeroUnlocked) + "Roster/HeroCard1");
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "HeroName"), "Frost");
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "HeroLevel"), "Locked");
    EXPECT_FALSE(Interactable(std::string(kHeroUnlocked) + "ButtonHeroAction"));
    // While locked Frost is selected, the equip button names the hero who still holds the slot.
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "ButtonHeroEquip/Label"), "Blaze");
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "Roster/HeroCard2/BottomBar/BarLabel"), "Unlock Frost First");

    // A tap on the slot empties it.
    Tap(std::string(kHeroUnlocked) + "HeroSlot0");
    EXPECT_EQ(heroes->GetEquippedHero(0), nullptr);
    EXPECT_EQ(TextAt(std::string(kHeroUnlocked) + "HeroSlot0/State"), "Empty");
}

// A hero whose price in one currency is 0 unlocks from the page also when the wallet holds no
// row for that currency: the other price is paid, and nothing is taken from the missing row.
TEST_F(HeroScreens, AHeroPricedZeroInACurrencyWithoutItsWalletRowUnlocksFromThePage) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    HeroManager* heroes = HeroManager::Instance();
    // Heroes unlock in sequence, as the "Unlock Frost First" label on the third card shows, so
    // Blaze has to be owned before Frost can be bought.
    heroes->GrantHero(DB_Hero::GetEntity(std::string_view("Blaze")));
    DB_Hero* frost = DB_Hero::GetEntity(std::string_view("Frost"));
    frost->SetUnlockHeroCurrencyCost(0);
    WalletManager* wallet = WalletManager::Instance();
    // Exactly the gold price is given, so a single correct payment leaves 0, which the last check
    // expects.
    wallet->SetBalance(DB_Currency::E_Gold(), frost->UnlockGoldCost());
    DB_CurrencyBalance::MetaDefault()->DeleteRow(wallet->GetBalance(DB_Currency::E_HeroUnlock()));
    // Confirms the setup: the row must be absent, not merely hold an amount of 0, or the case
    // would not be exercised.
    ASSERT_EQ(wallet->GetBalance(DB_Currency::E_HeroUnlock()), nullptr);
    Tap("Container/ButtonPageHero");
    Tap(std::string(kHeroUnlocked) + "Roster/HeroCard1");
    ASSERT_EQ(TextAt(std::string(kHeroUnlocked) + "HeroName"), "Frost");
    ASSERT_TRUE(Interactable(std::string(kHeroUnlocked) + "ButtonHeroAction"));
    Tap(std::string(kHeroUnlocked) + "ButtonHeroAction");
    EXPECT_TRUE(heroes->IsUnlocked(frost));
    EXPECT_EQ(wallet->GetBalance(DB_Currency::E_Gold())->Amount(), 0);
}

// Each node line's description and its level and state badges fit their boxes, which stay apart
// and inside the screen.
TEST_F(HeroScreens, TheNodeLinesTextsFitTheirBoxesSideBySideWithinTheScreen) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    Tap("Container/ButtonPageHero");
    ASSERT_TRUE(Find(std::string(kPage) + "UnlockedContent")->gameObject()->activeInHierarchy());
    int rows = 0;
    // Stops at the first index without an object, so the node lines must be numbered without gaps.
    // Inactive ones are skipped but do not end the loop.
    for (int i = 0; engine::Transform* row = Find(std::string(kHeroUnlocked) + "Nodes/HeroNode" + std::to_string(i));
         ++i) {
        if (!row->gameObject()->activeInHierarchy()) continue;
        ++rows;
        // Reset for each row. The overlap check relies on the Description text being visited
        // before the badges; until then a text only has to start at or right of 0.
        float descriptionRight = 0.f;
        for (engine::Text* text : row->gameObject()->GetComponentsInChildren<engine::Text>(false)) {
            if (!text->isActiveAndEnabled() || text->text().empty()) continue;
            // Corner 0 is the lower left and corner 2 the upper right, so their x values give the
            // box's left and right edges.
            const auto corners = static_cast<engine::RectTransform*>(text->transform())->GetWorldCorners();
            const float width = corners[2].x - corners[0].x;
            EXPECT_LE(text->preferredWidth(), width)
                << "HeroNode" << i << " \"" << text->text() << "\" runs out of its box";
            EXPECT_LE(corners[2].x, 1080.f)
                << "HeroNode" << i << " \"" << text->text() << "\" is cut at the screen's edge";
            // Uses where the words end, not where the box ends. A description starting at x = 100
            // with a preferred width of 300 ends at 400, so each badge must start at 400 or
            // beyond. This assumes left-aligned text.
            if (text->gameObject()->name() == "Description") descriptionRight = corners[0].x + text->preferredWidth();
            else
                EXPECT_GE(corners[0].x, descriptionRight)
                    << "HeroNode" << i << " \"" << text->text() << "\" lies over the description";
        }
    }
    // Without this, a renamed path or hidden rows would let the test pass with nothing measured.
    EXPECT_GE(rows, 5);
}

TEST_F(HeroScreens, TheSkillsPanelListsTheHerosRunSkillsThenItsLockedPermaSkills) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    Tap("Container/ButtonPageHero");
    const std::string popup = std::string(kPage) + "HeroSkillsPopup/Root/";
    Tap(std::string(kHeroUnlocked) + "ButtonHeroSkills");
    ASSERT_TRUE(Find(popup)->gameObject()->activeInHierarchy());
    // Raising the era opened the page but did not unlock Blaze, so the panel is shown for a hero
    // not yet owned.
    EXPECT_EQ(TextAt(popup + "Level"), "Locked");
    EXPECT_EQ(TextAt(popup + "SectionTitle"), "Your Heros Unique Skills:");
    const auto* panel = Find(std::string(kPage) + "HeroSkillsPopup")
                            ->GetComponent<Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero::UIHeroSkillsPopup>();
    // The expected count comes from the manager rather than a literal, so adding skills to the
    // content does not break the test. The check for more than zero keeps an empty list from
    // matching an empty panel.
    const std::size_t skills =
        HeroManager::Instance()->GetHeroSkills(DB_Hero::GetEntity(std::string_view("Blaze"))).size();
    ASSERT_GT(skills, 0u);
    EXPECT_EQ(panel->SpawnedCards().size(), skills);

    Tap(popup + "ButtonHeroPermaTab");
    EXPECT_EQ(TextAt(popup + "SectionTitle"), "Perma Skills:");
    EXPECT_EQ(TextAt(popup + "Cards/HeroSkillCard0/Name"), "+10% damage in every run");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            Find(popup + "Cards/HeroSkillCard" + std::to_string(i) + "/LockedOverlay")->gameObject()->activeSelf());
    Tap(popup + "ButtonClose");
    EXPECT_FALSE(Find(popup)->gameObject()->activeSelf());
}

TEST_F(HeroScreens, ABoughtPetIsReplacedByTheNextFiresInTheNextRunAndIsGoneAfterItsEnd) {
    // Read before the grants, so the pet's end time can be compared with a moment no later than
    // the purchase.
    const engine::DateTime start = engine::DateTime::Now();
    Debug("Grant Pet 5 Days");
    Debug("Grant Pet 7 Days");
    DB_PetSettings* five = DB_PetSettings::GetEntity(std::string_view("5DayPet"));
    DB_PetSettings* seven = DB_PetSettings::GetEntity(std::string_view("7DayPet"));
    ASSERT_EQ(PetManager::GetActivePet(), seven) << "another pet replaces the running one";
    EXPECT_FALSE(five->IsPetActive());
    // The second pet's time is not added to what was left of the first: the end may lie at most
    // one second past start plus 7 days, whereas stacking would give about 12.
    EXPECT_LE(seven->PetActiveEndTime() - start.AddDays(7), engine::TimeSpan::FromSeconds(1));

    PetController* pet = PetController::TryFindInstance();
    ASSERT_NE(pet, nullptr);
    auto* shooter = pet->gameObject()->GetComponent<PetShootController>();
    int shots = 0;
    // Subscribed before play is tapped so that the first shot is counted. The lambda holds a
    // reference to the local counter.
    shooter->OnFired.Subscribe([&] { ++shots; });
    Tap("Container/Pagination/UIPageStages/Container/ButtonPlay");
    ASSERT_TRUE(h.StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }, 600));
    // Entering the Game state does not mean a shot has been fired yet, so this waits separately,
    // for up to 3600 frames.
    ASSERT_TRUE(h.StepUntil([&] { return shots > 0; }, 60 * 60)) << "the pet never fired with the squad";
    EXPECT_NE(pet->SpawnedPetVisual(), nullptr);
    EXPECT_EQ(shooter->ActivePetSettings(), seven);

    Restart();
    // The entity is looked up again instead of using seven, which was fetched before the restart.
    ASSERT_EQ(PetManager::GetActivePet(), DB_PetSettings::GetEntity(std::string_view("7DayPet"))) << "kept by the save";
    EXPECT_NE(PetController::TryFindInstance()->SpawnedPetVisual(), nullptr);

    // Eight days on is past the seven-day end, so this boot has to find the pet expired.
    Restart(engine::TimeSpan::FromDays(8));
    seven = DB_PetSettings::GetEntity(std::string_view("7DayPet"));
    EXPECT_EQ(PetManager::GetActivePet(), nullptr);
    EXPECT_FALSE(seven->IsPetActive()) << "the start-up check cleared it";
    EXPECT_EQ(PetController::TryFindInstance()->SpawnedPetVisual(), nullptr);
}

}  // namespace
