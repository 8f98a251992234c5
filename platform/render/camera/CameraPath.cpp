/*
 * Turns a position on a waypoint path into a world point in two steps: ToPathUnits converts
 * distance or normalized input to path units, and LocalAt evaluates the segment there in local
 * space. Distances come from DistanceTable, which samples the path through LocalAt and adds up the
 * chords in world space, so the object's scale counts. The table is rebuilt on each call that
 * needs it, as nothing is cached between calls.
 */
#include "platform/render/camera/CameraPath.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace engine {
namespace {
constexpr int kSamples = 16;  // per segment, for distances along the path
}

float CameraPath::MaxPos() const {
    const int n = static_cast<int>(_waypoints.size());
    if (n == 0) return 0.f;
    // Four waypoints give 3 when open and 4 when looped, the extra unit being the segment back to
    // the first.
    return static_cast<float>(_looped ? n : n - 1);
}

// Needs at least one waypoint; the callers check for an empty path first.
glm::vec3 CameraPath::LocalAt(float u) const {
    const int n = static_cast<int>(_waypoints.size());
    if (n == 1) return _waypoints[0];
    const float max = MaxPos();
    // The second fmod brings negative input into range: with max 4, -0.5 becomes 3.5.
    if (_looped) u = std::fmod(std::fmod(u, max) + max, max);
    else u = std::clamp(u, 0.f, max);
    int i = static_cast<int>(std::floor(u));
    // The end of an open path belongs to the last segment at t = 1; with four points, u = 3 gives
    // i = 2.
    if (!_looped && i >= n - 1) i = n - 2;
    const float t = u - static_cast<float>(i);
    auto at = [&](int k) {
        if (_looped) return _waypoints[static_cast<std::size_t>(((k % n) + n) % n)];
        return _waypoints[static_cast<std::size_t>(std::clamp(k, 0, n - 1))];
    };
    const glm::vec3 p1 = at(i), p2 = at(i + 1);
    if (!_smooth) return glm::mix(p1, p2, t);
    // Catmull-Rom through the waypoints.
    const glm::vec3 p0 = at(i - 1), p3 = at(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

// Entry s is the length from the start to sample s, so the table never decreases and can be
// searched by bisection. It needs a non-empty path.
std::vector<float> CameraPath::DistanceTable(int samplesPerSegment) const {
    const int steps = static_cast<int>(MaxPos()) * samplesPerSegment;
    std::vector<float> table(static_cast<std::size_t>(steps) + 1, 0.f);
    const glm::mat4 m = transform() ? transform()->localToWorldMatrix() : glm::mat4(1.f);
    glm::vec3 prev = glm::vec3(m * glm::vec4(LocalAt(0.f), 1.f));
    for (int s = 1; s <= steps; ++s) {
        const glm::vec3 p = glm::vec3(m * glm::vec4(LocalAt(static_cast<float>(s) / samplesPerSegment), 1.f));
        table[static_cast<std::size_t>(s)] = table[static_cast<std::size_t>(s) - 1] + glm::distance(prev, p);
        prev = p;
    }
    return table;
}

float CameraPath::PathLength() const {
    if (_waypoints.size() < 2) return 0.f;
    return DistanceTable(kSamples).back();
}

float CameraPath::ToPathUnits(float pos, PathPositionUnits units) const {
    if (units == PathPositionUnits::PathUnits || _waypoints.size() < 2) return pos;
    const std::vector<float> table = DistanceTable(kSamples);
    const float length = table.back();
    if (length <= 0.f) return 0.f;
    float d = units == PathPositionUnits::Normalized ? pos * length : pos;
    if (_looped) d = std::fmod(std::fmod(d, length) + length, length);
    else d = std::clamp(d, 0.f, length);
    // The first entry not below d ends the sample step that holds d; the minimum of 1 leaves an
    // entry before it when d is 0. On a straight segment 8 long the entries are 0.5 apart, so d =
    // 2.25 gives s = 5, frac = 0.5 and 4.5 / 16 = 0.281 path units.
    const auto it = std::lower_bound(table.begin(), table.end(), d);
    const auto s = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - table.begin()));
    const float span = table[s] - table[s - 1];
    const float frac = span > 0.f ? (d - table[s - 1]) / span : 0.f;
    return (static_cast<float>(s - 1) + frac) / kSamples;
}

glm::vec3 CameraPath::EvaluatePositionAtUnit(float pos, PathPositionUnits units) const {
    if (_waypoints.empty()) return transform() ? transform()->position() : glm::vec3(0.f);
    const glm::vec3 local = LocalAt(ToPathUnits(pos, units));
    return transform() ? transform()->TransformPoint(local) : local;
}

}  // namespace engine
