// Copies of a template hold references to the template's own parts; a component records where
// such a part sits under it and finds the copy's part again when the copy wakes.
#pragma once
#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace Vexa::Game::Components::Weapons {

class ChildPath {
public:
    // "" for the root itself, "a/b" for a descendant, none for anything else.
    static std::optional<std::string> Of(const engine::Transform* _root, const engine::Transform* _part);
    static engine::Transform* Resolve(engine::Transform* _root, const std::optional<std::string>& _path);
};

}  // namespace Vexa::Game::Components::Weapons
