// What the event system passes to handlers: the pointer's state, the move direction, or just
// the event system itself.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

class EventSystem;
class Graphic;
class Canvas;
class Camera;

// References read null once their object is destroyed, so a kept result is safe to read.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    bool inWorld = false;  // on a canvas in the world: under every screen
    int sortingOrder = 0;
    int depth = 0;  // draw index within the canvases: larger is drawn later, on top
    glm::vec2 screenPosition{0.f};
    bool isValid() const { return gameObject.get() != nullptr; }
};

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject() const;
};

struct PointerEventData : BaseEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;  // finger id for touches, -1 for the left mouse button
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};
    glm::vec2 pressPosition{0.f};
    int clickCount = 0;
    float clickTime = -1000.f;  // unscaled time of the last press
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    InputButton button = InputButton::Left;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.f; }
    // The cameras of the canvases hit at the press and now (none for overlay canvases).
    const Camera* pressEventCamera() const;
    const Camera* enterEventCamera() const;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
    glm::vec2 moveVector{0.f};
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
