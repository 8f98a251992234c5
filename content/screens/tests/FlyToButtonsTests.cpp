// What flies to the main screen's buttons, pressed as a player does: an opened chest to the shop
// button and its gear to the gear page's button, a fund claim to the funds button, the skills
// popup's card to the skills button.
#include <string>

#include <gtest/gtest.h>

#include "data/core/DB_PlayerProgress.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_GearChestDrop.h"
#include "events/funds/FundManager.h"
#include "events/ui/UIFundRewardList.h"
#include "events/ui/UIPopUpFunds.h"
#include "platform/sdk/DebugPanel.h"
#include "game/testing/ShopFixture.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIPopUpGearChestRewards.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPopUpSkillUpgrade.h"

namespace shoptest {
namespace {

using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewardsAnim;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemGearChest;

// Boots the game through ShopFixture and checks, for four popups, that an icon ends on a given
// main-screen button with its scale at zero. Every test taps its way to a popup, steps the harness
// long enough for the flight, then hands popup, icon path and button to ExpectLandedOn. That check
// compares positions rather than parents, so the icon and the button may sit in different parts of
// the hierarchy. The steps before it matter: a check made too early would find the icon still on
// its way.
class FlyToButtons : public ShopFixture {
protected:
    FlyToButtons() { Boot(); }

    static engine::Transform* MainScreenPart(const std::string& path) {
        return UIScreenMain::Instance()->transform()->Find("Container/" + path);
    }
    // The popup's flying icon has landed on the button: at its place, shrunk away.
    static void ExpectLandedOn(const engine::Component* popup, const std::string& iconPath, engine::Transform* button) {
        // A failed ASSERT here leaves this helper alone; the calling test carries on with its next
        // step.
        ASSERT_NE(button, nullptr);
        engine::Transform* icon = popup->transform()->Find(iconPath);
        ASSERT_NE(icon, nullptr) << iconPath;
        engine::Transform* from = icon->parent()->Find("FlyFrom");
        ASSERT_NE(from, nullptr);
        // The start is read from the FlyFrom sibling because the icon itself has moved by now. If
        // start and button nearly coincided, the two position checks below would pass without any
        // flight.
        EXPECT_GT(glm::distance(glm::vec2(from->position()), glm::vec2(button->position())), 100.f)
            << "a flight, not a stay";
        EXPECT_NEAR(icon->position().x, button->position().x, 1.f) << button->gameObject()->name();
        EXPECT_NEAR(icon->position().y, button->position().y, 1.f) << button->gameObject()->name();
        EXPECT_NEAR(icon->localScale().x, 0.f, 1e-3f);
    }
};

TEST_F(FlyToButtons, AnOpenedChestFliesToTheShopButtonAndItsGearToTheGearButton) {
    OpenShopPage();
    Item("Rare Chest")->SetUnlockLevel(nullptr);
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view("Rare Chest"));
    chest->SetRewardedAdDailyLimit(0);
    // The first era holds no gear: every draw gives gear stones, which the popups show too.
    for (DB_GearChestDrop* drop : chest->GearChestDrop()) drop->SetDropType(eGearChestDropType::GearStone);
    engine::GameObject* object = UIShopContentController::Find()->GetShopItemGameObject("Rare Chest");
    ASSERT_NE(object, nullptr);
    auto* card = object->GetComponent<UIButtonShopItemGearChest>();
    h.Step(2);
    Tap(card->btnFree->gameObject());
    auto* reveal = UIPopUpGearChestRewardsAnim::Instance();
    // Visibility only says that the popup has opened, so half a second more is stepped for the
    // icon to land.
    ASSERT_TRUE(h.StepUntil([reveal] { return reveal->IsVisible(); }, 120));
    h.StepSeconds(0.5f);
    ExpectLandedOn(reveal, "Container/Panel/FlyIcon", MainScreenPart("TabShop"));

    // The number of rewards is left open: the loop taps until the reveal hides, and the limit of
    // 20 keeps a reveal that stays open from hanging the test.
    for (int i = 0; i < 20 && reveal->IsVisible(); ++i) {
        TapPath(reveal, "Container/Panel/ButtonNext");
        h.Step(30);
    }
    auto* summary = UIPopUpGearChestRewards::Instance();
    ASSERT_TRUE(h.StepUntil([summary] { return summary->IsVisible(); }, 120));
    h.StepSeconds(0.5f);
    ExpectLandedOn(summary, "Container/Panel/FlyIcon", MainScreenPart("ButtonPageGear"));
}

TEST_F(FlyToButtons, AFundClaimFliesToTheFundsButton) {
    using Vexa::Game::Managers::Funds::FundManager;
    using Vexa::Game::UI::Funds::UIPopUpFunds;
    ASSERT_TRUE(sdk::DebugPanel::Run("Enable Funds"));
    DB_PlayerProgress::E_Default()->SetCurrentEraIndex(2);
    DB_PlayerProgress::E_Default()->SetPrestigeLevel(3);
    // Raised by hand once both values are written, so listeners see the new era and prestige level
    // together.
    FundManager::Instance()->OnProgressChanged.Invoke();
    h.Step(2);
    engine::Transform* fundsButton = MainScreenPart("Pagination/UIPageStages/Container/ButtonFunds");
    ASSERT_NE(fundsButton, nullptr);
    Tap(fundsButton->gameObject());
    h.StepSeconds(0.6f);
    UIPopUpFunds* popup = UIPopUpFunds::Instance();
    ASSERT_TRUE(popup->IsVisible());
    engine::Transform* icon = popup->transform()->Find("Container/Panel/FlyIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->localScale().x, 0.f, 1e-3f) << "nothing flies before a claim";

    auto* list = popup->prestigeRewardList.get();
    // The null test comes first, and the empty test protects the front() call below.
    ASSERT_TRUE(list != nullptr && !list->Rows().empty());
    engine::Transform* claim = list->Rows().front()->transform()->Find("Free/ButtonClaimFree");
    ASSERT_NE(claim, nullptr);
    Tap(claim->gameObject());
    // Five steps catch the icon between start and landing. Without this look, an icon that was
    // merely placed on the button at scale zero would satisfy the landing check.
    h.Step(5);
    EXPECT_GT(icon->localScale().x, 0.f) << "in flight";
    h.StepSeconds(0.6f);
    ExpectLandedOn(popup, "Container/Panel/FlyIcon", fundsButton);
}

TEST_F(FlyToButtons, TheSkillsPopupsCardFliesToTheSkillsButton) {
    // The skills button shows from the second level on.
    DB_PlayerProgress::E_Default()->SetActualLevelIndex(3);
    // Going to page 1 and back shows page 0 anew after the level index was written; the button is
    // looked up after that.
    UIScreenMain::Instance()->paginationSystem->GoToPage(1);
    h.Step(30);
    UIScreenMain::Instance()->paginationSystem->GoToPage(0);
    h.Step(30);
    engine::Transform* skills = MainScreenPart("Pagination/UIPageStages/Container/ButtonSkills");
    ASSERT_NE(skills, nullptr);
    Tap(skills->gameObject());
    auto* popup = Vexa::Game::UI::Popups::SkillUpgrade::UIPopUpSkillUpgrade::Instance();
    ASSERT_TRUE(h.StepUntil([popup] { return popup->IsVisible(); }, 120));
    h.StepSeconds(0.5f);
    ExpectLandedOn(popup, "Container/Panel/FlyIcon", skills);
}

}  // namespace
}  // namespace shoptest
