// Camera shake: a source generates an impulse (a velocity), and every impulse listener on a
// virtual camera adds the sum of the impulses under way to that camera's position. An impulse
// rises and falls over the source's duration (a half sine); at its peak the displacement is the
// velocity times the amplitude gain, in world units. Impulses run on scaled time.
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class ImpulseSource : public Cloneable<ImpulseSource, Behaviour> {
public:
    glm::vec3 defaultVelocity() const { return _defaultVelocity; }
    void SetDefaultVelocity(const glm::vec3& v) { _defaultVelocity = v; }
    float duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    float amplitudeGain() const { return _gain; }
    void SetAmplitudeGain(float gain) { _gain = gain; }

    void GenerateImpulse() { GenerateImpulse(_defaultVelocity); }
    void GenerateImpulse(float force) { GenerateImpulse(_defaultVelocity * force); }
    void GenerateImpulse(const glm::vec3& velocity);
    void GenerateImpulseWithVelocity(const glm::vec3& velocity) { GenerateImpulse(velocity); }

    // The sum of every impulse under way now.
    static glm::vec3 CurrentDisplacement();
    static int activeImpulseCount();

    bool operator==(const ImpulseSource&) const = default;

private:
    glm::vec3 _defaultVelocity{0.f, -1.f, 0.f};
    float _duration = 0.2f;
    float _gain = 1.f;
};

}  // namespace engine
