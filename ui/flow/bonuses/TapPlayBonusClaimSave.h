// Keeps the level's tap-play bonus claim in the save until it is granted: the pending bonus
// weapons and the level whose claim is used. The merge manager holds both only in memory, so
// without this a claim paid for (by ad or currency) was lost on a restart and the weapon bonus
// could be claimed again in the same level.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace Vexa::Game::UI::Bonuses {

class TapPlayBonusClaimSave final : public engine::Behaviour {
public:
    // Gives the merge manager back the saved claim of the current level, once per launch.
    void Restore();
    // Writes the merge manager's claim into the save when it changed.
    void Store();

    void OnEnable() override;
    void OnDisable() override;

private:
    void SubscribeMerge();

    bool restored = false;
    bool restoring = false;
    engine::ScopedSubscription _pendingSubscription, _boostSubscription, _levelLoadListening;
};

}  // namespace Vexa::Game::UI::Bonuses
