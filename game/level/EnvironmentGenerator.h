// The scenery of the current era around the road: one copy of the era's environment template
// under the container, replaced on every level build and hidden once a rail slide begins.
#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class DB_LevelPrefab;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath {

class MeshCombiner;

class EnvironmentGenerator : public engine::Cloneable<EnvironmentGenerator, engine::Behaviour> {
public:
    engine::Transform* Container() const { return container.get(); }
    engine::GameObject* SpawnedEnvironment() const { return spawnedEnvironment.get(); }

    void Init(const DB_LevelPrefab* levelPrefabEntity);
    void ClearEnvironment();
    void CloseEnvironment();
    // Moves everything under the container beyond the cut (pathRoot's local z) by worldOffset,
    // hidden objects included.
    void ApplyForwardRegionShift(engine::Transform* pathRoot, float cutLocalZ, const glm::vec3& worldOffset,
                                 float epsilon, bool deferCombine = false);
    // Combines one frame later; a request while one is pending is covered by it.
    void ScheduleCombineMeshes();

    engine::Ref<engine::Transform> container;

    engine::Ref<MeshCombiner> meshCombiner;

    bool operator==(const EnvironmentGenerator&) const = default;

private:
    engine::Routine CombineMeshesAfterFrame();
    engine::Transient<bool> combinePending{false};
    engine::Transient<engine::Ref<engine::GameObject>> spawnedEnvironment;
};

}  // namespace Vexa::Game::Components::RunnerPath
