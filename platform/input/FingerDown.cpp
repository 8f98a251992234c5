/*
 * Passes the global finger-down event on to one object's listeners, filtered by what lies under
 * the finger. The subscription lasts from OnEnable to OnDisable.
 */
#include "platform/input/FingerDown.h"

#include "platform/canvas/EventSystem.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

namespace engine {

FingerDown::FingerDown() { Input::Install(); }

void FingerDown::OnEnable() {
    Ref<FingerDown> self(this);
    // Holds a Ref rather than a bare this, so an event that arrives once the component is gone
    // finds null and stops.
    _subscription = Fingers::OnFingerDown().SubscribeScoped([self](Finger& f) {
        if (FingerDown* d = self.get()) d->HandleDown(f);
    });
}

void FingerDown::OnDisable() { _subscription.Reset(); }

void FingerDown::HandleDown(Finger& finger) {
    if (!isActiveAndEnabled()) return;
    if (dynamic_cast<RectTransform*>(transform())) {
        const RaycastResult hit = GraphicRaycaster::RaycastTop(finger.ScreenPosition);
        if (!hit.gameObject || !hit.gameObject->transform()->IsChildOf(transform())) return;
    } else if (finger.StartedOverGui) {
        return;
    }
    onFinger.Invoke(finger);
}

}  // namespace engine
