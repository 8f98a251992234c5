// The weapon bonus and the one tap-play bonus claim of a level, on a saved game: the claim is
// kept in the save until the next level start grants it, and a claim of either bonus keeps the
// weapon bonus closed for the rest of the level, across a restart too.
#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_WeaponBonusSettings.h"
#include "data/weapons/DB_Weapons.h"
#include "game/boot/GameManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponOperationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/ads/AdManager.h"
#include "game/testing/BonusesFixture.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/sdk/AdMediation.h"

namespace bonuses_testing {
namespace {

using Vexa::Core::Managers::AdManager;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::MergeManager;

int TemporaryCount(const std::string& weaponName) {
    int count = 0;
    DB_PlayerWeaponInventoryTemporary::ForEachEntity([&](DB_PlayerWeaponInventoryTemporary* row) {
        if (row->Weapon() != nullptr && row->Weapon()->name() == weaponName) ++count;
    });
    return count;
}

class BonusClaims : public BonusesFixture {
protected:
    BonusClaims() {
        MarkPastFirstLevelAndGameSpeedUnlocked();
        RestartGame();
    }
    bool Shown(const char* button) const {
        return Stages(std::string(button) + "/Container")->gameObject()->activeInHierarchy();
    }
    void ClaimByAd(const char* button) {
        ASSERT_TRUE(StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }));
        TapStages(button);
        h.Step(20);
    }
    static int Pending() { return MergeManager::Instance()->RewardedTapPlayBonusCount(); }
};

TEST_F(BonusClaims, AWeaponBonusClaimIsKeptInTheSaveUntilTheNextLevelStartGrantsIt) {
    ASSERT_TRUE(Shown("ButtonWeaponBonus"));
    const int count = DB_WeaponBonusSettings::E_Default()->WeaponCount();
    ClaimByAd("ButtonWeaponBonus");
    EXPECT_EQ(Pending(), count);
    EXPECT_FALSE(Shown("ButtonWeaponBonus"));

    RestartGame();
    EXPECT_EQ(Pending(), count);
    EXPECT_FALSE(Shown("ButtonWeaponBonus")) << "the level's claim is used";
    EXPECT_EQ(DB_WeaponBonusSettings::E_Default()->ShowedRewardsCount(), 1);

    const std::string weapon =
        Vexa::Game::Components::Anvil::AnvilManager::Instance()->GetCurrentAnvilWeaponOrNull()->name();
    const int before = TemporaryCount(weapon);
    TapStages("ButtonPlay");
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }));
    ASSERT_TRUE(
        StepUntil([] { return !Vexa::Game::Managers::WeaponOperationManager::Instance()->HasPendingOperations(); }));
    EXPECT_GE(TemporaryCount(weapon), before + count - 2);  // a third copy may merge at once
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(DB_WeaponBonusSettings::E_Default()->PendingTapPlayBonusCount(), 0);
}

TEST_F(BonusClaims, AGameSpeedClaimClosesTheWeaponBonusForTheLevelAcrossARestart) {
    ASSERT_TRUE(Shown("ButtonWeaponBonus"));
    ClaimByAd("ButtonGameSpeed");
    EXPECT_FALSE(Shown("ButtonWeaponBonus"));
    EXPECT_TRUE(Shown("ButtonGameSpeed")) << "the game-speed bonus does not look at the level's mark";

    RestartGame();
    EXPECT_FALSE(Shown("ButtonWeaponBonus"));
    TapStages("ButtonWeaponBonus");  // where the button would be
    h.Step(20);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(DB_WeaponBonusSettings::E_Default()->ShowedRewardsCount(), 0);
}

// A rewarded ad still pays its claim when the bonus button it was claimed from is gone before the
// ad closes: each of the two tap-play bonuses, through its button's tap.
TEST_F(BonusClaims, AnAdsRewardPaysItsClaimWhenItsButtonIsGoneBeforeTheAdCloses) {
    using Vexa::Game::Managers::GameSpeedBonusModel;
    struct Case {
        const char* button;
        std::function<bool()> paid;
    };
    const int count = DB_WeaponBonusSettings::E_Default()->WeaponCount();
    const std::vector<Case> cases = {
        {"ButtonWeaponBonus",
         [count] { return Pending() == count && DB_WeaponBonusSettings::E_Default()->ShowedRewardsCount() == 1; }},
        {"ButtonGameSpeed", [] { return GameSpeedBonusModel::IsBuffActiveForRunnerUi(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RestartGame();
        sdk::AdUnitScript script;
        script.ShowFrames = 30;
        for (const char* unit : {"vexa-drd-rewarded-main", "vexa-drd-rewarded-backup"})
            sdk::AdMediation::SetUnitScript(unit, script);
        ASSERT_TRUE(Shown(c.button));
        ASSERT_FALSE(c.paid());
        ASSERT_TRUE(StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }));
        const int shows = sdk::AdMediation::CountCalls("show_rewarded");
        TapStages(c.button);
        h.Step(2);
        ASSERT_EQ(sdk::AdMediation::CountCalls("show_rewarded"), shows + 1) << "the ad is on";
        engine::DestroyImmediate(Stages(c.button)->gameObject());
        h.Step(60);
        EXPECT_TRUE(c.paid());
    }
}

// Each tap-play bonus button pays what it shows. Its paid phase's cooldown runs through the tap or
// ends while the stages page stands open; a tap that meets the free ad in place of the shown price
// shows the ad's icon and takes neither, and the next tap claims by ad.
TEST_F(BonusClaims, ABonusButtonPaysWhatItShowsWhenItsCooldownEndsOnScreen) {
    using Vexa::Game::Managers::GameSpeedBonusModel;
    struct Button {
        const char* name;
        std::function<void(int used, engine::DateTime end)> setPhase;
        int price;
        std::function<bool()> claimed;
    };
    // The rows are read anew in each call: a restart loads new ones.
    const int weaponPrice = DB_WeaponBonusSettings::E_Default()->Price();
    const int weaponCount = DB_WeaponBonusSettings::E_Default()->WeaponCount();
    const int speedPrice = GameSpeedBonusModel::TryGetDefaultSettings()->Price();
    const std::vector<Button> buttons = {
        {"ButtonWeaponBonus",
         [](int used, engine::DateTime end) {
             DB_WeaponBonusSettings* weapon = DB_WeaponBonusSettings::E_Default();
             weapon->SetShowedRewardsCount(used);
             weapon->SetCooldownEndTime(end);
             weapon->SetPendingTapPlayBonusCount(0);
             weapon->SetTapPlayBonusClaimLevelIndex(-1);
         },
         weaponPrice, [weaponCount] { return Pending() == weaponCount; }},
        {"ButtonGameSpeed",
         [](int used, engine::DateTime end) {
             DB_GameSpeedBonusSettings* speed = GameSpeedBonusModel::TryGetDefaultSettings();
             speed->SetShowedRewardsCount(used);
             speed->SetCooldownEndTime(end);
             speed->SetBuffEndTime(engine::DateTime::MinValue);
         },
         speedPrice, [] { return GameSpeedBonusModel::IsBuffActiveForRunnerUi(); }},
    };
    struct Case {
        const char* what;
        double endsInSeconds;  // once the page shows the price
        bool paysPrice;
    };
    const Case cases[] = {
        {"cooldown running through the tap", 7200.0, true},
        {"cooldown ending with the page open", 2.0, false},
    };
    for (const Button& b : buttons)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(b.name) + ": " + c.what);
            b.setPhase(2, engine::DateTime::Now().AddHours(2));
            SetBalance(DB_Currency::E_Diamond(), 100);
            RestartGame();
            ASSERT_TRUE(StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }));
            ASSERT_TRUE(Shown(b.name));
            engine::Transform* price = Stages(std::string(b.name) + "/Container/Icons/GoldPrice");
            ASSERT_NE(price, nullptr);
            ASSERT_TRUE(price->gameObject()->activeSelf()) << "the paid phase shows the price";
            b.setPhase(2, engine::DateTime::Now().AddSeconds(c.endsInSeconds));
            h.StepSeconds(5.f);
            const int ads = sdk::AdMediation::CountCalls("show_rewarded");
            TapStages(b.name);
            h.Step(20);
            EXPECT_EQ(Balance(DB_Currency::E_Diamond()), c.paysPrice ? 100 - b.price : 100);
            EXPECT_EQ(b.claimed(), c.paysPrice);
            EXPECT_EQ(sdk::AdMediation::CountCalls("show_rewarded"), ads);
            if (c.paysPrice) continue;
            EXPECT_FALSE(price->gameObject()->activeSelf()) << "the tap shows the free ad";
            TapStages(b.name);
            h.Step(20);
            EXPECT_EQ(sdk::AdMediation::CountCalls("show_rewarded"), ads + 1);
            EXPECT_TRUE(b.claimed());
            EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 100);
        }
}

}  // namespace
}  // namespace bonuses_testing
