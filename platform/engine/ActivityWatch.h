// A watcher told when a watched object becomes active in the hierarchy, so a module can leave
// the parts of inactive objects aside (the physics world skips their colliders and bodies) and
// take them up again without looking at every one each step.
#pragma once

namespace engine {

class GameObject;

void SetActivityWatcher(void (*watcher)(GameObject*));
// The watcher hears of the object's next activation; an object is watched until it is freed.
void WatchActivity(GameObject* object);

}  // namespace engine
