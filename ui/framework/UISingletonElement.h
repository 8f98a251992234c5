// A lock-guarded singleton element: Instance() creates the element on first use (on an object of
// its own) and keeps it until it is destroyed.
#pragma once
#include <mutex>
#include <typeinfo>

#include "core/TypeNames.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"

namespace Vexa::UI::Core::Components::Element {

template <typename T>
class UISingletonElement : public UIElement {
public:
    static T* Instance() {
        std::lock_guard<std::mutex> lock(Padlock);  // guards only the lazy creation
        if (!ProtectedInstance)
            ProtectedInstance = engine::GameObject::Create(Vexa::Core::ShortTypeName(typeid(T)))->AddComponent<T>();
        return ProtectedInstance.get();
    }

protected:
    inline static engine::Ref<T> ProtectedInstance;
    inline static std::mutex Padlock;
};

}  // namespace Vexa::UI::Core::Components::Element
