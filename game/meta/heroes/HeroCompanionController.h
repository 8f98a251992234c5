// Shows the companion model of each equipped hero under the anchor of its slot; it follows the
// loadout and the level loads and only displays.
#pragma once
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Hero;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Hero {

class HeroCompanionController final : public engine::Behaviour {
public:
    void RefreshCompanions();
    void EnsureBuffers();
    void HandleOnLevelLoad(const Core::EventPayload* _eventData);

    engine::GameObject* SpawnedVisual(int _slot) const;
    DB_Hero* SpawnedHero(int _slot) const;

    std::vector<engine::Transform*> slotContainers;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<engine::GameObject>> spawnedVisuals;
    std::vector<DB_Hero*> spawnedHeroes;
    bool listening = false;
    engine::ScopedSubscription loadoutSubscription, levelLoadListening;  // last: the handlers use the members above
};

}  // namespace Vexa::Game::Components::Hero
