/*
 * Records driven properties as one entry per driver and rect pair, merging repeated calls into the
 * same flags.
 */
#include "platform/canvas/DrivenRectTransformTracker.h"

#include "platform/canvas/RectTransform.h"

namespace engine {

void DrivenRectTransformTracker::Add(const Object* driver, RectTransform* rect, DrivenTransformProperties properties) {
    if (!rect) return;
    for (Entry& e : _entries)
        if (e.rect.get() == rect && e.driver == driver) {
            e.properties = e.properties | properties;
            return;
        }
    _entries.push_back({driver, Ref<RectTransform>(rect), properties});
}

void DrivenRectTransformTracker::Clear() { _entries.clear(); }

DrivenTransformProperties DrivenRectTransformTracker::DrivenOn(const RectTransform* rect) const {
    DrivenTransformProperties all = DrivenTransformProperties::None;
    // Several drivers may hold entries for one rect, so their flags are combined. Entries of
    // destroyed rects stay until Clear, but match no living rect.
    for (const Entry& e : _entries)
        if (e.rect.get() == rect) all = all | e.properties;
    return all;
}

}  // namespace engine
