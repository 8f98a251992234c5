/*
 * Checks how popups and screens open, close, register their single instance and leave room for a
 * banner. The fixture builds a popup with all its parts before waking it, and the tests then move
 * time with h and tap or press to close it. The time scale and the banner source are shared by
 * everything that runs, so the tests that change them put them back.
 */
#include "ui/framework/UIPopup.h"

#include "platform/canvas/Image.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/FingerDown.h"
#include "ui/framework/UIScreen.h"
#include "ui/framework/UISingletonElement.h"
#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using namespace Vexa::UI::Core::Components;
using Button::UIButton;

// Each test type hands itself to its base template, so TestPopup and OtherPopup have separate
// bases and therefore separate static state. The single-instance test depends on this.
class TestPopup : public Popup::UIPopup<TestPopup> {
public:
    void Initialize() override {}
};
class OtherPopup : public Popup::UIPopup<OtherPopup> {
public:
    void Initialize() override {}
};
class TestScreen : public Screen::UIScreen<TestScreen> {};
class LazyElement : public Element::UISingletonElement<LazyElement> {};

class UIPopupTest : public UIFixture {
protected:
    UIPopupTest() {
        // The safe area covers the whole screen, so it adds no inset of its own and the anchors in
        // the banner test come from the banner height alone.
        engine::Screen::SetResolution(1000, 2000);
        engine::Screen::SetSafeArea({0, 0, 1000, 2000});
    }
    // A closeable popup with a close button (its show animated) and a tappable background.
    TestPopup* NewPopup(float delay = 0.5f) {
        TestPopup* p = Make<TestPopup>("Popup");
        p->closeButtonDelay = delay;
        UIButton* close = Make<UIButton>("Close", p->transform());
        close->FbShow = Player(close->transform(), 0.2f);
        // The button is woken before the popup, so the popup finds a finished close button when it
        // wakes itself.
        p->buttonClose = Wake(close);
        auto* bg = engine::GameObject::Create<engine::RectTransform>("Background", p->transform());
        p->imgBackground = bg->AddComponent<engine::Image>();
        bg->AddComponent<engine::FingerDown>();
        p->safeArea =
            engine::GameObject::Create<engine::RectTransform>("Safe", p->transform())->AddComponent<UISafeArea>();
        return Wake(p);
    }
    static void TapBackground(TestPopup* p) {
        // Raises the touch event directly with a default finger, so no position or hit test is
        // involved. The popup must come from NewPopup, which puts FingerDown on the background.
        engine::Finger finger;
        p->imgBackground->GetComponent<engine::FingerDown>()->onFinger.Invoke(finger);
    }
};

TEST_F(UIPopupTest, CloseOpensAfterTheDelayAndTheBackgroundTapClosesWithALightHaptic) {
    TestPopup* p = NewPopup();
    // The popup has no show player, so it is visible at once even with feedback asked for. The
    // flag matters here for the close button, which does have one.
    p->Show(true);
    EXPECT_TRUE(p->IsVisible());
    EXPECT_FALSE(p->buttonClose->IsVisible());
    TapBackground(p);
    EXPECT_TRUE(p->IsVisible()) << "the close lock is still shut";
    EXPECT_EQ(HapticCount(), 0u);

    // The two waits end at 0.45 s and 0.55 s, on either side of the 0.5 s delay, so the check does
    // not depend on rounding at the exact moment.
    h.StepSeconds(0.45f, 0.05f);
    EXPECT_FALSE(p->IsCloseActive());
    h.StepSeconds(0.1f, 0.05f);
    EXPECT_TRUE(p->IsCloseActive());
    EXPECT_TRUE(p->buttonClose->FbShow->IsPlayingRequested() || p->buttonClose->IsVisible())
        << "shown with feedback, as the popup was";

    TapBackground(p);
    EXPECT_FALSE(p->IsVisible());
    // An ASSERT, because the next lines read the first record and there must be one.
    ASSERT_EQ(HapticCount(), 1u);
    EXPECT_EQ(sdk::Haptics::records()[0].preset, sdk::HapticPreset::LightImpact);
    EXPECT_EQ(sdk::Haptics::records()[0].cooldown, 0.1f);
}

TEST_F(UIPopupTest, CloseButtonTimingFollowsTheDelayAndGameTime) {
    struct Case {
        const char* name;
        float delay;
        float timeScale;
        bool popupFeedback;
        bool openAtOnce;
        bool openAfterASecond;
    };
    const Case cases[] = {
        {"no delay opens at once, with feedback", 0.f, 1.f, false, true, true},
        {"a paused game keeps it shut", 0.5f, 0.f, true, false, false},
        {"shown without feedback", 0.5f, 1.f, false, false, true},
    };
    for (const Case& c : cases) {
        // Set before the popup is shown, so its delay runs on this scale from the start. At scale
        // 0 the second of stepping below adds no game time, and the 0.5 s delay never runs out.
        engine::Time::SetTimeScale(c.timeScale);
        TestPopup* p = NewPopup(c.delay);
        p->Show(c.popupFeedback);
        EXPECT_EQ(p->IsCloseActive(), c.openAtOnce) << c.name;
        // Checked before any step, while the button's show is still only requested. The popup
        // itself was shown without feedback in this row, so the button's animation does not follow
        // the popup's flag when there is no delay.
        if (c.delay <= 0) {
            EXPECT_TRUE(p->buttonClose->FbShow->IsPlayingRequested()) << c.name;
        }
        h.StepSeconds(1.f, 0.05f);
        EXPECT_EQ(p->IsCloseActive(), c.openAfterASecond) << c.name;
        EXPECT_EQ(p->buttonClose->IsVisible(), c.openAfterASecond) << c.name;
        engine::Time::SetTimeScale(1.f);
        // The next row makes another TestPopup, and the type has one instance, so this one goes
        // first.
        engine::DestroyImmediate(p->gameObject());
    }
}

TEST_F(UIPopupTest, ReEnabledPopupClosesOnceByItsButton) {
    TestPopup* p = NewPopup(0.f);
    // Switching off and on repeats the enable step. If each enable added a handler without
    // removing the last, one press could start more than one hide.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    p->Show(false);
    int hides = 0;
    p->ActionHideStart.Subscribe([&] { ++hides; });
    h.Step(1, 0.1f);  // the close button's show animation starts
    // A button refuses presses until it is visible, and it becomes visible only when its player
    // starts, so the step above has to come first.
    p->buttonClose->Press();
    EXPECT_FALSE(p->IsVisible());
    EXPECT_EQ(hides, 1) << "the close handler is wired once";
}

TEST_F(UIPopupTest, OneInstancePerType) {
    EXPECT_FALSE(TestScreen::HasInstance());
    EXPECT_EQ(TestScreen::TryGetInstance(), nullptr);
    TestScreen* screen = Wake(Make<TestScreen>("Screen"));
    EXPECT_TRUE(TestScreen::HasInstance());
    EXPECT_EQ(TestScreen::TryGetInstance(), screen);

    TestPopup* popup = NewPopup();
    EXPECT_EQ(TestPopup::Instance(), popup);
    EXPECT_EQ(OtherPopup::Instance(), nullptr) << "each type has its own instance";
    // Made but not passed to Wake, so it exists without ever having been active.
    Make<OtherPopup>("NeverActive");
    EXPECT_EQ(OtherPopup::Instance(), nullptr) << "an object that was never active is not found";
    engine::DestroyImmediate(popup->gameObject());
    EXPECT_FALSE(TestPopup::HasInstance()) << "a destroyed popup counts as none";

    // Nothing has made a LazyElement, yet Instance returns one: the first call creates it and the
    // second must give the same object. A popup type without an instance returns null instead.
    LazyElement* lazy = LazyElement::Instance();
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(LazyElement::Instance(), lazy);
}

TEST_F(UIPopupTest, SafeAreaMakesRoomForTheBanner) {
    struct Case {
        bool loaded, shown;
        float popupHeight, screenHeight;
    };
    // The middle case separates the two: a popup makes room as soon as a banner is loaded, a
    // screen only once it is shown. With 168 reserved on a 2000 high screen, the popup's lower
    // anchor is 0.084.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 168, 0}, Case{true, true, 168, 168}}) {
        // The case is captured by copy because the source stays installed after this line and is
        // asked again later. It is set before the popup and screen are made, so they see only this
        // case's banner.
        UIBannerState::SetSource([c] { return UIBannerState{c.loaded, c.shown}; });
        TestPopup* popup = NewPopup();
        TestScreen* screen = Make<TestScreen>("Screen");
        screen->safeArea =
            engine::GameObject::Create<engine::RectTransform>("Safe", screen->transform())->AddComponent<UISafeArea>();
        Wake(screen);
        popup->Show(false);
        screen->Show(false);
        EXPECT_EQ(popup->safeArea->bannerHeight(), c.popupHeight);
        EXPECT_EQ(screen->safeArea->bannerHeight(), c.screenHeight);
        EXPECT_FLOAT_EQ(popup->safeArea->rectTransform()->anchorMin().y, c.popupHeight / 2000.f);
        EXPECT_FLOAT_EQ(popup->safeArea->rectTransform()->anchorMax().y, 1.f) << "the top stays";
    }
    // Clears the source so that the last case's banner does not carry over into other tests.
    UIBannerState::SetSource(nullptr);
}

}  // namespace
}  // namespace ui_test
