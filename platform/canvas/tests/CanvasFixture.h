// Shared set-up for the canvas tests: a fresh engine, a 1080x1920 overlay canvas and helpers
// that place rects in screen pixels.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventHandlers.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace canvas_test {

using namespace engine;

// Writes every handler call as "<object>.<event>" to a shared log.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IMoveHandler,
                 public ISubmitHandler {
public:
    // The log is borrowed, so it has to exist whenever a handler runs. Recorders given the same
    // log write into one sequence, which is what lets a test check the order of events between
    // objects.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Write("init"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
    void OnSelect(BaseEventData&) override { Write("select"); }
    void OnDeselect(BaseEventData&) override { Write("deselect"); }
    void OnMove(AxisEventData&) override { Write("move"); }
    void OnSubmit(BaseEventData&) override { Write("submit"); }

private:
    // The object's name is read at the time of the call: a press on "A" appends "A.down".
    void Write(const char* what) { _log->push_back(gameObject()->name() + "." + what); }
    std::vector<std::string>* _log;
};

// Only clicks: for the tests that ask who got the click.
class ClickCounter : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// The harness is a member, so it is constructed before the constructor's body creates the first
// object. The pointers are plain views of engine objects: the fixture has no destructor that
// deletes them.
struct CanvasFixture {
    engine::testing::Harness harness;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    CanvasFixture() {
        canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // The cast is unchecked. It holds because the constructor creates the canvas object with a
    // RectTransform; a plain Create there would break it.
    RectTransform* root() const { return static_cast<RectTransform*>(canvasObject->transform()); }

    // A rect whose lower-left corner sits at (x, y) of its parent's lower-left corner, w x h.
    static RectTransform* Place(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
        // With both anchors on the parent's lower-left corner the size delta is the size itself,
        // and with the pivot at (0, 0) the anchored position is the rect's own corner. Place(...,
        // 100, 100, 200, 200) under the root therefore covers 100 to 300 on both axes.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }
    RectTransform* Panel(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr) {
        // A null parent means the canvas root. The Image added next is what a hit test can find; a
        // rect from Place alone is a bare holder.
        auto* rt = Place(name, parent ? parent : root(), x, y, w, h);
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }

    // One frame of one pointer.
    void Pointer(glm::vec2 p, bool press, bool release, int id = 0) {
        events->Process({PointerSample{id, p, press, release, true}});
    }
    // Press and release go in as two separate frames at one point, so the pointer never moves far
    // enough to start a drag.
    void Click(glm::vec2 p) {
        Pointer(p, true, false);
        Pointer(p, false, true);
    }
};

}  // namespace canvas_test
