// Stands in a level layout where a gate goes: when the level runs it places the current era's
// gate template of its kind under its container and initialises it with its starting value.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

class DB_Era;
class DB_LevelObject;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Gates {

class GateController;

class GateGenerator : public engine::Cloneable<GateGenerator, engine::Behaviour> {
public:
    void Init();
    // Removes the placed gate and everything else under the container.
    void ClearGate();
    // The template of the era's first gate row of that kind; none when missing.
    static engine::GameObject* GetGatePrefabFromEra(DB_Era* _era, DB_LevelObject* _gateType);
    void InitializeGateController(GateController* _controller);

    GateController* SpawnedController() const { return gateController.get(); }

    // Scene values.
    engine::Ref<engine::Transform> container;
    DB_LevelObject* levelObjectPrefab = nullptr;
    float currentValue = 1.f;

    bool operator==(const GateGenerator&) const = default;

protected:
    void Start() override;

private:
    engine::Transient<engine::Ref<engine::GameObject>> spawnedGate;
    engine::Transient<engine::Ref<GateController>> gateController;
    engine::Transient<DB_Era*> currentEra{nullptr};
};

}  // namespace Vexa::Game::Components::Gates
