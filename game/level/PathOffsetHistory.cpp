/*
 * Derives segments, spans and displacements from the recorded cuts, working in undisplaced z.
 * Offsets are summed, so records may overlap in effect and need no sorting; only the split points
 * are sorted.
 */
#include "game/level/PathOffsetHistory.h"

#include <algorithm>
#include <cmath>

namespace Vexa::Game::Components::RunnerPath {

// Length 10 with segments of 4 gives 0, 4, 8, 10: the last segment is the shorter remainder.
std::vector<float> PathOffsetHistory::BuildBoundaries(float length, float segmentLength) {
    std::vector<float> boundaries{0.f};
    if (segmentLength <= 0.f) return boundaries;
    while (length > boundaries.back() + segmentLength) boundaries.push_back(boundaries.back() + segmentLength);
    if (length > boundaries.back()) boundaries.push_back(length);
    return boundaries;
}

glm::vec3 PathOffsetHistory::CombinedForwardOffsetAtParamZ(float z) const {
    glm::vec3 sum{0.f};
    for (const ForwardRegionApplyRecord& record : _records)
        if (z > record.cutPathLocalZ + ForwardOffsetCutEpsilon) sum += record.offsetPathLocal;
    return sum;
}

std::vector<PathSpan> PathOffsetHistory::SegmentSpans(float z0, float z1) const {
    std::vector<float> points{z0};
    for (const ForwardRegionApplyRecord& record : _records)
        if (z0 + MinSegmentSpan < record.cutPathLocalZ && record.cutPathLocalZ < z1 - MinSegmentSpan)
            points.push_back(record.cutPathLocalZ);
    points.push_back(z1);
    std::sort(points.begin(), points.end());

    // Cuts at 5 and 5.0003 count as one split, which avoids a sliver span. In a segment from 0 to
    // 10 the span from 5 has its midpoint at 7.5, beyond both cuts, so it still gets both offsets.
    std::vector<float> kept{points.front()};
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i] - kept.back() >= MergeDistance) kept.push_back(points[i]);

    std::vector<PathSpan> spans;
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const float a = kept[i - 1];
        const float b = kept[i];
        if (b - a < MinSegmentSpan) continue;
        spans.push_back({a, b, CombinedForwardOffsetAtParamZ((a + b) * 0.5f)});
    }
    return spans;
}

// The shift depends on the answer, so it is found by repeated guesses. With a cut at 5 and a z
// offset of 3, visual 10 gives 7, and 7 confirms itself. Visual 6 lies in the opened gap, swings
// between 3 and 6, and is ended by the pass limit.
float PathOffsetHistory::ConvertVisualLocalZToParametricZ(float visualLocalZ) const {
    if (_records.empty()) return visualLocalZ;
    float p = visualLocalZ;
    for (int pass = 0; pass < 8; ++pass) {
        float shift = 0.f;
        for (const ForwardRegionApplyRecord& record : _records)
            if (p > record.cutPathLocalZ + ForwardOffsetCutEpsilon) shift += record.offsetPathLocal.z;
        const float next = visualLocalZ - shift;
        if (std::fabs(next - p) < MinSegmentSpan) return next;
        p = next;
    }
    return p;
}

}  // namespace Vexa::Game::Components::RunnerPath
