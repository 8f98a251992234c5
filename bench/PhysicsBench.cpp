// Cost of a fixed step on a long track: 500 bullets sphere-casting ahead of themselves against
// 300 colliders spread over 400 m, as the squad's shots do, plus the physics step that moves the
// bullets and finds trigger contacts.
#include <benchmark/benchmark.h>

#include <array>
#include <random>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr float kTrackLength = 400.f;
constexpr float kSpeed = 30.f;
constexpr float kCastRadius = 0.15f;

int g_hits = 0;

// Casts ahead every fixed step like a bullet, and wraps round to the track's start at its end.
class BulletCaster : public Behaviour {
public:
    explicit BulletCaster(int mask) : _mask(mask) {}
    void FixedUpdate() override {
        const glm::vec3 position = transform()->position();
        if (position.z > kTrackLength) {
            transform()->SetPosition({position.x, position.y, 0.f});
            return;
        }
        RaycastHit hit;
        const float distance = std::max(kSpeed * Time::fixedDeltaTime() * 2.f, 0.5f);
        if (Physics::SphereCast(position, kCastRadius, {0, 0, 1}, hit, distance, _mask)) ++g_hits;
    }

private:
    int _mask;
};

struct Track {
    Track(int colliders, int bullets) {
        Debug::SetEchoToStderr(false);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-3.f, 3.f), along(0.f, kTrackLength);
        const int targets = LayerMask::GetMask("Default", "Collectible");
        const int collectible = LayerMask::NameToLayer("Collectible");
        const int character = LayerMask::NameToLayer("Character");

        GameObject* road = GameObject::Create("Road");
        road->SetLayer(LayerMask::NameToLayer("Ground"));
        auto* slab = road->AddComponent<BoxCollider>();
        slab->SetCenter({0, -0.1f, kTrackLength / 2});
        slab->SetSize({8, 0.2f, kTrackLength});

        for (int i = 0; i < colliders; ++i) {
            GameObject* go = GameObject::Create("Target");
            go->transform()->SetPosition({across(random), 1.f, kTrackLength * i / colliders});
            switch (i % 3) {
                case 0: go->AddComponent<BoxCollider>()->SetSize({1.5f, 2.f, 0.5f}); break;
                case 1: go->AddComponent<SphereCollider>()->SetRadius(0.6f); break;
                case 2: go->AddComponent<CapsuleCollider>(); break;
            }
            if (i % 5 == 0) {  // pickups: triggers on their own layer
                go->SetLayer(collectible);
                go->GetComponent<Collider>()->SetIsTrigger(true);
            }
        }
        for (int i = 0; i < bullets; ++i) {
            GameObject* go = GameObject::Create("Bullet");
            go->SetLayer(character);
            go->transform()->SetPosition({across(random), 1.f, along(random)});
            go->AddComponent<SphereCollider>()->SetRadius(kCastRadius);
            auto* body = go->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
            body->AddForce({0, 0, kSpeed}, ForceMode::VelocityChange);
            go->AddComponent<BulletCaster>(targets);
        }
        App::Step(Time::fixedDeltaTime());  // Awake, Start and the first sync out of the way
    }
    testing::Harness harness;
};

// One frame of one fixed step: FixedUpdate (every bullet casts), then the physics step.
void BM_FixedStepWithBulletCasts(benchmark::State& state) {
    Track track(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    g_hits = 0;
    for (auto _ : state) App::Step(Time::fixedDeltaTime());
    state.counters["hits_per_step"] = benchmark::Counter(g_hits, benchmark::Counter::kAvgIterations);
    state.SetLabel("time is per fixed step");
}
BENCHMARK(BM_FixedStepWithBulletCasts)
    ->Args({500, 300})
    ->Args({100, 300})
    ->Args({500, 1000})
    ->Unit(benchmark::kMicrosecond);

// The casts alone, without the frame loop: 500 sphere casts into a caller's buffer.
void BM_SphereCastNonAlloc500(benchmark::State& state) {
    Track track(300, 0);
    std::array<RaycastHit, 8> hits{};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-3.f, 3.f), along(0.f, kTrackLength);
    std::array<glm::vec3, 500> origins;
    for (auto& o : origins) o = {across(random), 1.f, along(random)};
    const int mask = LayerMask::GetMask("Default", "Collectible");
    for (auto _ : state)
        for (const glm::vec3& o : origins)
            benchmark::DoNotOptimize(Physics::SphereCastNonAlloc(o, kCastRadius, {0, 0, 1}, hits, 1.2f, mask));
    state.SetLabel("time is per 500 casts");
}
BENCHMARK(BM_SphereCastNonAlloc500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
