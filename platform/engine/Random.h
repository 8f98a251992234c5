// The engine's global random numbers: xorshift128, seeded through InitState (--seed), so a run
// and a test replay the same numbers for the same seed. The harness reset reseeds with DefaultSeed.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    static constexpr int DefaultSeed = 0;

    struct State {
        std::uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State state();
    static void SetState(const State& state);

    // [min, max): min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included; the ends may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included

    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
    static glm::vec2 insideUnitCircle();

    static std::uint32_t NextUInt();  // the raw generator output
};

}  // namespace engine
