// Instantiate and destroy that do nothing outside play (editor tools call them too).
#pragma once
#include <type_traits>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"

namespace Vexa::Core::Utilities {

class GameObjectExtensions {
public:
    // A copy of _obj (a game object or a component, copied with its object) under _parent;
    // null outside play.
    template <typename T>
    static T* InstantiateObject(T* _obj, engine::Transform* _parent) {
        if (!engine::Application::isPlaying() || !engine::IsLive(_obj)) return nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return engine::Instantiate(_obj, _parent);
        } else {
            engine::GameObject* copy = engine::Instantiate(_obj->gameObject(), _parent);
            return copy ? copy->template GetComponent<T>() : nullptr;
        }
    }

    // Destroyed at the end of the frame; nothing outside play.
    template <typename T>
    static void DestroyObject(T* _obj) {
        if (engine::Application::isPlaying() && _obj) engine::Destroy(_obj);
    }
};

}  // namespace Vexa::Core::Utilities
