/*
 * Keeps one shared input state and works out phases, deltas and button edges by comparing the
 * driver's frame with the previous one. Two hooks split the work: Poll reads the driver and fills
 * the touches and mouse state, then Dispatch hands them to the event system and the finger
 * gestures. The query functions read what Poll left. An app reset replaces this state and the
 * gesture state together.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <string>

#include "platform/canvas/EventSystem.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/input/Fingers.h"
#include "platform/input/ScriptedInput.h"

namespace engine {
namespace {

struct InputState {
    std::shared_ptr<ScriptedInput> scripted = std::make_shared<ScriptedInput>();
    std::shared_ptr<InputDriver> driver;  // null: the scripted one
    InputFrame frame;
    InputFrame previous;
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.f};
    bool mouse[3] = {false, false, false};
    bool mousePrevious[3] = {false, false, false};
    std::map<int, glm::vec2> lastFingerPositions;  // fingers of the previous frame
};

InputState& State() {
    static InputState& state = engine::ProcessState::Make<InputState>();
    return state;
}

}  // namespace

void Input::Install() {
    // A function-local static is initialised once, so repeated calls add no second set of hooks.
    static const bool installed = [] {
        App::AddResetHook([] {
            State() = InputState{};
            Fingers::Reset();
        });
        App::AddHook(ePhase::FrameBegin, [] { Input::Poll(); });
        App::AddHook(ePhase::Update, [] { Input::Dispatch(); });
        return true;
    }();
    (void)installed;
}

void Input::SetDriver(std::shared_ptr<InputDriver> driver) {
    Install();
    // Fingers and buttons of the old driver end at the next frame.
    State().driver = std::move(driver);
    State().frame = InputFrame{};
}

// Returns the scripted driver even while another is set; its queue then waits, because Poll reads
// one driver.
ScriptedInput& Input::scripted() {
    Install();
    return *State().scripted;
}

void Input::Poll() {
    InputState& s = State();
    // Saved before the driver runs, because the driver edits frame in place. Whatever it leaves
    // untouched counts as still held.
    s.previous = s.frame;
    InputDriver* driver = s.driver ? s.driver.get() : s.scripted.get();
    driver->Poll(s.frame);

    // Touches: current fingers, plus the ones that went up this frame.
    const float dt = Time::unscaledDeltaTime();
    s.touches.clear();
    for (const auto& [id, position] : s.frame.fingers) {
        Touch t;
        t.fingerId = id;
        t.position = position;
        t.deltaTime = dt;
        auto before = s.previous.fingers.find(id);
        if (before == s.previous.fingers.end()) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = position - before->second;
            // Exact comparison, with no dead zone: (10, 10) to (30, 10) gives a delta of (20, 0)
            // and Moved; the same position gives Stationary.
            t.phase = t.deltaPosition == glm::vec2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(t);
    }
    for (const auto& [id, position] : s.previous.fingers) {
        if (s.frame.fingers.count(id)) continue;
        // A lifted finger has no position in the new frame, so its touch ends at the last known
        // one with a zero delta.
        Touch t;
        t.fingerId = id;
        t.position = position;
        t.deltaTime = dt;
        t.phase = TouchPhase::Ended;
        s.touches.push_back(t);
    }
    // Ended touches were appended after the live ones; sorting brings back the id order that
    // GetTouch indexes by.
    std::sort(s.touches.begin(), s.touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

    // Must come before mouse is overwritten: the down and up edges compare the two arrays.
    std::copy(std::begin(s.mouse), std::end(s.mouse), std::begin(s.mousePrevious));
    if (s.frame.mousePresent) {
        s.mousePosition = s.frame.mousePosition;
        std::copy(std::begin(s.frame.mouseButtons), std::end(s.frame.mouseButtons), std::begin(s.mouse));
    } else {
        // When finger 0 lifts, the button goes up but the position stays where the finger last
        // was.
        auto finger0 = s.frame.fingers.find(0);
        if (finger0 != s.frame.fingers.end()) s.mousePosition = finger0->second;
        s.mouse[0] = finger0 != s.frame.fingers.end();
        s.mouse[1] = s.mouse[2] = false;
    }
}

void Input::Dispatch() {
    InputState& s = State();
    std::vector<PointerSample> pointers;
    for (const Touch& t : s.touches) {
        PointerSample p;
        p.pointerId = t.fingerId;
        p.position = t.position;
        p.pressedThisFrame = t.phase == TouchPhase::Began;
        p.releasedThisFrame = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.isTouch = true;
        pointers.push_back(p);
    }
    // The mouse becomes a pointer when there are no touches, even with no button held, so hovering
    // reaches the event system. A mouse that merely mirrors finger 0 adds no second pointer.
    if (pointers.empty() && s.frame.mousePresent) {
        PointerSample p;
        p.pointerId = -1;
        p.position = s.mousePosition;
        p.pressedThisFrame = s.mouse[0] && !s.mousePrevious[0];
        p.releasedThisFrame = !s.mouse[0] && s.mousePrevious[0];
        p.isTouch = false;
        pointers.push_back(p);
    }
    // The event system first, so a finger that starts over a button knows it.
    if (EventSystem* es = EventSystem::current()) es->Process(pointers);
    Fingers::Update(s.touches);
}

int Input::touchCount() { return int(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= int(touches.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (touch count " +
                        std::to_string(touches.size()) + "); check touchCount first");
        return Touch{};
    }
    return touches[std::size_t(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches; }

glm::vec2 Input::mousePosition() { return State().mousePosition; }

// The range check comes first, so a bad index reads false instead of reaching past the array.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && State().mouse[button]; }
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && State().mouse[button] && !State().mousePrevious[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && !State().mouse[button] && State().mousePrevious[button];
}

bool Input::GetKey(KeyCode key) { return State().frame.keys.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return State().frame.keys.count(key) && !State().previous.keys.count(key); }
bool Input::GetKeyUp(KeyCode key) { return !State().frame.keys.count(key) && State().previous.keys.count(key); }

}  // namespace engine
