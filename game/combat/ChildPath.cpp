/*
 * Turns a part's place under a root into a path of names and back.
 */
#include "game/combat/ChildPath.h"

#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Weapons {

std::optional<std::string> ChildPath::Of(const engine::Transform* _root, const engine::Transform* _part) {
    if (!_root || !_part) return std::nullopt;
    std::string path;
    // Climbs from the part, putting each parent's name in front: "b", then "a/b". Running out of
    // parents means the part is not under the root.
    for (const engine::Transform* t = _part; t; t = t->parent()) {
        if (t == _root) return path;
        path = path.empty() ? t->name() : t->name() + "/" + path;
    }
    return std::nullopt;
}

engine::Transform* ChildPath::Resolve(engine::Transform* _root, const std::optional<std::string>& _path) {
    if (!_root || !_path) return nullptr;
    return _path->empty() ? _root : _root->Find(*_path);
}

}  // namespace Vexa::Game::Components::Weapons
