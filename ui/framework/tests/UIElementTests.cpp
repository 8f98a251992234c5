/*
 * Drives UIElement, and UIButton for presses, through creation, showing, hiding and enabling, and
 * checks visibility, the container and the callbacks at each stage. Elements get their fields
 * between Make and Wake, because waking applies what was authored. An animated Show or Hide only
 * asks its player to run, so the tests advance the harness h in small steps and look at the state
 * between them. Checks made without a step in between prove that something happened inside the
 * call itself.
 */
#include "ui/framework/UIElement.h"

#include "platform/canvas/LayoutElement.h"
#include "ui/framework/UIButton.h"
#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Element::UIElement;
using Visibility = UIElement::eVisibility;

// Counts the runs of a Show or Hide call's two callbacks.
struct Calls {
    int start = 0, complete = 0;
    // The callback holds a pointer to this Calls, so the object must stay in place and outlive any
    // run that may still call it.
    UIElement::Callback Start() {
        return [this] { ++start; };
    }
    UIElement::Callback Complete() {
        return [this] { ++complete; };
    }
};

class UIElementTest : public UIFixture {
protected:
    // An element with a container child; the players are siblings of the container so they can
    // run while it is inactive.
    template <typename T = UIElement>
    T* Element(float showSeconds = 0.f, float hideSeconds = 0.f) {
        // A length of 0 leaves the player unset, which makes that direction immediate.
        // Element(0.5f) animates only the show, and Element(0.f, 0.5f) only the hide. The players
        // must be assigned before Wake.
        T* e = Make<T>("Element");
        e->Container = engine::GameObject::Create<engine::RectTransform>("Content", e->transform());
        if (showSeconds > 0) e->FbShow = Player(e->transform(), showSeconds, "FbShow");
        if (hideSeconds > 0) e->FbHide = Player(e->transform(), hideSeconds, "FbHide");
        return Wake(e);
    }
};

TEST_F(UIElementTest, CreationAppliesTheAuthoredStateToContainerAndLayout) {
    struct Case {
        Visibility authored;
        bool authoredIgnore;
        bool containerActive;
        bool ignoresLayout;
    };
    // A hidden element is taken out of the layout even if its author had not asked for that. The
    // third case shows that being visible does not clear an ignore flag that was authored.
    for (const Case& c : {Case{Visibility::Hidden, false, false, true}, Case{Visibility::Shown, false, true, false},
                          Case{Visibility::Shown, true, true, true}}) {
        UIElement* e = Make<UIElement>("Element");
        e->Container = engine::GameObject::Create<engine::RectTransform>("Content", e->transform());
        e->VisibilityState = c.authored;
        e->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(c.authoredIgnore);
        Wake(e);
        EXPECT_EQ(e->Container->activeSelf(), c.containerActive);
        EXPECT_EQ(e->layoutElement()->ignoreLayout(), c.ignoresLayout);
    }
}

TEST_F(UIElementTest, AnimatedShowIsShownAtThePlayersStartAndCompletesWithIt) {
    UIElement* e = Element(0.5f);
    Calls calls;
    e->Show(true, calls.Start(), calls.Complete());
    EXPECT_FALSE(e->IsVisible()) << "the run starts at the player's next update";
    EXPECT_FALSE(e->Container->activeSelf());
    EXPECT_EQ(calls.start, 0);

    // The first step starts the 0.5 s run, which raises the container and calls start. The later
    // 0.6 s carries it past its end, so complete follows without a second start.
    h.Step(1, 0.1f);
    EXPECT_TRUE(e->IsVisible());
    EXPECT_TRUE(e->Container->activeSelf());
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 0);

    h.StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(UIElementTest, ShowIsImmediateWhenNothingCanAnimateIt) {
    struct Case {
        const char* name;
        bool withFeedbacks;
        bool feedbacksActive;
        bool player;
        bool emptyClips;
        bool inactiveObject;
    };
    // Each row takes away one thing an animated show needs and leaves the others in place. A row
    // with emptyClips must also have a player, because the clip is removed through FbShow.
    const Case cases[] = {
        {"without feedbacks", false, true, true, false, false},
        {"feedbacks switched off", true, false, true, false, false},
        {"no show player", true, true, false, false, false},
        {"empty clip list", true, true, true, true, false},
        {"inactive object", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        UIElement* e = Element(c.player ? 0.5f : 0.f);
        e->feedbacksActive = c.feedbacksActive;
        if (c.emptyClips) e->FbShow->RemoveClip(e->FbShow->GetClips().front());
        if (c.inactiveObject) e->gameObject()->SetActive(false);
        Calls calls;
        // No step follows this call, so both callbacks and the container change have to happen
        // before Show returns.
        e->Show(c.withFeedbacks, calls.Start(), calls.Complete());
        EXPECT_TRUE(e->IsVisible()) << c.name;
        EXPECT_TRUE(e->Container->activeSelf()) << c.name;
        EXPECT_EQ(calls.start, 1) << c.name;
        EXPECT_EQ(calls.complete, 1) << c.name;
    }
}

TEST_F(UIElementTest, ShowDuringItsAnimationRestartsWithTheNewCallbacksOnly) {
    UIElement* e = Element(0.5f);
    Calls first, second;
    e->Show(true, first.Start(), first.Complete());
    h.StepSeconds(0.3f, 0.1f);
    e->Show(true, second.Start(), second.Complete());
    // By now 0.6 s have passed since the first Show, enough for its run to have ended, but only
    // 0.3 s since the second. A complete here would mean that the run was not restarted.
    h.StepSeconds(0.3f, 0.1f);
    EXPECT_EQ(second.complete, 0) << "the restarted run is 0.5 s long";
    h.StepSeconds(0.4f, 0.1f);
    // The first start had already been called before the restart. Its complete is dropped for
    // good, so callers cannot count on a complete for every start.
    EXPECT_EQ(first.start, 1);
    EXPECT_EQ(first.complete, 0);
    EXPECT_EQ(second.start, 1);
    EXPECT_EQ(second.complete, 1);
}

TEST_F(UIElementTest, HidingElementIsHiddenWithItsContainerUpAndRefusesPresses) {
    UIButton* button = Element<UIButton>(0.f, 0.5f);
    button->Show(false);
    int clicks = 0;
    button->OnClickedEvent.Subscribe([&] { ++clicks; });

    Calls calls;
    button->Hide(true, calls.Start(), calls.Complete());
    h.Step(1, 0.1f);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->Container->activeSelf()) << "the hide animation plays on visible content";
    EXPECT_EQ(calls.start, 1);
    // The button already counts as hidden although its content is still up, so the press gives
    // neither a click nor a sound.
    button->Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ClickSounds(), 0u);

    h.StepSeconds(0.6f, 0.1f);
    EXPECT_FALSE(button->Container->activeSelf());
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(UIElementTest, HideDuringItsAnimationRunsBothStepsNowAndCompletesAgainLater) {
    UIElement* e = Element(0.f, 0.5f);
    e->Show(false);
    int hideCompletes = 0;
    e->ActionHideComplete.Subscribe([&] { ++hideCompletes; });
    e->Hide(true);
    h.Step(1, 0.1f);
    // The second Hide finds a run in progress, so it lowers the container and raises the complete
    // event within the call, then its own run raises the event again. Subscribers to
    // ActionHideComplete must cope with two calls.
    e->Hide(true);
    EXPECT_EQ(hideCompletes, 1);
    EXPECT_FALSE(e->Container->activeSelf());
    h.StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(hideCompletes, 2);
}

TEST_F(UIElementTest, EnableAndDisableFlagsShowAndHide) {
    // Made by hand because Element returns an element that is already awake, too late for the
    // enable flags to act on the first enable.
    UIElement* e = Make<UIElement>("Element");
    e->ShowOnEnable = true;
    e->HideOnDisable = true;
    e->FbShow = Player(e->transform(), 0.5f);
    Wake(e);
    h.Step(1, 0.1f);
    EXPECT_TRUE(e->IsVisible()) << "shown with feedback on enable";

    int hideStarts = 0;
    e->ActionHideStart.Subscribe([&] { ++hideStarts; });
    // There is no hide player and no step before the checks, so the hide must finish while the
    // object is being disabled.
    e->gameObject()->SetActive(false);
    EXPECT_FALSE(e->IsVisible());
    EXPECT_EQ(hideStarts, 1) << "hidden at once on disable";
    e->gameObject()->SetActive(true);
    h.Step(1, 0.1f);
    EXPECT_TRUE(e->IsVisible()) << "every enable shows it again";
}

}  // namespace
}  // namespace ui_test
