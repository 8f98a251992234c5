// Copies of a template keep references into the template itself; these helpers let a cloned
// component point at the same child of its own copy instead, by the child's path below the root.
#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RailSlideZones {

// "a/b/c" from root down to child; "" for root itself; none when child is not below root.
std::optional<std::string> PathBelow(const engine::Transform* root, const engine::Transform* child);
// The object at that path below root; root for "", none without one.
engine::Transform* FindBelow(const engine::Transform* root, const std::optional<std::string>& path);

// A reference set on a template, with where its target sits below the template's root.
template <typename T>
struct ChildRef {
    engine::Ref<T> ref;
    std::optional<std::string> path;

    // The clone's copy of a reference: the same target, and its path when it is inside root.
    static ChildRef Of(const engine::Transform* root, const engine::Ref<T>& original) {
        ChildRef copy{original, std::nullopt};
        if (const T* target = original.get()) {
            if constexpr (std::is_same_v<T, engine::Transform>) copy.path = PathBelow(root, target);
            else copy.path = PathBelow(root, target->transform());
        }
        return copy;
    }
    // On the copy: the target at the same path below the copy's root (kept when not inside).
    void Resolve(const engine::Transform* root) {
        if (!path) return;
        engine::Transform* t = FindBelow(root, path);
        if constexpr (std::is_same_v<T, engine::Transform>) ref = t;
        else ref = t != nullptr ? t->GetComponent<T>() : nullptr;
    }
};

}  // namespace Vexa::Game::Components::RailSlideZones
