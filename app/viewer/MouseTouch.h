// The mouse as one touch: the left button held is finger 0 at the pointer. Presses and releases
// are kept in order, one change a frame, so a click shorter than a frame still presses.
#pragma once
#include <deque>

#include "platform/input/InputDriver.h"

namespace vexa::app::viewer {

class MouseTouch : public engine::InputDriver {
public:
    // Screen pixels, y up.
    void Press(const glm::vec2& position);
    void Move(const glm::vec2& position);
    void Release(const glm::vec2& position);

    void Poll(engine::InputFrame& frame) override;

    bool down() const { return _current.down; }

private:
    struct State {
        bool down = false;
        glm::vec2 position{0.f};
    };
    State& Latest() { return _pending.empty() ? _current : _pending.back(); }
    State _current;
    std::deque<State> _pending;
};

}  // namespace vexa::app::viewer
