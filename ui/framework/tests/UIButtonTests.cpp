/*
 * Checks what a button does with a press: when it accepts one, what feedback it gives before its
 * listeners run, how its states tint the graphics below it, and how the canvas groups above it can
 * refuse presses. Tests build a button, wake it, then call its pointer handlers or its press
 * method directly, so no hit testing is involved. Results are read from listener counters and from
 * the fixture's sound and haptic counts.
 */
#include "ui/framework/UIButton.h"

#include <algorithm>
#include <functional>

#include "game/testing/UIFixture.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"

namespace ui_test {
namespace {

using Vexa::UI::Core::Components::Button::UIButton;

class UIButtonTest : public UIFixture {
protected:
    UIButton* ShownButton() {
        UIButton* b = Make<UIButton>("Button");
        // The state is written straight into the field before waking, so the button starts out
        // shown and no show call is needed.
        b->VisibilityState = UIButton::eVisibility::Shown;
        b->FbClick = Player(b->transform(), 0.2f, "FbClick");
        return Wake(b);
    }
    // Fills in just the pointer button; the rest of the event keeps its defaults.
    static void Click(UIButton* b, engine::PointerEventData::InputButton which) {
        engine::PointerEventData e;
        e.button = which;
        b->OnPointerClick(e);
    }
};

TEST_F(UIButtonTest, PressPlaysSoundAndHapticAndStartsTheAnimationBeforeTheListenersRun) {
    UIButton* b = ShownButton();
    // A snapshot taken while a listener runs. Checking the counts after the click would not show
    // whether the feedback came before the event.
    struct Seen {
        std::size_t sounds, haptics;
        bool animationRequested;
    };
    std::vector<Seen> seen;
    b->OnClickedEvent.Subscribe([&] {
        seen.push_back({ClickSounds(), HapticCount(), b->FbClick->IsPlayingRequested()});
        b->Hide(false);  // hiding in a listener does not undo this press's feedback
    });
    // The values are placeholders: this entry only proves that the second listener still ran after
    // the first had hidden the button.
    b->OnClickedEvent.Subscribe([&] { seen.push_back({0, 0, false}); });
    Click(b, engine::PointerEventData::InputButton::Left);

    ASSERT_EQ(seen.size(), 2u) << "both listeners ran, in order";
    EXPECT_EQ(seen[0].sounds, 1u);
    EXPECT_EQ(seen[0].haptics, 1u);
    EXPECT_TRUE(seen[0].animationRequested);
    EXPECT_EQ(sdk::Haptics::records().back().preset, sdk::HapticPreset::MediumImpact);
    EXPECT_EQ(Qd::Qd_SoundManager::Instance()->SharedAudioSource()->playingOneShots()[0].clip.get(), &click);
}

TEST_F(UIButtonTest, RefusedPressGivesNoFeedbackAndNoEvent) {
    struct Case {
        const char* name;
        std::function<void(UIButton*)> spoil;
    };
    const Case cases[] = {
        {"hidden", [](UIButton* b) { b->Hide(false); }},
        {"not interactable", [](UIButton* b) { b->SetInteractable(false); }},
        {"inactive object", [](UIButton* b) { b->gameObject()->SetActive(false); }},
        {"disabled component", [](UIButton* b) { b->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // A fresh button for each case, so one refusal cannot carry over into the next.
        UIButton* b = ShownButton();
        int clicks = 0;
        b->OnClickedEvent.Subscribe([&] { ++clicks; });
        c.spoil(b);
        // Read after the button has been spoiled, so feedback from earlier steps or from the
        // spoiling itself is not blamed on the press.
        const std::size_t soundsBefore = ClickSounds(), hapticsBefore = HapticCount();
        b->Press();
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(ClickSounds(), soundsBefore) << c.name;
        EXPECT_EQ(HapticCount(), hapticsBefore) << c.name;
        EXPECT_FALSE(b->FbClick->IsPlayingRequested()) << c.name;
    }
}

TEST_F(UIButtonTest, OnlyThePrimaryPointerButtonPresses) {
    UIButton* b = ShownButton();
    int clicks = 0;
    b->OnClickedEvent.Subscribe([&] { ++clicks; });
    Click(b, engine::PointerEventData::InputButton::Right);
    Click(b, engine::PointerEventData::InputButton::Middle);
    EXPECT_EQ(clicks, 0);
    Click(b, engine::PointerEventData::InputButton::Left);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIButtonTest, WithSoundAndHapticsOffThePressStillRaisesItsEvent) {
    settings->SetIsSoundOn(false);
    settings->SetIsHapticOn(false);
    UIButton* b = ShownButton();
    int clicks = 0;
    b->OnClickedEvent.Subscribe([&] { ++clicks; });
    b->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ClickSounds(), 0u);
    EXPECT_EQ(HapticCount(), 0u);
    // Feedback that is switched off is skipped silently, not reported as a failure.
    EXPECT_TRUE(log.Problems().empty());
}

// A press and its release tint every graphic below the button that takes hits, as they are at
// that moment (one added since included); with another transition the list is still read afresh.
TEST_F(UIButtonTest, StatesTintTheGraphicsBelowAsTheyAreThen) {
    UIButton* b = ShownButton();
    const auto image = [&](const char* name, bool hits) {
        auto* i =
            engine::GameObject::Create<engine::RectTransform>(name, b->transform())->AddComponent<engine::Image>();
        i->SetRaycastTarget(hits);
        return i;
    };
    const auto press = [&](bool down) {
        engine::PointerEventData e;
        e.button = engine::PointerEventData::InputButton::Left;
        if (down) b->OnPointerDown(e);
        else b->OnPointerUp(e);
        // Four steps of 0.05 s make 0.2 s, so the colours compared below are the final ones and
        // not a point along the fade.
        for (int i = 0; i < 4; ++i) engine::App::Step(0.05f);  // past the fade
    };
    engine::Image* face = image("Face", true);
    engine::Image* shadow = image("Shadow", false);
    // The expected tint includes the multiplier, since the pressed colour alone would differ
    // whenever the multiplier is not 1.
    const glm::vec4 pressed = b->colors().pressedColor() * b->colors().m_ColorMultiplier;
    press(true);
    EXPECT_EQ(face->crossFadeColor(), pressed);
    EXPECT_EQ(shadow->crossFadeColor(), glm::vec4(1.f)) << "takes no hits";
    // Added while the button is held, after the first press had read its graphics. It can be
    // tinted only if a later state change reads them again.
    engine::Image* badge = image("Badge", true);
    press(false);
    press(true);
    EXPECT_EQ(badge->crossFadeColor(), pressed);
    const auto listed = [&](const engine::Graphic* g) {
        return std::find(b->graphics().begin(), b->graphics().end(), g) != b->graphics().end();
    };
    // The shadow is in the list although it was not tinted: taking hits decides the tint, not the
    // membership.
    EXPECT_TRUE(listed(face) && listed(shadow) && listed(badge));
    b->SetTransition(UIButton::Transition::SpriteSwap);
    engine::Image* icon = image("Icon", true);
    press(false);
    // The release is a state change too, so it picks up the new icon even though nothing is tinted
    // in this mode.
    EXPECT_TRUE(listed(icon));
    EXPECT_EQ(icon->crossFadeColor(), glm::vec4(1.f)) << "no tint when swapping sprites";
}

// The groups above a button decide whether it takes presses as they change: a group that is
// not interactable stops it unless disabled, and a group that ignores its parents (enabled or
// not) ends the walk up.
TEST_F(UIButtonTest, GroupsAboveDecideWhetherItIsInteractable) {
    engine::GameObject* outerObject = engine::GameObject::Create<engine::RectTransform>("Outer");
    auto* outer = outerObject->AddComponent<engine::CanvasGroup>();
    engine::GameObject* innerObject =
        engine::GameObject::Create<engine::RectTransform>("Inner", outerObject->transform());
    auto* inner = innerObject->AddComponent<engine::CanvasGroup>();
    UIButton* b = Make<UIButton>("Button", innerObject->transform());
    // The groups sit as outer, inner, button, so the walk up meets the inner one first.
    b->VisibilityState = UIButton::eVisibility::Shown;
    Wake(b);
    struct Case {
        const char* name;
        bool outerInteractable, outerEnabled, innerInteractable, innerEnabled, innerIgnores, interactable;
    };
    // In the last case the inner group is disabled, so its own refusal does not count, but it does
    // not ignore its parents either. The walk goes on to the outer group, which refuses, and the
    // answer is false.
    const Case cases[] = {
        {"both allow", true, true, true, true, false, true},
        {"the outer refuses", false, true, true, true, false, false},
        {"the outer refuses, disabled", false, false, true, true, false, true},
        {"the inner ignores the refusing outer", false, true, true, true, true, true},
        {"a disabled inner still ignores the outer", false, true, true, false, true, true},
        {"the inner refuses", true, true, false, true, false, false},
        {"the inner refuses, disabled", false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The objects are shared by the cases, so all five settings are written each time and
        // nothing remains from the case before.
        outer->SetInteractable(c.outerInteractable);
        outer->SetEnabled(c.outerEnabled);
        inner->SetInteractable(c.innerInteractable);
        inner->SetEnabled(c.innerEnabled);
        inner->SetIgnoreParentGroups(c.innerIgnores);
        // Read straight after the setters with no frame in between, so a change in a group has to
        // reach the button at once.
        EXPECT_EQ(b->IsInteractable(), c.interactable) << c.name;
        // Shown again, it reads the groups afresh and finds the same.
        b->gameObject()->SetActive(false);
        b->gameObject()->SetActive(true);
        EXPECT_EQ(b->IsInteractable(), c.interactable) << c.name << ", shown again";
    }
}

}  // namespace
}  // namespace ui_test
