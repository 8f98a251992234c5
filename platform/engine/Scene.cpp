/*
 * Lists a scene's root objects and frees what it owns.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

// Defined here because deleting the objects needs GameObject's full type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (Transform* t : _roots) roots.push_back(t->gameObject());
    return roots;
}

}  // namespace engine
