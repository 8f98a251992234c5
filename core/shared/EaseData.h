// The ease an animated value carries: one of the library's functions or an authored curve.
#pragma once
#include <cstdint>

#include "core/shared/EaseLibrary.h"
#include "platform/engine/AnimationCurve.h"

namespace Qd {

enum class EaseDataType : std::int32_t { Ease = 0, AnimationCurve = 1 };

class EaseData {
public:
    // A curve choice holding the bump curve (0 -> 1 at 0.5 -> 0).
    EaseData();
    explicit EaseData(engine::AnimationCurve animationCurve);
    explicit EaseData(EasingFunction easeType);

    // A curve choice holding the smooth ease-in-out curve from (0, 0) to (1, 1).
    static EaseData GetDefault();

    // t is clamped to 0..1 first.
    float Evaluate(float t) const;

    // The bump curve that a fresh value starts with.
    static engine::AnimationCurve BumpCurve();

    EaseDataType easeDataType = EaseDataType::AnimationCurve;
    engine::AnimationCurve animationCurve;
    EasingFunction easeType = EasingFunction::Linear;
};

}  // namespace Qd
