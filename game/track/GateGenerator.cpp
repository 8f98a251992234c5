/*
 * Places one gate under the container and hands it its kind and starting value. Start runs Init
 * during play only; Init clears the previous gate, looks up the prefab in the current era by gate
 * kind, instantiates it, resets its local pose and initialises its GateController. A missing era,
 * kind or prefab is logged and ends Init early, with the old gate already cleared.
 */
#include "game/track/GateGenerator.h"

#include <vector>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_Gates.h"
#include "data/world/DB_LevelObject.h"
#include "game/track/GateController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Gates {

void GateGenerator::Start() {
    if (engine::Application::isPlaying()) Init();
}

void GateGenerator::Init() {
    // Comes first so that a repeated Init replaces the gate instead of adding a second one.
    ClearGate();
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!era) {
        engine::Debug::LogError(
            "GateGenerator: Current era is null. Please ensure the player progress is initialized correctly.", this);
        return;
    }
    currentEra = era;
    if (!levelObjectPrefab) {
        engine::Debug::LogError(
            "GateGenerator: LevelObjectPrefab is not set. Please assign a level object prefab in the inspector.", this);
        return;
    }
    engine::GameObject* prefab = GetGatePrefabFromEra(era, levelObjectPrefab);
    if (!prefab) {
        engine::Debug::LogWarning("GateGenerator: Gate prefab not found for gate type '" +
                                      levelObjectPrefab->RowName() + "' in era '" + era->RowName() +
                                      "'. Please ensure the gate is configured in the database.",
                                  this);
        return;
    }
    // Outside play nothing is instantiated, and since ClearGate has just emptied spawnedGate, Init
    // ends at the null check below.
    if (engine::Application::isPlaying()) spawnedGate = engine::Instantiate(prefab, container.get());
    engine::GameObject* gate = spawnedGate.get();
    if (!gate) return;
    // The local pose is reset so that the gate stands exactly at the container, whatever pose its
    // prefab was saved with.
    gate->transform()->SetLocalPosition(glm::vec3(0.f));
    gate->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    gate->transform()->SetLocalScale(glm::vec3(1.f));
    if (GateController* controller = gate->GetComponent<GateController>()) {
        gateController = controller;
        InitializeGateController(controller);
        engine::Debug::Log(
            "GateGenerator: Successfully spawned and initialized gate prefab for era '" + era->RowName() + "'.", this);
    } else {
        // Such a gate stays in place, but it receives no kind or starting value.
        engine::Debug::LogWarning("GateGenerator: Gate prefab does not have a GateController component.", this);
    }
}

engine::GameObject* GateGenerator::GetGatePrefabFromEra(DB_Era* _era, DB_LevelObject* _gateType) {
    if (!_era || !_gateType) return nullptr;
    const std::vector<DB_Gates*> gates = _era->Gates();
    if (gates.empty()) {
        engine::Debug::LogWarning("GateGenerator: No gates found in era '" + _era->RowName() + "'.");
        return nullptr;
    }
    for (DB_Gates* gate : gates) {
        // Kinds are matched by id, not by pointer. The first match decides: if its prefab is null,
        // later rows are not tried and Init reports the prefab as not found.
        if (gate && gate->GateType() && gate->GateType()->Id() == _gateType->Id()) return gate->Prefab();
    }
    engine::Debug::LogWarning("GateGenerator: No gate found with GateType '" + _gateType->RowName() + "' in era '" +
                              _era->RowName() + "'.");
    return nullptr;
}

void GateGenerator::InitializeGateController(GateController* _controller) {
    if (!_controller) {
        engine::Debug::LogError("GateGenerator: GateController is null. Cannot initialize.", this);
        return;
    }
    _controller->InitializeGate(levelObjectPrefab, currentValue);
}

void GateGenerator::ClearGate() {
    const bool playing = engine::Application::isPlaying();
    if (playing && spawnedGate) engine::Destroy(spawnedGate.get());
    // The references are dropped even outside play, while objects are destroyed only during play.
    spawnedGate = nullptr;
    gateController = nullptr;
    engine::Transform* parent = container.get();
    if (!playing || !parent) return;
    std::vector<engine::GameObject*> children;
    // The children are collected before the first one is destroyed, so that removals cannot shift
    // the indexes of this walk.
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace Vexa::Game::Components::Gates
