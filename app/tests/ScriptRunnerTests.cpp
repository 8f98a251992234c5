/*
 * Checks the script language and the UI tree lookups on a small hand-built menu, without the game.
 * Script text goes through ScriptRunner::Parse into commands, which a runner plays by stepping a
 * headless harness, while touches reach the buttons through the event system. MenuFixture holds
 * the scene and the click counters, and its Run method returns the exit code with both output
 * streams. Tests that run several scripts on one fixture share its frame count and object states,
 * so their order matters. Positions are in reference points on a 1080 by 1920 canvas, with the
 * origin at the lower left.
 */
#include "app/ScriptRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiTree.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/sdk/DebugPanel.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"

namespace vexa::app {
namespace {

using engine::GameObject;
using engine::RectTransform;
using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Element::UIElement;

// Stands in for a popup class of the game: the dump lists popups above their sibling screens.
class UIPopupConfirm : public UIElement {};
// Gives the Main object a kind to show in the dump. It doesn't make Main the top screen: the
// lookup test still gets "no screen" with this component in place.
class UIScreenHome : public UIElement {};

// Switches its object's child on after a number of frames, as a screen shown later would.
class ShowLater : public engine::Behaviour {
public:
    // Must be set to 1 or more; a start at 0 drops to -1 at the first update and misses the test
    // for zero.
    int frames = 0;
    GameObject* target = nullptr;
    void Update() override {
        // The count drops before it is compared, so a start of 90 shows the target in the 90th
        // update. Later updates go below zero and leave the target alone, even if something else
        // hides it again.
        if (--frames == 0) target->SetActive(true);
    }
};

// Every frame's touches, in reference points.
class TouchLog : public engine::Behaviour {
public:
    // One entry per touch and frame, in the order seen, so with a single finger the index counts
    // frames from the press.
    std::vector<glm::vec2> positions;
    int began = 0, ended = 0;
    void Update() override {
        for (const engine::Touch& t : engine::Input::touches()) {
            // Converted from screen pixels, so a test can expect the same numbers at any
            // resolution.
            positions.push_back(UiTree::ToReference(t.position));
            began += t.phase == engine::TouchPhase::Began;
            ended += t.phase == engine::TouchPhase::Ended;
        }
    }
};

// A screen with a title, a Play button with a label, a covered button, a switched-off button
// and a popup over it all; the script runs on a headless frame loop.
struct MenuFixture {
    // Declared first, so it is built before the scene objects and outlives the members after it.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    GameObject* canvas = nullptr;
    UIButton* play = nullptr;
    UIButton* shop = nullptr;
    UIButton* settings = nullptr;
    UIButton* ok = nullptr;
    GameObject* popup = nullptr;
    // The buttons' handlers hold the addresses of these counters, so a fixture must stay where it
    // was built and not be copied or moved.
    int playClicks = 0, shopClicks = 0, settingsClicks = 0, okClicks = 0;

    MenuFixture() {
        canvas = GameObject::Create<RectTransform>("Canvas Main");
        canvas->AddComponent<engine::Canvas>();
        // Presses are delivered through this object; with it switched off, a press fails instead
        // of clicking.
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        RectTransform* screen = Place("Main", canvas->transform(), 0, 0, 1080, 1920);
        screen->gameObject()->AddComponent<UIScreenHome>();
        Place("Title", screen, 140, 1600, 800, 100)->gameObject()->AddComponent<engine::Text>()->SetText("Vexa\nRun");
        play = Button("Play", screen, 340, 300, 400, 150, &playClicks);
        auto* label = Place("Label", play->transform(), 0, 0, 400, 150)->gameObject()->AddComponent<engine::Text>();
        label->SetText("Play");
        // The label covers the whole button. Taking it out of raycasts leaves the button's own
        // image as what a press at the centre hits.
        label->SetRaycastTarget(false);
        shop = Button("Shop", screen, 340, 600, 400, 150, &shopClicks);
        settings = Button("Settings", screen, 340, 900, 400, 150, &settingsClicks);
        // Stays visible and in the dump, but a press on it has to be refused.
        settings->SetInteractable(false);
        // Lies over the shop button: presses there land on the panel.
        Place("Banner", screen, 300, 580, 500, 200)->gameObject()->AddComponent<engine::Image>();

        RectTransform* popupRect = Place("Confirm", canvas->transform(), 240, 1200, 600, 300);
        popup = popupRect->gameObject();
        popup->AddComponent<UIPopupConfirm>();
        // The position is relative to the popup: (200, 50) inside a popup at (240, 1200) gives the
        // (440, 1250) seen in the dump.
        ok = Button("Ok", popupRect, 200, 50, 200, 100, &okClicks);
        popup->SetActive(false);
        // Index 1 puts the popup after Main, so it is drawn over the screen and the dump lists it
        // ahead of it.
        popup->transform()->SetSiblingIndex(1);
    }

    // Places a rectangle by its lower left corner, measured from the parent's lower left corner.
    // The object is created with a RectTransform as its transform, which is what makes the cast
    // valid.
    static RectTransform* Place(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                float hgt) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
        // With both anchors on one point the size delta is the full size, and with the pivot at
        // zero the anchored position is the corner itself. Other anchors would make both depend on
        // the parent's size.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, hgt});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }

    // Builds a clickable button whose handler adds one to the given counter. The counter must
    // outlive the button, since the pointer is kept in the handler.
    static UIButton* Button(const std::string& name, engine::Transform* parent, float x, float y, float w, float hgt,
                            int* clicks) {
        RectTransform* rt = Place(name, parent, x, y, w, hgt);
        // The object is off while its parts are added, so the image, the shown state and the
        // handler are all in place when it becomes active.
        rt->gameObject()->SetActive(false);
        rt->gameObject()->AddComponent<engine::Image>();
        auto* button = rt->gameObject()->AddComponent<UIButton>();
        button->VisibilityState = UIButton::eVisibility::Shown;
        button->ClickedEvent().Subscribe([clicks] { ++*clicks; });
        rt->gameObject()->SetActive(true);
        return button;
    }

    struct Result {
        int code;
        std::string out, err;
    };
    // Parses the script and plays it on this scene. A parse problem returns code 2 with the
    // message as the error text, and no frame is run.
    Result Run(const std::string& script) {
        std::vector<ScriptRunner::Command> commands;
        if (auto problem = ScriptRunner::Parse(script, commands)) return {2, "", *problem};
        // Frames go to the harness. There is no game here, so a restart line always fails with the
        // given reason, and the save callable is left empty.
        ScriptRunner runner({[this](long frames) { h.Step(int(frames)); },
                             [](std::string* why) { return *why = "no game to restart", false; },
                             {}});
        // The runner writes to C streams, so temporary files take its output; Read gives back the
        // text and closes them.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = runner.Run(commands, out, err);
        return {code, Read(out), Read(err)};
    }
    static std::string Read(std::FILE* f) {
        // Going from writing to reading on one stream needs a flush or a reposition in between,
        // and the rewind also makes the read start at the beginning.
        std::fflush(f);
        std::rewind(f);
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        // Closing also removes the temporary file, so a stream can be read just once.
        std::fclose(f);
        return text;
    }
};

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::vector<ScriptRunner::Command> c;
    // The text mixes in a comment, a blank line, a Windows line end and leading blanks, none of
    // which may end up in a command.
    ASSERT_FALSE(
        ScriptRunner::Parse("# menu\n\npress Play\r\n  drag 540 400 800 400 0.5\nwait 2\n"
                            "wait-for \"Canvas UI/Main Menu\" 3\nwait-for Play\n"
                            "expect Title Vexa\\nRun\nexpect Coins \"  1\\n2 \"\nscreen\n"
                            "debug \"Add Currency\"\nclock +1d2h30m\nrestart",
                            c));
    // Thirteen lines less the comment and the blank one leave eleven commands.
    ASSERT_EQ(c.size(), 11u);
    using V = ScriptRunner::Verb;
    EXPECT_EQ(c[0].verb, V::Press);
    EXPECT_EQ(c[0].name, "Play");
    // Skipped lines still count, so the number matches what an editor shows for the script.
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].verb, V::Drag);
    EXPECT_EQ(c[1].from, glm::vec2(540, 400));
    EXPECT_EQ(c[1].to, glm::vec2(800, 400));
    EXPECT_FLOAT_EQ(c[1].seconds, 0.5f);
    EXPECT_EQ(c[2].verb, V::Wait);
    EXPECT_EQ(c[3].name, "Canvas UI/Main Menu");
    EXPECT_FLOAT_EQ(c[3].seconds, 3.f);
    // This wait-for gave no time of its own, so the default applies.
    EXPECT_FLOAT_EQ(c[4].seconds, ScriptRunner::kDefaultWaitForSeconds);
    EXPECT_EQ(c[5].expected, "Vexa\nRun");
    // Quotes keep the blanks at both ends, which belong to the text being compared.
    EXPECT_EQ(c[6].expected, "  1\n2 ");
    EXPECT_EQ(c[7].verb, V::Screen);
    EXPECT_EQ(c[8].name, "Add Currency");
    EXPECT_EQ(c[9].span.Ticks(), engine::TimeSpan(1, 2, 30, 0).Ticks());
    EXPECT_EQ(c[10].verb, V::Restart);
    EXPECT_EQ(c[10].line, 13);
}

TEST(ScriptParse, ABadLineIsNamedAndNothingIsKept) {
    // A row may hold just a part of the message, since the check looks for it anywhere in the
    // problem. The limits are tested from both sides: 0 is too little for a drag or a wait-for,
    // and 100000 seconds is more than the 86400 of a day.
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"dance", "script line 1: unknown command 'dance'"},
        {"wait 1\npress", "script line 2: press needs one NAME"},
        {"press Play Now", "press needs one NAME"},
        {"press \"Play", "a quote is not closed"},
        {"drag 1 2 3 4", "drag needs X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 0", "SECONDS more than 0"},
        {"drag 1 2 x 4 1", "drag needs"},
        {"wait -1", "wait needs SECONDS, 0 to a day"},
        {"wait soon", "wait needs SECONDS"},
        {"wait nan", "wait needs SECONDS"},
        {"wait 1e9", "wait needs SECONDS, 0 to a day"},
        {"wait-for Play 100000", "wait-for needs SECONDS"},
        {"wait-for", "wait-for needs NAME [SECONDS]"},
        {"wait-for Play 0", "wait-for needs SECONDS, more than 0"},
        {"expect", "expect needs NAME TEXT"},
        {"screen now", "screen takes nothing after it"},
        {"\n\nrestart 2", "script line 3: restart takes nothing"},
        {"clock 2h", "clock needs +DURATION"},
        {"clock +", "clock needs +DURATION"},
        {"clock +2x", "clock needs +DURATION"},
        {"clock +0s", "clock needs +DURATION"},
        {"clock +h", "clock needs +DURATION"},
        {"debug", "debug needs one OPTION"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptRunner::Command> commands;
        const auto problem = ScriptRunner::Parse(c.script, commands);
        // Ends the test here if the script was accepted, because the next line reads the problem's
        // text.
        ASSERT_TRUE(problem.has_value()) << c.script;
        EXPECT_NE(problem->find(c.says), std::string::npos) << c.script << " -> " << *problem;
    }
}

TEST(ScriptParse, DurationsAddTheirParts) {
    // The parts are added up: 1d2h30m15s is 86400 + 7200 + 1800 + 15 = 95415 seconds. A part may
    // have a decimal fraction, so 1.5h is 5400.
    const struct {
        const char* text;
        double seconds;
    } good[] = {{"90s", 90}, {"2h", 7200}, {"1.5h", 5400}, {"1d2h30m15s", 95415}, {"45m", 2700}};
    for (const auto& c : good) {
        engine::TimeSpan span;
        ASSERT_TRUE(ParseDuration(c.text, span)) << c.text;
        EXPECT_EQ(span.Ticks(), engine::TimeSpan::FromSeconds(c.seconds).Ticks()) << c.text;
    }
    // Refused are an empty text, a number without a unit, a unit without a number, a sign, a blank
    // inside, an exponent and a far too large count of days.
    for (const char* bad : {"", "5", "h", "2hh", "-2h", "2 h", "1e3s", "99999999999d"}) {
        engine::TimeSpan span;
        EXPECT_FALSE(ParseDuration(bad, span)) << bad;
    }
}

TEST(ScriptPress, PressesTheButtonThroughTheEventSystemAtItsCentre) {
    MenuFixture f;
    int downs = 0;
    glm::vec2 pressedAt{0.f};
    struct Seen : engine::Behaviour {
        int* downs;
        glm::vec2* at;
        void Update() override {
            // Counts the first frame of a touch and not those in which it is held or released, so
            // one press adds one.
            for (const engine::Touch& t : engine::Input::touches())
                if (t.phase == engine::TouchPhase::Began) ++*downs, *at = UiTree::ToReference(t.position);
        }
    };
    // The pointers are filled in before the script steps a frame, so the first update already
    // finds them.
    auto* seen = GameObject::Create("Seen")->AddComponent<Seen>();
    seen->downs = &downs;
    seen->at = &pressedAt;

    // The same button by its bare name, by the end of its path and by its full path.
    const auto r = f.Run("press Play\npress Main/Play\npress \"Canvas Main/Main/Play\"");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(f.playClicks, 3);
    EXPECT_EQ(downs, 3) << "every press is a real touch";
    // The middle of the button: 340 + 400 / 2 = 540 and 300 + 150 / 2 = 375.
    EXPECT_EQ(pressedAt, glm::vec2(540, 375));
    EXPECT_EQ(f.shopClicks + f.settingsClicks + f.okClicks, 0);
}

TEST(ScriptPress, WorksAtAnyScreenSize) {
    MenuFixture f;
    // Half the reference size each way, so the button's centre at (540, 375) lies at (270, 187.5)
    // in pixels. The step lets a frame pass at the new size before the press.
    engine::Screen::SetResolution(540, 960);
    f.h.Step();
    const auto r = f.Run("press Play");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(f.playClicks, 1);
}

TEST(ScriptPress, AFailedPressStopsWithTheLineAndTheScreen) {
    // One row for each reason a press is refused: no such name, a hidden object, a disabled
    // button, another object on top and an object that isn't pressable. Shop's centre is (540,
    // 675), inside Banner, which spans 300 to 800 across and 580 to 780 up.
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"Store", "no UI object is named 'Store'"},     {"Ok", "'Ok' is not active"},
        {"Settings", "'Settings' is not interactable"}, {"Shop", "'Shop' is covered by 'Banner' at (540, 675)"},
        {"Title", "'Title' takes no presses"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so the counters start at zero and no earlier press can blur the
        // result.
        MenuFixture f;
        const auto r = f.Run(std::string("wait 0.1\npress ") + c.name + "\npress Play");
        EXPECT_EQ(r.code, 1) << c.name;
        // rfind with position 0 can match at the start alone, so this requires the error to begin
        // with the command's name and line.
        EXPECT_EQ(r.err.rfind(std::string("vexa play: script line 2: press ") + c.name + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("on screen:\nCanvas Main  Canvas"), std::string::npos) << r.err;
        EXPECT_EQ(f.playClicks, 0) << "nothing after the failed line ran";
        EXPECT_EQ(f.shopClicks + f.settingsClicks + f.okClicks, 0) << c.name;
    }
}

TEST(ScriptPress, WithoutAnEventSystemNothingIsPressed) {
    MenuFixture f;
    engine::EventSystem::current()->gameObject()->SetActive(false);
    const auto r = f.Run("press Play");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no event system is running"), std::string::npos) << r.err;
}

TEST(ScriptPress, TheShownPopupTakesThePressOverTheScreen) {
    MenuFixture f;
    // The popup starts hidden, and pressing Ok in that state is refused as not active.
    f.popup->SetActive(true);
    auto r = f.Run("press Ok");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(f.okClicks, 1);
}

TEST(ScriptDump, ListsTheActiveTreeTopFirstWithKindsRectsTextsAndInteractability) {
    MenuFixture f;
    f.popup->SetActive(true);
    f.h.Step();
    // Rectangles are given in canvas coordinates, not relative to the parent. The popup comes
    // before Main, while Main's children keep the order in which they were added.
    EXPECT_EQ(UiTree::Dump(),
              "Canvas Main  Canvas  [0 0 1080 1920]\n"
              "  Confirm  UIPopupConfirm  [240 1200 600 300]\n"
              "    Ok  UIButton  [440 1250 200 100]  interactable\n"
              "  Main  UIScreenHome  [0 0 1080 1920]\n"
              "    Title  Text  [140 1600 800 100]  \"Vexa\\nRun\"\n"
              "    Play  UIButton  [340 300 400 150]  interactable\n"
              "      Label  Text  [340 300 400 150]  \"Play\"\n"
              "    Shop  UIButton  [340 600 400 150]  interactable\n"
              "    Settings  UIButton  [340 900 400 150]  not interactable\n"
              "    Banner  Image  [300 580 500 200]\n");

    // A second canvas drawn above comes first; switched-off objects are left out.
    GameObject* top = GameObject::Create<RectTransform>("Canvas Toast");
    top->AddComponent<engine::Canvas>()->SetSortingOrder(5);
    f.play->gameObject()->SetActive(false);
    f.h.Step();
    const std::string dump = UiTree::Dump();
    EXPECT_EQ(dump.rfind("Canvas Toast  Canvas  [0 0 1080 1920]\nCanvas Main", 0), 0u) << dump;
    // Hiding the button drops its label too, which has the same text, so the word is gone from the
    // whole dump.
    EXPECT_EQ(dump.find("Play"), std::string::npos) << dump;

    const auto r = f.Run("screen");
    EXPECT_EQ(r.out, dump);
}

// Lookups by name and by the end of a path, and the top screen, follow the tree as it changes
// between them: objects hidden, shown, added and destroyed.
TEST(ScriptFind, LookupsFollowTheTreeAsItChanges) {
    MenuFixture f;
    GameObject* play = f.play->gameObject();
    // A path may start at any level, but it has to run down to the object it names.
    for (const char* name : {"Play", "Main/Play", "Canvas Main/Main/Play", "Play/Label"}) {
        const UiTree::Lookup found = UiTree::Find(name, false);
        EXPECT_TRUE(found.anyNamed) << name;
        EXPECT_EQ(found.object, name == std::string("Play/Label") ? play->transform()->GetChild(0)->gameObject() : play)
            << name;
    }
    // Path parts must be whole names and direct parents: "lay" is a piece of a name, and "Canvas
    // Main/Play" leaves out Main.
    for (const char* name : {"ain/Play", "lay", "Main/Main/Play", "Canvas Main/Play"})
        EXPECT_FALSE(UiTree::Find(name, false).anyNamed) << name;
    // A name holding a "/" of its own reads as part of the path.
    GameObject* odd = MenuFixture::Place("Odd/Name", play->transform()->parent(), 0, 0, 10, 10)->gameObject();
    for (const char* name : {"Odd/Name", "Main/Odd/Name", "Canvas Main/Main/Odd/Name"})
        EXPECT_EQ(UiTree::Find(name, false).object, odd) << name;
    for (const char* name : {"d/Name", "Name", "ain/Odd/Name", "Main/Name", "x/Canvas Main/Main/Odd/Name"})
        EXPECT_FALSE(UiTree::Find(name, false).anyNamed) << name;
    // Removed again, so the slash in its name can't affect the lookups that follow.
    engine::DestroyImmediate(odd);
    EXPECT_EQ(UiTree::TopScreen(), "no screen");

    play->SetActive(false);
    UiTree::Lookup hidden = UiTree::Find("Main/Play", false);
    // A hidden object still counts as named though no object is returned. That difference lets a
    // press say "is not active" instead of "no UI object is named".
    EXPECT_TRUE(hidden.anyNamed);
    EXPECT_EQ(hidden.object, nullptr);
    play->SetActive(true);
    EXPECT_EQ(UiTree::Find("Main/Play", false).object, play);

    RectTransform* hint = MenuFixture::Place("UIPopupHint", f.canvas->transform(), 0, 0, 100, 100);
    MenuFixture::Place("Body", hint, 0, 0, 100, 100);
    EXPECT_EQ(UiTree::Find("UIPopupHint/Body", false).object, hint->GetChild(0)->gameObject());
    // The object has no popup component, so its name is enough for it to count as the top screen.
    EXPECT_EQ(UiTree::TopScreen(), "UIPopupHint");
    // With its one child hidden the popup has nothing to show and no longer counts, although it is
    // still active itself.
    hint->GetChild(0)->gameObject()->SetActive(false);
    EXPECT_EQ(UiTree::TopScreen(), "no screen");

    // Takes effect at once, so the lookup has to miss it before another frame runs, and again
    // after one.
    engine::DestroyImmediate(f.shop->gameObject());
    EXPECT_FALSE(UiTree::Find("Shop", false).anyNamed);
    f.h.Step();
    EXPECT_FALSE(UiTree::Find("Main/Shop", false).anyNamed);
    EXPECT_EQ(UiTree::Find("Settings", false).object, f.settings->gameObject());
}

TEST(ScriptDump, AGroupThatStopsInteractionShowsOnItsButtons) {
    MenuFixture f;
    // The group sits on Main, the button's parent. The button's own setting is untouched, so both
    // the dump and the press have to take the parents into account.
    f.play->transform()->parent()->gameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    f.h.Step();
    EXPECT_NE(UiTree::Dump().find("    Play  UIButton  [340 300 400 150]  not interactable\n"), std::string::npos);
    const auto r = f.Run("press Play");
    EXPECT_NE(r.err.find("'Play' is not interactable"), std::string::npos) << r.err;
}

TEST(ScriptWait, WaitForRunsUntilTheObjectIsShownOrTheTimeIsUp) {
    MenuFixture f;
    auto* later = f.canvas->AddComponent<ShowLater>();
    later->frames = 90;
    later->target = f.popup;
    // One second is 60 frames, so this gives up with 30 of the 90 still to go. The failed run's
    // frames count towards the 90, and the next wait succeeds halfway.
    const auto early = f.Run("wait-for Ok 1");
    EXPECT_EQ(early.code, 1);
    EXPECT_NE(early.err.find("script line 1: wait-for Ok 1: 'Ok' was not shown within 1 s"), std::string::npos)
        << early.err;

    const auto r = f.Run("wait-for Ok 1\npress Ok\nwait 0.5");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(f.okClicks, 1);
    // Ninety frames to show, two to press, thirty to wait.
    EXPECT_EQ(engine::Time::frameCount(), 122);
}

TEST(ScriptExpect, ComparesTheShownTextOfTheObjectOrItsLabel) {
    MenuFixture f;
    // A button has no text of its own here, so expecting on Play compares its label.
    EXPECT_EQ(f.Run("expect Title Vexa\\nRun\nexpect Play Play\nexpect Main/Play/Label \"Play\"").code, 0);
    const auto r = f.Run("expect Title Vexa Run");
    EXPECT_EQ(r.code, 1);
    // The message writes the line break as a backslash and an n, which shows why two texts that
    // look alike differ.
    EXPECT_NE(r.err.find("'Title' shows \"Vexa\\nRun\", not \"Vexa Run\""), std::string::npos) << r.err;
    EXPECT_NE(f.Run("expect Ok Ok").err.find("'Ok' is not active"), std::string::npos);
}

TEST(ScriptDrag, DragsAFingerBetweenReferencePointsAtAnyScreenSize) {
    MenuFixture f;
    engine::Screen::SetResolution(540, 960);
    auto* touches = GameObject::Create("Touches")->AddComponent<TouchLog>();
    const auto r = f.Run("drag 540 400 840 400 0.5");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(touches->began, 1);
    EXPECT_EQ(touches->ended, 1);
    ASSERT_GE(touches->positions.size(), 30u);
    // The finger goes down exactly at the start point and, by the next check, is last seen exactly
    // at the end point.
    EXPECT_EQ(touches->positions.front(), glm::vec2(540, 400));
    EXPECT_EQ(touches->positions.back(), glm::vec2(840, 400));
    // Half a second is 30 frames, so entry 15 is halfway: 540 + 300 * 15 / 30 = 690.
    EXPECT_EQ(touches->positions[15], glm::vec2(690, 400)) << "even steps";
    // The drag starts on Play, which spans 340 to 740 across, and ends at 840, off the button, so
    // it is no click.
    EXPECT_EQ(f.playClicks, 0);
}

TEST(ScriptDebugAndClock, RunsADebugOptionAndMovesTheSimulatedClock) {
    MenuFixture f;
    int runs = 0;
    // The option's action adds to a local counter, so running it twice shows that both lines
    // reached it.
    sdk::DebugPanel::AddOptions("Test", {{"Test", "Wave", sdk::DebugOptionKind::Button, 0, {}, {}, [&] { ++runs; }}});
    const auto r = f.Run("debug Wave\ndebug Wave");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(runs, 2);
    const engine::DateTime before = engine::Clock::UtcNow();
    EXPECT_EQ(f.Run("clock +2h").code, 0);
    // Equal to the tick: the clock line runs no frames that would add time of their own.
    EXPECT_EQ((engine::Clock::UtcNow() - before).Ticks(), engine::TimeSpan(2, 0, 0).Ticks());

    const auto unknown = f.Run("debug Nothing");
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("script line 1: debug Nothing: "), std::string::npos) << unknown.err;

    // 2920000 days are nearly 7995 years, which takes a present-day clock beyond the last date it
    // can hold, so the move is refused with a message.
    const auto far = f.Run("clock +2920000d\nclock +1h");
    EXPECT_NE(far.err.find("script line 1: clock +2920000d: that moves the clock past the end of the year 9999"),
              std::string::npos)
        << far.err;

    // Left to the end, because the clock moves above need the simulated clock.
    engine::Clock::UseRealClock(true);
    EXPECT_NE(f.Run("clock +1h").err.find("the real wall clock cannot be moved"), std::string::npos);
}

}  // namespace
}  // namespace vexa::app
