/*
 * Queues button changes as states and hands the engine one per Poll; Move edits the newest state,
 * queued or current, so a queued press follows the pointer.
 */
#include "app/viewer/MouseTouch.h"

namespace vexa::app::viewer {

void MouseTouch::Press(const glm::vec2& position) {
    if (Latest().down) return;
    _pending.push_back({true, position});
}

void MouseTouch::Move(const glm::vec2& position) {
    State& latest = Latest();
    if (latest.down) latest.position = position;
    else _current.position = position;
}

void MouseTouch::Release(const glm::vec2& position) {
    if (!Latest().down) return;
    // The held state moves too: a press still queued puts its finger where the button was let go.
    Latest().position = position;
    _pending.push_back({false, position});
}

void MouseTouch::Poll(engine::InputFrame& frame) {
    if (!_pending.empty()) {
        _current = _pending.front();
        _pending.pop_front();
    }
    frame.fingers.clear();
    if (_current.down) frame.fingers[0] = _current.position;
    // No separate mouse: the engine's mouse follows finger 0.
    frame.mousePresent = false;
}

}  // namespace vexa::app::viewer
