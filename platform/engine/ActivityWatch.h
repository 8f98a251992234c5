// Watchers told when a watched object becomes active or inactive in the hierarchy, and when a
// component dies, so a module can leave the parts of inactive objects aside (the physics world
// keeps only taking-part colliders in its cells) without looking at every one each step.
#pragma once

namespace engine {

class Component;
class GameObject;

// Each module watches in a slot of its own and hears only of the objects it watches there.
enum ActivitySlot : int { kPhysicsActivity = 0, kCanvasActivity = 1, kActivitySlots = 2 };
// Told of every later change of a watched object's activeInHierarchy, either way; an object is
// watched until it is freed.
void SetActivityWatcher(void (*watcher)(GameObject*), int slot = kPhysicsActivity);
void WatchActivity(GameObject* object, int slot = kPhysicsActivity);
// Told of each component as it is marked destroyed (alone or with its object).
void SetDeathWatcher(void (*watcher)(Component*));
void TellDeath(Component* component);

}  // namespace engine
