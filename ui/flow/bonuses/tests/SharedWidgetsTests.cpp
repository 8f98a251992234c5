// The chance meter and the rewarded-ad checker on the shipped game's canvas: the collect button
// pressed through the event system, the ad service's own load and close callbacks.
#include <limits>
#include <optional>

#include "content/screens/ScreenKit.h"
#include "data/core/DB_Currency.h"
#include "data/shop/DB_ChanceMeter.h"
#include "platform/canvas/Image.h"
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
#include "game/testing/BonusesFixture.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIChanceMeter.h"
#include "ui/framework/UIRewardedAdChecker.h"

namespace bonuses_testing {
namespace {

using Vexa::Core::Managers::AdManager;
using Vexa::Game::UI::UIChanceMeter;
using Vexa::Game::UI::UIChanceMeterMultiplier;
using Vexa::Game::UI::UIRewardedAdChecker;
using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Element::UIElement;

// Climbs from the main screen to the root of its hierarchy, so widgets built under it stand on the
// canvas the running game draws. The main screen has to exist before this is called.
engine::Transform* Canvas() { return Vexa::Game::UI::Screens::Main::UIScreenMain::Instance()->transform()->root(); }

// Builds the chance meter by hand and records what it pays, so a test can set its inputs and press
// its real button.
class SharedWidgets : public BonusesFixture {
protected:
    // A meter of five marks (x1 to x5) along a line, with its collect button, over everything.
    UIChanceMeter* BuildMeter() {
        engine::RectTransform* rect = content::screens::Rect("ChanceMeter", Canvas(), {540, 960}, {1000, 600});
        // Kept inactive while its parts are attached. The meter goes active further down, once its
        // marks, labels, icons and button are all in place.
        rect->gameObject()->SetActive(false);
        auto* meter = rect->gameObject()->AddComponent<UIChanceMeter>();
        meter->VisibilityState = UIElement::eVisibility::Shown;
        // Marks stand 200 apart and carry their index plus one: i = 2 gives x = 500 and the value
        // 3, the middle of the line.
        for (int i = 0; i < 5; ++i) {
            engine::RectTransform* mark =
                content::screens::Rect("Mark" + std::to_string(i), rect, {100.f + 200.f * i, 400}, {100, 100});
            auto* m = mark->gameObject()->AddComponent<UIChanceMeterMultiplier>();
            m->value = static_cast<float>(i + 1);
            m->point = mark;
            meter->multipliers.push_back(m);
        }
        meter->pointer = content::screens::Rect("Pointer", rect, {100, 400}, {20, 20});
        meter->txtReward = content::screens::Label("Reward", rect, {500, 250}, {400, 60}, "");
        meter->txtRewardLimit = content::screens::Label("Limit", rect, {500, 180}, {400, 60}, "");
        // The ad and gem icons share one spot, as a collect is either free or priced in gems; the
        // tests read which of the two is active.
        meter->imgAdIcon =
            content::screens::Rect("AdIcon", rect, {300, 180}, {50, 50})->gameObject()->AddComponent<engine::Image>();
        meter->imgGemIcon =
            content::screens::Rect("GemIcon", rect, {300, 180}, {50, 50})->gameObject()->AddComponent<engine::Image>();
        meter->btnCollect = content::screens::Button("ButtonCollect", rect, {500, 80}, {300, 120}, "Collect");
        // The callback writes into this fixture, so the meter must not pay out after the fixture
        // is gone.
        meter->ActionMultiplierChosen.Subscribe([this](std::int64_t reward) { rewards.push_back(reward); });
        rect->gameObject()->SetActive(true);
        // Last among its siblings, the meter is drawn over the rest of the canvas and its button
        // receives the tap.
        rect->SetAsLastSibling();
        return meter;
    }
    // Taps where the button stands on the canvas, then runs three frames so the input is handled
    // before the caller looks at the result.
    void Collect(UIChanceMeter* meter) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(meter->BtnCollect()->transform()));
        h.Step(3);
    }
    static std::string LimitText(UIChanceMeter* meter) { return meter->txtRewardLimit->text(); }

    // Rewards in the order they were paid, newest last. Setup does not empty it, so a test
    // compares sizes or clears it first.
    std::vector<std::int64_t> rewards;
};

TEST_F(SharedWidgets, TheChanceMeterIsFreeUpToItsDailyLimitThenCostsDiamonds) {
    DB_ChanceMeter* row = DB_ChanceMeter::E_Default();
    ASSERT_NE(row, nullptr);
    // The labels below are written out for a limit of three.
    ASSERT_EQ(row->Limit(), 3);
    UIChanceMeter* meter = BuildMeter();
    // The limit comes first, then the free uses left: after one collect the label reads "3 / 2".
    const char* before[] = {"3 / 3", "3 / 2", "3 / 1"};
    for (const char* label : before) {
        meter->Setup(100.f);
        EXPECT_EQ(LimitText(meter), label);
        EXPECT_TRUE(meter->imgAdIcon->gameObject()->activeSelf());
        // The pointer sweeps for a few frames, so the mark it stops on is not fixed in advance.
        // The expected reward is therefore worked out from the selected multiplier, such as 100 x
        // 3 = 300.
        h.Step(7);
        Collect(meter);
        EXPECT_FALSE(meter->IsRunning());
        ASSERT_FALSE(rewards.empty());
        EXPECT_EQ(rewards.back(), static_cast<std::int64_t>(100.f * meter->SelectedMultiplier()));
    }
    EXPECT_EQ(row->UseCount(), 3);

    // Limit reached: the gem price, and a collect only with the Diamonds for it.
    meter->Setup(100.f);
    EXPECT_TRUE(meter->imgGemIcon->gameObject()->activeSelf());
    EXPECT_EQ(LimitText(meter), std::to_string(row->CurrentGemCost()));
    // One Diamond short: the press must leave the meter running, pay no reward and take nothing.
    SetBalance(DB_Currency::E_Diamond(), row->CurrentGemCost() - 1);
    // The count is compared, not the last value, because two collects on the same mark pay the
    // same amount.
    const size_t paid = rewards.size();
    Collect(meter);
    EXPECT_TRUE(meter->IsRunning());
    EXPECT_EQ(rewards.size(), paid);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), row->CurrentGemCost() - 1);
    SetBalance(DB_Currency::E_Diamond(), row->CurrentGemCost());
    // No new Setup is needed: the refused press left the meter running, so the same sweep can
    // still be collected. The exact price is enough and brings the balance to 0.
    Collect(meter);
    EXPECT_EQ(rewards.size(), paid + 1);
    EXPECT_EQ(Balance(DB_Currency::E_Diamond()), 0);

    // A day after the period's first free use every free use is back.
    engine::Clock::Advance(engine::TimeSpan::FromDays(1) + engine::TimeSpan::FromMinutes(1));
    meter->Setup(100.f);
    EXPECT_EQ(LimitText(meter), "3 / 3");
}

// The period's end is compared to the whole second: a first free use at 10:00:00.4 ends the
// period at 10:00:00 the next day, not 0.4 s later.
TEST_F(SharedWidgets, TheChanceMeterPeriodEndsOnTheWholeSecondOfItsFirstUse) {
    DB_ChanceMeter* row = DB_ChanceMeter::E_Default();
    ASSERT_NE(row, nullptr);
    UIChanceMeter* meter = BuildMeter();
    const engine::DateTime first(2026, 1, 6, 10, 0, 0, 400, engine::DateTimeKind::Local);
    // The next day's set-up time and whether it starts a new period.
    struct Case {
        int hour, minute, second, millisecond;
        bool reset;
    };
    // The first case is the last moment of the old period. The other three fall less than 24 hours
    // after 10:00:00.400, so they reset only if the fraction of the second is dropped.
    const Case cases[] = {{9, 59, 59, 900, false}, {10, 0, 0, 0, true}, {10, 0, 0, 100, true}, {10, 0, 0, 399, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set-up at " << c.hour << ":" << c.minute << ":" << c.second << "."
                                        << c.millisecond);
        // A zero count with MinValue as the first use is the state a reset leaves behind.
        // Restoring it here keeps one case's use out of the next.
        row->SetUseCount(0);
        row->SetFirstUsedTime(engine::DateTime::MinValue);
        engine::Clock::Set(first);
        meter->Setup(100.f);
        Collect(meter);
        ASSERT_EQ(row->UseCount(), 1);
        // Time may move on while the collect runs its frames. The bound of 10:00:00.900 keeps the
        // recorded use within the same whole second, which the cases rely on.
        ASSERT_GE(row->FirstUsedTime(), first);
        ASSERT_LT(row->FirstUsedTime(), first.AddMilliseconds(500));

        engine::Clock::Set(
            engine::DateTime(2026, 1, 7, c.hour, c.minute, c.second, c.millisecond, engine::DateTimeKind::Local));
        meter->Setup(100.f);
        // The count and the first-use time must change together: both cleared in a new period,
        // both kept in the old one.
        EXPECT_EQ(row->UseCount(), c.reset ? 0 : 1);
        EXPECT_EQ(row->FirstUsedTime() == engine::DateTime::MinValue, c.reset);
        EXPECT_EQ(LimitText(meter), c.reset ? "3 / 3" : "3 / 2");
    }
}

// A reward past the 64-bit range, collected through the button, is held at the limit of its
// sign rather than turned into some other number.
TEST_F(SharedWidgets, TheChanceMeterHoldsARewardPastTheRangeAtItsLimit) {
    DB_ChanceMeter* row = DB_ChanceMeter::E_Default();
    ASSERT_NE(row, nullptr);
    UIChanceMeter* meter = BuildMeter();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        float base;
        std::optional<std::int64_t> held;  // none: within range, the product itself
    } cases[] = {{1e19f, kMax}, {std::numeric_limits<float>::max(), kMax}, {-1e19f, kMin}, {1e15f, std::nullopt}};
    // The 64-bit maximum is about 9.22e18, so 1e19 is past it even at x1 and the outcome does not
    // depend on the mark. 1e15 at x5 is 5e15, well within range.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base);
        // Each case must be a free use; four collects in a row would run past a limit of three.
        row->SetUseCount(0);
        meter->Setup(c.base);
        h.Step(7);
        rewards.clear();
        Collect(meter);
        ASSERT_EQ(rewards.size(), 1u);
        // Multiplied as floats on purpose: near 1e15 neighbouring floats lie about 67 million
        // apart, so an exact integer product could differ from the reward.
        const float product = c.base * meter->SelectedMultiplier();
        EXPECT_EQ(rewards.back(), c.held.value_or(static_cast<std::int64_t>(product)));
    }
}

TEST_F(SharedWidgets, TheMeterSelectsTheMarkOwningItsShareOfTheSweep) {
    UIChanceMeter* meter = BuildMeter();
    meter->Setup(10.f);
    meter->UpdateMultiplierFromSpline(0.5f);  // floor(5 x 0.5) = mark 2
    EXPECT_FLOAT_EQ(meter->SelectedMultiplier(), 3.f);
    // Base 10 times the value 3 of mark 2.
    EXPECT_EQ(meter->txtReward->text(), "+30");
    const glm::vec3 middle = meter->EvaluateSplinePosition(0.5f);
    EXPECT_NEAR(middle.x, meter->multipliers[2]->Point()->position().x, 0.01f);
    // At the very end floor(5 x 1) would be 5, one past the last index, so the selection has to
    // stay on mark 4 with its value 5.
    meter->UpdateMultiplierFromSpline(1.f);
    EXPECT_FLOAT_EQ(meter->SelectedMultiplier(), 5.f);
}

TEST_F(SharedWidgets, TheAdCheckerKeepsItsButtonClosedWhileNoRewardedAdIsReady) {
    // An ad must be ready first, since the checker is expected to start out hidden.
    ASSERT_TRUE(StepUntil([] { return AdManager::Instance() && AdManager::Instance()->IsRewardedAdReady(); }));
    UIButton* button = content::screens::Button("ButtonWithAd", Canvas(), {540, 300}, {300, 120}, "Ad");
    engine::RectTransform* overlay = content::screens::Rect("Checker", button->transform(), {150, 60}, {300, 120});
    // Inactive until the gate is set, so the checker's first look at its button already has the
    // owner's answer.
    overlay->gameObject()->SetActive(false);
    auto* checker = overlay->gameObject()->AddComponent<UIRewardedAdChecker>();
    // Captured by reference: later changes to this flag reach the checker without setting the
    // callback again.
    bool gate = true;
    checker->SetCanEnableParentButton([&gate] { return gate; });
    overlay->gameObject()->SetActive(true);
    EXPECT_EQ(checker->VisibilityState, UIElement::eVisibility::Hidden);
    EXPECT_TRUE(button->IsInteractable());

    // Watching the ad consumes it: closed until the next one has loaded.
    AdManager::Instance()->ShowRewardedAd("ad_test_screen", {}, {}, {}, {});
    ASSERT_TRUE(StepUntil([checker] { return checker->VisibilityState == UIElement::eVisibility::Shown; }, 60));
    EXPECT_FALSE(button->IsInteractable());
    // Closed before the next ad loads, so the two conditions disagree when the checker hides: an
    // ad is ready, but the owner refuses.
    gate = false;
    ASSERT_TRUE(StepUntil([checker] { return checker->VisibilityState == UIElement::eVisibility::Hidden; }, 600));
    EXPECT_FALSE(button->IsInteractable()) << "the owner's gate still says no";
    gate = true;
    // Changing the local flag notifies nobody, so the checker is asked to evaluate its button
    // again.
    checker->RefreshParentButtonState();
    EXPECT_TRUE(button->IsInteractable());
    // With the gate open, the shown checker alone is enough to close the button.
    checker->Show(false);
    checker->RefreshParentButtonState();
    EXPECT_FALSE(button->IsInteractable());
}

}  // namespace
}  // namespace bonuses_testing
