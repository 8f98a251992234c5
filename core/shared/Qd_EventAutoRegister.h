// Subscribes and unsubscribes a component for every typed event it listens to.
#pragma once

namespace engine {
class Component;
}

namespace Qd {

class Qd_EventAutoRegister {
public:
    // A component that implements no IQd_EventListener<T> is left alone.
    static void RegisterListeners(engine::Component* target);
    static void UnregisterListeners(engine::Component* target);
};

}  // namespace Qd
