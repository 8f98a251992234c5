// Turns pointer samples into handler calls on canvas objects (see EventHandlers.h) and keeps
// the selected object. The input module feeds it once a frame, before behaviours' Update;
// tests may call Process directly.
//
// Per pointer and frame: a press sends down (or, with no down handler, remembers the click
// handler), initialize-potential-drag and, for touches, enter; movement past the drag
// threshold sends begin drag, then drag while moving (the press is released with pointer up
// and loses its click when another object takes the drag); a release sends up, click when the
// press is still over its click handler, end drag, and for touches exit. A mouse pointer gets
// enter / exit as it hovers.
#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/canvas/EventData.h"
#include "platform/canvas/UIBehaviour.h"

namespace engine {

// One pointer's state for a frame.
struct PointerSample {
    int pointerId = 0;  // finger id, or -1 for the mouse
    glm::vec2 position{0.f};
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isTouch = true;
};

class EventSystem : public UIBehaviour {
public:
    static constexpr int kAnyPointer = -1000;

    // The event system in charge: the most recently enabled one.
    static EventSystem* current();

    void Process(const std::vector<PointerSample>& pointers);

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    GameObject* firstSelectedGameObject() const { return _firstSelected.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { _firstSelected = go; }
    bool alreadySelecting() const { return _alreadySelecting; }
    // Deselects the old object and selects the new one; refused with an error while a
    // selection change is running.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& eventData);

    // Whether the pointer (any pointer by default) is over a canvas raycast target.
    bool IsPointerOverGameObject(int pointerId = kAnyPointer) const;

    // Send move / submit to the selected object.
    void SendMove(const glm::vec2& moveVector);
    void SendSubmit();

    int pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

    // The event data of a pointer seen this frame or held, or nullptr.
    const PointerEventData* GetPointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPress(PointerEventData& data, GameObject* over);
    void ProcessRelease(PointerEventData& data, GameObject* over, bool isTouch);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over, BaseEventData& data);

    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
    Ref<GameObject> _firstSelected;
    bool _alreadySelecting = false;
    int _dragThreshold = 10;
};

}  // namespace engine
