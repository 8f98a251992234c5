// The forward-region offsets applied to a procedural strip (road or conveyor), and the rules
// that rebuild the strip from its undisplaced (parametric) z: segment boundaries, the spans a
// segment splits into at the cuts, the displacement of a span, and the inverse of the
// displacement along Z.
#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace Vexa::Game::Components::RunnerPath {

struct ForwardRegionApplyRecord {
    float cutPathLocalZ = 0.f;       // parametric z, clamped to [0, path length]
    glm::vec3 offsetPathLocal{0.f};  // displacement in the strip's local space
};

// One span of a segment: its parametric span and the displacement it is drawn with.
struct PathSpan {
    float z0 = 0.f;
    float z1 = 0.f;
    glm::vec3 offset{0.f};
};

class PathOffsetHistory {
public:
    static constexpr float MinSegmentSpan = 0.0001f;
    static constexpr float ForwardOffsetCutEpsilon = 0.001f;
    static constexpr float MergeDistance = 0.0005f;

    // 0, then steps of segmentLength while they stay below length, then length itself; a
    // length of 0 or less gives [0].
    static std::vector<float> BuildBoundaries(float length, float segmentLength);

    void Clear() { _records.clear(); }
    void Append(float cutPathLocalZ, const glm::vec3& offsetPathLocal) {
        _records.push_back({cutPathLocalZ, offsetPathLocal});
    }
    const std::vector<ForwardRegionApplyRecord>& Records() const { return _records; }

    // Sum of the offsets of every cut that z lies beyond (by more than the cut epsilon).
    glm::vec3 CombinedForwardOffsetAtParamZ(float z) const;
    // The spans of segment [z0, z1]: split at the cuts inside it, each moved whole by the
    // offset at its midpoint.
    std::vector<PathSpan> SegmentSpans(float z0, float z1) const;
    // The parametric z drawn at visualLocalZ; inverts only the Z parts of the offsets.
    float ConvertVisualLocalZToParametricZ(float visualLocalZ) const;

private:
    std::vector<ForwardRegionApplyRecord> _records;
};

}  // namespace Vexa::Game::Components::RunnerPath
