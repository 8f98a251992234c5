/*
 * Counts batches, triangles and vertices over the renderers that are live, enabled and active, and
 * stores them as samples for recorders. Starting a recorder installs an end-of-frame hook and
 * registers its sample buffer, by weak pointer, in one shared set of totals. At each frame end a
 * single walk over the renderers fills the totals and appends one value to every live buffer. With
 * no live buffer the walk is skipped and the totals are marked stale, so that a direct query
 * recounts them.
 */
#include "platform/render/RenderStats.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Ref.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace engine {
namespace {
// A name's position here is its index in Totals::values and in the array CountRenderers fills;
// AddStrip and the sub-mesh loop write to those indices directly, so the order must stay.
constexpr std::array<std::string_view, 3> kCounters{"Batches Count", "Triangles Count", "Vertices Count"};

struct Totals {
    std::array<std::int64_t, 3> values{};
    bool stale = false;                          // frames ended since values were counted
    // Weak, so that dropping the last copy of a recorder ends its sampling; void, because Samples
    // is a private type of RenderStatsRecorder and cannot be named here.
    std::vector<std::weak_ptr<void>> recorders;  // live sample buffers
};
Totals& S() {
    static Totals& totals = engine::ProcessState::Make<Totals>();
    return totals;
}

int CounterIndex(std::string_view name) {
    for (std::size_t i = 0; i < kCounters.size(); ++i)
        if (kCounters[i] == name) return static_cast<int>(i);
    return -1;
}

void EnsureHooks() {
    static const bool hooked = [] {
        App::AddHook(ePhase::EndOfFrame, [] { RenderStatsRecorder::SampleFrame(); });
        // The fresh Totals has no recorders in it: one started before the reset keeps the samples
        // it holds but receives no more.
        App::AddResetHook([] { S() = Totals{}; });
        return true;
    }();
    (void)hooked;
}

// Line strips and trails are drawn as two triangles per segment.
void AddStrip(std::array<std::int64_t, 3>& v, int points) {
    // Three points make one batch, 2 * 2 = 4 triangles and 2 * 3 = 6 vertices; a single point has
    // no segment and adds nothing.
    if (points < 2) return;
    v[0] += 1;
    v[1] += 2 * (points - 1);
    v[2] += 2 * points;
}
enum class StripKind { None, Line, Trail };

// Whether a renderer draws a line or a trail depends on its type alone: cast once per type.
StripKind StripKindOf(const Renderer* r) {
    static std::unordered_map<const std::type_info*, StripKind> kinds;
    const std::type_info* type = &typeid(*r);
    auto it = kinds.find(type);
    if (it == kinds.end()) {
        const StripKind kind = dynamic_cast<const LineRenderer*>(r)    ? StripKind::Line
                               : dynamic_cast<const TrailRenderer*>(r) ? StripKind::Trail
                                                                       : StripKind::None;
        it = kinds.emplace(type, kind).first;
    }
    return it->second;
}
}  // namespace

RenderStatsRecorder RenderStatsRecorder::StartNew(std::string_view counterName, int capacity) {
    EnsureHooks();
    RenderStatsRecorder r;
    if (CounterIndex(counterName) < 0) {
        Debug::LogWarning(
            fmt::format("RenderStats: unknown counter '{}'; known counters are \"Batches Count\", "
                        "\"Triangles Count\" and \"Vertices Count\"",
                        counterName));
        return r;
    }
    r._samples = std::make_shared<Samples>();
    r._samples->counter = std::string(counterName);
    // At least 1: with a capacity of 0, SampleFrame would drop each sample right after adding it.
    r._samples->capacity = static_cast<std::size_t>(std::max(capacity, 1));
    S().recorders.push_back(r._samples);
    return r;
}

std::int64_t RenderStatsRecorder::LastValue() const {
    return _samples && !_samples->values.empty() ? _samples->values.back() : 0;
}

int RenderStatsRecorder::Count() const { return _samples ? static_cast<int>(_samples->values.size()) : 0; }

// Releases this copy's hold only; another copy of the recorder shares the buffer and keeps it
// sampled.
void RenderStatsRecorder::Dispose() { _samples.reset(); }

std::int64_t RenderStatsRecorder::Current(std::string_view counterName) {
    const int i = CounterIndex(counterName);
    if (i < 0) return 0;
    // One count fills all three values and clears the flag, so asking for the other counters
    // before the next frame end costs no second walk.
    if (S().stale) S().values = CountRenderers();
    S().stale = false;
    return S().values[static_cast<std::size_t>(i)];
}

// Walking every renderer costs a good part of a frame: with no recorder running the counters are
// only counted when asked for.
void RenderStatsRecorder::SampleFrame() {
    auto& recorders = S().recorders;
    recorders.erase(
        std::remove_if(recorders.begin(), recorders.end(), [](const std::weak_ptr<void>& w) { return w.expired(); }),
        recorders.end());
    if (recorders.empty()) {
        S().stale = true;
        return;
    }
    const std::array<std::int64_t, 3> v = CountRenderers();
    S().values = v;
    S().stale = false;
    for (const std::weak_ptr<void>& w : recorders) {
        // Expired buffers were erased above, and StartNew registers known counter names only, so
        // the index is not -1 here.
        auto p = std::static_pointer_cast<Samples>(w.lock());
        p->values.push_back(v[static_cast<std::size_t>(CounterIndex(p->counter))]);
        while (p->values.size() > p->capacity) p->values.pop_front();
    }
}

std::array<std::int64_t, 3> RenderStatsRecorder::CountRenderers() {
    std::array<std::int64_t, 3> v{};
    for (Renderer* r : Renderer::all()) {
        if (!IsLive(r) || !r->isActiveAndEnabled()) continue;
        const StripKind kind = StripKindOf(r);
        if (kind == StripKind::Line) {
            const auto* line = dynamic_cast<const LineRenderer*>(r);
            // A closed loop has one more segment, back to its start: 4 points count as 5, giving 8
            // triangles and 10 vertices.
            AddStrip(v, line->positionCount() + (line->loop() && line->positionCount() > 2 ? 1 : 0));
            continue;
        }
        if (kind == StripKind::Trail) {
            AddStrip(v, dynamic_cast<const TrailRenderer*>(r)->positionCount());
            continue;
        }
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        // One batch per sub-mesh drawn with a material.
        const int slots = std::min(mesh->subMeshCount(), static_cast<int>(r->sharedMaterials().size()));
        for (int s = 0; s < slots; ++s) {
            if (!r->sharedMaterials()[static_cast<std::size_t>(s)]) continue;
            v[0] += 1;
            v[1] += static_cast<std::int64_t>(mesh->GetIndexCount(s) / 3);
        }
        // Added once per renderer, outside the slot loop, because the count is the whole mesh's
        // and not a sub-mesh's.
        if (slots > 0) v[2] += static_cast<std::int64_t>(mesh->vertexCount());
    }
    return v;
}

}  // namespace engine
