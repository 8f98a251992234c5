// Finger gestures over the touches: one Finger per finger id while it is down (and on the frame
// it goes up), with events raised before behaviours' Update in this order each frame: down (new
// fingers), update (every finger down this frame, including new ones), up, tap.
// A tap is a finger that went up within 0.25 s of going down and moved less than 25 pixels from
// where it started.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Event.h"

namespace engine {

struct Touch;

struct Finger {
    int Index = 0;  // the finger id
    glm::vec2 StartScreenPosition{0.f};
    glm::vec2 LastScreenPosition{0.f};
    glm::vec2 ScreenPosition{0.f};
    float Age = 0;      // unscaled seconds since it went down
    bool Down = false;  // went down this frame
    bool Up = false;    // went up this frame
    bool Tap = false;   // this up is a tap
    int TapCount = 0;
    bool StartedOverGui = false;  // the event system had a raycast target under it when it went down

    glm::vec2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    glm::vec2 SwipeScreenDelta() const { return ScreenPosition - StartScreenPosition; }
};

class Fingers {
public:
    static constexpr float kTapThreshold = 0.25f;         // seconds
    static constexpr float kTapMovementThreshold = 25.f;  // pixels

    static Event<Finger&>& OnFingerDown();
    static Event<Finger&>& OnFingerUpdate();
    static Event<Finger&>& OnFingerUp();
    static Event<Finger&>& OnFingerTap();

    // Fingers down now (and those that went up this frame), in id order.
    static const std::vector<Finger>& GetFingers();

    // Input's Update hook calls this with the frame's touches.
    static void Update(const std::vector<Touch>& touches);
    static void Reset();
};

}  // namespace engine
