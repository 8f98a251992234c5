// Base of everything a canvas draws: a colour, a raycast-target flag, and the cross-fade colour
// that transitions animate on top of the colour (the shown colour is colour times cross-fade).
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/UIBehaviour.h"

namespace engine {

class Canvas;
class Material;

class Graphic : public UIBehaviour {
public:
    Graphic() : UIBehaviour(eRole::Graphic) {}
    glm::vec4 color() const { return _color; }
    void SetColor(const glm::vec4& color);
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value);
    Material* material() const { return _material; }
    void SetMaterial(Material* material) { _material = material; }

    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // The cross-fade colour tends to the target over duration seconds (scaled time unless
    // ignoreTimeScale); a zero duration applies it at once. useAlpha / useRGB choose the channels.
    void CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    glm::vec4 crossFadeColor() const { return _fadeColor; }
    // Colour times cross-fade times the canvas groups' alpha.
    glm::vec4 shownColor() const;

    // Whether a screen point on the graphic's rect counts as a hit; the default takes every point.
    virtual bool Raycast(const glm::vec2& screenPoint) const { return true; }

    // Asks the layout pass to measure this graphic again (text or sprite changed); marks the
    // change on the transform too (Transform::NoteChange).
    void SetLayoutDirty();
    // Marks a change of how the graphic looks on its transform, for views kept between frames.
    void NoteLookChange() const;

    // Advances the cross-fade, and leaves the Update pass while none runs (a cross-fade brings
    // it back). A subclass with its own Update calls AdvanceFade instead.
    void Update() override;

    bool operator==(const Graphic&) const = default;

protected:
    void AdvanceFade();

private:
    glm::vec4 _color{1.f};
    bool _raycastTarget = true;
    Material* _material = nullptr;

    glm::vec4 _fadeColor{1.f};
    // A cross-fade in progress.
    Transient<glm::vec4> _fadeFrom{1.f};
    Transient<glm::vec4> _fadeTo{1.f};
    Transient<float> _fadeDuration{0};
    Transient<float> _fadeElapsed{0};
    Transient<bool> _fading{false};
    Transient<bool> _fadeUnscaled{false};
};

}  // namespace engine
