/*
 * Fills a slot in the level with the template the current era supplies. Init empties the
 * container, finds the era, asks the subclass for a prefab and places an instance of it. The
 * subclasses differ only in their message texts and in which era rows they read. Since clearing
 * comes first, a failed check leaves the slot empty rather than showing an earlier template.
 */
#include "game/track/EraTemplateGenerator.h"

#include <vector>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_CleaningZone.h"
#include "data/world/DB_Collectibles.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelObject.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Track {

void EraTemplateGenerator::Start() {
    if (engine::Application::isPlaying()) Init();
}

void EraTemplateGenerator::Init() {
    // Makes Init repeatable: a second call replaces the placed object instead of adding another.
    Clear();
    const std::string name = GeneratorName();
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!era) {
        engine::Debug::LogError(
            name + ": Current era is null. Please ensure the player progress is initialized correctly.", this);
        return;
    }
    currentEra = era;
    if (!levelObjectPrefab) {
        engine::Debug::LogError(
            name + ": LevelObjectPrefab is not set. Please assign a level object prefab in the inspector.", this);
        return;
    }
    engine::GameObject* prefab = TemplateFromEra(era);
    if (!prefab) {
        // NotFoundText ends with an opening quote, which the text after the row name closes.
        engine::Debug::LogWarning(name + ": " + NotFoundText() + era->RowName() + "'.", this);
        return;
    }
    spawned = engine::Instantiate(prefab, container.get());
    if (engine::GameObject* placed = spawned.get()) {
        // Zero position, identity rotation and unit scale make the instance sit exactly as its
        // container does, whatever the prefab's root holds.
        placed->transform()->SetLocalPosition(glm::vec3(0.f));
        placed->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        placed->transform()->SetLocalScale(glm::vec3(1.f));
    }
}

void EraTemplateGenerator::Clear() {
    // Destroyed by its own reference because without a container the method returns before it
    // reaches the children.
    if (spawned) engine::Destroy(spawned.get());
    spawned = nullptr;
    engine::Transform* parent = container.get();
    if (!parent) return;
    // The children are collected before any is destroyed, so that removals cannot shift the
    // indices being walked.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace Vexa::Game::Components::Track

namespace Vexa::Game::Components::Collectibles {

engine::GameObject* CollectibleGenerator::GetCollectiblePrefabFromEra(const DB_Era* _era) {
    if (!_era) return nullptr;
    const std::vector<DB_Collectibles*> rows = _era->Collectibles();
    // Only the first row counts: if it is null, later rows are not tried, and Init reports the
    // null as a missing prefab.
    return rows.empty() || !rows.front() ? nullptr : rows.front()->prefab();
}

}  // namespace Vexa::Game::Components::Collectibles

namespace Vexa::Game::Components::CleaningZones {

engine::GameObject* CleaningZoneGenerator::GetCleaningZonePrefabFromEra(const DB_Era* _era) {
    if (!_era) return nullptr;
    const std::vector<DB_CleaningZone*> rows = _era->CleaningZone();
    // Same first-row rule as for collectibles, so the order of the era's rows decides which zone
    // appears.
    return rows.empty() || !rows.front() ? nullptr : rows.front()->prefab();
}

}  // namespace Vexa::Game::Components::CleaningZones
