// What the road areas that spend the squad's whole Water balance share: the squad's touch that
// starts them, the crawl while they are active, the spacing of the units they send, and the end
// once the last unit has landed (a completion delay after it).
#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
}
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
}

namespace Vexa::Game::Components::Track {

class WaterSpendArea : public engine::Behaviour {
public:
    static constexpr float AREA_SPEED = 0.5f;
    static constexpr float CURRENCY_JUMP_DURATION = 0.8f;

    bool IsActive() const { return isActive; }
    bool operator==(const WaterSpendArea&) const = default;

    // Scene values.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    float currencySpawnDelay = 0.4f;
    float maxTotalTime;
    float minDelay;
    float completionDelay = 1.f;

protected:
    WaterSpendArea(float defaultMaxTotalTime, float defaultMinDelay)
        : maxTotalTime(defaultMaxTotalTime), minDelay(defaultMinDelay) {}

    // Listens to the detector while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Moves along the road while active.
    void Update() override;

    virtual void OnPlayerInteraction(Weapons::WeaponInteraction* _weapon) = 0;
    // The end: true after the units were sent, false when there was nothing to send.
    virtual void Complete(bool _afterUnits) = 0;

    static int Milliseconds(float seconds);
    // The wait between two units: the spawn delay, shortened so `_total` units fit in
    // maxTotalTime but never below minDelay.
    float SpawnDelay(std::int64_t _total) const;
    // Once the units still in flight have landed (a jump's time), the end after the delay.
    tasks::Task<> CompleteWithRemainingParticlesInFlight(std::int64_t _inFlight);
    tasks::Task<> CompleteWithDelay();

    engine::Transient<bool> isActive{false};
    engine::Transient<bool> isConsumingCurrency{false};
    engine::Transient<std::int64_t> completedParticles{0};
    engine::Transient<std::int64_t> totalParticlesToSpawn{0};
    engine::Transient<tasks::CancellationTokenSource> lifetime;

private:
    engine::ScopedSubscription interaction;
};

}  // namespace Vexa::Game::Components::Track
