// Touches, mouse and keys for this frame, read from the input driver at the start of every
// frame (ePhase::FrameBegin). The default driver is the scripted one (tests, headless player).
// Phases: Began on the first frame a finger is down, then Moved (position changed) or
// Stationary, Ended on the first frame it is up (the touch is gone the frame after).
// Without a real mouse, the mouse follows finger 0 (position and left button).
// Before behaviours' Update (ePhase::Update), the finger gestures and the event system get
// this frame's pointers.
#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputDriver.h"
#include "platform/input/KeyCode.h"

namespace engine {

class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    float deltaTime = 0;
    int tapCount = 1;
};

class Input {
public:
    static int touchCount();
    // Touch by index in finger-id order; an index out of range logs an error and reads empty.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);      // held; 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The driver polled every frame; null restores the scripted one.
    static void SetDriver(std::shared_ptr<InputDriver> driver);
    static ScriptedInput& scripted();

    // Joins the frame loop (idempotent); every entry point calls it.
    static void Install();
    // Reads the driver and derives this frame's state; the FrameBegin hook calls it.
    static void Poll();
    // Hands this frame's pointers to the gestures and the event system; the Update hook calls it.
    static void Dispatch();
};

}  // namespace engine
