// The cost of one frame: 10,000 live components with an Update and 1,000 tasks waiting on
// delays of scaled time.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Tasks.h"

namespace {

constexpr int kComponents = 10'000;
constexpr int kTasks = 1'000;
constexpr float kFrame = 1.f / 60;

class Spinner : public engine::Behaviour {
public:
    void Update() override { transform()->SetLocalPosition(transform()->localPosition() + glm::vec3(0, 0, 0.1f)); }
};

// Waits again and again, each on its own delay, so some resume in most frames.
tasks::Task<> Waiter(int index, tasks::CancellationToken token) {
    while (!token.IsCancellationRequested())
        co_await tasks::Delay(50 + index % 450, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
}

void BM_Frame(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::App::ResetAll();
    // A hundred roots with a hundred children each, as a level's objects are grouped.
    for (int root = 0; root < kComponents / 100; ++root) {
        engine::GameObject* group = engine::GameObject::Create("group");
        for (int i = 0; i < 100; ++i) engine::GameObject::Create("item", group->transform())->AddComponent<Spinner>();
    }
    const bool withTasks = state.range(0) != 0;
    tasks::CancellationTokenSource cts;
    if (withTasks)
        for (int i = 0; i < kTasks; ++i) Waiter(i, cts.Token()).Forget();
    engine::App::Step(kFrame);  // the first frame runs every Start
    for (auto _ : state) engine::App::Step(kFrame);
    cts.Cancel();
    engine::App::Step(kFrame);
    state.counters["components"] = kComponents;
    state.counters["tasks"] = withTasks ? kTasks : 0;
    engine::App::ResetAll();
}

// Has nothing to do in the update passes (most of a level's behaviours are so).
class Idle : public engine::Behaviour {
public:
    void Start() override { _started = true; }

private:
    bool _started = false;
};

// The same frame beside 10,000 behaviours without update hooks, which the passes leave out; with
// arg 1, 100 objects with such a behaviour and a Spinner are also made and destroyed each frame.
void BM_FrameWithIdle(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::App::ResetAll();
    for (int root = 0; root < kComponents / 100; ++root) {
        engine::GameObject* group = engine::GameObject::Create("group");
        for (int i = 0; i < 100; ++i) {
            engine::GameObject::Create("item", group->transform())->AddComponent<Spinner>();
            engine::GameObject::Create("idle", group->transform())->AddComponent<Idle>();
        }
    }
    const bool churn = state.range(0) != 0;
    std::vector<engine::GameObject*> spawned;
    engine::App::Step(kFrame);
    for (auto _ : state) {
        if (churn) {
            for (engine::GameObject* go : spawned) engine::Destroy(go);
            spawned.clear();
            for (int i = 0; i < 100; ++i) {
                engine::GameObject* go = engine::GameObject::Create("spawned");
                go->AddComponent<Idle>();
                go->AddComponent<Spinner>();
                spawned.push_back(go);
            }
        }
        engine::App::Step(kFrame);
    }
    state.counters["components"] = kComponents;
    state.counters["idle"] = kComponents;
    engine::App::ResetAll();
}

}  // namespace

// Arg 0: components only; arg 1: components and the waiting tasks.
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
