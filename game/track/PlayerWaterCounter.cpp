/*
 * Runs the squad's water label as a session. ShowWaterCounter opens it with a positive total, the
 * set and decrement calls change the amount only while it is open, and HideWaterCounter zeroes the
 * amount and closes it. Reaching 0 does not close it, so whoever opens a session has to end it
 * with HideWaterCounter.
 */
#include "game/track/PlayerWaterCounter.h"

#include <algorithm>
#include <string>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "game/track/TrackPlayer.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::Components::Player {

PlayerWaterCounter* PlayerWaterCounter::OfSquad() {
    PlayerController* player = Track::CurrentPlayer();
    return player ? player->gameObject()->GetComponentInChildren<PlayerWaterCounter>(true) : nullptr;
}

void PlayerWaterCounter::Awake() {
    if (auto* hide = fbHide.get())
        if (auto* events = hide->GetZelvoPlayerEvents()) {
            engine::Ref<PlayerWaterCounter> self(this);
            // The Ref lets the callback notice that the counter is gone. If a new session opens
            // while the hide animation still plays, the late completion leaves its label alone.
            hideHook = events->AddOnCompletePlayingScoped([self] {
                if (self && !self->isWaterCounterSessionActive) self->RefreshLabel();
            });
        }
}

void PlayerWaterCounter::OnDestroy() { hideHook.Reset(); }

void PlayerWaterCounter::ShowWaterCounter(std::int64_t _total) {
    if (_total <= 0) {
        engine::Debug::LogWarning("PlayerWaterCounter: Cannot show counter with amount <= 0.", this);
        return;
    }
    currentWaterAmount = _total;
    isWaterCounterSessionActive = true;
    RefreshLabel();
    if (auto* show = fbShow.get()) show->PlayAnimation();
}

void PlayerWaterCounter::SetWaterCounterAmount(std::int64_t _amount) {
    if (!isWaterCounterSessionActive) return;
    // An amount below 0 is held at 0, so -3 shows "0", and the session stays open.
    currentWaterAmount = std::max<std::int64_t>(0, _amount);
    RefreshLabel();
}

void PlayerWaterCounter::DecrementWaterCounter() {
    if (!isWaterCounterSessionActive || currentWaterAmount <= 0) return;
    --currentWaterAmount;
    RefreshLabel();
}

void PlayerWaterCounter::HideWaterCounter() {
    currentWaterAmount = 0;
    isWaterCounterSessionActive = false;
    RefreshLabel();
    if (auto* hide = fbHide.get()) hide->PlayAnimation();
}

void PlayerWaterCounter::RefreshLabel() {
    if (auto* label = waterCounterText.get()) label->SetText(std::to_string(currentWaterAmount));
}

}  // namespace Vexa::Game::Components::Player
