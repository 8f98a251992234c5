// The record of which properties of which rects a layout component drives (the layout
// overwrites them, so hand edits to them are lost). Cleared when the driver releases them.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Object;
class RectTransform;

enum class DrivenTransformProperties : std::uint32_t {
    None = 0,
    AnchoredPositionX = 1 << 1,
    AnchoredPositionY = 1 << 2,
    AnchorMinX = 1 << 3,
    AnchorMinY = 1 << 4,
    AnchorMaxX = 1 << 5,
    AnchorMaxY = 1 << 6,
    SizeDeltaX = 1 << 7,
    SizeDeltaY = 1 << 8,
    PivotX = 1 << 9,
    PivotY = 1 << 10,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    AnchorMin = AnchorMinX | AnchorMinY,
    AnchorMax = AnchorMaxX | AnchorMaxY,
    Anchors = AnchorMin | AnchorMax,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
};

constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return DrivenTransformProperties(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool HasAny(DrivenTransformProperties set, DrivenTransformProperties p) {
    return (std::uint32_t(set) & std::uint32_t(p)) != 0;
}

class DrivenRectTransformTracker {
public:
    void Add(const Object* driver, RectTransform* rect, DrivenTransformProperties properties);
    void Clear();
    // What this tracker drives on the rect (None for a rect it does not drive).
    DrivenTransformProperties DrivenOn(const RectTransform* rect) const;
    std::size_t count() const { return _entries.size(); }

private:
    struct Entry {
        const Object* driver;
        Ref<RectTransform> rect;
        DrivenTransformProperties properties;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine
