// Base of every manager: one per type, reached from anywhere through T::Instance(). A manager
// registers itself when created (only while the application is playing); the most recent
// registration wins and nothing unregisters, so a destroyed manager reads as absent and the next
// Instance() on the main thread searches the loaded scenes again.
#pragma once
#include <typeinfo>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

#include "core/MainThreadGuard.h"
#include "core/SingletonLog.h"

namespace Vexa::Core::Managers {

template <typename T>
class SingletonManager : public engine::Behaviour {
public:
    // The cached manager when live; otherwise, on the main thread, the first active one in the
    // loaded scenes (remembered, and searched again next time when none was found).
    static T* Instance() {
        if (T* live = s_protectedInstance.get()) return live;
        if (!MainThreadGuard::IsMainThread()) {
            Core::detail::WarnBackgroundInstanceAccess(typeid(T));
            return s_protectedInstance.get();
        }
        s_protectedInstance = engine::SceneManager::FindFirstObjectByType<T>();
        return s_protectedInstance.get();
    }

    // Never search.
    static bool HasInstance() { return s_protectedInstance.get() != nullptr; }
    static T* TryGetInstance() { return HasInstance() ? s_protectedInstance.get() : nullptr; }
    // The cached reference without a search; callers use it right after HasInstance().
    static T* Current() { return s_protectedInstance.get(); }

    // The manager's asynchronous start-up step; the base one completes one frame after it starts.
    virtual engine::Routine DOInitialization() { co_yield nullptr; }

protected:
    // The creation hook: derived managers call the base first.
    void Awake() override { InitializeSingleton(); }

    virtual void InitializeSingleton() {
        if (engine::Application::isPlaying()) s_protectedInstance = static_cast<T*>(this);
    }

    inline static engine::Ref<T> s_protectedInstance;
};

}  // namespace Vexa::Core::Managers
