// Base of the few scene components that are looked up as often as managers. The component
// registers itself on every enable; Instance() searches the loaded scenes while nothing live is
// registered and logs an error when there is none.
#pragma once
#include <typeinfo>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"

#include "core/SingletonLog.h"

namespace Vexa::Core::Utilities {

template <typename T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() {
        if (!s_protectedInstance) s_protectedInstance = engine::SceneManager::FindFirstObjectByType<T>();
        if (!s_protectedInstance) Core::detail::LogMissingSceneComponent(typeid(T));
        return s_protectedInstance.get();
    }

protected:
    // The enable hook: derived components call the base first.
    void OnEnable() override { InitializeSingleton(); }

    virtual void InitializeSingleton() { s_protectedInstance = static_cast<T*>(this); }

    inline static engine::Ref<T> s_protectedInstance;
};

}  // namespace Vexa::Core::Utilities
