// The engine's random numbers: xorshift128 streams. `Random` is the global stream, seeded through
// InitState (--seed), so a run and a test replay the same numbers for the same seed; the harness
// reset reseeds it with DefaultSeed. A `RandomStream` is a separate stream with the same draws,
// for code whose numbers must not move the global ones.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class RandomStream {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    explicit RandomStream(int seed = 0) { InitState(seed); }

    void InitState(int seed);
    State state() const { return _state; }
    void SetState(const State& state);

    // [min, max): min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included; the ends may come in either order.
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1], both ends included

    glm::vec3 insideUnitSphere();
    glm::vec3 onUnitSphere();
    glm::vec2 insideUnitCircle();

    std::uint32_t NextUInt();  // the raw generator output

private:
    State _state{};
};

class Random {
public:
    static constexpr int DefaultSeed = 0;

    using State = RandomStream::State;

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
