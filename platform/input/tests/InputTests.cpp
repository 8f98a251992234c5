/*
 * Runs input through the frame loop and checks what comes out: touch phases, mouse and key edges,
 * finger gestures and canvas events. A test owns a Harness, directly or through UiFixture, queues
 * scripted frames or sets a driver, then steps the loop far enough to consume them. Small recorder
 * behaviours store calls as strings, so one comparison covers both content and order.
 */
#include "platform/input/Input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventHandlers.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/FingerDown.h"
#include "platform/input/Fingers.h"
#include "platform/input/ScriptedInput.h"

using namespace engine;

namespace {

// Records pointer and drag callbacks in arrival order, so an unexpected call fails a test as
// surely as a missing one.
class Log : public Behaviour,
            public IPointerClickHandler,
            public IBeginDragHandler,
            public IDragHandler,
            public IEndDragHandler {
public:
    std::vector<std::string> calls;
    void OnPointerClick(PointerEventData&) override { calls.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(PointerEventData&) override { calls.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { calls.push_back("end"); }
};

// Records the touch phases a behaviour sees in its Update.
class PhaseReader : public Behaviour {
public:
    std::vector<std::string> seen;
    void Update() override {
        std::string frame;
        for (const Touch& t : Input::touches()) {
            // Indexed by the value of TouchPhase, so the letters must keep the enum's order.
            // Finger 1 ending reads 1E.
            static const char* names[] = {"B", "M", "S", "E", "C"};
            frame += std::to_string(t.fingerId) + names[int(t.phase)];
        }
        // An idle frame records a dash, which keeps one entry for each Update.
        seen.push_back(frame.empty() ? "-" : frame);
    }
};

// A canvas and an event system on a fresh harness. As a member, the harness exists before the
// constructor body creates objects.
struct UiFixture {
    engine::testing::Harness harness;
    RectTransform* root = nullptr;

    UiFixture() {
        root = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Canvas")->transform());
        root->gameObject()->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    RectTransform* Button(const char* name, glm::vec2 centre, glm::vec2 size) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, root)->transform());
        // With both anchors on the parent's lower-left corner, the size delta is the full size and
        // the position is counted from that corner.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }
};

}  // namespace

TEST(Input, TouchPhasesFollowTheScriptedFingers) {
    engine::testing::Harness h;
    auto* reader = GameObject::Create("Reader")->AddComponent<PhaseReader>();
    ScriptedInput& in = Input::scripted();
    in.Press({10, 10});
    in.Wait(1);
    in.Move({30, 10});
    in.Press({50, 50}, 1);
    in.Release();
    in.Release(1);
    in.Wait(1);
    // The seven commands queue one frame apiece. In the fourth, finger 1 begins while finger 0
    // rests, hence 0S1B; in the fifth, finger 0 ends while finger 1 rests.
    h.Step(7);
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"0B", "0S", "0M", "0S1B", "0E1S", "1E", "-"}));
    EXPECT_TRUE(in.idle());
}

TEST(Input, DeltasMouseMirrorAndKeys) {
    engine::testing::Harness h;
    ScriptedInput& in = Input::scripted();
    in.Press({100, 200});
    h.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    // The scripted driver reports no mouse, so finger 0 supplies the left button and position.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    in.Move({160, 180});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(60, -20));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    in.Release();
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    in.KeyDown(KeyCode::S);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::GetKey(KeyCode::S));
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
    // The queue is empty by now, so both frames lack the key and the up edge has lasted one frame.
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::S));
}

TEST(Input, GetTouchOutOfRangeLogsAndReadsEmpty) {
    engine::testing::Harness h;
    std::vector<std::string> errors;
    const auto id = Debug::logMessageReceived().Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    const Touch t = Input::GetTouch(0);
    Debug::logMessageReceived().Unsubscribe(id);
    EXPECT_EQ(t.position, glm::vec2(0.f));
    // ASSERT ends the test here on a mismatch, so errors[0] is not read from an empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("out of range"), std::string::npos);
}

TEST(ScriptedInput, TapOnARectCentreReachesItsHandlerOnly) {
    struct Case {
        const char* tapped;
        int clicksA, clicksB;
    };
    const Case cases[] = {{"A", 1, 0}, {"B", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        UiFixture f;
        // A covers x 150 to 250 and B x 550 to 850, so a tap on one centre cannot touch the other.
        RectTransform* a = f.Button("A", {200, 300}, {100, 80});
        RectTransform* b = f.Button("B", {700, 1500}, {300, 100});
        auto* la = a->gameObject()->AddComponent<Log>();
        auto* lb = b->gameObject()->AddComponent<Log>();
        Input::scripted().Tap(std::string(c.tapped) == "A" ? a : b);
        f.harness.Step(3);
        EXPECT_EQ(int(la->calls.size()), c.clicksA);
        EXPECT_EQ(int(lb->calls.size()), c.clicksB);
    }
}

TEST(ScriptedInput, TapTakesTheCentreWhenThePressHappens) {
    UiFixture f;
    RectTransform* a = f.Button("A", {200, 300}, {100, 80});
    auto* log = a->gameObject()->AddComponent<Log>();
    Input::scripted().Wait(1);
    Input::scripted().Tap(a);
    // If Tap had read the centre when called, the press would land at (200, 300), outside the
    // moved rect, and no click would come.
    a->SetAnchoredPosition({800, 900});  // moved before the press frame
    f.harness.Step(4);
    EXPECT_EQ(log->calls, std::vector<std::string>{"click"});

    // A rect destroyed before its press: an error, and nothing pressed.
    std::vector<std::string> errors;
    const auto id = Debug::logMessageReceived().Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    Input::scripted().Tap(a);
    // Destroyed after Tap has accepted it but before the press frame, so the error comes from the
    // queued step.
    DestroyImmediate(a->gameObject());
    f.harness.Step(3);
    Debug::logMessageReceived().Unsubscribe(id);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ScriptedInput, DragDeliversBeginDragEndThroughTheFrameLoop) {
    UiFixture f;
    RectTransform* a = f.Button("A", {500, 500}, {400, 400});
    auto* log = a->gameObject()->AddComponent<Log>();
    // Moves to x = 450, 500, 550 and 600. The button spans 300 to 700, so the release is still
    // over it and a click is expected beside the drag calls.
    Input::scripted().Drag({400, 500}, {600, 500}, 4);
    f.harness.Step(8);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "click", "end"}));
}

TEST(Fingers, DownUpdateUpAndTapWithScreenDeltas) {
    engine::testing::Harness h;
    std::vector<std::string> log;
    std::vector<glm::vec2> deltas;
    Fingers::OnFingerDown().Subscribe([&](Finger& f) { log.push_back("down" + std::to_string(f.Index)); });
    Fingers::OnFingerUpdate().Subscribe([&](Finger& f) { deltas.push_back(f.ScreenDelta()); });
    Fingers::OnFingerUp().Subscribe([&](Finger& f) { log.push_back("up" + std::to_string(f.Index)); });
    Fingers::OnFingerTap().Subscribe([&](Finger& f) { log.push_back("tap" + std::to_string(f.Index)); });

    ScriptedInput& in = Input::scripted();
    in.Tap(glm::vec2(100, 100));
    in.Drag({100, 100}, {400, 100}, 3, 2);  // moves too far for a tap
    in.Press({10, 10}, 5);
    in.Wait(30);  // held for half a second: too long for a tap
    in.Release(5);
    // The script takes 39 frames: 2 for the tap, 5 for the drag, 32 for the long press.
    h.Step(45);
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "up0", "tap0", "down2", "up2", "down5", "up5"}));
    // The drag's update frames: its press, then three moves of 100 px.
    ASSERT_GE(deltas.size(), 5u);
    // deltas[0] is finger 0's press; its release frame raises no update, so the drag starts at
    // index 1.
    EXPECT_EQ(deltas[1], glm::vec2(0, 0));
    EXPECT_EQ(deltas[2], glm::vec2(100, 0));
    EXPECT_EQ(deltas[4], glm::vec2(100, 0));
}

TEST(FingerDown, FiresForFingersOverItsRectOnly) {
    UiFixture f;
    RectTransform* background = f.Button("Background", {540, 960}, {1080, 1920});
    // A sibling created later, not a child of the background, so a hit on it fails the IsChildOf
    // test. It spans x 340 to 740 and y 760 to 1160, clear of (100, 100).
    RectTransform* dialog = f.Button("Dialog", {540, 960}, {400, 400});
    auto* down = background->gameObject()->AddComponent<FingerDown>();
    int fired = 0;
    down->onFinger.Subscribe([&](Finger&) { ++fired; });
    Input::scripted().Tap(glm::vec2(100, 100));  // on the background
    Input::scripted().Tap(dialog);               // the dialog covers the background there
    f.harness.Step(5);
    EXPECT_EQ(fired, 1);
    // Once disabled, the component ignores the tap that fired before.
    down->SetEnabled(false);
    Input::scripted().Tap(glm::vec2(100, 100));
    f.harness.Step(3);
    EXPECT_EQ(fired, 1);
}

TEST(Input, ARealMouseDrivesTheEventSystemWithHover) {
    // A driver with a mouse, as the desktop viewer has.
    struct MouseDriver : InputDriver {
        std::vector<std::pair<glm::vec2, bool>> frames;  // position, left button
        std::size_t next = 0;
        void Poll(InputFrame& f) override {
            f.mousePresent = true;
            if (next < frames.size()) {
                f.mousePosition = frames[next].first;
                f.mouseButtons[0] = frames[next].second;
                ++next;
            }
        }
    };
    struct Hover : Behaviour, IPointerEnterHandler, IPointerExitHandler, IPointerClickHandler {
        std::vector<std::string> calls;
        // The mouse pointer has id -1, which gives enter-1.
        void OnPointerEnter(PointerEventData& e) override { calls.push_back("enter" + std::to_string(e.pointerId)); }
        void OnPointerExit(PointerEventData&) override { calls.push_back("exit"); }
        void OnPointerClick(PointerEventData&) override { calls.push_back("click"); }
    };
    UiFixture f;
    auto* hover = f.Button("A", {200, 200}, {100, 100})->gameObject()->AddComponent<Hover>();
    auto driver = std::make_shared<MouseDriver>();
    // Starts outside, enters A (150 to 250 on both axes), presses, releases there for the click,
    // then leaves.
    driver->frames = {
        {{10, 10}, false}, {{200, 200}, false}, {{200, 200}, true}, {{200, 200}, false}, {{600, 600}, false}};
    Input::SetDriver(driver);
    f.harness.Step(5);
    EXPECT_EQ(hover->calls, (std::vector<std::string>{"enter-1", "click", "exit"}));
    // SetDriver also empties the frame, so mousePresent is false again and the finger is what
    // counts.
    Input::SetDriver(nullptr);  // back to the scripted one
    Input::scripted().Press({5, 5});
    f.harness.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}
