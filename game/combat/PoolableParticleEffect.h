// A pooled particle effect: plays when taken and, unless it loops, returns itself once its
// particles are done.
#pragma once
#include <memory>
#include <string>

#include "core/IPoolable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace engine {
class ParticleSystem;
}

namespace Vexa::Game::Components::Pooling {

class PoolableParticleEffect final : public engine::Cloneable<PoolableParticleEffect, engine::Behaviour>,
                                     public IPoolable {
public:
    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string _poolId) override { poolId = std::move(_poolId); }
    void OnGetFromPool() override;
    void OnReturnToPool() override;

    // Ends the effect now and gives it back; without a pool it stops and deactivates instead.
    void StopAndReturn();

    bool operator==(const PoolableParticleEffect&) const = default;

    // Scene values.
    engine::Transient<engine::Ref<engine::ParticleSystem>> particleSystem;
    bool autoReturn = true;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    tasks::Task<> ReturnToPoolAfterDelay(float _delay, tasks::CancellationToken _token);

    std::string poolId;
    engine::Transient<tasks::CancellationTokenSource> destroyCts;
    // Bumped on every take and return, so a timed return of an earlier use never queues this
    // instance a second time.
    engine::Transient<int> useCount{0};
};

}  // namespace Vexa::Game::Components::Pooling
