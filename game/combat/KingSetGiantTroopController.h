// King gear set: while its bonus is active in the main menu or a run, the first armed troop is
// scaled up by the number of active troops and every other troop is hidden; the squad's fire
// power moves to that troop through the King factors of the weapon formulas.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::Components::Player {

class PlayerWeaponSpawner;

class KingSetGiantTroopController final : public engine::Cloneable<KingSetGiantTroopController, engine::Behaviour> {
public:
    struct GiantTroopScaleEntry {
        int TroopCount = 0;
        float ScaleMultiplier = 1.f;
        bool operator==(const GiantTroopScaleEntry&) const = default;
    };

    float ResolveLeadScaleMultiplier(int _activeTroopCount) const;
    void ApplyGiantTroopVisual();
    void RestoreVisuals();
    void ApplyBonusState(bool _active);

    bool operator==(const KingSetGiantTroopController&) const = default;

    // Scene values.
    engine::Ref<PlayerWeaponSpawner> weaponSpawner;
    std::vector<GiantTroopScaleEntry> scaleByTroopCount{{2, 1.15f}, {3, 1.25f}, {4, 1.35f}, {5, 1.45f}, {6, 1.55f}};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Saved {
        engine::Ref<engine::Transform> transform;
        glm::vec3 scale;
    };
    static bool KingActive();
    void Listen(bool _start);
    void OnActiveTroopCountChanged();

    engine::Transient<std::unordered_map<const engine::Transform*, Saved>> savedScales;
    engine::Transient<Core::EventListener> levelLoad, levelStart, levelFinish, troopCount, setBonus;
    engine::Transient<std::vector<engine::ScopedSubscription>> listenings;  // last: the listeners use the members above
};

}  // namespace Vexa::Game::Components::Player
