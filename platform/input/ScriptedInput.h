// The scripted input driver: a queue of frames, each changing fingers or keys. Every command
// appends its frames after the ones already queued; each Poll consumes one frame (an empty queue
// leaves everything as it is). Positions are screen pixels, y up.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "platform/input/InputDriver.h"

namespace engine {

class RectTransform;

class ScriptedInput : public InputDriver {
public:
    // One frame each.
    void Press(const glm::vec2& position, int fingerId = 0);
    void Move(const glm::vec2& position, int fingerId = 0);
    void Release(int fingerId = 0);
    void KeyDown(KeyCode key);  // down for one frame, up on the next (2 frames)
    // Frames with no change.
    void Wait(int frames);
    // Press at the centre of the rect on screen, release on the next frame (2 frames).
    // A rect that is not live logs an error and queues nothing.
    void Tap(const RectTransform* rect, int fingerId = 0);
    void Tap(const glm::vec2& position, int fingerId = 0);
    // Press at a, move in `frames` even steps to b, then release there (frames + 2 frames).
    void Drag(const glm::vec2& a, const glm::vec2& b, int frames, int fingerId = 0);

    bool idle() const { return _frames.empty(); }
    int queuedFrames() const { return int(_frames.size()); }
    void Clear();

    void Poll(InputFrame& frame) override;

    // The screen position of a rect's centre (seen through its canvas's camera, if any).
    static glm::vec2 ScreenCenter(const RectTransform* rect);

private:
    using Step = std::function<void(InputFrame&)>;
    std::deque<std::vector<Step>> _frames;
};

}  // namespace engine
