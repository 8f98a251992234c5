// Where input comes from: a driver reports, once a frame, which fingers are down and where,
// the mouse and the keys held. Input turns that into phases, deltas and down / up edges.
#pragma once
#include <map>
#include <set>

#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"

namespace engine {

struct InputFrame {
    std::map<int, glm::vec2> fingers;  // finger id -> screen position (pixels, y up)
    bool mousePresent = false;         // a real mouse; without one the mouse follows finger 0
    glm::vec2 mousePosition{0.f};
    bool mouseButtons[3] = {false, false, false};
    std::set<KeyCode> keys;  // held
};

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // Writes this frame's state; frame holds the previous frame's state on entry.
    virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace engine
