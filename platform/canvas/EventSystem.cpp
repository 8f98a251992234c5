/*
 * Each frame Process looks up what lies under every pointer and passes it on to the press,
 * release, hover and drag steps, which find the handlers by climbing from that object. What must
 * outlast a frame (pressed object, drag object, hovered chain, click count) stays in the pointer's
 * entry of _pointers, and the selection is shared by all pointers. Handlers run in the middle of
 * these steps and may destroy objects, so targets are held as Ref and read again after calls. A
 * list of the enabled systems, separate from all this, decides which one is current.
 */
#include "platform/canvas/EventSystem.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <functional>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventHandlers.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// Enabled event systems, the current one last.
std::vector<Ref<EventSystem>>& Systems() {
    static auto& systems = engine::ProcessState::Make<std::vector<Ref<EventSystem>>>();
    // A function-local static runs its initializer once, so the reset hook is added on the first
    // call only.
    static const bool registered = [] {
        App::AddResetHook([] { systems.clear(); });
        return true;
    }();
    (void)registered;
    return systems;
}

// The interface pointer may be used only while owner still reads non-null; the Ref is what reveals
// that the component is gone.
template <typename H>
struct Handler {
    Ref<Component> owner;  // reads null if an earlier handler destroyed it
    H* handler;
};

// Gathers the handlers before any is called, so a handler that adds or removes components cannot
// upset the loop over them. Gives an empty list for a dead or inactive object. A disabled
// Behaviour is skipped, while a component that is no Behaviour has no enabled state to check.
template <typename H>
std::vector<Handler<H>> HandlersOn(GameObject* go) {
    std::vector<Handler<H>> found;
    if (!IsLive(go) || !go->activeInHierarchy()) return found;
    for (Component* c : go->components()) {
        H* h = ComponentCast<H>(c);
        if (!h) continue;
        if (auto* b = ComponentCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
        found.push_back({Ref<Component>(c), h});
    }
    return found;
}

// Climbs from the object itself to the root and stops at the first with a usable handler, so a
// press on a button's label reaches the button. Null when there is none.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = IsLive(go) ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

// Enabled state is checked as the list is gathered, destruction just before each call: a handler
// disabled by an earlier one in the same list is still called. The result says whether handlers
// were found, even if some died before their turn.
template <typename H, typename F>
bool Execute(GameObject* go, F&& call) {
    const auto handlers = HandlersOn<H>(go);
    for (const Handler<H>& h : handlers)
        if (h.owner.get()) call(*h.handler);
    return !handlers.empty();
}

// The handler's object, read again after the call (a handler may destroy it).
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    Ref<GameObject> target(GetEventHandler<H>(go));
    if (target.get()) Execute<H>(target.get(), call);
    return target.get();
}

// An object counts as its own ancestor; a null go gives false.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

}  // namespace

// Uses the canvas hit at the press, so it stays the same while a drag passes over other canvases.
// Null if the press hit no canvas or that canvas has since gone.
const Camera* PointerEventData::pressEventCamera() const {
    const Canvas* canvas = pointerPressRaycast.canvas.get();
    return canvas ? canvas->eventCamera() : nullptr;
}

const Camera* PointerEventData::enterEventCamera() const {
    const Canvas* canvas = pointerCurrentRaycast.canvas.get();
    return canvas ? canvas->eventCamera() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

// Drops dead entries from the back until a live one is found; dead ones further down do no harm
// and go when they reach the back or at the next enable or disable.
EventSystem* EventSystem::current() {
    auto& systems = Systems();
    while (!systems.empty() && !systems.back().get()) systems.pop_back();
    return systems.empty() ? nullptr : systems.back().get();
}

// Removes any earlier entry of this system before appending it, so it is listed once and enabling
// it again makes it current.
void EventSystem::OnEnable() {
    auto& systems = Systems();
    systems.erase(std::remove_if(systems.begin(), systems.end(), [&](auto& r) { return !r.get() || r.get() == this; }),
                  systems.end());
    systems.emplace_back(this);
}

// With this entry gone, the system enabled before it becomes current again.
void EventSystem::OnDisable() {
    auto& systems = Systems();
    systems.erase(std::remove_if(systems.begin(), systems.end(), [&](auto& r) { return !r.get() || r.get() == this; }),
                  systems.end());
}

// The pointer leads into the map's own entry, so it must not be kept past the release of a touch,
// which erases that entry.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

// An entry whose hovered object was destroyed reads null and does not count.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : _pointers)
        if ((pointerId == kAnyPointer || id == pointerId) && data.pointerEnter.get()) return true;
    return false;
}

void EventSystem::Process(const std::vector<PointerSample>& pointers) {
    std::vector<int> seen;
    for (const PointerSample& sample : pointers) {
        seen.push_back(sample.pointerId);
        auto [it, created] = _pointers.try_emplace(sample.pointerId);
        PointerEventData& data = it->second;
        data.eventSystem = this;
        data.pointerId = sample.pointerId;
        // A new pointer or a fresh press has no meaningful earlier position, so its delta is zero;
        // otherwise a jump from the last place would look like movement.
        data.delta = (created || sample.pressedThisFrame) ? glm::vec2(0.f) : sample.position - data.position;
        data.position = sample.position;
        data.button = PointerEventData::InputButton::Left;
        data.used = false;
        data.pointerCurrentRaycast = GraphicRaycaster::RaycastTop(sample.position);
        // Read again at each step: a handler may destroy the object under the pointer.
        const Ref<GameObject>& over = data.pointerCurrentRaycast.gameObject;

        // Press comes before release, so a tap that begins and ends within one frame still gets
        // down, up and click.
        if (sample.pressedThisFrame) ProcessPress(data, over.get());
        if (sample.releasedThisFrame) {
            ProcessRelease(data, over.get(), sample.isTouch);
            // A finger id may be used again, and the next touch with it must start with clean
            // data. The mouse entry stays, which carries its hover and click count onwards.
            if (sample.isTouch) _pointers.erase(sample.pointerId);
            continue;
        }
        // A held touch matters only while it has something pressed or dragged; the mouse hovers
        // all the time.
        if (!sample.isTouch || data.pointerPress.get() || data.pointerDrag.get()) {
            if (!sample.isTouch) HandleEnterExit(data, over.get());
            ProcessDrag(data);
        }
    }
    // Touches that vanished without a release sample end as if released where they were.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        // Negative ids, such as the mouse's -1, are kept even without a sample.
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end() || it->first < 0) {
            ++it;
            continue;
        }
        // With no object under it the release finds no click handler, so the pressed object gets
        // its pointer up but no click.
        ProcessRelease(it->second, nullptr, true);
        it = _pointers.erase(it);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* overObject) {
    const Ref<GameObject> over(overObject);  // handlers below may destroy it
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(over.get(), data);
    // Touches get their enter here, ahead of pointer down, since Process updates the hover only
    // for the mouse.
    if (data.pointerEnter.get() != over.get()) HandleEnterExit(data, over.get());

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Also reached when a down handler destroyed its own object, as ExecuteHierarchy then returns
    // null.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over.get());
    const float now = Time::unscaledTime();
    // Times are compared press to press. Presses on one object at 1.0, 1.2 and 1.6 seconds count
    // 1, 2, 1, because the last gap of 0.4 is too long.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < 0.3f) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over.get();
    data.lastPress = pressed;

    // The drag object is sought apart from the pressed one and may be an ancestor of it, such as a
    // scrolling list around a button.
    data.pointerDrag = GetEventHandler<IDragHandler>(over.get());
    if (GameObject* drag = data.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Up, click and end drag run before the press state is cleared, so those handlers can still read
// it. A click needs the nearest click handler under the pointer to be the pressed object itself.
void EventSystem::ProcessRelease(PointerEventData& data, GameObject* overObject, bool isTouch) {
    const Ref<GameObject> over(overObject);  // handlers below may destroy it
    if (GameObject* press = data.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over.get());
    if (GameObject* press = data.pointerPress.get(); press && press == clickHandler && data.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    HandleEnterExit(data, isTouch ? nullptr : over.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const glm::vec2 d = data.position - data.pressPosition;
        const float threshold = float(_dragThreshold);
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && d.x * d.x + d.y * d.y < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the begin handlers, which therefore still see dragging as false.
        data.dragging = true;
    }
    // Once a list takes the drag, the button pressed inside it is let go and cannot click.
    // Clearing pointerPress makes this happen once per drag.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (GameObject* target = data.pointerDrag.get())
        Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnterObject) {
    // Chains are gathered before any handler runs: a handler may destroy objects on them.
    const Ref<GameObject> newEnter(newEnterObject);
    GameObject* old = data.pointerEnter.get();
    // Also taken when the hovered object was destroyed: its surviving ancestors are still in
    // hovered, get their exit here, and are entered afresh below if the pointer is still over
    // them.
    if (!newEnter.get() || !old) {
        // Leave everything hovered (innermost first).
        const std::vector<Ref<GameObject>> hovered = data.hovered;
        data.hovered.clear();
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (GameObject* go = it->get())
                Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        if (!newEnter.get()) {
            data.pointerEnter = nullptr;
            return;
        }
        old = nullptr;
    }
    if (old == newEnter.get()) return;
    // The deepest object above both.
    GameObject* common = nullptr;
    // Going from A/B/C to A/B/D, the common object is B: only C gets exit and only D gets enter.
    // With nothing in common the whole chains change.
    for (Transform* t = old ? old->transform() : nullptr; t && !common; t = t->parent())
        if (IsAncestorOrSelf(t->gameObject(), newEnter.get())) common = t->gameObject();
    std::vector<Ref<GameObject>> leaving, entering;
    for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
        leaving.emplace_back(t->gameObject());
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent())
        entering.emplace_back(t->gameObject());
    data.pointerEnter = newEnter;

    for (const Ref<GameObject>& r : leaving) {
        data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                          [&](const Ref<GameObject>& h) { return !h.get() || h == r; }),
                           data.hovered.end());
        if (GameObject* go = r.get())
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Outermost first, as the pointer comes in from outside.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        GameObject* go = it->get();
        if (!go) continue;
        data.hovered.push_back(*it);
        Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

// Pressing inside the selected object keeps the selection; pressing elsewhere, or on nothing,
// clears it. The new selection is left to the handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* over, BaseEventData& data) {
    if (GetEventHandler<ISelectHandler>(over) != _selected.get()) SetSelectedGameObject(nullptr, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data;
    data.eventSystem = this;
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
    // Stops OnSelect and OnDeselect handlers from changing the selection recursively.
    if (_alreadySelecting) {
        Debug::LogError("EventSystem.SetSelectedGameObject: attempting to select " +
                            (go ? go->name() : std::string("nothing")) +
                            " while already selecting an object; the selection is unchanged",
                        this);
        return;
    }
    if (go == _selected.get()) return;
    _alreadySelecting = true;
    if (GameObject* old = _selected.get())
        Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two calls, so OnDeselect still sees the old object as selected and
    // OnSelect sees the new one.
    _selected = go;
    if (go) Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    _alreadySelecting = false;
}

void EventSystem::SendMove(const glm::vec2& moveVector) {
    GameObject* go = _selected.get();
    if (!go) return;
    AxisEventData data;
    data.eventSystem = this;
    data.moveVector = moveVector;
    // The longer axis wins and a tie goes to the vertical: (0.5, 0.5) is Up, (-0.8, 0.5) is Left.
    if (moveVector == glm::vec2(0.f)) data.moveDir = MoveDirection::None;
    else if (std::abs(moveVector.x) > std::abs(moveVector.y))
        data.moveDir = moveVector.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    else data.moveDir = moveVector.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    Execute<IMoveHandler>(go, [&](IMoveHandler& h) { h.OnMove(data); });
}

void EventSystem::SendSubmit() {
    GameObject* go = _selected.get();
    if (!go) return;
    BaseEventData data;
    data.eventSystem = this;
    Execute<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(data); });
}

}  // namespace engine
