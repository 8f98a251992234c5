// The game-speed bonus pressed on the stages page of a saved game: claims by rewarded ad, then
// paid, then capped until the window ends; the buff reaching the next run's speed; a short
// balance in the paid phase.
#include <optional>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "game/boot/GameManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "services/ads/AdManager.h"
#include "shop/OfferPopupManager.h"
#include "ui/flow/bonuses/GameSpeedBonusButton.h"
#include "game/testing/BonusesFixture.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/widgets/UIPagination.h"

namespace bonuses_testing {
namespace {

using Vexa::Core::Managers::AdManager;
using Vexa::Core::Managers::EventManager;
using Vexa::Game::Components::Player::PlayerController;
using Vexa::Game::Managers::GameManager;
using Vexa::Game::Managers::GameSpeedBonusModel;
using Vexa::Game::UI::Popups::GameSpeedBonus::GameSpeedBonusButton;
using Vexa::Game::UI::Screens::Main::UIScreenMain;

DB_GameSpeedBonusSettings* Settings() { return GameSpeedBonusModel::TryGetDefaultSettings(); }

class GameSpeedBonus : public BonusesFixture {
protected:
    GameSpeedBonus() {
        MarkPastFirstLevelAndGameSpeedUnlocked();
        RestartGame();
    }

    GameSpeedBonusButton* ButtonComponent() const {
        return Stages("ButtonGameSpeed")->GetComponent<GameSpeedBonusButton>();
    }
    bool ButtonShown() const { return Stages("ButtonGameSpeed/Container")->gameObject()->activeInHierarchy(); }
    // The free-claims label, or nothing while it is hidden.
    std::optional<std::string> LimitLabel() const {
        engine::Transform* limit = Stages("ButtonGameSpeed/Container/PurchaseLimit");
        if (!limit->gameObject()->activeInHierarchy()) return std::nullopt;
        return limit->Find("Text")->GetComponent<engine::Text>()->text();
    }
    float IconAlpha() const {
        return Stages("ButtonGameSpeed/Container/Icons")->GetComponent<engine::CanvasGroup>()->alpha();
    }
    void WaitForAd() {
        ASSERT_TRUE(StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }));
    }
    // One tap on the button, then the frames an ad or a spend needs.
    void Claim() {
        WaitForAd();
        TapStages("ButtonGameSpeed");
        h.Step(20);
    }
    // Away to the shop page and back: the stages page refreshes its buttons when it shows.
    void ReopenStagesPage() {
        auto tap = [this](const char* path) {
            engine::Transform* t = UIScreenMain::Instance()->transform()->Find(path);
            ASSERT_NE(t, nullptr) << path;
            engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(t));
            h.Step(60);
        };
        tap("Container/TabShop");
        tap("Container/TabStages");
    }
};

// Row n: what the button offers before the nth claim of a window (FreeRewardCount 2,
// MaxRewardPerCooldown 4): the free claims left, and what the claim costs in Diamonds.
struct WindowStep {
    const char* limitLabel;  // nullptr: the label is hidden
    std::int64_t diamondCost;
};

TEST_F(GameSpeedBonus, ClaimsAreFreeThenPaidThenCappedUntilTheWindowEnds) {
    DB_GameSpeedBonusSettings* s = Settings();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->FreeRewardCount(), 2);
    ASSERT_EQ(s->MaxRewardPerCooldown(), 4);
    ASSERT_EQ(s->PriceCurrency(), DB_Currency::E_Diamond());
    const std::int64_t price = s->Price();
    const WindowStep steps[] = {{"2/2", 0}, {"1/2", 0}, {nullptr, price}, {nullptr, price}};
    SetBalance(DB_Currency::E_Diamond(), 100);
    ReopenStagesPage();

    std::int64_t diamonds = 100;
    int claims = 0;
    for (const WindowStep& step : steps) {
        SCOPED_TRACE("claim " + std::to_string(claims + 1));
        ASSERT_TRUE(ButtonShown());
        EXPECT_EQ(LimitLabel(), step.limitLabel ? std::optional<std::string>(step.limitLabel) : std::nullopt);
        Claim();
        ++claims;
        diamonds -= step.diamondCost;
        EXPECT_EQ(s->ShowedRewardsCount(), claims);
        EXPECT_EQ(Balance(DB_Currency::E_Diamond()), diamonds);
    }
    // Capped: hidden, and the buff is four claims long.
    EXPECT_FALSE(ButtonShown());
    const double minutes = (s->BuffEndTime() - engine::DateTime::Now()).TotalMinutes();
    EXPECT_NEAR(minutes, 4 * s->BuffDurationMinute(), 0.5);

    // The window opened by the first claim ends: free claims again.
    engine::Clock::Advance(engine::TimeSpan::FromHours(s->CooldownHour()) + engine::TimeSpan::FromMinutes(1));
    ReopenStagesPage();
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(LimitLabel(), std::optional<std::string>("2/2"));
    EXPECT_EQ(s->ShowedRewardsCount(), 0);
}

TEST_F(GameSpeedBonus, APaidClaimWithTooLittleCurrencyOpensTheShopPageAndSpendsNothing) {
    DB_GameSpeedBonusSettings* s = Settings();
    Claim();
    Claim();
    ASSERT_EQ(s->ShowedRewardsCount(), 2);
    SetBalance(DB_Currency::E_Diamond(), s->Price() - 1);
    ReopenStagesPage();
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(ButtonComponent()->IsInteractable());  // the press leads to the shop route
    EXPECT_FLOAT_EQ(IconAlpha(), 0.5f);

    TapStages("ButtonGameSpeed");
    h.Step(10);

    // The shop page sells what is missing.
    auto* pagination = UIScreenMain::Instance()->paginationSystem.get();
    ASSERT_NE(pagination, nullptr);
    ASSERT_NE(pagination->CurrentPage(), nullptr);
    EXPECT_EQ(pagination->CurrentPage()->gameObject()->name(), "UIPageShop");
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), s->Price() - 1);
    EXPECT_EQ(s->ShowedRewardsCount(), 2);
}

// The claim is saved: after a restart the next run still runs at the buff's speed.
TEST_F(GameSpeedBonus, AClaimChangesTheNextRunsSpeedFactorAndSurvivesARestart) {
    ASSERT_FLOAT_EQ(GameSpeedBonusModel::GetActiveMoveSpeedMultiplier(), 1.f);
    Claim();
    ASSERT_EQ(Settings()->ShowedRewardsCount(), 1);
    const float factor = Settings()->MoveSpeedMultiplier();
    ASSERT_GT(factor, 1.f);

    RestartGame();
    EXPECT_EQ(Settings()->ShowedRewardsCount(), 1);
    TapStages("ButtonPlay");
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance()->GameState == GameManager::eGameState::Game; }));
    h.Step(30);
    EXPECT_FLOAT_EQ(PlayerController::GetRunnerGameSpeedMultiplier(), factor);
}

// The settings are the row named "Default": a table whose rows carry other names has none, so the
// bonus is off (button hidden, factors 1) even with a running buff on its row.
TEST_F(GameSpeedBonus, WithoutARowNamedDefaultTheBonusIsOff) {
    Claim();
    DB_GameSpeedBonusSettings* row = Settings();
    ASSERT_NE(row, nullptr);
    ASSERT_GT(GameSpeedBonusModel::GetActiveMoveSpeedMultiplier(), 1.f);
    row->Setname("Other");
    EXPECT_EQ(GameSpeedBonusModel::TryGetDefaultSettings(), nullptr);
    EXPECT_FLOAT_EQ(GameSpeedBonusModel::GetActiveMoveSpeedMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(GameSpeedBonusModel::GetActiveFireRateMultiplier(), 1.f);
    EXPECT_FALSE(GameSpeedBonusModel::IsBuffActiveForRunnerUi());
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(1);
    EXPECT_FALSE(ButtonShown());
}

// The button follows level loads while it is enabled: asleep it keeps its look, woken it
// refreshes at once, and after a disable and an enable a level load still reaches it.
TEST_F(GameSpeedBonus, TheButtonFollowsLevelLoadsOnlyWhileEnabled) {
    engine::GameObject* button = ButtonComponent()->gameObject();
    engine::GameObject* container = Stages("ButtonGameSpeed/Container")->gameObject();
    ASSERT_TRUE(container->activeSelf());

    button->SetActive(false);
    Settings()->SetEnabled(false);
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    EXPECT_TRUE(container->activeSelf()) << "asleep, the switched-off bonus is not heard";
    button->SetActive(true);
    h.Step(1);
    EXPECT_FALSE(container->activeSelf()) << "waking refreshes it";

    // Off and on again: one listening, which a level load still reaches.
    button->SetActive(false);
    button->SetActive(true);
    Settings()->SetEnabled(true);
    EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad());
    h.Step(1);
    EXPECT_TRUE(container->activeSelf()) << "a level load shows the bonus switched back on";
}

// A player past the first level who has not met the next-era preview yet: the button waits for
// the progress, and the force-unlock of the offers (the debug panel's "Unlock All Offer Popups")
// shows it at once, while the stages page is in front, and hides it again when the schedule is
// restored.
class GameSpeedBonusLocked : public BonusesFixture {
protected:
    GameSpeedBonusLocked() {
        DB_PlayerProgress::E_Default()->SetActualLevelIndex(1);
        Vexa::Core::Data::PlayerDataSo::SaveToFile();
        RestartGame();
    }
    ~GameSpeedBonusLocked() override {
        Vexa::Game::Managers::OfferPopup::OfferPopupManager::SetForceUnlockAllOffers(false);
    }
    bool ButtonShown() const { return Stages("ButtonGameSpeed/Container")->gameObject()->activeInHierarchy(); }
};

TEST_F(GameSpeedBonusLocked, TheOffersForceUnlockShowsTheButtonAtOnceAndTheRestoreHidesIt) {
    ASSERT_FALSE(DB_PlayerProgress::E_Default()->IsShowedGameSpeedButton());
    EXPECT_FALSE(ButtonShown());

    Vexa::Game::Managers::OfferPopup::OfferPopupManager::SetForceUnlockAllOffers(true);
    h.Step(2);
    EXPECT_TRUE(ButtonShown());
    engine::Transform* limit = Stages("ButtonGameSpeed/Container/PurchaseLimit");
    ASSERT_TRUE(limit->gameObject()->activeInHierarchy());
    EXPECT_EQ(limit->Find("Text")->GetComponent<engine::Text>()->text(), "2/2");

    Vexa::Game::Managers::OfferPopup::OfferPopupManager::SetForceUnlockAllOffers(false);
    h.Step(2);
    EXPECT_FALSE(ButtonShown());
}

}  // namespace
}  // namespace bonuses_testing
