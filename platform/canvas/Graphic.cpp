/*
 * Keeps a graphic's colour and animates a second, cross-fade colour multiplied onto it. Starting a
 * fade wakes the component, Update advances it each frame, and the component rests again once it
 * ends. Setters report their changes on the transform so that kept views, hit tests and layouts
 * are refreshed.
 */
#include "platform/canvas/Graphic.h"

#include <algorithm>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TreeChanges.h"

namespace engine {

void Graphic::SetColor(const glm::vec4& color) {
    if (color == _color) return;
    _color = color;
    NoteLookChange();
}

void Graphic::NoteLookChange() const {
    if (const Transform* t = transform()) t->NoteChange();
}

void Graphic::SetRaycastTarget(bool value) {
    if (_raycastTarget == value) return;
    _raycastTarget = value;
    Transform::NoteTreeChangeAt(transform());
    // The note records whether the subtree holds a raycast target, so it is stale once the flag
    // flips.
    if (Transform* t = transform()) t->DropHitTestNote();
}

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useAlpha && !useRGB) return;
    // Starts from the present cross-fade colour, so channels not chosen keep their value and a
    // fade interrupted midway continues without a jump.
    glm::vec4 to = _fadeColor;
    if (useRGB) to = glm::vec4(target.r, target.g, target.b, to.a);
    if (useAlpha) to.a = target.a;
    // Ends any running fade too, and keeps a zero duration out of AdvanceFade's division.
    if (duration <= 0) {
        _fadeColor = to;
        _fading = false;
        return;
    }
    _fadeFrom = _fadeColor;
    _fadeTo = to;
    _fadeDuration = duration;
    _fadeElapsed = 0;
    _fadeUnscaled = ignoreTimeScale;
    _fading = true;
    WakeForUpdate();
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(glm::vec4(1.f, 1.f, 1.f, alpha), duration, ignoreTimeScale, true, false);
}

glm::vec4 Graphic::shownColor() const {
    glm::vec4 c = _color * _fadeColor;
    c.a *= CanvasGroup::GetEffectiveAlpha(gameObject());
    return c;
}

void Graphic::SetLayoutDirty() {
    NoteLookChange();
    if (!isActiveAndEnabled()) return;
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::Update() {
    AdvanceFade();
    if (!_fading) RestFromUpdate();
}

void Graphic::AdvanceFade() {
    if (!_fading) return;
    _fadeElapsed += _fadeUnscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Clamped so a long frame cannot overshoot: 0.3 s into a 0.2 s fade gives 1, exactly the
    // target.
    const float t = std::clamp(_fadeElapsed / _fadeDuration, 0.f, 1.f);
    _fadeColor = _fadeFrom + (_fadeTo - _fadeFrom) * t;
    if (t >= 1.f) _fading = false;
}

}  // namespace engine
