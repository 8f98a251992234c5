// The object model's bookkeeping behind GameObject, Behaviour and the frame loop: delivering
// the lifecycle hooks, the list of behaviours the loop visits, and the destroy queue.
// Only the engine's own files include this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;

class Lifecycle {
public:
    // Hook delivery.
    static void Attached(Component* component);   // after AddComponent
    static void Activated(GameObject* object);    // became active in the hierarchy
    static void Deactivated(GameObject* object);  // became inactive in the hierarchy
    static void EnabledChanged(Behaviour* behaviour);

    // Destroys.
    static void QueueDestroy(Object* object, float delay);
    static void DestroyNow(Object* object);
    static void RunDestroysDue();  // the end of App::Step
    static bool TakeAnyDead();     // true once after something died; the sweep then frees it

    // The frame loop's passes, over behaviours in the order they were added. A behaviour added
    // during a pass joins from the next one.
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void ForEachActiveBehaviour(const std::function<void(Behaviour*)>& call);

    // The update passes, a bit each. Behaviour's own empty hook for a pass reports itself here:
    // the behaviour, and every later one of its class, leaves that pass's list.
    enum Phase : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    static void HookIsEmpty(Behaviour* behaviour, Phase phase);
    // A running behaviour leaves a pass's list for a while, and comes back to it in its order.
    static void Rest(Behaviour* behaviour, Phase phase);
    static void Wake(Behaviour* behaviour, Phase phase);

    static void Unregister(Behaviour* behaviour);
    static void MarkDeadWithoutHooks(GameObject* object);  // the reset: no hooks run
    static void Reset();

private:
    static bool Building(const GameObject* object);
    static void SetDelivered(Behaviour* behaviour, bool delivered);
    static std::uint8_t EmptyPhases(Behaviour* behaviour);
    static void CallOnDestroy(GameObject* object);
    static void Compact();
};

}  // namespace engine
