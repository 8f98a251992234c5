// A path of waypoints (in the object's local space) that a virtual camera's path body rides:
// straight segments, or a smooth curve through the points; open or looped. Positions along it
// are given in path units (waypoint index, fractions between), distance, or normalized 0..1.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Component.h"

namespace engine {

enum class PathPositionUnits { PathUnits, Distance, Normalized };

class CameraPath : public Cloneable<CameraPath, Component> {
public:
    const std::vector<glm::vec3>& waypoints() const { return _waypoints; }
    void SetWaypoints(std::vector<glm::vec3> points) { _waypoints = std::move(points); }
    bool looped() const { return _looped; }
    void SetLooped(bool looped) { _looped = looped; }
    bool smooth() const { return _smooth; }
    void SetSmooth(bool smooth) { _smooth = smooth; }

    // The range of path units: 0 to the last waypoint (to the first again when looped).
    float MinPos() const { return 0.f; }
    float MaxPos() const;
    float PathLength() const;  // world units

    // World position at pos in the given units; the position is clamped to the path's range
    // (wrapped when looped). An empty path gives the object's position.
    glm::vec3 EvaluatePositionAtUnit(float pos, PathPositionUnits units) const;
    float ToPathUnits(float pos, PathPositionUnits units) const;

    bool operator==(const CameraPath&) const = default;

private:
    glm::vec3 LocalAt(float pathUnits) const;
    std::vector<float> DistanceTable(int samplesPerSegment) const;

    std::vector<glm::vec3> _waypoints;
    bool _looped = false;
    bool _smooth = true;
};

}  // namespace engine
