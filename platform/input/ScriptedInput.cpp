/*
 * Queues edits to an InputFrame and lets Poll run them one queue entry at a time. A command acts
 * when its entry comes up, not when it is called. Steps change the frame they are given, so
 * fingers and keys persist until a later step removes them.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

void ScriptedInput::Press(const glm::vec2& position, int fingerId) {
    _frames.push_back({[=](InputFrame& f) { f.fingers[fingerId] = position; }});
}

void ScriptedInput::Move(const glm::vec2& position, int fingerId) {
    _frames.push_back({[=](InputFrame& f) {
        // Moves a finger that is down; indexing the map directly would create one and so press it.
        if (auto it = f.fingers.find(fingerId); it != f.fingers.end()) it->second = position;
    }});
}

void ScriptedInput::Release(int fingerId) {
    _frames.push_back({[=](InputFrame& f) { f.fingers.erase(fingerId); }});
}

void ScriptedInput::KeyDown(KeyCode key) {
    // Two entries, so one Poll sees the key held and the next sees it gone.
    _frames.push_back({[=](InputFrame& f) { f.keys.insert(key); }});
    _frames.push_back({[=](InputFrame& f) { f.keys.erase(key); }});
}

void ScriptedInput::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _frames.push_back({});
}

glm::vec2 ScriptedInput::ScreenCenter(const RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
    return RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, centre);
}

void ScriptedInput::Tap(const RectTransform* rect, int fingerId) {
    if (!IsLive(rect)) {
        Debug::LogError("ScriptedInput.Tap: the rect transform is missing or destroyed; nothing was tapped");
        return;
    }
    // The centre is taken when the press happens, so layout changes until then count.
    Ref<const RectTransform> target(rect);
    _frames.push_back({[=](InputFrame& f) {
        if (const RectTransform* r = target.get()) f.fingers[fingerId] = ScreenCenter(r);
        else Debug::LogError("ScriptedInput.Tap: the rect transform was destroyed before the tap; nothing was tapped");
    }});
    // Queued even if the press finds no rect; erasing an absent finger does nothing.
    Release(fingerId);
}

void ScriptedInput::Tap(const glm::vec2& position, int fingerId) {
    Press(position, fingerId);
    Release(fingerId);
}

void ScriptedInput::Drag(const glm::vec2& a, const glm::vec2& b, int frames, int fingerId) {
    if (frames < 1) frames = 1;
    Press(a, fingerId);
    // From (100, 100) to (400, 100) in 3 frames this gives x = 200, 300 and 400; the last step
    // lands on b.
    for (int i = 1; i <= frames; ++i) Move(a + (b - a) * (float(i) / float(frames)), fingerId);
    Release(fingerId);
}

void ScriptedInput::Clear() { _frames.clear(); }

void ScriptedInput::Poll(InputFrame& frame) {
    if (_frames.empty()) return;
    // Taken off the queue first, so a step could queue more without disturbing the entry being
    // run.
    const std::vector<Step> steps = std::move(_frames.front());
    _frames.pop_front();
    for (const Step& step : steps) step(frame);
}

}  // namespace engine
