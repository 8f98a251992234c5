// Value clips on the look of UI graphics and cameras: a graphic's colour, an image's fill amount,
// a canvas group's alpha, a camera's background colour, field of view and orthographic size.
// Relative colours multiply (a "by" of (1, 1, 1, 0) fades out); the others add.
#pragma once
#include "animation/modules/ZelvoValueClip.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Camera.h"

namespace Qd::Zelvo::Modules {

// One interpolation on one property of T; Read and Write are the property's accessors.
template <typename T, typename V>
class ZelvoSingleValueClip : public ZelvoClipWithTarget<T> {
public:
    void Enter() override {
        ZelvoClipWithTarget<T>::Enter();
        if (!_interpolation.Enabled()) return;
        ZelvoSetupFromTargets(
            _interpolation, this->targets, [this](T& t) { return Read(t); }, [this](V a, V b) { return Combine(a, b); },
            this->CurrentPlayDirection());
    }
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override {
        ZelvoClipWithTarget<T>::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
        if (!_interpolation.Enabled()) return;
        ZelvoWriteToTargets(_interpolation, this->targets, normalizedTime, [this](T& t, const V& v) { Write(t, v); });
    }

protected:
    virtual V Read(T& target) const = 0;
    virtual void Write(T& target, const V& value) const = 0;
    virtual V Combine(V a, V b) const { return a + b; }

    ZelvoInterpolation<V> _interpolation;
};

class ZelvoClipGraphicColor : public ZelvoSingleValueClip<engine::Graphic, glm::vec4> {
public:
    ZelvoInterpolation<glm::vec4>& Color() { return _interpolation; }
    void SetDirty() {}

protected:
    glm::vec4 Read(engine::Graphic& t) const override;
    void Write(engine::Graphic& t, const glm::vec4& v) const override;
    glm::vec4 Combine(glm::vec4 a, glm::vec4 b) const override { return a * b; }
};

class ZelvoClipImageFillAmount : public ZelvoSingleValueClip<engine::Image, float> {
public:
    ZelvoInterpolation<float>& FillAmount() { return _interpolation; }

protected:
    float Read(engine::Image& t) const override;
    void Write(engine::Image& t, const float& v) const override;
};

class ZelvoClipCanvasGroupAlpha : public ZelvoSingleValueClip<engine::CanvasGroup, float> {
public:
    ZelvoInterpolation<float>& Alpha() { return _interpolation; }

protected:
    float Read(engine::CanvasGroup& t) const override;
    void Write(engine::CanvasGroup& t, const float& v) const override;
};

class ZelvoClipCameraColor : public ZelvoSingleValueClip<engine::Camera, glm::vec4> {
public:
    ZelvoInterpolation<glm::vec4>& BackgroundColor() { return _interpolation; }

protected:
    glm::vec4 Read(engine::Camera& t) const override;
    void Write(engine::Camera& t, const glm::vec4& v) const override;
    glm::vec4 Combine(glm::vec4 a, glm::vec4 b) const override { return a * b; }
};

class ZelvoClipCameraFieldOfView : public ZelvoSingleValueClip<engine::Camera, float> {
public:
    ZelvoInterpolation<float>& FieldOfView() { return _interpolation; }

protected:
    float Read(engine::Camera& t) const override;
    void Write(engine::Camera& t, const float& v) const override;
};

class ZelvoClipOrthographicSize : public ZelvoSingleValueClip<engine::Camera, float> {
public:
    ZelvoInterpolation<float>& OrthographicSize() { return _interpolation; }

protected:
    float Read(engine::Camera& t) const override;
    void Write(engine::Camera& t, const float& v) const override;
};

}  // namespace Qd::Zelvo::Modules
