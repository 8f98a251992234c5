// Heights of the road's top along the level, in world units, written by the level build once
// the rail-slide zones are placed: each segment holds from a zone's end to the next zone's end.
#pragma once
#include <optional>
#include <vector>

namespace Vexa::Game::Components::RunnerLevel {

class RoadHeightManager {
public:
    struct RoadHeightSegment {
        float startZ = 0.f;
        float endZ = 0.f;
        float roadY = 0.f;
    };

    static const std::vector<RoadHeightSegment>& Segments() { return s_segments; }
    static void Reset() { s_segments.clear(); }
    static void SetSegments(const std::vector<RoadHeightSegment>* segments);
    // The road height under z: the first segment that starts at or before z and ends after it
    // or is the last one; none without such a segment.
    static std::optional<float> TryGetRoadY(float z);

private:
    inline static std::vector<RoadHeightSegment> s_segments;
};

}  // namespace Vexa::Game::Components::RunnerLevel
