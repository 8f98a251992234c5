// A Transform for canvas elements: a rectangle placed relative to its parent's rectangle by two
// anchors (fractions of the parent rect), a pivot (fraction of its own rect), an anchored
// position (pivot relative to the anchor reference point) and a size delta (size minus the
// anchored span). Create one with GameObject::Create<RectTransform>(name, parent).
//
// The anchored position is derived from the local position, so moving or re-parenting through
// Transform stays consistent. When a rect changes size, its descendants keep their anchored
// positions (their local positions follow), as the engine's UI does. A copy made by Instantiate
// keeps the original's anchored position under its new parent: the copy takes it on first use
// of its rect values, unless it was moved through Transform before that.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/canvas/Rect.h"
#include "platform/engine/Transform.h"

namespace engine {

class RectTransform : public Cloneable<RectTransform, Transform> {
public:
    RectTransform() { MarkUi(); }
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const glm::vec2& v);
    glm::vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const glm::vec2& v);
    glm::vec2 pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& v);  // keeps the anchored position, so the rect moves
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& v);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& v);
    glm::vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& v);

    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(const glm::vec2& v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(const glm::vec2& v);

    // The rectangle in local space (relative to the pivot).
    Rect rect() const;
    // The same from a known parent rect, for walks down the hierarchy that carry it.
    Rect RectFromParent(const Rect& parentRect) const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    std::array<glm::vec3, 4> GetLocalCorners() const;

    // Sets the size along an axis with the current anchors (size delta = size - anchored span).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rect in the parent's local space; zero for a parent that is not a rect.
    Rect parentRect() const;

    // The Cloneable copy, noted as a fresh copy to be placed. The anchored position is not a
    // member but derived from the local position and the original parent's rect, which the copy
    // does not have yet, so the original notes it on the copy here.
    std::unique_ptr<Component> Clone() const override;
    bool operator==(const RectTransform&) const = default;

    // Takes a copy's anchored position now (the raycaster and this class call it before reading
    // the local position); nothing for an object that is not a fresh copy.
    void ResolveCopiedPosition() const {
        if (_copied) ApplyCopiedPosition();
    }
    // The same for this rect and every rect above it, as a read of the world matrix needs.
    void ResolveCopiedPositionsAbove() const;

private:
    void ApplyCopiedPosition() const;
    glm::vec2 AnchorReference() const;
    // Applies a change that may move this rect or change its size: descendants keep their
    // anchored positions, and those whose size changed are notified.
    void ChangeRect(const std::function<void()>& change);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _sizeDelta{100.f, 100.f};

    // Set on a copy until it is placed under its parent: the original's anchored position and the
    // local position the copy started with.
    mutable Transient<bool> _copied{false};
    Transient<glm::vec2> _copiedAnchored{0.f};
    Transient<glm::vec3> _copiedLocal{0.f};

    // The rect as last worked out, kept while no rect changed and the tree stayed (a parent
    // changed is a tree change).
    struct KeptRect {
        bool valid = false;
        std::uint64_t rects = 0, tree = 0;
        Rect rect;
        bool operator==(const KeptRect&) const = default;
    };
    mutable Transient<KeptRect> _kept;
    static std::uint64_t s_rectChanges;
};

}  // namespace engine
