// Carries objects along the conveyor: a rider jumps onto the conveyor's line in an arc, then
// slides along world +Z at Speed until it passes the first exit at or behind it.
#pragma once
#include <memory>
#include <vector>

#include "core/MonoBehaviourAsync.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::Components::RunnerPath::Conveyor {

class IConveyable {
public:
    virtual ~IConveyable() = default;
    virtual engine::Transform* Transform() const = 0;
    bool operator==(const IConveyable&) const { return true; }  // no scene values
};

class IConveyorExitPoint {
public:
    virtual ~IConveyorExitPoint() = default;
    virtual engine::Transform* Transform() const = 0;
    virtual void OnObjectArrived(IConveyable* conveyable) = 0;
};

class ConveyorController : public engine::Cloneable<ConveyorController, Core::Utilities::MonoBehaviourAsync> {
public:
    // Replaces the move loop (and any jumps) with a fresh one.
    void StartConveyor();
    void PauseConveyor() { isPaused = true; }
    void ResumeConveyor() { isPaused = false; }
    void StopConveyor();
    bool IsPaused() const { return isPaused; }

    void AddExitPoint(IConveyorExitPoint* exitPoint);
    void SetExitPoints(const std::vector<IConveyorExitPoint*>& exitPoints);
    // Parents the rider under the container and starts its jump after delay seconds.
    void AddObject(IConveyable* conveyable, float delay);
    void RemoveObject(IConveyable* conveyable);
    // The riders on the line whose objects still exist.
    std::vector<IConveyable*> ObjectsOnConveyor() const;

    // Scene values.
    float Speed = 1.f;
    float jumpHeight = 1.f;
    float jumpDuration = 0.5f;
    engine::Ref<engine::Transform> conveyorContainer;

    bool operator==(const ConveyorController&) const = default;

private:
    // A rider or exit with a reference that reads absent once its object is gone: the
    // implementing component itself, or else the transform it gave when it was added.
    template <typename T>
    struct Held {
        T* item = nullptr;
        engine::Ref<engine::Object> life;
        T* get() const { return life ? item : nullptr; }
    };
    template <typename T>
    static Held<T> Hold(T* item);

    tasks::Task<> DOJumpAndEnqueueAsync(Held<IConveyable> conveyable, float delay);
    tasks::Task<> DOMoveObjectsAsync();

    engine::Transient<std::vector<Held<IConveyable>>> objectsOnConveyor;
    engine::Transient<std::vector<Held<IConveyorExitPoint>>> exitPoints;
    engine::Transient<bool> isPaused{false};
};

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
