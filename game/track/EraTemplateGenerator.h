// Stands in a level layout where a collectible pile or a cleaning zone goes: when the level
// runs it places the current era's template of its kind under its container.
#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

class DB_Era;
class DB_LevelObject;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Track {

class EraTemplateGenerator : public engine::Behaviour {
public:
    void Init();
    // Removes what was placed and everything else under the container.
    void Clear();
    engine::GameObject* Spawned() const { return spawned.get(); }

    // Scene values; the level object only has to be set.
    engine::Ref<engine::Transform> container;
    DB_LevelObject* levelObjectPrefab = nullptr;

    bool operator==(const EraTemplateGenerator&) const = default;

protected:
    // The generator's name in its messages and the thing it places ("Collectible").
    virtual const char* GeneratorName() const = 0;
    virtual const char* NotFoundText() const = 0;
    virtual engine::GameObject* TemplateFromEra(const DB_Era* _era) const = 0;

    void Start() override;

private:
    engine::Transient<engine::Ref<engine::GameObject>> spawned;
    engine::Transient<DB_Era*> currentEra{nullptr};
};

}  // namespace Vexa::Game::Components::Track

namespace Vexa::Game::Components::Collectibles {

class CollectibleGenerator final : public engine::Cloneable<CollectibleGenerator, Track::EraTemplateGenerator> {
public:
    void ClearCollectible() { Clear(); }
    // The template of the era's first Collectibles row; none without rows.
    static engine::GameObject* GetCollectiblePrefabFromEra(const DB_Era* _era);
    bool operator==(const CollectibleGenerator&) const = default;

protected:
    const char* GeneratorName() const override { return "CollectibleGenerator"; }
    const char* NotFoundText() const override { return "Collectible prefab not found in era '"; }
    engine::GameObject* TemplateFromEra(const DB_Era* _era) const override { return GetCollectiblePrefabFromEra(_era); }
};

}  // namespace Vexa::Game::Components::Collectibles

namespace Vexa::Game::Components::CleaningZones {

class CleaningZoneGenerator final : public engine::Cloneable<CleaningZoneGenerator, Track::EraTemplateGenerator> {
public:
    void ClearCleaningZone() { Clear(); }
    // The template of the era's first CleaningZone row; none without rows.
    static engine::GameObject* GetCleaningZonePrefabFromEra(const DB_Era* _era);
    bool operator==(const CleaningZoneGenerator&) const = default;

protected:
    const char* GeneratorName() const override { return "CleaningZoneGenerator"; }
    const char* NotFoundText() const override { return "Cleaning zone prefab not found in era '"; }
    engine::GameObject* TemplateFromEra(const DB_Era* _era) const override {
        return GetCleaningZonePrefabFromEra(_era);
    }
};

}  // namespace Vexa::Game::Components::CleaningZones
