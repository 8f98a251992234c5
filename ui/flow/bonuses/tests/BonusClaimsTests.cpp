// The weapon bonus and the one tap-play bonus claim of a level, on a saved game: the claim is
// kept in the save until the next level start grants it, and a claim of either bonus keeps the
// weapon bonus closed for the rest of the level, across a restart too.
#include "core/EventManager.h"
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

}  // namespace
}  // namespace bonuses_testing
