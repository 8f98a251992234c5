/*
 * Turns a frame's touches into Finger records that persist between frames, and raises the down,
 * update, up and tap events from them. Records and events sit in one shared state. Update matches
 * touches to records by finger id, then invokes the events in separate passes, so one kind is
 * finished before the next begins.
 */
#include "platform/input/Fingers.h"

#include <algorithm>

#include "platform/canvas/EventSystem.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

struct FingerState {
    std::vector<Finger> fingers;
    Event<Finger&> down, update, up, tap;
};

FingerState& State() {
    static FingerState& state = engine::ProcessState::Make<FingerState>();
    return state;
}

}  // namespace

// Listening joins input to the frame loop, so the events come without other set-up.
Event<Finger&>& Fingers::OnFingerDown() {
    Input::Install();
    return State().down;
}
Event<Finger&>& Fingers::OnFingerUpdate() {
    Input::Install();
    return State().update;
}
Event<Finger&>& Fingers::OnFingerUp() {
    Input::Install();
    return State().up;
}
Event<Finger&>& Fingers::OnFingerTap() {
    Input::Install();
    return State().tap;
}
const std::vector<Finger>& Fingers::GetFingers() { return State().fingers; }

// Assigns a whole new state, so the events are replaced along with the fingers.
void Fingers::Reset() { State() = FingerState{}; }

// Relies on an Ended or Canceled touch for a lifted finger; one merely absent from touches stays
// in the list.
void Fingers::Update(const std::vector<Touch>& touches) {
    FingerState& s = State();
    // Drop the fingers that went up last frame.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return f.Up; }),
                    s.fingers.end());
    const float dt = Time::unscaledDeltaTime();
    EventSystem* es = EventSystem::current();
    for (const Touch& t : touches) {
        auto it =
            std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.Index == t.fingerId; });
        if (it == s.fingers.end()) {
            Finger f;
            f.Index = t.fingerId;
            f.StartScreenPosition = f.LastScreenPosition = f.ScreenPosition = t.position;
            f.Down = true;
            f.StartedOverGui = es && es->IsPointerOverGameObject(t.fingerId);
            s.fingers.push_back(f);
            continue;
        }
        it->Down = false;
        it->Age += dt;
        it->LastScreenPosition = it->ScreenPosition;
        it->ScreenPosition = t.position;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            it->Up = true;
            const glm::vec2 moved = it->SwipeScreenDelta();
            // Compares squares to avoid a root: a move of (15, 15) gives 450, under 625, and can
            // be a tap; (25, 0) gives exactly 625 and is not.
            it->Tap = t.phase == TouchPhase::Ended && it->Age <= kTapThreshold &&
                      moved.x * moved.x + moved.y * moved.y < kTapMovementThreshold * kTapMovementThreshold;
            if (it->Tap) ++it->TapCount;
        }
    }
    // New fingers were appended, so restore id order.
    std::sort(s.fingers.begin(), s.fingers.end(), [](const Finger& a, const Finger& b) { return a.Index < b.Index; });

    // Copies: handlers may read GetFingers, and the list must not change under them.
    std::vector<Finger> fingers = s.fingers;
    // A handler's change to its Finger reaches the later events of this frame but is not stored
    // for the next.
    for (Finger& f : fingers)
        if (f.Down) s.down.Invoke(f);
    for (Finger& f : fingers)
        if (!f.Up) s.update.Invoke(f);
    for (Finger& f : fingers)
        if (f.Up) s.up.Invoke(f);
    for (Finger& f : fingers)
        if (f.Tap) s.tap.Invoke(f);
}

}  // namespace engine
