/*
 * Plays a particle system when the instance is taken and hands the instance back through
 * PoolManager, after a timed wait or on request. Takes and returns both advance useCount, and a
 * waiting return compares it with the value it started from. Destroying the component cancels the
 * waits.
 */
#include "game/combat/PoolableParticleEffect.h"

#include <algorithm>

#include "game/combat/PoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::Components::Pooling {

void PoolableParticleEffect::Awake() {
    if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
}

void PoolableParticleEffect::OnDestroy() { destroyCts.Cancel(); }

void PoolableParticleEffect::OnGetFromPool() {
    ++useCount;
    engine::ParticleSystem* system = particleSystem.get();
    if (!system) return;
    system->Play();
    const auto& main = system->main();
    // A looping system has no end to wait for and stays out until someone returns it. The lifetime
    // is added for particles emitted last: 2 s of duration and 1.5 s of lifetime give a wait of
    // 3500 ms.
    if (autoReturn && !main.loop && main.duration > 0.f)
        ReturnToPoolAfterDelay(main.duration + main.startLifetime, destroyCts.Token()).Forget();
}

tasks::Task<> PoolableParticleEffect::ReturnToPoolAfterDelay(float _delay, tasks::CancellationToken _token) {
    engine::Ref<PoolableParticleEffect> self(this);
    // Taken (1), returned early (2) and taken again (3): the first wait holds 1 and gives up, the
    // second holds 3 and returns the instance.
    const int use = useCount;
    try {
        co_await tasks::Delay(static_cast<int>(_delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, _token);
    } catch (const tasks::OperationCanceled&) {
        co_return;
    }
    // The reference is tested first, since useCount is a member and can't be read once the
    // component is gone.
    if (!self || use != useCount) co_return;  // given back early and maybe taken again since
    PoolManager* manager = PoolManager::Instance();
    if (manager && !poolId.empty()) manager->Return(this);
}

void PoolableParticleEffect::StopAndReturn() {
    PoolManager* manager = PoolManager::Instance();
    if (manager && !poolId.empty()) {
        // Throws std::out_of_range when the id names no pool of this type; the fallback below
        // covers only a missing manager or an empty id.
        manager->Return(this);
        return;
    }
    if (engine::ParticleSystem* system = particleSystem.get())
        system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    gameObject()->SetActive(false);
}

void PoolableParticleEffect::OnReturnToPool() {
    // Outdates a timed return that is still waiting.
    ++useCount;
    if (engine::ParticleSystem* system = particleSystem.get()) {
        system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        system->Clear();
    }
}

}  // namespace Vexa::Game::Components::Pooling
