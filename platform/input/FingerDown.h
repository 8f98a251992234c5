// Raises onFinger when a finger goes down on this object: over its rect (a raycast target at
// or below this object is the top one under the finger) for a canvas object, or anywhere not
// over the canvas UI for any other object. The popup background's tap-to-close uses it.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/input/Fingers.h"

namespace engine {

class FingerDown : public Behaviour {
public:
    FingerDown();
    Event<Finger&> onFinger;

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDown(Finger& finger);
    ScopedSubscription _subscription;
};

}  // namespace engine
