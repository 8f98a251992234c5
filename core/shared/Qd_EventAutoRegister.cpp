#include "core/shared/Qd_EventAutoRegister.h"

#include "core/shared/IQd_EventListener.h"
#include "platform/engine/Component.h"

namespace Qd {

void Qd_EventAutoRegister::RegisterListeners(engine::Component* target) {
    if (auto* listener = dynamic_cast<Qd_EventListenerSet*>(target))
        for (const auto& binding : listener->ListenerBindings()) binding.subscribe();
}

void Qd_EventAutoRegister::UnregisterListeners(engine::Component* target) {
    if (auto* listener = dynamic_cast<Qd_EventListenerSet*>(target))
        for (const auto& binding : listener->ListenerBindings()) binding.unsubscribe();
}

}  // namespace Qd
