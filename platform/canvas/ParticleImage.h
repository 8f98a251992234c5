// UI particles that fly from an emitter to an attractor, simulated in (scaled) time; nothing is
// drawn headless. Play emits particles at emissionRate per second for duration seconds: particle i
// leaves at i / emissionRate and lands lifetime seconds later (the count is rate x duration,
// rounded, at least one while the rate is positive). Events: the first landing, every landing,
// and the landing of the last particle of the play (also after Stop, once the ones in flight land).
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/canvas/Graphic.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {

class Transform;

class ParticleImage : public Cloneable<ParticleImage, Graphic> {
public:
    bool operator==(const ParticleImage&) const = default;
    void Play();
    // Stops emitting; particles in flight still land and raise their events.
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }

    float duration() const { return _duration; }
    void SetDuration(float seconds);              // must be positive
    float emissionRate() const { return _rate; }  // particles per second
    void SetEmissionRate(float rate);             // negative rates are taken as 0
    float lifetime() const { return _lifetime; }
    void SetLifetime(float seconds);  // non-negative
    float trailLength() const { return _trailLength; }
    void SetTrailLength(float length) { _trailLength = length; }
    glm::vec4 startColor() const { return _startColor; }
    void SetStartColor(const glm::vec4& c) { _startColor = c; }

    // Where particles start (this object when unset) and where they land (the start point when unset).
    Transform* emitterConstraintTransform() const { return _emitter.get(); }
    void SetEmitterConstraintTransform(Transform* t) { _emitter = t; }
    Transform* attractorTarget() const { return _attractor.get(); }
    void SetAttractorTarget(Transform* t) { _attractor = t; }

    int particleCount() const;  // in flight now
    int emittedCount() const { return _emitted; }
    // World positions of the particles in flight, moving straight from emitter to attractor.
    std::vector<glm::vec3> ParticlePositions() const;

    Transient<Event<>> onFirstParticleFinished;
    Transient<Event<>> onAnyParticleFinished;
    Transient<Event<>> onLastParticleFinished;

    void Update() override;
    // Advances the simulation; Update calls it with the frame's scaled delta time.
    void Simulate(float dt);

private:
    int PlannedCount() const;

    float _duration = 1.f;
    float _rate = 10.f;
    float _lifetime = 1.f;
    float _trailLength = 0.f;
    glm::vec4 _startColor{1.f};
    Ref<Transform> _emitter;
    Ref<Transform> _attractor;

    Transient<bool> _playing{false};
    Transient<bool> _emitting{false};
    Transient<float> _time{0};
    Transient<int> _emitted{0};
    Transient<int> _landed{0};
    Transient<int> _planned{0};
    Transient<int> _playFrame{-1};
    Transient<std::vector<float>> _emitTimes;  // of the particles not landed yet
};

}  // namespace engine
