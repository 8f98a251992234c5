#include "core/shared/EaseData.h"

#include <algorithm>
#include <utility>

namespace Qd {

engine::AnimationCurve EaseData::BumpCurve() {
    return engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
}

EaseData::EaseData() : animationCurve(BumpCurve()) {}

EaseData::EaseData(engine::AnimationCurve curve) : animationCurve(std::move(curve)) {}

EaseData::EaseData(EasingFunction easeTypeValue)
    : easeDataType(EaseDataType::Ease), animationCurve(BumpCurve()), easeType(easeTypeValue) {}

EaseData EaseData::GetDefault() { return EaseData(engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f)); }

float EaseData::Evaluate(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    if (easeDataType == EaseDataType::Ease) return EaseLibrary::Evaluate(t, easeType);
    return animationCurve.Evaluate(t);
}

}  // namespace Qd
