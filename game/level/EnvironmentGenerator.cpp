/*
 * Replaces the scenery under the container and keeps its combined mesh up to date. Init clears the
 * old copy, places the new one and asks for a combine, which in play waits a frame in a coroutine
 * guarded by combinePending. Outside play nothing is spawned or destroyed, and the combine runs at
 * once. Later shifts move what is under the same container and have the combiner refresh its known
 * sources.
 */
#include "game/level/EnvironmentGenerator.h"

#include <string>
#include <vector>

#include "data/world/DB_LevelPrefab.h"
#include "game/level/ForwardRegionPathUtilities.h"
#include "game/level/MeshCombiner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerPath {

void EnvironmentGenerator::Init(const DB_LevelPrefab* levelPrefabEntity) {
    // Clearing comes before the checks, so an Init that fails on its level prefab does not leave
    // the previous era's scenery standing.
    ClearEnvironment();
    if (!container) {
        engine::Debug::LogError(
            "EnvironmentGenerator: Container is not assigned. Please assign a container transform in the inspector.");
        return;
    }
    if (levelPrefabEntity == nullptr) {
        engine::Debug::LogWarning("EnvironmentGenerator: LevelPrefabEntity is null. Cannot spawn environment prefab.");
        return;
    }
    engine::GameObject* prefab = levelPrefabEntity->EnvironmentPrefab();
    if (prefab == nullptr) {
        engine::Debug::LogWarning("EnvironmentGenerator: Environment prefab not found in LevelPrefab '" +
                                  levelPrefabEntity->name() + "'.");
        return;
    }
    if (engine::Application::isPlaying()) spawnedEnvironment = engine::Instantiate(prefab, container.get());
    if (engine::GameObject* copy = spawnedEnvironment.get()) {
        // The local pose is reset so that the copy sits exactly on the container, whatever pose
        // the template was saved with.
        copy->transform()->SetLocalPosition(glm::vec3(0.f));
        copy->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        copy->transform()->SetLocalScale(glm::vec3(1.f));
    }
    if (!meshCombiner) return;
    if (engine::Application::isPlaying()) ScheduleCombineMeshes();
    else meshCombiner->CombineMeshes(false);
}

void EnvironmentGenerator::ClearEnvironment() {
    const bool playing = engine::Application::isPlaying();
    if (spawnedEnvironment && playing) engine::Destroy(spawnedEnvironment.get());
    spawnedEnvironment = nullptr;
    if (!container || !playing) return;
    std::vector<engine::GameObject*> children;
    // The children are collected first, so the walk by index does not depend on whether destroying
    // one changes the child count.
    for (int i = 0; i < container->childCount(); ++i) children.push_back(container->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

void EnvironmentGenerator::CloseEnvironment() {
    if (spawnedEnvironment) spawnedEnvironment->SetActive(false);
}

void EnvironmentGenerator::ApplyForwardRegionShift(engine::Transform* pathRoot, float cutLocalZ,
                                                   const glm::vec3& worldOffset, float epsilon, bool deferCombine) {
    if (pathRoot == nullptr || !container) return;
    ForwardRegionPathUtilities::ShiftBeyondCut(container.get(), pathRoot, cutLocalZ, worldOffset, epsilon);
    // With deferCombine the transforms have moved but the combined mesh has not, and it is up to
    // the caller to have it combined.
    if (!deferCombine && meshCombiner) meshCombiner->CombineMeshesRefreshingKnownSources(false);
}

void EnvironmentGenerator::ScheduleCombineMeshes() {
    if (combinePending) return;
    combinePending = true;
    StartCoroutine(CombineMeshesAfterFrame());
}

engine::Routine EnvironmentGenerator::CombineMeshesAfterFrame() {
    co_yield nullptr;
    // Lowered before combining, so a request made from here on schedules a new pass instead of
    // being dropped.
    combinePending = false;
    // Tested again because the combiner may have gone during the frame of waiting.
    if (meshCombiner) meshCombiner->CombineMeshes(false);
}

}  // namespace Vexa::Game::Components::RunnerPath
