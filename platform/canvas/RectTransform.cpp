/*
 * Derives a rect's size and place from its parent's rect, its anchors, pivot and size delta, and
 * keeps the local position in step with them. Setters that alter the shape go through ChangeRect,
 * which remembers the anchored positions of the subtree, applies the change, writes them back and
 * reports new sizes. Worked-out rects are cached against two change counters, one for rects and
 * one for the tree. Fresh copies carry a pending anchored position, which has to be resolved
 * before their local position is read.
 */
#include "platform/canvas/RectTransform.h"
#include "platform/engine/ComponentCast.h"

#include <typeinfo>
#include <vector>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
namespace {

// Parents come before children. The walk ends at a child that is not a rect: rects below it see a
// zero parent rect, so their sizes do not depend on this one.
void CollectSubtree(RectTransform* rt, std::vector<RectTransform*>& out) {
    out.push_back(rt);
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* child = ComponentCast<RectTransform>(rt->GetChild(i))) CollectSubtree(child, out);
}

void NotifyDimensionsChange(RectTransform* rt) {
    if (!rt->gameObject()) return;
    std::vector<Ref<UIBehaviour>> targets;  // a handler may destroy the others
    for (UIBehaviour* b : rt->gameObject()->GetComponents<UIBehaviour>()) targets.emplace_back(b);
    for (auto& r : targets)
        if (UIBehaviour* b = r.get(); b && b->isActiveAndEnabled()) b->OnRectTransformDimensionsChange();
}

}  // namespace

// With the zero rect the anchors contribute nothing, and a rect's size is just its size delta.
Rect RectTransform::parentRect() const {
    if (auto* p = ComponentCast<const RectTransform>(parent())) return p->rect();
    return Rect{};
}

// Shared by all rects: a change to one outdates every cached rect, which saves finding out who
// depends on whom.
std::uint64_t RectTransform::s_rectChanges = 0;

Rect RectTransform::rect() const {
    KeptRect& kept = _kept;
    if (kept.valid && kept.rects == s_rectChanges && kept.tree == TreeChanges()) return kept.rect;
    // Climbs through the parents' rect(), filling their caches on the way.
    const Rect r = RectFromParent(parentRect());
    kept = KeptRect{true, s_rectChanges, TreeChanges(), r};
    return r;
}

Rect RectTransform::RectFromParent(const Rect& pr) const {
    // A parent 200 wide with anchors 0 to 1 and a size delta of -20 gives 180; with pivot 0.5 the
    // rect then starts at x = -90.
    const glm::vec2 size = pr.size() * (_anchorMax - _anchorMin) + _sizeDelta;
    const glm::vec2 pos = -_pivot * size;
    return Rect(pos.x, pos.y, size.x, size.y);
}

// The point in the parent's local space from which the anchored position is measured. For a parent
// from -100 to 100, anchors 0 to 1 and pivot 0.25, it lies at -50.
glm::vec2 RectTransform::AnchorReference() const {
    const Rect pr = parentRect();
    const glm::vec2 lo = pr.min() + _anchorMin * pr.size();
    const glm::vec2 hi = pr.min() + _anchorMax * pr.size();
    return lo + (hi - lo) * _pivot;
}

void RectTransform::ApplyCopiedPosition() const {
    // Cleared first, so that a resolve reached from the steps below finds nothing left to do.
    _copied = false;
    if (localPosition() != _copiedLocal) return;  // moved through Transform since the copy
    auto* self = const_cast<RectTransform*>(this);
    self->SetLocalPosition(glm::vec3(AnchorReference() + _copiedAnchored, localPosition().z));
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Without this a fresh copy would measure the original's local position against its new
    // parent.
    ResolveCopiedPosition();
    return glm::vec2(localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    // An explicit position replaces the one still pending from the copy.
    _copied = false;
    const glm::vec2 p = AnchorReference() + v;
    SetLocalPosition(glm::vec3(p, localPosition().z));
}

glm::vec3 RectTransform::anchoredPosition3D() const { return glm::vec3(anchoredPosition(), localPosition().z); }

void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
    _copied = false;
    const glm::vec2 p = AnchorReference() + glm::vec2(v);
    SetLocalPosition(glm::vec3(p, v.z));
}

// The order matters: anchored positions and sizes are read under the old values, then the change
// is made, and only then are positions written back. If a parent grows from 200 to 300 wide with
// pivot 0.5, a child anchored to its right edge at -10 moves from local x 90 to 140.
void RectTransform::ChangeRect(const std::function<void()>& change) {
    ++s_rectChanges;
    NotePlaceChange();
    NoteMovedForHitTest();
    std::vector<RectTransform*> subtree;
    CollectSubtree(this, subtree);
    for (RectTransform* rt : subtree) rt->ResolveCopiedPosition();
    std::vector<glm::vec2> anchored, sizes;
    anchored.reserve(subtree.size());
    sizes.reserve(subtree.size());
    for (RectTransform* rt : subtree) {
        anchored.push_back(rt->anchoredPosition());
        sizes.push_back(rt->rect().size());
    }
    change();
    // Counted again because the reads above refilled the caches with the old rects.
    ++s_rectChanges;
    for (std::size_t i = 0; i < subtree.size(); ++i) subtree[i]->SetAnchoredPosition(anchored[i]);
    // A rect whose place stayed the same to the bit is not marked by the write above, yet its
    // rect may have changed: the views that keep what they read are told of each.
    for (RectTransform* rt : subtree) {
        rt->NoteChange();
        rt->NoteMovedForHitTest();
    }
    // Handlers run after the whole subtree has been placed, so they read finished values. A rect
    // that only moved is not reported.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        if (subtree[i]->rect().size() != sizes[i]) NotifyDimensionsChange(subtree[i]);
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    // An unchanged value skips the walk over the whole subtree and its notifications.
    if (v == _anchorMin) return;
    ChangeRect([&] { _anchorMin = v; });
}

void RectTransform::SetAnchorMax(const glm::vec2& v) {
    if (v == _anchorMax) return;
    ChangeRect([&] { _anchorMax = v; });
}

void RectTransform::SetPivot(const glm::vec2& v) {
    if (v == _pivot) return;
    ChangeRect([&] { _pivot = v; });
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    if (v == _sizeDelta) return;
    ChangeRect([&] { _sizeDelta = v; });
}

// An anchored position of 10, a size delta of 100 and pivot 0.5 give offsets of -40 and 60.
glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (glm::vec2(1.f) - _pivot); }

// Moves the lower-left corner while the upper-right stays. From offsets -40 and 60 with pivot 0.5,
// setting -20 makes the size delta 80 and the anchored position 20, which leaves the upper offset
// at 60.
void RectTransform::SetOffsetMin(const glm::vec2& v) {
    const glm::vec2 offset = v - offsetMin();
    const glm::vec2 anchored = anchoredPosition() + offset * (glm::vec2(1.f) - _pivot);
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 offset = v - offsetMax();
    // The mirror case: the pivot moves by its own fraction of the offset, so the lower-left corner
    // stays.
    const glm::vec2 anchored = anchoredPosition() + offset * _pivot;
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(anchored);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
            glm::vec3(r.xMax(), r.yMin(), 0)};
}

void RectTransform::ResolveCopiedPositionsAbove() const {
    // Most of the way up is rects and plain transforms: their type slots answer without a cast.
    static const std::uint32_t kRectSlot = TypeSlotOf(typeid(RectTransform));
    static const std::uint32_t kPlainSlot = TypeSlotOf(typeid(Transform));
    // Going upwards is fine, since a copy's place depends on its parent's rect and not on the
    // parent's position.
    for (const Transform* t = this; t; t = t->parent()) {
        const std::uint32_t slot = t->typeSlot();
        if (slot == kRectSlot) static_cast<const RectTransform*>(t)->ResolveCopiedPosition();
        else if (slot == kPlainSlot) continue;
        else if (auto* rt = ComponentCast<const RectTransform>(t)) rt->ResolveCopiedPosition();
    }
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Has to come before the matrix is read, because that includes the local positions of all
    // ancestors.
    ResolveCopiedPositionsAbove();
    auto corners = GetLocalCorners();
    const glm::mat4 m = localToWorldMatrix();
    for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.f));
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    glm::vec2 sd = _sizeDelta;
    // In a parent 200 wide, anchors 0.25 to 0.75 span 100, so a size of 150 needs a delta of 50.
    sd[a] = size - parentRect().size()[a] * (_anchorMax[a] - _anchorMin[a]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.f : 0.f;
    glm::vec2 lo = _anchorMin, hi = _anchorMax, sd = _sizeDelta;
    // Both anchors on the same edge make the span zero, so the size delta is the size itself.
    lo[a] = anchor;
    hi[a] = anchor;
    sd[a] = size;
    SetAnchorMin(lo);
    SetAnchorMax(hi);
    SetSizeDelta(sd);
    glm::vec2 ap = anchoredPosition();
    // For the right edge with inset 10, size 50 and pivot 0.5 this gives -35, which puts the
    // rect's right side 10 inside the parent's. The other axis keeps its anchored position.
    ap[a] = end ? -inset - size * (1.f - _pivot[a]) : inset + size * _pivot[a];
    SetAnchoredPosition(ap);
}

std::unique_ptr<Component> RectTransform::Clone() const {
    std::unique_ptr<Component> copy = Cloneable::Clone();
    if (!copy) return copy;  // a subclass not on Cloneable
    auto& rect = static_cast<RectTransform&>(*copy);
    rect._copied = true;
    rect._copiedAnchored = anchoredPosition();
    // ApplyCopiedPosition compares against this to tell whether the copy was moved in the
    // meantime.
    rect._copiedLocal = localPosition();
    return copy;
}

}  // namespace engine
