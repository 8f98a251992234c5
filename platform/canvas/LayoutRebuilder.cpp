/*
 * Collects rects whose layout went stale and lays each of them out once per pass. A mark climbs
 * through the unbroken chain of active layout groups above the rect and queues the topmost one.
 * RebuildQueued then sorts the roots by depth and gives each four walks over its subtree: measure
 * widths, set widths, measure heights, set heights. One shared state holds the queue, the marks
 * made during a rebuild and a nesting counter. The frame hook is registered on the first use of
 * that state.
 */
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"

namespace engine {
namespace {

struct RebuildState {
    std::vector<Ref<RectTransform>> queue;
    std::vector<Ref<RectTransform>> next;  // marked while the queue runs
    // A depth and not a flag, because a layout step may itself call ForceRebuildLayoutImmediate.
    int rebuilding = 0;
};

RebuildState& State() {
    static RebuildState& state = engine::ProcessState::Make<RebuildState>();
    static const bool registered = [] {
        App::AddResetHook([] { state = RebuildState{}; });
        App::AddHook(ePhase::LateUpdate, [] { LayoutRebuilder::RebuildQueued(); });
        return true;
    }();
    (void)registered;
    return state;
}

// Each with a reference that reads null if an earlier step destroyed it.
template <typename T>
std::vector<std::pair<Ref<Component>, T*>> ActiveComponents(const RectTransform* rect) {
    // Keeps component order. A component that is not a Behaviour has no enabled state and counts
    // as active.
    std::vector<std::pair<Ref<Component>, T*>> found;
    if (!rect->gameObject()) return found;
    for (Component* c : rect->gameObject()->components()) {
        T* t = ComponentCast<T>(c);
        if (!t) continue;
        auto* b = ComponentCast<Behaviour>(c);
        if (!b || b->isActiveAndEnabled()) found.emplace_back(Ref<Component>(c), t);
    }
    return found;
}

// False for a plain Transform, so a parent that is not a rect ends the climb in
// MarkLayoutForRebuild.
bool HasActiveGroup(const Transform* t) {
    auto* rect = ComponentCast<const RectTransform>(t);
    return rect && !ActiveComponents<ILayoutGroup>(rect).empty();
}

std::vector<RectTransform*> RectChildren(const RectTransform* rect) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < rect->childCount(); ++i)
        if (auto* c = ComponentCast<RectTransform>(rect->GetChild(i)); c && c->gameObject()->activeInHierarchy())
            children.push_back(c);
    return children;
}

// Children before parents; only below a group (other subtrees are their own roots).
void Calculate(RectTransform* rect, const std::function<void(ILayoutElement*)>& step) {
    // The children go first because a group's own size can depend on what they have just worked
    // out.
    const auto elements = ActiveComponents<ILayoutElement>(rect);
    if (HasActiveGroup(rect))
        for (RectTransform* child : RectChildren(rect)) Calculate(child, step);
    for (auto& [owner, e] : elements)
        if (owner.get()) step(e);
}

// Parents before children; self-controllers before the other controllers of the same object.
void Control(RectTransform* rect, const std::function<void(ILayoutController*)>& step) {
    // A rect without an active controller ends the walk, so nothing below it is touched from this
    // root.
    auto controllers = ActiveComponents<ILayoutController>(rect);
    if (controllers.empty()) return;
    // A self-controller changes the rect's own size, which the other controllers then share out
    // among the children. The stable partition keeps component order within both halves.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](const auto& c) { return dynamic_cast<ILayoutSelfController*>(c.second) != nullptr; });
    for (auto& [owner, c] : controllers)
        if (owner.get()) step(c);
    for (RectTransform* child : RectChildren(rect)) Control(child, step);
}

// The vertical steps come last because a height may depend on the width just set.
void Rebuild(RectTransform* rect) {
    Calculate(rect, [](ILayoutElement* e) { e->CalculateLayoutInputHorizontal(); });
    Control(rect, [](ILayoutController* c) { c->SetLayoutHorizontal(); });
    Calculate(rect, [](ILayoutElement* e) { e->CalculateLayoutInputVertical(); });
    Control(rect, [](ILayoutController* c) { c->SetLayoutVertical(); });
}

bool Contains(const std::vector<Ref<RectTransform>>& list, const RectTransform* rect) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<RectTransform>& r) { return r.get() == rect; });
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!IsLive(rect) || !rect->gameObject()->activeInHierarchy()) return;
    RectTransform* root = rect;
    // With groups on parent B and grandparent A, a mark on C queues A; if B has no active group,
    // the climb stops at once and C is its own root. The cast holds because HasActiveGroup accepts
    // only rects.
    for (Transform* p = rect->parent(); p && HasActiveGroup(p); p = p->parent()) root = static_cast<RectTransform*>(p);
    if (root == rect && ActiveComponents<ILayoutController>(rect).empty()) return;  // nothing lays it out
    RebuildState& s = State();
    auto& list = s.rebuilding > 0 ? s.next : s.queue;
    if (!Contains(list, root)) list.emplace_back(root);
}

// Starts at the given rect without climbing to a parent group, and leaves the queue as it is, so a
// root already queued still runs later.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!IsLive(rect)) return;
    RebuildState& s = State();
    ++s.rebuilding;
    Rebuild(rect);
    --s.rebuilding;
}

void LayoutRebuilder::RebuildQueued() {
    // Comes before the queue is taken, so that marks made by these notifications still join this
    // pass.
    UIBehaviour::NotifyChildrenChanges();
    RebuildState& s = State();
    if (s.rebuilding > 0) return;
    // Taken out of the shared state so the loop below owns its list; the clear gives the
    // moved-from vector a known state.
    std::vector<Ref<RectTransform>> queue = std::move(s.queue);
    s.queue.clear();
    // Parents before their descendants, so a nested root sees its parent's final size.
    auto depth = [](const RectTransform* r) {
        int d = 0;
        for (const Transform* t = r; t; t = t->parent()) ++d;
        return d;
    };
    // Destroyed rects count as depth 0 and sort to the front, while a live one is at least 1.
    // Roots of equal depth keep the order they were marked in.
    std::stable_sort(queue.begin(), queue.end(), [&](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
        return (a.get() ? depth(a.get()) : 0) < (b.get() ? depth(b.get()) : 0);
    });
    ++s.rebuilding;
    // Checked again for each root, since an earlier rebuild may have destroyed or deactivated it;
    // such a root is dropped.
    for (auto& r : queue)
        if (RectTransform* rect = r.get(); rect && rect->gameObject()->activeInHierarchy()) Rebuild(rect);
    --s.rebuilding;
    for (auto& r : s.next)
        if (!Contains(s.queue, r.get())) s.queue.push_back(r);
    s.next.clear();
}

// Leaves out the marks still waiting in next.
int LayoutRebuilder::queuedCount() { return int(State().queue.size()); }

bool CanvasUpdateRegistry::IsRebuildingLayout() { return State().rebuilding > 0; }

}  // namespace engine
