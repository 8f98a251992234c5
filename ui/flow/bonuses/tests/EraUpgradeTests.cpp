// The era upgrade entry and popup, and the skills popup, opened from the stages page of a saved
// game and pressed through the event system.
#include <any>
#include <array>
#include <vector>

#include "data/core/DB_Currency.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "game/combat/UpgradeManager.h"
#include "game/finish/SkillCard.h"
#include "game/inventory/IncrementalCalculators.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "game/testing/BonusesFixture.h"
#include "ui/pages/stages/UIPopUpSkillUpgrade.h"
#include "ui/pages/stages/UIPopupUpgrade.h"

namespace bonuses_testing {
namespace {

using Vexa::Game::UI::Popups::SkillUpgrade::UIPopUpSkillUpgrade;
using Vexa::Game::UI::Popups::Upgrade::UIPopupUpgrade;

// Gives the price as a plain whole number, so a test can set it directly as the wallet's balance.
std::int64_t NextCost(const DB_StatsPlayerBase* stat) {
    return Vexa::Game::Components::Incremental::NextCostOf(stat->NextCost());
}

// The base constructor has already booted the game when this one runs, so the progress is marked
// and saved first and the restart then brings the menu up with it. Every test here therefore
// starts from a second boot.
class EraUpgrade : public BonusesFixture {
protected:
    EraUpgrade() {
        MarkPastFirstLevelAndGameSpeedUnlocked();
        RestartGame();
    }
    // The popup's counterpart of TapStages: the path is relative to the popup's panel, and the
    // popup must already be open, or the on-screen check fails.
    void TapPopup(const std::string& path) {
        engine::Transform* t = UIPopupUpgrade::Instance()->transform()->Find("Container/Panel/" + path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << path;
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(t));
        h.Step(3);
    }
    // Reads the label's text only; it doesn't tell whether the dot itself is visible.
    std::string Dot() const { return Stages("ButtonEraUpgrade/RedDot/Count")->GetComponent<engine::Text>()->text(); }
};

TEST_F(EraUpgrade, ARowBuysTheNextStepOfTheErasTrackAndTheDotCountsWhatDiamondsCanBuy) {
    DB_StatsPlayerBase* fireRate = DB_StatsPlayerBase::GetEntity(std::string_view("FireRate"));
    ASSERT_NE(fireRate, nullptr);
    // Read before the purchase, while it is still the price of the step about to be bought.
    const std::int64_t cost = NextCost(fireRate);
    ASSERT_GT(cost, 0);
    // Exactly one step's price: the first tap takes the balance to 0, which leaves the second tap
    // with nothing to spend.
    SetBalance(DB_Currency::E_Diamond(), cost);
    TapStages("ButtonEraUpgrade");
    h.Step(30);
    ASSERT_TRUE(UIPopupUpgrade::Instance()->IsVisible());
    const int level = fireRate->CurrentLevel();

    TapPopup("ButtonUpgrade_FireRate");
    EXPECT_EQ(fireRate->CurrentLevel(), level + 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 0);
    EXPECT_EQ(Dot(), "0");
    // The list holds the stat's title, and just one entry after one purchase.
    EXPECT_EQ(UIPopupUpgrade::Instance()->UpgradedPropertyNames(), std::vector<std::string>{fireRate->Title()});

    // Nothing left to pay with: the toast, and nothing moves.
    TapPopup("ButtonUpgrade_FireRate");
    h.Step(10);
    EXPECT_TRUE(MoneyToastShown());
    EXPECT_EQ(fireRate->CurrentLevel(), level + 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 0);
    EXPECT_TRUE(UIPopupUpgrade::Instance()->IsVisible()) << "a tap on a row is not a tap on the background";
}

// A row whose stat has no track in the era, and then every row once the upgrade manager is gone,
// says so in one warning line as written when the popup opens or the wallet changes.
TEST_F(EraUpgrade, ARowWithoutItsTrackOrItsManagerWarnsInOneLine) {
    engine::testing::LogCapture seen;  // the fixture's catcher went with the restart
    DB_StatsPlayerBase* fireRate = DB_StatsPlayerBase::GetEntity(std::string_view("FireRate"));
    ASSERT_NE(fireRate, nullptr);
    DB_Upgrade* track = Vexa::Game::Components::Upgrade::UpgradeManager::Instance()->GetUpgradeTable(fireRate);
    ASSERT_NE(track, nullptr);
    // Cuts the link between the track and its stat before the popup opens, because the rows look
    // their tables up at that moment.
    track->SetUpgradeProperty(nullptr);
    TapStages("ButtonEraUpgrade");
    h.Step(30);
    ASSERT_TRUE(UIPopupUpgrade::Instance()->IsVisible());
    EXPECT_TRUE(
        seen.HasLine("[UIButtonUpgradeProperty] Upgrade table not found for FireRate. Make sure "
                     "Era.Upgrade table has data for this stat."));

    engine::DestroyImmediate(Vexa::Game::Components::Upgrade::UpgradeManager::Instance()->gameObject());
    h.Step(2);
    // The popup is still open, so it is this wallet change that makes the rows set themselves up
    // again, now without a manager.
    WalletManager::Instance()->AddBalance(DB_Currency::E_Diamond(), 1, "test", "test", nullptr, 0, false);
    // FireRate still has no track either, yet the missing manager is what it must report: that
    // check comes before the table lookup.
    for (const char* stat : {"FireRate", "Damage", "TroopCount"})
        EXPECT_TRUE(seen.HasLine(
            std::string("[UIButtonUpgradeProperty] UpgradeManager.Instance is null. Cannot setup button for ") + stat))
            << stat;
}

TEST_F(EraUpgrade, TheSkillsPopupShowsOneCardPerSkillAtEveryShow) {
    const int skills = DB_SkillsPassive::CountEntities() + DB_SkillsActive::CountEntities();
    ASSERT_GT(skills, 0);
    // The second round catches cards left over from the first: with 10 skills, a popup that only
    // added cards would show 20.
    for (int show = 0; show < 2; ++show) {
        TapStages("ButtonSkills");
        h.Step(30);
        UIPopUpSkillUpgrade* popup = UIPopUpSkillUpgrade::Instance();
        ASSERT_TRUE(popup->IsVisible());
        EXPECT_EQ(
            static_cast<int>(popup->bottomSkillsContent->gameObject()->GetComponentsInChildren<SkillCard>(true).size()),
            skills);
        popup->OnButtonCloseClick();
        h.Step(60);
    }
}

// The cards are laid out in the popup's card area: each inside it, none over another.
TEST_F(EraUpgrade, TheSkillsPopupLaysItsCardsOutInsideTheCardAreaWithoutOverlap) {
    TapStages("ButtonSkills");
    h.Step(30);
    UIPopUpSkillUpgrade* popup = UIPopUpSkillUpgrade::Instance();
    ASSERT_TRUE(popup->IsVisible());
    // Reduces a rect to {min x, min y, max x, max y} from two opposite corners, which holds as
    // long as the rect isn't rotated.
    const auto box = [](const engine::Transform* t) {
        const auto c = static_cast<const engine::RectTransform*>(t)->GetWorldCorners();
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const auto area = box(popup->bottomSkillsContent.get());
    std::vector<std::array<float, 4>> cards;
    // Takes the direct children, whatever components they carry, so anything else placed in the
    // area would be checked as a card too.
    for (int i = 0; i < popup->bottomSkillsContent->childCount(); ++i)
        cards.push_back(box(popup->bottomSkillsContent->GetChild(i)));
    // Guards the loops below, which would pass without checking anything on an empty list.
    ASSERT_GT(cards.size(), 6u);
    // Tolerance for rounding in world coordinates. A card ending at x 100 and a neighbour starting
    // at 99.6 still count as apart (100 <= 100.1), while a start at 99 is an overlap (100 > 99.5).
    constexpr float slack = 0.5f;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto& c = cards[i];
        EXPECT_TRUE(c[0] >= area[0] - slack && c[1] >= area[1] - slack && c[2] <= area[2] + slack &&
                    c[3] <= area[3] + slack)
            << "card " << i << " lies outside the card area";
        // Looking only at earlier cards compares each pair once and never a card with itself: 7
        // cards give 21 pairs.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& o = cards[j];
            // Two boxes are clear of each other as soon as one lies wholly to the left, right,
            // below or above the other, so a single true test is enough.
            const bool apart =
                c[2] <= o[0] + slack || o[2] <= c[0] + slack || c[3] <= o[1] + slack || o[3] <= c[1] + slack;
            EXPECT_TRUE(apart) << "cards " << j << " and " << i << " overlap";
        }
    }
}

}  // namespace
}  // namespace bonuses_testing
