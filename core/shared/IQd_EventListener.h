// A component that handles typed events of T derives from IQd_EventListener<T> once per T;
// Qd_EventAutoRegister then subscribes all of them with one call.
#pragma once
#include <functional>
#include <vector>

#include "core/shared/Qd_EventsManager.h"

namespace Qd {

// The event types an object listens to, in the order its listener bases were declared.
class Qd_EventListenerSet {
public:
    virtual ~Qd_EventListenerSet() = default;

    struct Binding {
        std::function<void()> subscribe;
        std::function<void()> unsubscribe;
    };
    const std::vector<Binding>& ListenerBindings() const { return _bindings; }

protected:
    void AddListenerBinding(Binding binding) { _bindings.push_back(std::move(binding)); }

private:
    std::vector<Binding> _bindings;
};

template <typename T>
class IQd_EventListener : public virtual Qd_EventListenerSet {
public:
    virtual void OnEvent(const T& eventData) = 0;

protected:
    // The callback is bound to this object's OnEvent, so unsubscribing removes what subscribing added.
    IQd_EventListener() {
        AddListenerBinding({[this] { Qd_EventsManager::Subscribe<T>(Callback()); },
                            [this] { Qd_EventsManager::Unsubscribe<T>(Callback()); }});
    }
    IQd_EventListener(const IQd_EventListener&) = delete;
    IQd_EventListener& operator=(const IQd_EventListener&) = delete;

private:
    Qd_Action<const T&> Callback() { return Qd_Action<const T&>(this, &IQd_EventListener::OnEvent); }
};

}  // namespace Qd
