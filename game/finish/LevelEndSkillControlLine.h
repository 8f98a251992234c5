// A line across the path before the level end: the first troop to cross it lets a held
// meteor-shower skill play its feedback on every platform and, after the skill manager's delay,
// cut the columns' health, 10 points less per further platform. Once per level for all lines.
#pragma once
#include <memory>

#include "core/EventListener.h"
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

namespace Vexa::Game::Components::LevelEnd {

class LevelEndSkillControlLine final : public engine::Cloneable<LevelEndSkillControlLine, engine::Behaviour> {
public:
    void HandleOnLevelStart();
    void HandleOnPlayerInteraction(Weapons::WeaponInteraction* troop);
    tasks::Task<> DOApplyMeteorShowerHealthReductionAfterDelayAsync(int basePercent, tasks::CancellationToken token);

    bool operator==(const LevelEndSkillControlLine&) const = default;

    static bool HasAppliedSkillThisLevel() { return hasAppliedSkillThisLevel; }
    static void ResetStatics() { hasAppliedSkillThisLevel = false; }

    // Editor value; may be missing, and then the line never fires.
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CancelPendingCut();

    inline static bool hasAppliedSkillThisLevel = false;
    engine::Transient<std::unique_ptr<tasks::CancellationTokenSource>> meteorShowerApplyDelayCts;
    // Last: the handlers use the members above.
    engine::ScopedSubscription levelStartListening, interactionSubscription;
};

}  // namespace Vexa::Game::Components::LevelEnd
