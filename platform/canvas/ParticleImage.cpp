/*
 * Simulates particles purely as a list of emission times, from which landings and positions are
 * worked out. Play resets the counters, fixes the number to emit and runs a step of zero length;
 * Update then feeds in frame time. Simulate handles emissions and landings in time order and
 * raises the events, while Stop cuts the plan down to what has already left.
 */
#include "platform/canvas/ParticleImage.h"

#include <algorithm>

#include <fmt/format.h>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

void ParticleImage::SetDuration(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) {
        Debug::LogError(
            fmt::format("ParticleImage.SetDuration: the duration must be positive; it stays {} s", _duration), this);
        return;
    }
    _duration = seconds;
}

void ParticleImage::SetEmissionRate(float rate) { _rate = std::isfinite(rate) ? std::max(rate, 0.f) : 0.f; }
void ParticleImage::SetLifetime(float seconds) { _lifetime = std::max(seconds, 0.f); }

int ParticleImage::PlannedCount() const {
    if (_rate <= 0) return 0;
    // 10 per second for 0.25 s is 2.5, rounded to 3; 0.3 per second for 1 s rounds to 0 and is
    // raised to 1.
    return std::max(1, int(std::lround(_rate * _duration)));
}

void ParticleImage::Play() {
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitted = 0;
    _landed = 0;
    // Fixed for the whole play, so a later SetDuration affects only the next one.
    _planned = PlannedCount();
    _emitTimes.clear();
    _playFrame = Time::frameCount();
    Simulate(0);  // the first particle leaves at once
}

void ParticleImage::Stop() {
    if (!_playing) return;
    _emitting = false;
    // Makes the landing that empties the list count as the last one in Simulate.
    _planned = _emitted;
    // With nothing in flight no landing will follow, so the play has to end here.
    if (_emitTimes.empty()) {
        const bool hadLandings = _landed > 0;
        _playing = false;
        if (hadLandings) onLastParticleFinished.Invoke();
    }
}

int ParticleImage::particleCount() const { return int(_emitTimes.size()); }

void ParticleImage::Update() {
    AdvanceFade();
    // The frame of Play is time zero, whichever behaviour called it and in what order.
    if (_playing && Time::frameCount() != _playFrame) Simulate(Time::deltaTime());
}

void ParticleImage::Simulate(float dt) {
    if (!_playing) return;
    _time += dt;
    // Emit everything due by now, and land everything whose flight ended, in time order.
    while (_playing) {
        // Worked out from the index, so rounding errors do not add up. At rate 10, a first frame
        // of 0.25 s emits the particles due at 0.1 and 0.2 and stops at 0.3.
        const float nextEmit = (_emitting && _emitted < _planned) ? float(_emitted) / _rate : INFINITY;
        const float nextLand = _emitTimes.empty() ? INFINITY : _emitTimes.front() + _lifetime;
        const float next = std::min(nextEmit, nextLand);
        // The small tolerance keeps float rounding from pushing something due now into the next
        // frame.
        if (next > _time + 1e-5f) break;
        if (nextLand <= nextEmit) {
            // All flights share one lifetime, so the oldest emission at the front lands first.
            _emitTimes.erase(_emitTimes.begin());
            ++_landed;
            const bool last = _emitTimes.empty() && (!_emitting || _emitted >= _planned);
            if (_landed == 1) onFirstParticleFinished.Invoke();
            onAnyParticleFinished.Invoke();
            if (last) {
                // Cleared before the event, so a handler sees the play as over and may call Play
                // again.
                _playing = false;
                _emitting = false;
                onLastParticleFinished.Invoke();
            }
        } else {
            // Stores the due time, not the frame's time, so a long frame does not shorten or
            // stretch the flight.
            _emitTimes.push_back(nextEmit);
            ++_emitted;
            if (_emitted >= _planned) _emitting = false;
        }
    }
    if (_playing && (!_emitting || _emitted >= _planned) && _emitTimes.empty()) {
        _playing = false;  // nothing was planned
        _emitting = false;
    }
}

std::vector<glm::vec3> ParticleImage::ParticlePositions() const {
    std::vector<glm::vec3> positions;
    Transform* from = _emitter.get() ? _emitter.get() : transform();
    const glm::vec3 a = from->position();
    const glm::vec3 b = _attractor.get() ? _attractor.get()->position() : a;
    for (float t0 : _emitTimes) {
        // A lifetime of 0 would divide by zero, so it counts as arrived. The clamp also covers an
        // emission let through slightly early by the tolerance in Simulate.
        const float k = _lifetime > 0 ? std::clamp((_time - t0) / _lifetime, 0.f, 1.f) : 1.f;
        positions.push_back(a + (b - a) * k);
    }
    return positions;
}

}  // namespace engine
