// A named collection of authored curves, stored as the data asset "CurvesLibrary".
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimationCurve.h"

namespace Qd {

struct CurveData {
    std::string Name;
    engine::AnimationCurve Curve;
};

class CurvesLibrary {
public:
    // The cached asset, loaded from the resources on first use; null (with an error) when missing.
    static CurvesLibrary* Instance();

    std::vector<CurveData>& LerpCurves() { return lerpCurves; }
    std::vector<CurveData>& BounceCurves() { return bounceCurves; }
    std::vector<CurveData>& CustomCurves() { return customCurves; }

    // Searches lerp, bounce, then custom curves; a miss warns and gives a smooth 0..1 curve.
    engine::AnimationCurve GetCurveByName(std::string_view curveName) const;
    // Appends to the custom curves as "name (n)", n being the custom count before the append.
    void AddCurve(std::string_view curveName, engine::AnimationCurve curve);

    std::vector<CurveData> lerpCurves;
    std::vector<CurveData> bounceCurves;
    std::vector<CurveData> customCurves;

private:
    static std::shared_ptr<CurvesLibrary>& Cached();
};

}  // namespace Qd
