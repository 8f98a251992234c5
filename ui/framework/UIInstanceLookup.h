// The one live object of a UI class T: the one that took the place on Awake, else the first
// active one in the loaded scenes (remembered).
#pragma once
#include "platform/engine/Application.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::UI::Core::Components {

template <typename T>
class UIInstanceLookup {
public:
    static T* Instance() {
        if (T* live = instance.get()) return live;
        instance = engine::SceneManager::FindFirstObjectByType<T>();
        return instance.get();
    }
    static bool HasInstance() { return instance.get() != nullptr; }
    static T* TryGetInstance() { return instance.get(); }
    static T* Current() { return instance.get(); }

protected:
    // Takes the place while the game runs; the editor-side objects never do.
    static void TakeInstance(T* self) {
        if (engine::Application::isPlaying()) instance = self;
    }

    inline static engine::Ref<T> instance;
};

}  // namespace Vexa::UI::Core::Components
