/*
 * Draws every number from a four-word xorshift state: NextUInt advances it, and the integer, float
 * and vector draws are built on top of that. RandomStream holds its own state, while the static
 * Random calls forward to one shared stream. Replaying a sequence needs the same seed or state and
 * the same order of calls, since each draw moves the stream on.
 */
#include "platform/engine/Random.h"

#include <cmath>

#include "platform/engine/App.h"

namespace engine {

void RandomStream::InitState(int seed) {
    // Spread the seed over the four words with a linear congruential step so that nearby seeds
    // give unrelated sequences and the state is never all zero.
    _state.s0 = static_cast<std::uint32_t>(seed);
    // With seed 0 the words begin 0, 1, 1812433254; the added 1 is what gets a zero seed off zero.
    _state.s1 = _state.s0 * 1812433253u + 1u;
    _state.s2 = _state.s1 * 1812433253u + 1u;
    _state.s3 = _state.s2 * 1812433253u + 1u;
}

void RandomStream::SetState(const State& state) {
    const bool zero = state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0;
    if (zero) InitState(Random::DefaultSeed);  // an all-zero state would repeat 0 forever
    else _state = state;
}

std::uint32_t RandomStream::NextUInt() {
    State& s = _state;
    // Mixes the oldest word before the shift below overwrites it.
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can exceed the int range.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales the draw by its high bits: a draw of 2^31 with span 10 gives offset 5. The draw is
    // below 2^32, so the offset stays below span.
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(offset));
}

float RandomStream::value() {
    // 23 bits, so that 1 is reachable and every result is exactly representable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    // Returns the bound itself, which the rounded sum below might miss.
    if (t >= 1.f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec3 RandomStream::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        // Points of the cube outside the sphere are thrown away and redrawn, so the number of
        // draws per call varies.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 RandomStream::onUnitSphere() {
    for (;;) {
        const glm::vec3 p = insideUnitSphere();
        const float lengthSq = glm::dot(p, p);
        // Points within about 0.001 of the centre are redrawn, as dividing by so small a length
        // would be imprecise or divide by zero.
        if (lengthSq > 1e-6f) return p / std::sqrt(lengthSq);
    }
}

glm::vec2 RandomStream::insideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

namespace {

RandomStream& S() {
    static RandomStream stream(Random::DefaultSeed);
    static const bool installed = [] {
        // Reseeds the same stream object, so references to it stay valid.
        App::AddResetHook([] { S().InitState(Random::DefaultSeed); });
        return true;
    }();
    (void)installed;
    return stream;
}

}  // namespace

void Random::InitState(int seed) { S().InitState(seed); }
Random::State Random::state() { return S().state(); }
void Random::SetState(const State& state) { S().SetState(state); }
std::uint32_t Random::NextUInt() { return S().NextUInt(); }
int Random::Range(int minInclusive, int maxExclusive) { return S().Range(minInclusive, maxExclusive); }
float Random::value() { return S().value(); }
float Random::Range(float minInclusive, float maxInclusive) { return S().Range(minInclusive, maxInclusive); }
glm::vec3 Random::insideUnitSphere() { return S().insideUnitSphere(); }
glm::vec3 Random::onUnitSphere() { return S().onUnitSphere(); }
glm::vec2 Random::insideUnitCircle() { return S().insideUnitCircle(); }

}  // namespace engine
