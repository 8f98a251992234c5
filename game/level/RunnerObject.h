// Base of every placed level object (gates, giants, obstacles, collectibles, currency stacks,
// cleaning zones). The level builder calls DeserializeParameters once per build, after the road
// is laid; without a parameter set an object keeps the values set on it.
#pragma once
#include <memory>

#include "core/MonoBehaviourAsync.h"
#include "game/level/LevelObjectParameters.h"
#include "platform/engine/Ref.h"

class DB_LevelObject;

namespace engine {
class Transform;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components {

class ILevelObjectSerializable {
public:
    virtual ~ILevelObjectSerializable() = default;
    virtual DB_LevelObject* LevelObjectPrefab() const = 0;
    virtual std::unique_ptr<ObjectParameters> SerializeParameters() = 0;
    virtual void DeserializeParameters(const ObjectParameters* _parameters) = 0;
    bool operator==(const ILevelObjectSerializable&) const { return true; }  // no scene values
};

class RunnerObject : public Core::Utilities::MonoBehaviourAsync, public ILevelObjectSerializable {
public:
    engine::Transform* Container() const { return container.get(); }
    DB_LevelObject* LevelObjectPrefab() const final { return levelObjectPrefab; }
    std::unique_ptr<ObjectParameters> SerializeParameters() override = 0;
    // Overrides read their values (GetParameterValue, keeping their own on none or empty), then
    // call this base, which sets the object up for the level.
    void DeserializeParameters(const ObjectParameters* _parameters) override;

    // Scene values.
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbIdle;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbGetDamage;
    DB_LevelObject* levelObjectPrefab = nullptr;

    bool operator==(const RunnerObject&) const = default;

protected:
    virtual void InitLevelSettings() = 0;
};

}  // namespace Vexa::Game::Components
