/*
 * Turns a child's place in a hierarchy into a path of names and finds the object at such a path
 * again.
 */
#include "game/runner/ChildRefs.h"

#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RailSlideZones {

std::optional<std::string> PathBelow(const engine::Transform* root, const engine::Transform* child) {
    // The ancestry test ensures that the climb below meets root before the parents run out.
    if (root == nullptr || child == nullptr || !child->IsChildOf(root)) return std::nullopt;
    std::string path;
    for (const engine::Transform* t = child; t != root; t = t->parent())
        path = path.empty() ? t->name() : t->name() + "/" + path;
    return path;
}

engine::Transform* FindBelow(const engine::Transform* root, const std::optional<std::string>& path) {
    if (root == nullptr || !path) return nullptr;
    if (path->empty()) return const_cast<engine::Transform*>(root);
    return root->Find(*path);
}

}  // namespace Vexa::Game::Components::RailSlideZones
