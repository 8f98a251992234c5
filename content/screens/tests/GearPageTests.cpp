// The gear page of the shipped main screen, as a player uses it: taps through the event system on
// the page bar, the set rows, the detail panel, the set-bonus toggle and the merge panel.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "game/testing/ShippedGame.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearSet.h"
#include "data/gear/DB_GearSlotConfig.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/combat/GearStatAggregator.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/flow/hud/SecondaryEquippedGearSlotView.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/gear/UIGearDownInfoPanel.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "ui/pages/gear/UIGearMergePanel.h"
#include "ui/pages/gear/UIPageGear.h"

namespace {

using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::GearManager;
using Vexa::Game::Managers::WalletManager;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearDownInfoPanel;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIPageGear;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

// Compares the texts, active flags and bound rows of the built page with what GearManager, the
// wallet and the progress row hold. The fixture boots the whole game for each test, and its
// helpers resolve paths from the page's transform, with the constants here as prefixes. Most tests
// write era index 1 before opening the page, because the locked or unlocked content is settled
// when the page is shown. Changes then come either from taps or from direct manager calls, and the
// page has to follow both. The last test also restarts the harness and boots again to read the
// save back.
constexpr const char* kUnlocked = "Container/UnlockedContent/";
// Row 0 is the King set's, which the first test confirms through its SetName. The prefixes end in
// a slash, so a child's name can be appended directly.
constexpr const char* kKingRow = "Container/UnlockedContent/DownTabs/EquipmentPage/SetRows/SetRow_0/";
constexpr const char* kDetail = "Container/UnlockedContent/GearDetailPanel/Container/";

// The harness is a member, so it exists before the constructor body boots the game with it, and it
// is still alive when the destructor body clears the playing flag.
class GearPage : public ::testing::Test {
protected:
    GearPage() {
        engine::Debug::SetEchoToStderr(false);
        Boot();
    }
    // Kept apart from the constructor so that a test can boot a second time after h.Restart(). A
    // failed boot is recorded with EXPECT, so the test body still runs after it.
    void Boot() {
        Vexa::Testing::InstallShippedGame();
        EXPECT_TRUE(Vexa::Testing::BootShippedGame(h)) << "never reached the main menu";
    }
    ~GearPage() override { engine::Application::SetIsPlaying(false); }

    static bool InMainMenu() { return Vexa::Testing::InMainMenu(); }
    // Looks the page up anew on each call instead of keeping a pointer, so it stays usable after a
    // restart has built the screens again. Gives null when the path does not resolve.
    static UIPageGear* Page() {
        engine::Transform* t = UIScreenMain::Instance()->transform()->Find("Container/Pagination/UIPageGear");
        return t ? t->gameObject()->GetComponent<UIPageGear>() : nullptr;
    }
    // Needs the main screen and the page to exist. It also reaches inactive children, which the
    // tests rely on when they read activeSelf or a text inside a hidden panel.
    static engine::Transform* At(const std::string& path) { return Page()->transform()->Find(path); }
    // A path that does not resolve gives a marker text holding that path, so the comparison fails
    // with a readable message instead of a null dereference. A path that does resolve must carry a
    // Text component.
    static std::string TextAt(const std::string& path) {
        engine::Transform* t = At(path);
        return t ? t->gameObject()->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
    }
    // Refuses a target that is hidden itself or under a hidden parent, so a test cannot press what
    // a player could not see. The 30 steps afterwards let the press and what it sets off play out
    // before the next check.
    void TapRect(engine::Transform* target, const std::string& what) {
        ASSERT_NE(target, nullptr) << what;
        ASSERT_TRUE(target->gameObject()->activeInHierarchy()) << what << " is not on screen";
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(target));
        h.Step(30);
    }
    void TapPage(const std::string& path) { TapRect(At(path), path); }
    void OpenGearPage() {
        TapRect(UIScreenMain::Instance()->transform()->Find("Container/ButtonPageGear"), "ButtonPageGear");
        ASSERT_TRUE(Page()->IsVisible());
    }
    static DB_Gear* Gear(const char* name) { return DB_Gear::GetEntity(std::string_view(name)); }
    static UIGearDownInfoPanel* Detail() {
        return At("Container/UnlockedContent/GearDetailPanel")->gameObject()->GetComponent<UIGearDownInfoPanel>();
    }
    static UIGearItemFrame* Frame(const std::string& path) {
        return At(path)->gameObject()->GetComponent<UIGearItemFrame>();
    }

    engine::testing::Harness h;
};

TEST_F(GearPage, ThePageBarOpensItLockedUntilTheGearEraThenUnlocked) {
    OpenGearPage();
    EXPECT_TRUE(At("Container/LockedContent")->gameObject()->activeSelf());
    EXPECT_FALSE(At("Container/UnlockedContent")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt("Container/LockedContent/UnlockText"), "Unlocks at:\nTimeline 1, Era 2");

    // Reaching the second era and showing the page again unlocks it.
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    TapRect(UIScreenMain::Instance()->transform()->Find("Container/TabStages"), "TabStages");
    OpenGearPage();
    EXPECT_FALSE(At("Container/LockedContent")->gameObject()->activeSelf());
    EXPECT_TRUE(At("Container/UnlockedContent")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt("Container/LockedContent/UnlockText"), "");
    // rfind with start position 0 can match only at the front, so this is a prefix test. The
    // number after it depends on the loadout and is left open.
    EXPECT_EQ(TextAt(std::string(kUnlocked) + "BattlePower").rfind("DPS ", 0), 0u);
    EXPECT_EQ(TextAt(std::string(kUnlocked) + "SetBonusExplanation"), "SET BONUS: Wear 3 of the same set to unlock.");
    EXPECT_EQ(Page()->SpawnedSetRows().size(), 6u);
    EXPECT_EQ(TextAt(std::string(kKingRow) + "SetName"), "KING SET");
    EXPECT_FALSE(At(std::string(kKingRow) + "LockPanel")->gameObject()->activeSelf());
    // The Dragon set opens at the third era: its row shows the lock with its era.
    EXPECT_TRUE(
        At("Container/UnlockedContent/DownTabs/EquipmentPage/SetRows/SetRow_1/LockPanel")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt("Container/UnlockedContent/DownTabs/EquipmentPage/SetRows/SetRow_1/LockPanel/LockText"),
              "Unlock at: \nTimeline 1 Era 3");
}

// The lower area's tab bar offers Equipment, Talents and Artifacts. A tab's press shows its page
// alone and lights it; the page shown again comes back on Equipment.
TEST_F(GearPage, TheTabBarSwitchesTheLowerAreaAndAShowReturnsToEquipment) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    const std::string tabs = std::string(kUnlocked) + "DownTabs/";
    // Checks the whole bar for one selected tab. Button and page names are passed separately
    // because they follow no common pattern: "Equipment" goes with "EquipmentPage", but
    // "ButtonTalents" with "TalentsPage". The trace adds the tab to each failure message, since
    // the lambda runs several times.
    const auto expectSelected = [&](const char* tab, const char* page) {
        SCOPED_TRACE(tab);
        // Exactly one page may be showing, so the other two are tested for being hidden as well.
        // The conversion to std::string compares the characters; two const char pointers would be
        // compared by address.
        for (const char* other : {"EquipmentPage", "TalentsPage", "ArtifactsPage"})
            EXPECT_EQ(At(tabs + other)->gameObject()->activeInHierarchy(), std::string(other) == page) << other;
        for (const char* button : {"Equipment", "ButtonTalents", "ButtonArtifacts"}) {
            const bool selected = std::string(button) == tab;
            const std::string path = tabs + "Titles/" + button;
            EXPECT_TRUE(At(path)->gameObject()->activeInHierarchy()) << button << " is offered";
            // The selected tab shows its lit background, without the veil of the others.
            const engine::Image* background = At(path + "/IMG_BG")->GetComponent<engine::Image>();
            ASSERT_NE(background->sprite(), nullptr);
            EXPECT_EQ(background->sprite()->name, selected ? "tab_gear_selected" : "tab_gear_unselected") << button;
            EXPECT_EQ(At(path + "/BG_White_Extras")->gameObject()->activeSelf(), !selected) << button;
            // The selected tab cannot be pressed again; the other two stay open to a press.
            EXPECT_EQ(At(path)->GetComponent<Vexa::UI::Core::Components::Button::UIButton>()->IsInteractable(),
                      !selected)
                << button;
        }
    };
    // Checked before any tab is tapped, so this covers the state in which the page first opens.
    expectSelected("Equipment", "EquipmentPage");
    TapPage(tabs + "Titles/ButtonTalents");
    expectSelected("ButtonTalents", "TalentsPage");
    EXPECT_EQ(TextAt(tabs + "TalentsPage/ComingSoon"), "Talents are coming soon");
    TapPage(tabs + "Titles/ButtonArtifacts");
    expectSelected("ButtonArtifacts", "ArtifactsPage");
    EXPECT_EQ(TextAt(tabs + "ArtifactsPage/ComingSoon"), "Artifacts are coming soon");

    // Away to the stages page and back: Equipment again.
    TapRect(UIScreenMain::Instance()->transform()->Find("Container/TabStages"), "TabStages");
    OpenGearPage();
    expectSelected("Equipment", "EquipmentPage");
}

// A row holding a piece of every slot shows each piece's level once, inside its own frame: the
// six levels stay apart.
TEST_F(GearPage, ASetRowsLevelsStayInsideTheirFrames) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    GearManager* gear = GearManager::Instance();
    ASSERT_NE(gear, nullptr);
    // One piece for each of the six slots, so that no frame in the row is empty and each has a
    // level text to measure.
    for (const char* piece : {"King Blade", "King Gauntlets", "King Boots", "King Armor", "King Helm", "King Earring"})
        gear->GrantGear(Gear(piece), eGearRarity::Common, 1);
    h.Step(2);
    // Holds the right edge of the previous level text. Starting at 0, it also asks the first text
    // to begin at x 0 or beyond.
    float lastRight = 0.f;
    for (int slot = 0; slot < 6; ++slot) {
        const std::string path = std::string(kKingRow) + "Slot_" + std::to_string(slot);
        ASSERT_EQ(TextAt(path + "/Level"), "Lv. 1") << path;
        auto* level = At(path + "/Level")->gameObject()->GetComponent<engine::Text>();
        // Corner 0 is the lower left and corner 2 the upper right, so their x values are the left
        // and right edges.
        const auto frame = static_cast<engine::RectTransform*>(At(path))->GetWorldCorners();
        const auto box = static_cast<engine::RectTransform*>(level->transform())->GetWorldCorners();
        // The drawn text is measured, not its rectangle, which may be wider or narrower than the
        // characters. With a centre of 100 and a preferred width of 40, the text runs from 80 to
        // 120.
        const float centre = (box[0].x + box[2].x) * 0.5f;
        const float left = centre - level->preferredWidth() * 0.5f, right = centre + level->preferredWidth() * 0.5f;
        // The edges worked out above hold only for centred text, so the alignment is part of the
        // check.
        EXPECT_EQ(level->alignment(), engine::TextAlignment::MiddleCenter) << path;
        EXPECT_GE(left, frame[0].x) << path << "'s level runs out of its frame";
        EXPECT_LE(right, frame[2].x) << path << "'s level runs out of its frame";
        EXPECT_GE(left, lastRight) << path << "'s level runs into the one before";
        lastRight = right;
    }
}

TEST_F(GearPage, ASetRowPieceOpensItsDetailWhereItIsEquippedAndLevelled) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    GearManager* gear = GearManager::Instance();
    ASSERT_NE(gear, nullptr);
    // Two stacks of the same piece differ only in rarity. The Common one is there to be passed
    // over: the row must bind the Epic stack although the Common one was granted first.
    gear->GrantGear(Gear("King Blade"), eGearRarity::Common, 1);
    DB_PlayerGearInventory* epic = gear->GrantGear(Gear("King Blade"), eGearRarity::Epic, 1);
    WalletManager::Instance()->AddBalance(DB_Currency::E_GearStone(), 20, "test", "test", nullptr, 0, false);
    h.Step(2);
    // The row shows the best owned stack of the slot.
    UIGearItemFrame* bladeInRow = Frame(std::string(kKingRow) + "Slot_0");
    ASSERT_EQ(bladeInRow->BoundRow(), epic);

    TapPage(std::string(kKingRow) + "Slot_0");
    ASSERT_TRUE(Detail()->IsVisible());
    EXPECT_EQ(Detail()->SelectedRow(), epic);
    EXPECT_EQ(TextAt(std::string(kDetail) + "Title"), "KING BLADE");
    EXPECT_EQ(TextAt(std::string(kDetail) + "Rarity"), "Rarity: Epic");
    // The 8 is the level cap of the Epic rarity, while the 1 is the level of the Weapon slot.
    EXPECT_EQ(TextAt(std::string(kDetail) + "Level"), "Level: 1/8");
    EXPECT_EQ(TextAt(std::string(kDetail) + "ButtonEquip/Label"), "EQUIP");
    EXPECT_EQ(TextAt(std::string(kDetail) + "SetBonusTitle"), "KING SET: 3 PIECES");
    EXPECT_EQ(TextAt(std::string(kDetail) + "SetBonusCount"), "0/3");

    TapPage(std::string(kDetail) + "ButtonEquip");
    EXPECT_EQ(gear->GetEquipped(eGearSlotType::Weapon), epic);
    EXPECT_EQ(TextAt(std::string(kDetail) + "ButtonEquip/Label"), "UNEQUIP");
    EXPECT_EQ(TextAt(std::string(kDetail) + "SetBonusCount"), "1/3");
    EXPECT_EQ(Frame(std::string(kUnlocked) + "EquippedSlot_0/Frame")->BoundRow(), epic);

    // One level costs 20 gear stones: the balance pays exactly one.
    EXPECT_EQ(TextAt(std::string(kDetail) + "ButtonLevelUp/Cost"), "20");
    // Max level offers what the balance can pay for. With 20 stones that is the first step of 20
    // and not the next one of 25, so both buttons show the same cost.
    EXPECT_EQ(TextAt(std::string(kDetail) + "ButtonMaxLevel/Cost"), "20");
    TapPage(std::string(kDetail) + "ButtonLevelUp");
    // The level belongs to the slot, not to the stack: it is read by slot type, and the detail
    // panel and the equipped frame must both show the new value.
    EXPECT_EQ(gear->GetSlotLevel(eGearSlotType::Weapon), 2);
    EXPECT_EQ(TextAt(std::string(kDetail) + "Level"), "Level: 2/8");
    EXPECT_EQ(Frame(std::string(kUnlocked) + "EquippedSlot_0/Frame")->LevelText(), "Lv. 2");
    EXPECT_EQ(WalletManager::Instance()->GetBalance(DB_Currency::E_GearStone())->Amount(), 0);
    // The button is still on screen, or TapRect would fail here, yet with a balance of 0 the press
    // must leave the level at 2.
    TapPage(std::string(kDetail) + "ButtonLevelUp");
    EXPECT_EQ(gear->GetSlotLevel(eGearSlotType::Weapon), 2) << "nothing left to pay with";

    // The same button takes the piece off again, as its label has read UNEQUIP since the first
    // press.
    TapPage(std::string(kDetail) + "ButtonEquip");
    EXPECT_EQ(gear->GetEquipped(eGearSlotType::Weapon), nullptr);
    TapPage(std::string(kDetail) + "ButtonClose");
    EXPECT_FALSE(Detail()->IsVisible());
}

TEST_F(GearPage, TheSetToggleAndTheSummaryFollowTheCompletedSet) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    GearManager* gear = GearManager::Instance();
    // Three pieces are just enough for the bonus, and they come from different slots, so none
    // replaces another.
    for (const char* piece : {"King Blade", "King Boots", "King Helm"})
        gear->Equip(gear->GrantGear(Gear(piece), eGearRarity::Common, 1));
    h.Step(2);
    ASSERT_TRUE(gear->IsSetBonusActive(eGearSet::King));
    EXPECT_EQ(TextAt(std::string(kUnlocked) + "SetBonusExplanation"), "+10% Damage for the whole squad");
    EXPECT_TRUE(At(std::string(kKingRow) + "ButtonSetBonus/CheckEnabled")->gameObject()->activeSelf());

    // Switches the bonus off while the three pieces stay on, so the summary has to follow the
    // toggle and not just the number of worn pieces.
    TapPage(std::string(kKingRow) + "ButtonSetBonus");
    EXPECT_FALSE(gear->IsSetBonusActive(eGearSet::King));
    EXPECT_EQ(TextAt(std::string(kUnlocked) + "SetBonusExplanation"), "SET BONUS: Wear 3 of the same set to unlock.");
    EXPECT_TRUE(At(std::string(kKingRow) + "ButtonSetBonus/CheckDisabled")->gameObject()->activeSelf());
    // Switched on again before everything is taken off. Otherwise the last check of this test
    // would find the bonus inactive because of the toggle and would say nothing about the emptied
    // slots.
    TapPage(std::string(kKingRow) + "ButtonSetBonus");
    EXPECT_TRUE(gear->IsSetBonusActive(eGearSet::King));

    // Unequip all empties the six slots.
    TapPage(std::string(kUnlocked) + "ButtonUnequipAll");
    EXPECT_TRUE(gear->GetAllEquipped().empty());
    EXPECT_EQ(Frame(std::string(kUnlocked) + "EquippedSlot_0/Frame")->BoundRow(), nullptr);
    EXPECT_FALSE(gear->IsSetBonusActive(eGearSet::King));
}

// A squad whose DPS is held at the int limit: the summary's count-up to it ends on the limit, not
// on a wrapped negative number.
TEST_F(GearPage, TheSummaryCountsUpToADpsAtTheIntLimit) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    DB_Weapons* weapon = Vexa::Game::Helpers::RunnerDamageCalculator::GetEquippedWeapon(false);
    ASSERT_NE(weapon, nullptr);
    // Raises each Damage stat of the weapon to a value more than 400 times the int limit, so the
    // DPS has to be held at that limit. The list may contain null entries, hence the test before
    // the read.
    for (DB_WeaponStats* stat : weapon->WeaponStats())
        if (stat != nullptr && stat->Stat() == DB_StatParameters::E_Damage()) stat->SetValue(1e12f);
    GearManager* gear = GearManager::Instance();
    // The equip comes after the stat write, so the summary worked out for the new loadout uses the
    // raised damage.
    gear->Equip(gear->GrantGear(Gear("King Blade"), eGearRarity::Common, 1));
    // Gives the count-up time to finish; a reading taken earlier could catch a value on the way.
    h.StepSeconds(2.f);
    // The limit is 2,147,483,647, but the nearest float is 2,147,483,648, one more than an int can
    // hold. A count-up that passes through float therefore has to end on the target itself or be
    // held before it is converted back.
    EXPECT_EQ(Page()->DisplayedBattlePower(), std::numeric_limits<int>::max());
    EXPECT_EQ(TextAt(std::string(kUnlocked) + "BattlePower"), "DPS 2,147,483,647");
}

TEST_F(GearPage, AStackMergedAwayUnderTheOpenDetailLeavesItEmptyAndSafe) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    GearManager* gear = GearManager::Instance();
    // Three equal copies are what one merge uses up, so the stack is gone afterwards and not
    // merely smaller.
    DB_PlayerGearInventory* stack = gear->GrantGear(Gear("King Armor"), eGearRarity::Rare, 3);
    h.Step(2);
    TapPage(std::string(kKingRow) + "Slot_3");
    ASSERT_EQ(Detail()->SelectedRow(), stack);
    // Remembered before the merge, to show later that the panel kept its text when its row went
    // away.
    const std::string title = TextAt(std::string(kDetail) + "Title");

    // The merge panel opens over it and merges the three copies: the stack row is deleted.
    TapPage(std::string(kUnlocked) + "Merge_Button");
    TapPage(std::string(kUnlocked) + "GearMergePanel/Container/Top/BottomHolder/QuickMerge");
    EXPECT_EQ(gear->GetOwned(Gear("King Armor"), eGearRarity::Rare), nullptr);
    ASSERT_NE(gear->GetOwned(Gear("King Armor"), eGearRarity::Epic), nullptr);
    EXPECT_EQ(Detail()->SelectedRow(), nullptr) << "the panel holds the id of a row that is gone";
    EXPECT_EQ(TextAt(std::string(kDetail) + "Title"), title) << "a refresh without its row changes nothing";
    // The handlers are called directly because the merge panel now lies over the detail's buttons.
    // With SelectedRow null, neither may act on the row it used to show; the empty equipped list
    // confirms that nothing was put on.
    Detail()->HandleOnEquipUnequipClicked();
    Detail()->HandleOnLevelUpClicked();
    EXPECT_TRUE(gear->GetAllEquipped().empty());
    // The set row now shows the merged piece.
    EXPECT_EQ(Frame(std::string(kKingRow) + "Slot_3")->BoundRow(),
              gear->GetOwned(Gear("King Armor"), eGearRarity::Epic));
}

// The detail panel's level controls for a Weapon piece at a rarity, a stored slot level and a
// gear-stone balance (Weapon steps cost 20, 25, 31 ...; caps Common 4, Epic 8, Mythic 12).
TEST_F(GearPage, TheDetailsLevelControlsFollowTheCapTheRarityAndTheBalance) {
    // One row of the table: the rarity, slot level and balance going in, then what the panel must
    // show. The cost is that of the next step and is empty at the cap; maxCost is the sum of the
    // steps the balance covers. The from and to values grow by 2% a level, so level 1 shows 2% and
    // 4%, and at the cap both are equal, as with 16% at level 8.
    struct Case {
        const char* what;
        eGearRarity rarity;
        int level;
        std::int64_t stones;
        bool levelUpShown, levelUpEnabled, maxShown, rarityHint;
        std::string cost, maxCost, from, to;
    };
    // The Common cap of 4 leaves three steps from level 1, costing 20, 25 and 31, together 76.
    // With 50 stones two of them are paid, 20 + 25 = 45, as the third would need all 76. With 19
    // not even the first is, so maxCost is 0. At the Epic cap the level button stays visible but
    // disabled beside the hint to merge; at the Mythic cap button and hint are both hidden.
    const Case cases[] = {
        {"Common below its cap, the exact cost", eGearRarity::Common, 1, 20, true, true, true, false, "20", "20", "2%",
         "4%"},
        {"one stone short", eGearRarity::Common, 1, 19, true, false, true, false, "20", "0", "2%", "4%"},
        {"stones for two of three levels", eGearRarity::Common, 1, 50, true, true, true, false, "20", "45", "2%", "4%"},
        {"Epic at its cap: merge for more", eGearRarity::Epic, 8, 500, true, false, false, true, "", "0", "16%", "16%"},
        {"Mythic at its cap: nothing above", eGearRarity::Mythic, 12, 500, false, false, false, false, "", "0", "24%",
         "24%"},
    };
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    GearManager* gear = GearManager::Instance();
    DB_GearSlotConfig* slot = Vexa::Game::Components::Gear::GearSlotConfigResolver::GetSlotRow(eGearSlotType::Weapon);
    DB_Currency* stones = DB_Currency::E_GearStone();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight to the slot row, so a case can start at its level without paying for
        // the steps before it.
        slot->SetCurrentLevel(c.level);
        WalletManager* wallet = WalletManager::Instance();
        // The cases share one running game, so the balance is emptied before each. Otherwise the
        // second case would start with 20 + 19 = 39 stones and could afford the step it is meant
        // to miss by one.
        wallet->SpendBalance(stones, wallet->GetBalance(stones)->Amount(), "test", "test");
        wallet->AddBalance(stones, c.stones, "test", "test", nullptr, 0, false);
        // The panel is opened after level and balance are set, so that it is filled from this
        // case's values.
        Page()->OpenDetail(gear->GrantGear(Gear("King Blade"), c.rarity, 1));
        h.Step(30);
        const auto* levelUp = At(std::string(kDetail) + "ButtonLevelUp")
                                  ->gameObject()
                                  ->GetComponent<Vexa::UI::Core::Components::Button::UIButton>();
        const auto* maxLevel = At(std::string(kDetail) + "ButtonMaxLevel")
                                   ->gameObject()
                                   ->GetComponent<Vexa::UI::Core::Components::Button::UIButton>();
        EXPECT_EQ(levelUp->gameObject()->activeSelf(), c.levelUpShown);
        EXPECT_EQ(levelUp->interactable(), c.levelUpEnabled);
        EXPECT_EQ(maxLevel->gameObject()->activeSelf(), c.maxShown);
        // Both buttons share one expectation: as soon as one step can be paid, max level has
        // something to buy too. It is read even where the button is hidden.
        EXPECT_EQ(maxLevel->interactable(), c.levelUpEnabled);
        EXPECT_EQ(At(std::string(kDetail) + "LevelUpRarityUpgrade")->gameObject()->activeSelf(), c.rarityHint);
        EXPECT_EQ(At(std::string(kDetail) + "LevelUpUpgradeable")->gameObject()->activeSelf(), c.maxShown);
        EXPECT_EQ(TextAt(std::string(kDetail) + "ButtonLevelUp/Cost"), c.cost);
        EXPECT_EQ(TextAt(std::string(kDetail) + "ButtonMaxLevel/Cost"), c.maxCost);
        EXPECT_EQ(TextAt(std::string(kDetail) + "LevelUpFrom"), c.from);
        EXPECT_EQ(TextAt(std::string(kDetail) + "LevelUpTo"), c.to);
    }
}

// The slot's rarity-tier lines: unlocked ones in full colour, the rest dimmed, one row each.
TEST_F(GearPage, TheDetailListsTheSlotsTierLinesDimmingThoseTheRarityHasNotReached) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    // Epic lies in the middle of the tiers, so the list must hold reached and unreached lines at
    // once.
    Page()->OpenDetail(GearManager::Instance()->GrantGear(Gear("King Blade"), eGearRarity::Epic, 1));
    h.Step(30);
    const std::string lines = std::string(kDetail) + "StatLines/StatLine_";
    // The last two hex digits of the colour are its opacity: FF is full, and 73 is 115 of 255,
    // about 45%. The green stays the same, so only the opacity marks a line the rarity has not
    // reached.
    EXPECT_EQ(TextAt(lines + "0/Label"), "Damage: <color=#00FF00FF>5%</color>");
    EXPECT_EQ(TextAt(lines + "1/Label"), "Critical Chance: <color=#00FF00FF>3%</color>");
    EXPECT_EQ(TextAt(lines + "2/Label"), "Troop Count: <color=#00FF0073>+1</color>");
    EXPECT_EQ(TextAt(lines + "3/Label"), "Damage: <color=#00FF0073>10%</color>");
    EXPECT_TRUE(At(lines + "2/LockedImage")->gameObject()->activeSelf());
    EXPECT_FALSE(At(lines + "1/LockedImage")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(std::string(kDetail) + "PrimaryStatLabel"), "Damage:");
    // The primary stat follows the slot level, 2% at level 1, and is shown apart from the 5%
    // Damage tier line, not added to it.
    EXPECT_EQ(TextAt(std::string(kDetail) + "PrimaryStatValue"), "2%");
}

// The gear weapon's slot is placed beside the run's weapon slot bar and follows the loadout.
TEST_F(GearPage, TheRunsGearWeaponSlotShowsItsLockUntilGearOpensAndFollowsTheLoadout) {
    engine::GameObject* canvas = nullptr;
    // The run's canvas lies outside the page that At searches, so it is looked up by name among
    // the scene's canvases.
    for (engine::Canvas* c : engine::SceneManager::FindObjectsByType<engine::Canvas>(true))
        if (c->gameObject()->name() == "Canvas Run") canvas = c->gameObject();
    ASSERT_NE(canvas, nullptr);
    engine::Transform* slot = canvas->transform()->Find("WeaponSlots/SecondaryEquippedGearSlot");
    ASSERT_NE(slot, nullptr);
    auto* view =
        slot->gameObject()->GetComponent<Vexa::Game::UI::Components::WeaponSlots::SecondaryEquippedGearSlotView>();
    // Refreshed by hand here, to read the lock in the first era. After the equip below there is no
    // such call, so the view has to update by itself.
    view->Refresh();
    EXPECT_TRUE(slot->Find("Lock")->gameObject()->activeSelf()) << "the first era has no gear";

    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    GearManager* gear = GearManager::Instance();
    DB_PlayerGearInventory* blade = gear->GrantGear(Gear("King Blade"), eGearRarity::Common, 1);
    gear->Equip(blade);
    EXPECT_FALSE(slot->Find("Lock")->gameObject()->activeSelf()) << "the equip refreshed it";
}

// The preview character wears the set's mesh of every worn slot, and underwear without boots.
TEST_F(GearPage, ThePreviewCharacterWearsTheWornPieces) {
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    OpenGearPage();
    const std::string model = std::string(kUnlocked) + "CharacterAnchor/CharacterDisplay/Model/";
    // Reads the child's own flag with no stepping in between, so the checks below require the
    // preview to be up to date as soon as Equip or UnequipAll returns.
    auto on = [&](const std::string& child) { return At(model + child)->gameObject()->activeSelf(); };
    GearManager* gear = GearManager::Instance();
    gear->Equip(gear->GrantGear(Gear("King Gauntlets"), eGearRarity::Common, 1));
    EXPECT_TRUE(on("Gear_Gloves_King"));
    EXPECT_FALSE(on("Gear_Gloves_Dragon"));
    // The underwear shows only while some gear is worn without boots. The test goes through the
    // cases in turn: gauntlets alone show it, gauntlets with boots hide it, and with nothing worn
    // it is hidden as well.
    EXPECT_TRUE(on("Underwear")) << "gear hides the outfit and no boots are worn";
    gear->Equip(gear->GrantGear(Gear("King Boots"), eGearRarity::Common, 1));
    EXPECT_TRUE(on("Gear_Boots_King"));
    EXPECT_FALSE(on("Underwear"));
    gear->UnequipAll();
    EXPECT_FALSE(on("Gear_Gloves_King"));
    EXPECT_FALSE(on("Gear_Boots_King"));
    EXPECT_FALSE(on("Underwear"));
}

// The debug options as a tester uses them: keys granted, ten Rare chests opened with them (the
// tenth the pity drop), a whole set worn; the save keeps it all over a restart.
TEST_F(GearPage, DebugKeysOpenTenChestsWithThePityLastAndTheSaveKeepsTheGearAfterARestart) {
    if (!Vexa::Game::DebugOptions::Current()) Vexa::Game::DebugOptions::Register();  // as vexa debug does
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(1);
    Vexa::Core::Data::PlayerDataSo::SaveToFile();
    GearManager* gear = GearManager::Instance();
    std::vector<eGearRarity> granted;
    int opened = 0;
    // Keeps the rarities in the order they were granted, because the check below is about the last
    // one.
    gear->ActionGearGranted.Subscribe([&](DB_PlayerGearInventory* row) { granted.push_back(row->Rarity()); });
    // Adds up the reported counts, so the total is 10 whether the chests are reported one by one
    // or as a batch.
    gear->ActionChestOpened.Subscribe([&](DB_GearChest*, int count) { opened += count; });
    ASSERT_TRUE(sdk::DebugPanel::Run("Grant Chest Keys"));
    ASSERT_TRUE(sdk::DebugPanel::Run("Open Rare Chest"));
    EXPECT_EQ(opened, 10);
    // Guards the back() call. The number of grants is not fixed at ten, since a chest draw can
    // also give gear stones.
    ASSERT_FALSE(granted.empty());
    EXPECT_EQ(granted.back(), eGearRarity::Rare) << "the tenth open is the guaranteed Rare piece";
    // The guaranteed piece sets the pity counter back, so the next chest counts from the start
    // again.
    EXPECT_EQ(DB_PlayerGearSettings::E_Default()->RareChestOpenCount(), 0);
    // The option itself still reports success without keys; only the unchanged total shows that no
    // chest was opened.
    ASSERT_TRUE(sdk::DebugPanel::Run("Open Rare Chest"));
    EXPECT_EQ(opened, 10) << "the keys are spent";

    // Read after the chests and before the set is worn, so the difference comes from wearing it.
    const float damageBefore = Vexa::Game::Helpers::GearStatAggregator::GetDamageBonusPercent();
    ASSERT_TRUE(sdk::DebugPanel::Run("Equip Set"));
    EXPECT_TRUE(gear->IsSetBonusActive(eGearSet::King));
    EXPECT_EQ(gear->GetAllEquipped().size(), 6u);
    EXPECT_GT(Vexa::Game::Helpers::GearStatAggregator::GetDamageBonusPercent(), damageBefore)
        << "the worn set raises the squad's damage";
    // Counted after Equip Set, so that rows this option may have added are part of the number
    // expected after the restart.
    const int stacks = DB_PlayerGearInventory::CountEntities();

    // The order matters: the running game gets the quit notice first, then the harness starts
    // afresh, and Boot brings the game up again from what was saved.
    engine::Application::NotifyQuitting();
    h.Restart();
    Boot();
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), stacks);
    // The manager is asked for again, since the pointer taken at the start belongs to the game
    // before the restart.
    EXPECT_EQ(GearManager::Instance()->GetAllEquipped().size(), 6u);
    EXPECT_TRUE(GearManager::Instance()->IsSetBonusActive(eGearSet::King));
    EXPECT_EQ(DB_PlayerGearSettings::E_Default()->RareChestOpenCount(), 0);
}

}  // namespace
