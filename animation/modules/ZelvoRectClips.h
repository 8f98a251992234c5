// Clips on rect transforms: anchors, anchored position, offsets, pivot and size delta as value
// clips, and two layout presets: fill the parent (less a margin) and slide in from one side.
#pragma once
#include <optional>
#include <vector>
#include "animation/modules/ZelvoLookClips.h"
#include "core/shared/EaseData.h"
#include "platform/canvas/RectTransform.h"

namespace Qd::Zelvo::Modules {

// Two optional interpolations (minimum then maximum), each created disabled.
class ZelvoRectPairClip : public ZelvoClipWithTarget<engine::RectTransform> {
public:
    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;

protected:
    virtual glm::vec2 ReadMin(engine::RectTransform& t) const = 0;
    virtual glm::vec2 ReadMax(engine::RectTransform& t) const = 0;
    virtual void WriteMin(engine::RectTransform& t, glm::vec2 v) const = 0;
    virtual void WriteMax(engine::RectTransform& t, glm::vec2 v) const = 0;

    ZelvoInterpolation<glm::vec2> _min{false};
    ZelvoInterpolation<glm::vec2> _max{false};
};

class ZelvoClipAnchor : public ZelvoRectPairClip {
public:
    ZelvoInterpolation<glm::vec2>& AnchorMin() { return _min; }
    ZelvoInterpolation<glm::vec2>& AnchorMax() { return _max; }

protected:
    glm::vec2 ReadMin(engine::RectTransform& t) const override { return t.anchorMin(); }
    glm::vec2 ReadMax(engine::RectTransform& t) const override { return t.anchorMax(); }
    void WriteMin(engine::RectTransform& t, glm::vec2 v) const override { t.SetAnchorMin(v); }
    void WriteMax(engine::RectTransform& t, glm::vec2 v) const override { t.SetAnchorMax(v); }
};

class ZelvoClipOffset : public ZelvoRectPairClip {
public:
    ZelvoInterpolation<glm::vec2>& OffsetMin() { return _min; }
    ZelvoInterpolation<glm::vec2>& OffsetMax() { return _max; }

protected:
    glm::vec2 ReadMin(engine::RectTransform& t) const override { return t.offsetMin(); }
    glm::vec2 ReadMax(engine::RectTransform& t) const override { return t.offsetMax(); }
    void WriteMin(engine::RectTransform& t, glm::vec2 v) const override { t.SetOffsetMin(v); }
    void WriteMax(engine::RectTransform& t, glm::vec2 v) const override { t.SetOffsetMax(v); }
};

class ZelvoClipAnchorPosition : public ZelvoSingleValueClip<engine::RectTransform, glm::vec3> {
public:
    ZelvoInterpolation<glm::vec3>& AnchorPosition() { return _interpolation; }

protected:
    glm::vec3 Read(engine::RectTransform& t) const override { return t.anchoredPosition3D(); }
    void Write(engine::RectTransform& t, const glm::vec3& v) const override { t.SetAnchoredPosition3D(v); }
};

class ZelvoClipPivot : public ZelvoSingleValueClip<engine::RectTransform, glm::vec2> {
public:
    ZelvoInterpolation<glm::vec2>& Pivot() { return _interpolation; }

protected:
    glm::vec2 Read(engine::RectTransform& t) const override { return t.pivot(); }
    void Write(engine::RectTransform& t, const glm::vec2& v) const override { t.SetPivot(v); }
};

class ZelvoClipSizeDelta : public ZelvoSingleValueClip<engine::RectTransform, glm::vec2> {
public:
    ZelvoInterpolation<glm::vec2>& SizeDelta() { return _interpolation; }

protected:
    glm::vec2 Read(engine::RectTransform& t) const override { return t.sizeDelta(); }
    void Write(engine::RectTransform& t, const glm::vec2& v) const override { t.SetSizeDelta(v); }
};

// Grows each element to its parent's size less offset and centres it.
class ZelvoClipFillScreen : public ZelvoClipWithTarget<engine::RectTransform> {
public:
    glm::vec2 Offset() const { return offset; }
    void SetOffset(glm::vec2 v) { offset = v; }
    void SetEase(std::optional<EaseData> e) { ease = std::move(e); }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;

private:
    glm::vec2 offset{0, 0};
    std::optional<EaseData> ease = EaseData::GetDefault();
    std::vector<glm::vec2> _targetSize, _startSize, _startPosition;
};

enum class ScreenSlideType : std::int32_t { FromLeft = 0, FromRight = 1, FromTop = 2, FromBottom = 3 };

// Sizes each element like its parent and slides it in from one side to the centre.
class ZelvoClipSlideToScreen : public ZelvoClipWithTarget<engine::RectTransform> {
public:
    ScreenSlideType SlideType() const { return slideType; }
    void SetSlideType(ScreenSlideType type) { slideType = type; }
    void SetEase(std::optional<EaseData> e) { ease = std::move(e); }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    // One parent width or height off-centre, by the slide type, from the element's size delta.
    glm::vec2 GetStartPosition(int index) const;

private:
    ScreenSlideType slideType = ScreenSlideType::FromLeft;
    std::optional<EaseData> ease = EaseData(EasingFunction::OutBack);
};

}  // namespace Qd::Zelvo::Modules
