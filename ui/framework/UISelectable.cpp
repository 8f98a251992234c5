/*
 * Runs the interactive controls: pointer, selection and group events set flags,
 * currentSelectionState() reduces the flags to one state, and DoStateTransition() shows that state
 * as a tint or a sprite. Enabled controls stand in one shared array, which FindSelectable() scans
 * to turn a move direction into a neighbour. OnEnable() enters a control there and OnDisable()
 * takes it out, with m_CurrentIndex naming its slot in between. Event handlers refresh the look
 * only of active, interactable and visible controls, while OnSetProperty() refreshes without those
 * tests.
 */
#include "ui/framework/UISelectable.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"

namespace Vexa::UI::Core {

namespace {
bool Approximately(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = a - b;
    // The squared distance is compared, so colours closer than 1e-5 are equal; one channel
    // differing by 1/255 gives about 1.5e-5 squared and counts as a change.
    return glm::dot(d, d) < 1e-10f;
}
}  // namespace

bool UIColorBlock::operator==(const UIColorBlock& other) const {
    return Approximately(m_NormalColor, other.m_NormalColor) &&
           Approximately(m_HighlightedColor, other.m_HighlightedColor) &&
           Approximately(m_PressedColor, other.m_PressedColor) &&
           Approximately(m_SelectedColor, other.m_SelectedColor) &&
           Approximately(m_DisabledColor, other.m_DisabledColor) && m_ColorMultiplier == other.m_ColorMultiplier &&
           m_FadeDuration == other.m_FadeDuration;
}

}  // namespace Vexa::UI::Core

namespace Vexa::UI::Core::Components::Element {

namespace {

// The enabled selectables. Objects released between tests get no disable, so a reset empties it.
struct Registry {
    // The vector's size is the room, not the number in use: slots below count hold controls whose
    // m_CurrentIndex equals their position, and the rest are null.
    std::vector<UISelectable*> slots = std::vector<UISelectable*>(10, nullptr);
    std::size_t count = 0;
};

Registry& registry() {
    static Registry& value = engine::ProcessState::Make<Registry>();
    // The static initializer registers the hook on the first call only. The hook assigns into the
    // existing object, so references to the registry stay valid and the room returns to ten slots.
    static const bool resetRegistered = [] {
        engine::App::AddResetHook([] { value = Registry{}; });
        return true;
    }();
    (void)resetRegistered;
    return value;
}

}  // namespace

// Registry ---------------------------------------------------------------------------------------

std::vector<UISelectable*> UISelectable::allSelectablesArray() {
    const Registry& r = registry();
    // A copy lets a caller enable or disable controls while looping, which would reorder or
    // reallocate the slots themselves. The pointers in it are not owned.
    return {r.slots.begin(), r.slots.begin() + static_cast<std::ptrdiff_t>(r.count)};
}

int UISelectable::allSelectableCount() { return static_cast<int>(registry().count); }

std::size_t UISelectable::registryCapacity() { return registry().slots.size(); }

int UISelectable::AllSelectablesNoAlloc(std::vector<UISelectable*>& selectables) {
    const Registry& r = registry();
    // The caller's vector is filled up to its size and never grown: with 4 elements and 7 enabled
    // controls it gets the first 4 and the result is 4. An empty vector gets nothing, and elements
    // past the result keep their old values.
    const std::size_t n = std::min(selectables.size(), r.count);
    std::copy_n(r.slots.begin(), n, selectables.begin());
    return static_cast<int>(n);
}

// Properties -------------------------------------------------------------------------------------

void UISelectable::SetNavigation(const UINavigation& value) {
    if (UISetPropertyUtility::SetStruct(m_Navigation, value)) OnSetProperty();
}
void UISelectable::SetTransition(Transition value) {
    if (UISetPropertyUtility::SetStruct(m_Transition, value)) OnSetProperty();
}
void UISelectable::SetColors(const UIColorBlock& value) {
    if (UISetPropertyUtility::SetStruct(m_Colors, value)) OnSetProperty();
}
void UISelectable::SetSpriteState(const UISpriteState& value) {
    if (UISetPropertyUtility::SetStruct(m_SpriteState, value)) OnSetProperty();
}
void UISelectable::SetAnimationTriggers(const UIAnimationTriggers& value) {
    if (UISetPropertyUtility::SetStruct(m_AnimationTriggers, value)) OnSetProperty();
}
void UISelectable::SetTargetGraphic(engine::Graphic* value) {
    engine::Ref<engine::Graphic> next(value);
    if (UISetPropertyUtility::SetClass(m_TargetGraphic, next)) OnSetProperty();
}
void UISelectable::SetInteractable(bool value) {
    if (!UISetPropertyUtility::SetStruct(m_Interactable, value)) return;
    engine::EventSystem* es = engine::EventSystem::current();
    // m_Interactable is already false here, so a deselect event raised by this call only clears
    // m_HasSelection; the Disabled look comes from OnSetProperty() below.
    if (!m_Interactable && es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    OnSetProperty();
}

// Null when the target is empty or another kind of graphic, in which case a sprite swap shows
// nothing.
engine::Image* UISelectable::image() const { return dynamic_cast<engine::Image*>(m_TargetGraphic.get()); }
void UISelectable::SetImage(engine::Image* value) { m_TargetGraphic = engine::Ref<engine::Graphic>(value); }

// The order of the tests is the priority. A selected control under the pointer is Selected, not
// Highlighted, and while held it is Pressed; the lower flags stay set, so the next state shows
// through when a higher one ends.
UISelectable::SelectionState UISelectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_IsPointerDown) return SelectionState::Pressed;
    if (m_HasSelection) return SelectionState::Selected;
    if (m_IsPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Lifecycle --------------------------------------------------------------------------------------

void UISelectable::Init() {
    UIElement::Init();
    // An authored target is kept; only an empty one falls back to a graphic on the control's own
    // object.
    if (!m_TargetGraphic) m_TargetGraphic = engine::Ref<engine::Graphic>(GetComponent<engine::Graphic>());
}

void UISelectable::OnEnable() {
    // A second call without a disable between would enter the control twice, and OnDisable() could
    // then remove only one of the two slots.
    if (m_EnableCalled) return;
    UIElement::OnEnable();
    Registry& r = registry();
    // Growth comes before the write below, so slots[count] always exists: the eleventh control
    // takes the room from 10 to 20.
    if (r.count == r.slots.size()) r.slots.resize(r.slots.size() * 2, nullptr);
    engine::EventSystem* es = engine::EventSystem::current();
    // The event system may have selected this object before it was enabled, so the flag is taken
    // from there, ahead of the state being worked out.
    if (es && es->currentSelectedGameObject() == gameObject()) m_HasSelection = true;
    m_CurrentIndex = static_cast<int>(r.count);
    r.slots[r.count++] = this;
    m_IsPointerDown = false;
    // Group changes are not tracked while disabled, so the cached answer is renewed before the
    // transition that depends on it.
    m_GroupsAllowInteraction = ParentGroupAllowsInteraction();
    // Instant, so that a control appears in its state without fading into it.
    DoStateTransition(currentSelectionState(), true);
    m_EnableCalled = true;
}

void UISelectable::OnDisable() {
    if (!m_EnableCalled) return;
    Registry& r = registry();
    // Removal moves the last control into the gap: with A, B, C, D and B leaving, D goes to slot
    // 1, its index becomes 1 and count is 3. When the leaving control is itself the last, it is
    // written onto its own slot and then nulled. The registry therefore keeps no stable order.
    if (m_CurrentIndex >= 0 && static_cast<std::size_t>(m_CurrentIndex) < r.count && r.count > 0) {
        --r.count;
        UISelectable* last = r.slots[r.count];
        last->m_CurrentIndex = m_CurrentIndex;
        r.slots[static_cast<std::size_t>(m_CurrentIndex)] = last;
        r.slots[r.count] = nullptr;
    }
    m_CurrentIndex = -1;
    // Clears the flags and the look together, so that a control disabled while pressed does not
    // come back pressed.
    InstantClearState();
    UIElement::OnDisable();
    m_EnableCalled = false;
}

void UISelectable::OnTransformParentChanged() {
    const bool allow = ParentGroupAllowsInteraction();
    // Only a change in the combined answer matters; a group change that leaves it the same costs
    // no new transition.
    if (allow == m_GroupsAllowInteraction) return;
    m_GroupsAllowInteraction = allow;
    OnSetProperty();
}

void UISelectable::OnCanvasGroupChanged() { OnTransformParentChanged(); }

void UISelectable::OnDidApplyAnimationProperties() { OnSetProperty(); }

void UISelectable::OnApplicationFocus(bool focused) {
    // The release may never arrive once focus is lost, so a held press is dropped. This clears the
    // hover and selection flags as well, not the press alone.
    if (!focused && m_IsPointerDown) InstantClearState();
}

// Walks from the control's own object up to the root, and the first deciding group ends the walk.
// A control in a group that ignores its parents stays interactable even if a group further up is
// not; with no deciding group the answer is true.
bool UISelectable::ParentGroupAllowsInteraction() const {
    // Asked of every selectable below a group at each change of it: the parts read in place.
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        for (engine::Component* c : t->gameObject()->components()) {
            const engine::CanvasGroup* group = engine::IsLive(c) ? engine::CanvasGroup::Of(c) : nullptr;
            if (group == nullptr) continue;
            if (group->enabled() && !group->interactable()) return false;
            if (group->ignoreParentGroups()) return true;
        }
    }
    return true;
}

// Look -------------------------------------------------------------------------------------------

void UISelectable::RefreshGraphics() { m_Graphics = GetComponentsInChildren<engine::Graphic>(true); }

void UISelectable::TintGraphics(const glm::vec4& color, float duration) {
    // Children come and go (spawned frames, icons): a graphic listed earlier may be freed by now.
    RefreshGraphics();
    // Graphics that take no raycasts keep their own colour, so turning raycastTarget off exempts a
    // child from the tint.
    for (engine::Graphic* g : m_Graphics)
        if (engine::IsLive(g) && g->raycastTarget()) g->CrossFadeColor(color, duration, true, true);
}

void UISelectable::DoStateTransition(SelectionState state, bool instant) {
    // A tint lists the graphics itself, just below: once is enough.
    const bool active = gameObject()->activeInHierarchy();
    // Keeps graphics() current on the paths where TintGraphics() does not run, including an
    // inactive object, which gets no visual change.
    if (!active || m_Transition != Transition::ColorTint) RefreshGraphics();
    if (!active) return;
    glm::vec4 tint;
    // Stays null for Normal, so a sprite swap then removes the override instead of setting one.
    const engine::Sprite* sprite = nullptr;
    switch (state) {
        case SelectionState::Normal: tint = m_Colors.m_NormalColor; break;
        case SelectionState::Highlighted:
            tint = m_Colors.m_HighlightedColor;
            sprite = m_SpriteState.m_HighlightedSprite;
            break;
        case SelectionState::Pressed:
            tint = m_Colors.m_PressedColor;
            sprite = m_SpriteState.m_PressedSprite;
            break;
        case SelectionState::Selected:
            tint = m_Colors.m_SelectedColor;
            sprite = m_SpriteState.m_SelectedSprite;
            break;
        case SelectionState::Disabled:
            tint = m_Colors.m_DisabledColor;
            sprite = m_SpriteState.m_DisabledSprite;
            break;
        default: tint = glm::vec4(0, 0, 0, 1); break;
    }
    switch (m_Transition) {
        case Transition::ColorTint:
            // The multiplier scales alpha too: at 2, the default disabled colour of 200/255 with
            // alpha 128/255 becomes about 1.57 with alpha 1.0.
            TintGraphics(tint * m_Colors.m_ColorMultiplier, instant ? 0.f : m_Colors.m_FadeDuration);
            break;
        case Transition::SpriteSwap:
            if (engine::Image* img = image()) img->SetOverrideSprite(sprite);
            break;
        default: break;  // Animation and None show nothing
    }
}

// Shows a neutral look, plain white or no override sprite, rather than the Normal state, so
// m_Colors plays no part and no fade runs.
void UISelectable::InstantClearState() {
    m_HasSelection = m_IsPointerInside = m_IsPointerDown = false;
    switch (m_Transition) {
        case Transition::ColorTint: TintGraphics(glm::vec4(1.f), 0.f); break;
        case Transition::SpriteSwap:
            if (engine::Image* img = image()) img->SetOverrideSprite(nullptr);
            break;
        default: break;
    }
}

void UISelectable::EvaluateAndTransitionToSelectionState() {
    // The handlers store their flag before calling this, so an event during which the control is
    // hidden or not interactable still counts at the next transition.
    if (!IsActive() || !IsInteractable() || !IsVisible()) return;
    DoStateTransition(currentSelectionState(), false);
}

// Events -----------------------------------------------------------------------------------------

void UISelectable::OnPointerDown(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) return;
    engine::EventSystem* es = engine::EventSystem::current();
    // With navigation mode None the control can still be pressed but does not take the selection.
    // Selecting comes before the press flag is set, so the Pressed look is applied last.
    if (IsInteractable() && m_Navigation.m_Mode != UINavigation::Mode::None && es)
        es->SetSelectedGameObject(gameObject(), eventData);
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void UISelectable::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) return;
    // The look falls back to Selected, else to Highlighted if the pointer is still inside, else to
    // Normal.
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void UISelectable::OnPointerEnter(engine::PointerEventData&) {
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void UISelectable::OnPointerExit(engine::PointerEventData&) {
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void UISelectable::OnSelect(engine::BaseEventData&) {
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void UISelectable::OnDeselect(engine::BaseEventData&) {
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

void UISelectable::Select() {
    engine::EventSystem* es = engine::EventSystem::current();
    // alreadySelecting() keeps a call made from inside a selection callback from starting another
    // selection.
    if (!es || es->alreadySelecting() || !IsVisible()) return;
    es->SetSelectedGameObject(gameObject());
}

// Navigation -------------------------------------------------------------------------------------

namespace {

// The point on the rect's edge in a local direction (the zero vector without a rect).
glm::vec3 GetPointOnRectEdge(const engine::RectTransform* rect, glm::vec2 dir) {
    if (!rect) return glm::vec3(0.f);
    // Dividing by the larger component stretches the direction to the edge of a square: (0.5,
    // 0.25) becomes (1, 0.5), which on a 200 by 100 rect is 100 across and 25 up from its centre.
    // A near-zero direction is left undivided and gives roughly the centre.
    if (glm::dot(dir, dir) >= 1e-10f) dir /= std::max(std::abs(dir.x), std::abs(dir.y));
    const engine::Rect r = rect->rect();
    const glm::vec2 p = r.center() + r.size() * dir * 0.5f;
    return {p, 0.f};
}

bool IncludesHorizontal(UINavigation::Mode m) {
    return m == UINavigation::Mode::Horizontal || m == UINavigation::Mode::Automatic;
}
bool IncludesVertical(UINavigation::Mode m) {
    return m == UINavigation::Mode::Vertical || m == UINavigation::Mode::Automatic;
}

}  // namespace

// Takes a world-space direction of any length and scores each enabled control by where its centre
// lies from this control's edge point.
UISelectable* UISelectable::FindSelectable(glm::vec3 dir) {
    const float length = glm::length(dir);
    dir = length <= 1e-5f ? glm::vec3(0.f) : dir / length;
    // The edge point is found in the rect's own space, so the direction is rotated into it and the
    // point is transformed back to world space.
    const glm::vec3 localDir = glm::inverse(transform()->rotation()) * dir;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform());
    const glm::vec3 pos = transform()->TransformPoint(GetPointOnRectEdge(rect, glm::vec2(localDir)));
    // Only the single-axis modes wrap; under Automatic the flag has no effect.
    const bool wrap = m_Navigation.m_WrapAround && (m_Navigation.m_Mode == UINavigation::Mode::Horizontal ||
                                                    m_Navigation.m_Mode == UINavigation::Mode::Vertical);
    float maxScore = -INFINITY, maxFurthestScore = -INFINITY;
    UISelectable* best = nullptr;
    UISelectable* bestFurthest = nullptr;
    if (!IsVisible()) return nullptr;
    for (UISelectable* sel : allSelectablesArray()) {
        if (sel == this || !sel->IsInteractable() || sel->m_Navigation.m_Mode == UINavigation::Mode::None) continue;
        const auto* selRect = dynamic_cast<const engine::RectTransform*>(sel->transform());
        const glm::vec3 center = selRect ? glm::vec3(selRect->rect().center(), 0.f) : glm::vec3(0.f);
        const glm::vec3 v = sel->transform()->TransformPoint(center) - pos;
        const float dot = glm::dot(dir, v);
        const float sq = glm::dot(v, v);
        if (wrap && dot < 0) {
            // Controls behind are scored so that the farthest wins: 3 units straight behind gives
            // 3 * 9 = 27, 1 unit gives 1. Moving right off the end of a row thus leads to its far
            // left.
            const float score = -dot * sq;
            if (score > maxFurthestScore) {
                maxFurthestScore = score;
                bestFurthest = sel;
            }
            continue;
        }
        // Also drops a centre lying exactly on the edge point, where the division below would be
        // by zero.
        if (dot <= 0) continue;
        // Equals the cosine of the angle over the distance, so near and well-aligned controls win:
        // one 4 units straight ahead scores 4/16 = 0.25, one 3 ahead and 3 aside 3/18, about 0.17.
        // On a tie the earlier registry entry stays.
        const float score = dot / sq;
        if (score > maxScore) {
            maxScore = score;
            best = sel;
        }
    }
    // The wrapped candidate counts only when nothing lies ahead.
    if (wrap && !best) return bestFurthest;
    return best;
}

UISelectable* UISelectable::FindSelectableOnLeft() {
    // An explicit neighbour is returned as authored, without the scoring or the interactable test,
    // and may be null.
    if (m_Navigation.m_Mode == UINavigation::Mode::Explicit) return m_Navigation.m_SelectOnLeft.get();
    // Left is the control's own left: turned 90 degrees counter-clockwise, it searches downwards
    // in the world.
    if (IncludesHorizontal(m_Navigation.m_Mode)) return FindSelectable(transform()->rotation() * glm::vec3(-1, 0, 0));
    return nullptr;
}
UISelectable* UISelectable::FindSelectableOnRight() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Explicit) return m_Navigation.m_SelectOnRight.get();
    if (IncludesHorizontal(m_Navigation.m_Mode)) return FindSelectable(transform()->rotation() * glm::vec3(1, 0, 0));
    return nullptr;
}
UISelectable* UISelectable::FindSelectableOnUp() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Explicit) return m_Navigation.m_SelectOnUp.get();
    // Horizontal mode answers null here, so a vertical move leaves the selection where it is.
    if (IncludesVertical(m_Navigation.m_Mode)) return FindSelectable(transform()->rotation() * glm::vec3(0, 1, 0));
    return nullptr;
}
UISelectable* UISelectable::FindSelectableOnDown() {
    if (m_Navigation.m_Mode == UINavigation::Mode::Explicit) return m_Navigation.m_SelectOnDown.get();
    if (IncludesVertical(m_Navigation.m_Mode)) return FindSelectable(transform()->rotation() * glm::vec3(0, -1, 0));
    return nullptr;
}

void UISelectable::OnMove(engine::AxisEventData& eventData) {
    UISelectable* next = nullptr;
    switch (eventData.moveDir) {
        case engine::MoveDirection::Left: next = FindSelectableOnLeft(); break;
        case engine::MoveDirection::Right: next = FindSelectableOnRight(); break;
        case engine::MoveDirection::Up: next = FindSelectableOnUp(); break;
        case engine::MoveDirection::Down: next = FindSelectableOnDown(); break;
        default: break;
    }
    // An explicit neighbour may be disabled, so it is checked here; without a usable one the
    // selection stays put.
    if (next && next->IsActive()) {
        engine::EventSystem* es = engine::EventSystem::current();
        if (es) es->SetSelectedGameObject(next->gameObject(), eventData);
    }
}

// Displays ---------------------------------------------------------------------------------------

glm::vec3 UIMultipleDisplayUtilities::RelativeMouseAtScaled(const glm::vec2& position) { return {position, 0.f}; }

bool UIMultipleDisplayUtilities::GetRelativeMousePositionForDrag(const engine::PointerEventData& eventData,
                                                                 glm::vec2& position) {
    position = eventData.position;
    // The result is true for every event, as the position needs no conversion that could fail.
    return true;
}

glm::vec3 UIMultipleDisplayUtilities::GetRelativeMousePositionForRaycast(const engine::PointerEventData& eventData) {
    return RelativeMouseAtScaled(eventData.position);
}

}  // namespace Vexa::UI::Core::Components::Element
