// Render statistics counters ("Batches Count", "Triangles Count", "Vertices Count"), sampled at
// the end of every frame from the renderers that would draw: enabled, on active objects, with
// geometry. A recorder started on a counter keeps its last samples until disposed.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderStatsRecorder {
public:
    RenderStatsRecorder() = default;
    // An unknown counter gives an invalid recorder and a logged warning.
    static RenderStatsRecorder StartNew(std::string_view counterName, int capacity = 1);

    bool valid() const { return static_cast<bool>(_samples); }
    std::int64_t LastValue() const;  // 0 before the first sample or when invalid
    int Count() const;               // samples held, at most the capacity
    void Dispose();

    // Sampling, run by the frame loop at the end of the frame; tests may call it directly.
    static void SampleFrame();
    // The counters' values as of the last sample (counted now when no recorder runs).
    static std::int64_t Current(std::string_view counterName);

private:
    static std::array<std::int64_t, 3> CountRenderers();
    struct Samples {
        std::string counter;
        std::size_t capacity = 1;
        std::deque<std::int64_t> values;
    };
    std::shared_ptr<Samples> _samples;
};

}  // namespace engine
