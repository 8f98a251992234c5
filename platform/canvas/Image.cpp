/*
 * Holds what an image shows and reports the size it would like to layout. Changes to the sprite,
 * type or pixel scale mark the layout dirty, because PreferredSize reads them; the fill settings
 * do not enter it and leave layout alone.
 */
#include "platform/canvas/Image.h"

#include <algorithm>
#include <string>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"

namespace engine {

void Image::SetSprite(const Sprite* sprite) {
    if (sprite == _sprite) return;
    _sprite = sprite;
    SetLayoutDirty();
}

void Image::SetOverrideSprite(const Sprite* sprite) {
    if (sprite == _overrideSprite) return;
    _overrideSprite = sprite;
    SetLayoutDirty();
}

void Image::SetType(Type type) {
    if (type == _type) return;
    _type = type;
    SetLayoutDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    // Origins are numbered per method: 3 exists for a radial fill but not for a horizontal one, so
    // the old origin cannot carry over. Set the method first, then the origin.
    _fillOrigin = 0;
}

void Image::SetFillOrigin(int origin) {
    const int count = (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) ? 2 : 4;
    if (origin < 0 || origin >= count) {
        Debug::LogError("Image.SetFillOrigin: origin " + std::to_string(origin) +
                            " does not exist for this fill method (0.." + std::to_string(count - 1) +
                            "); the image keeps origin " + std::to_string(_fillOrigin),
                        this);
        return;
    }
    _fillOrigin = origin;
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

void Image::SetPixelsPerUnitMultiplier(float v) {
    // The floor keeps PreferredSize from dividing by zero.
    _pixelsPerUnitMultiplier = std::max(v, 0.01f);
    SetLayoutDirty();
}

float Image::PreferredSize(int axis) const {
    const Sprite* s = activeSprite();
    if (!s) return 0;
    if (_type == Type::Sliced || _type == Type::Tiled) {
        // Left plus right, or bottom plus top: borders of 10 and 20 at multiplier 2 ask for 15.
        const float border = axis == 0 ? s->border.x + s->border.z : s->border.y + s->border.w;
        return border / _pixelsPerUnitMultiplier;
    }
    return s->rect.size()[axis];
}

float Image::preferredWidth() const { return PreferredSize(0); }
float Image::preferredHeight() const { return PreferredSize(1); }

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // With both anchors at one point, the size delta is the size itself, not an addition to the
    // parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->rect.size());
}

}  // namespace engine
