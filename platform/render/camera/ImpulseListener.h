// Put on a virtual camera's object: the camera takes the current impulse displacement, times
// gain, on top of its body's position. See ImpulseSource.h.
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class ImpulseListener : public Cloneable<ImpulseListener, Behaviour> {
public:
    float gain() const { return _gain; }
    void SetGain(float gain) { _gain = gain; }
    glm::vec3 Displacement() const;
    bool operator==(const ImpulseListener&) const = default;

private:
    float _gain = 1.f;
};

}  // namespace engine
