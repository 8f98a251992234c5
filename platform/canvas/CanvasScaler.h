// Sets its canvas's scale factor from the screen: constant (its own scale factor) or from a
// reference resolution (1080x1920 portrait by default), blending width and height matching
// in log space by matchWidthOrHeight (0 = match width, 1 = match height).
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class CanvasScaler : public Cloneable<CanvasScaler, UIBehaviour> {
public:
    bool operator==(const CanvasScaler&) const = default;
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode);
    glm::vec2 referenceResolution() const { return _reference; }
    void SetReferenceResolution(const glm::vec2& size);  // both sides must be positive
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);  // clamped to [0, 1]
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);

    // The factor the canvas gets for the current screen.
    float ComputeScaleFactor() const;

    void OnEnable() override;

private:
    void Apply();

    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _reference{1080.f, 1920.f};
    float _match = 0.f;
    float _scaleFactor = 1.f;
};

}  // namespace engine
