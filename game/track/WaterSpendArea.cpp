/*
 * Runs the course that road areas spending Water have in common. While the area is enabled, the
 * detector's event is passed to the subclass through OnPlayerInteraction; while it is active,
 * Update moves it forward. The two coroutines space out the ending and then call the subclass's
 * Complete. Their waits carry the lifetime token, which OnDestroy cancels.
 */
#include "game/track/WaterSpendArea.h"

#include <algorithm>
#include <cmath>

#include "game/combat/InteractionDetector.h"
#include "game/track/PlayerWaterCounter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/Tween.h"

namespace Vexa::Game::Components::Track {

void WaterSpendArea::OnEnable() {
    if (auto* detector = playerInteractionDetector.get()) {
        engine::Ref<WaterSpendArea> self(this);
        interaction = detector->ActionOnInteraction.SubscribeScoped([self](Weapons::WeaponInteraction* w) {
            if (self) self->OnPlayerInteraction(w);
        });
    }
}

// An area taken down with its level while it spends or counts the squad's Water (entered, not yet
// completed) stops and leaves no counter showing over the next level's squad.
void WaterSpendArea::OnDisable() {
    interaction.Reset();
    if (!isActive && !isConsumingCurrency) return;
    isConsumingCurrency = false;
    if (auto* counter = Player::PlayerWaterCounter::OfSquad(); counter && counter->IsSessionActive())
        counter->HideWaterCounter();
}

void WaterSpendArea::OnDestroy() {
    lifetime.Cancel();
    tween::Kill(gameObject());
    tween::Kill(transform());
}

void WaterSpendArea::Update() {
    if (!isActive) return;
    engine::Transform* t = transform();
    t->SetPosition(t->position() + glm::vec3(0.f, 0.f, AREA_SPEED * engine::Time::deltaTime()));
}

int WaterSpendArea::Milliseconds(float seconds) {
    return static_cast<int>(std::lround(std::max(0.f, seconds) * 1000.f));
}

// With a spawn delay of 0.4, a maxTotalTime of 2 and a minDelay of 0.05, 4 units need 1.6 s and
// keep 0.4, 10 units are spaced 0.2 apart, and 100 units are held at 0.05 and take 5 s.
float WaterSpendArea::SpawnDelay(std::int64_t _total) const {
    if (_total <= 0 || currencySpawnDelay * static_cast<float>(_total) <= maxTotalTime) return currencySpawnDelay;
    return std::max(minDelay, maxTotalTime / static_cast<float>(_total));
}

tasks::Task<> WaterSpendArea::CompleteWithRemainingParticlesInFlight(std::int64_t _inFlight) {
    engine::Ref<WaterSpendArea> self(this);
    tasks::CancellationToken token = lifetime.Token();
    // With nothing in flight the 800 ms jump wait is skipped and just the completion delay
    // remains.
    if (_inFlight > 0)
        co_await tasks::Delay(Milliseconds(CURRENCY_JUMP_DURATION), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
    // The area may have been destroyed during the wait, so it is checked before its fields are
    // touched.
    if (!self) co_return;
    isConsumingCurrency = false;
    co_await CompleteWithDelay();
}

tasks::Task<> WaterSpendArea::CompleteWithDelay() {
    engine::Ref<WaterSpendArea> self(this);
    co_await tasks::Delay(Milliseconds(completionDelay), tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                          lifetime.Token());
    if (self) Complete(true);
}

}  // namespace Vexa::Game::Components::Track
