#include "core/shared/CurvesLibrary.h"

#include <utility>

#include "core/shared/QdResettableStatic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace Qd {

std::shared_ptr<CurvesLibrary>& CurvesLibrary::Cached() { return QdResettableStatic<std::shared_ptr<CurvesLibrary>>(); }

CurvesLibrary* CurvesLibrary::Instance() {
    auto& cached = Cached();
    if (!cached) cached = engine::Resources::LoadShared<CurvesLibrary>("CurvesLibrary");
    if (!cached) {
        engine::Debug::LogError(
            "CurvesLibrary: the \"CurvesLibrary\" asset was not found in the resources folder. Create it "
            "(menu \"Qd/CurvesLibrary\") and place it in a resources folder.");
    }
    return cached.get();
}

engine::AnimationCurve CurvesLibrary::GetCurveByName(std::string_view curveName) const {
    for (const auto* list : {&lerpCurves, &bounceCurves, &customCurves})
        for (const CurveData& entry : *list)
            if (entry.Name == curveName) return entry.Curve;
    engine::Debug::LogWarning("Curve with name '" + std::string(curveName) +
                              "' not found in CurvesLibrary. Returning default EaseInOut curve.");
    return engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
}

void CurvesLibrary::AddCurve(std::string_view curveName, engine::AnimationCurve curve) {
    std::string name = std::string(curveName) + " (" + std::to_string(customCurves.size()) + ")";
    customCurves.push_back({std::move(name), std::move(curve)});
}

}  // namespace Qd
