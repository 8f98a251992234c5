// Cost of one frame with many running tweens: the tween pass dominates an otherwise empty frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace {

void BM_FloatTweens(benchmark::State& state) {
    engine::App::ResetAll();
    const int count = static_cast<int>(state.range(0));
    // Sized once and never grown: the tweens' lambdas keep raw pointers to its elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(static_cast<size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Durations step by a millisecond, from 1 s for the first to about 11 s for the last of
        // 10,000, so the tweens do not all turn round in the same frame. They loop without end
        // because the library picks the iteration count, and finite ones could run out while being
        // timed.
        tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::InOutSine);
    }
    for (auto _ : state) engine::App::Step(1.f / 60);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
    // Runs while the values still exist, as the endless tweens point into them.
    engine::App::ResetAll();
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TransformMoves(benchmark::State& state) {
    engine::App::ResetAll();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Mover");
        // Every move lasts 2 s, so all of them turn round together, about every 120 steps.
        tween::DOMove(go->transform(), {0.f, 1.f, static_cast<float>(i)}, 2.f)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetLink(go);
    }
    for (auto _ : state) engine::App::Step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    engine::App::ResetAll();
}
BENCHMARK(BM_TransformMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Sequences(benchmark::State& state) {
    engine::App::ResetAll();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        auto seq = tween::Sequence::Create();
        // One pass takes 0.5 + 0.25 + 0.5 = 1.25 s, about 75 steps, and ends at the 0 it began
        // from, so a restart makes no jump.
        seq.Append(tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f))
            .AppendInterval(0.25f)
            .Append(tween::To([v] { return *v; }, [v](float x) { *v = x; }, 0.f, 0.5f));
        seq.SetLoops(-1);
    }
    for (auto _ : state) engine::App::Step(1.f / 60);
    benchmark::DoNotOptimize(values.data());
    // An item is a whole sequence, not each of its two tweens.
    state.SetItemsProcessed(state.iterations() * count);
    engine::App::ResetAll();
}
BENCHMARK(BM_Sequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
