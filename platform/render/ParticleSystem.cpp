#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*>& systems = engine::ProcessState::Make<std::vector<ParticleSystem*>>();
    return systems;
}
// The systems that may have something to step (playing, or with particles left), in the order
// they were made: most systems (templates, pooled effects, finished ones) are in no list a frame
// walks.
std::vector<ParticleSystem*>& Busy() {
    static std::vector<ParticleSystem*>& systems = engine::ProcessState::Make<std::vector<ParticleSystem*>>();
    return systems;
}
std::uint64_t s_serials = 0;
}  // namespace

ParticleSystem::ParticleSystem() {
    // Particles move after the frame's Update and routines, next to the animators.
    static const bool hooked = [] {
        App::AddHook(ePhase::Tweens, [] { StepAll(); });
        return true;
    }();
    (void)hooked;
    Registry().push_back(this);
    _serial = ++s_serials;
}

ParticleSystem::~ParticleSystem() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (_busy) {
        auto& busy = Busy();
        busy.erase(std::remove(busy.begin(), busy.end(), this), busy.end());
    }
}

void ParticleSystem::MarkBusy() {
    if (_busy) return;
    _busy = true;
    auto& busy = Busy();
    const std::uint64_t serial = _serial;
    busy.insert(std::upper_bound(busy.begin(), busy.end(), serial,
                                 [](std::uint64_t s, const ParticleSystem* ps) { return s < ps->_serial; }),
                this);
}

void ParticleSystem::StepAll() {
    // A step calls out to nothing, so the list stays as it is meanwhile. A paused system, or a
    // stopped one with no particles left, has nothing to step: it leaves until played again.
    auto& busy = Busy();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < busy.size(); ++i) {
        ParticleSystem* ps = busy[i];
        if (ps->_state == State::Paused || ps->isStopped()) {
            ps->_busy = false;
            continue;
        }
        busy[kept++] = ps;
        if (!ps->isActiveAndEnabled()) continue;
        ps->Step(ps->_main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    busy.resize(kept);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(false);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->_told = true;
        if (ps->_state == State::Playing) continue;
        if (ps->_state == State::Stopped) {
            ps->_time = 0.f;
            ps->_delayLeft = ps->_main.startDelay;
            ps->_emitCarry = 0.f;
        }
        ps->_state = State::Playing;
        ps->_emitting = true;
        ps->MarkBusy();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->_told = true;
        ps->_state = State::Stopped;
        ps->_emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->_ages.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren))
        if (ps->_state == State::Playing) ps->_state = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->_ages.clear();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float t, bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->Step(t);
}

bool ParticleSystem::isEmitting() const { return _state == State::Playing && _emitting; }

void ParticleSystem::Spawn(int count) {
    const int room = std::max(0, _main.maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) _ages.push_back(0.f);
    if (count > 0) MarkBusy();
}

void ParticleSystem::Step(float dt) {
    if (_state == State::Paused || dt <= 0.f) return;
    dt *= std::max(0.f, _main.simulationSpeed);

    // Age first, so a particle born this step lives its full lifetime from now on.
    for (float& age : _ages) age += dt;
    const float life = _main.startLifetime;
    _ages.erase(std::remove_if(_ages.begin(), _ages.end(), [life](float a) { return a >= life; }), _ages.end());

    if (!isEmitting()) {
        // A finished one-shot system stops once its last particle is gone.
        if (_state == State::Playing && _ages.empty()) _state = State::Stopped;
        return;
    }
    float left = dt;
    if (_delayLeft > 0.f) {
        const float wait = std::min(_delayLeft.get(), left);
        _delayLeft -= wait;
        left -= wait;
        if (left <= 0.f) return;
    }
    const float duration = std::max(_main.duration, 0.0001f);
    while (left > 0.f && _emitting) {
        const float step = std::min(left, duration - _time);
        const float from = _time, to = _time + step;
        if (_emissionEnabled) {
            for (const Burst& b : _bursts)
                if ((b.time > from || (from == 0.f && b.time == 0.f)) && b.time <= to) Spawn(b.count);
            _emitCarry += _rate * step;
            const int whole = static_cast<int>(std::floor(_emitCarry + 1e-4f));  // float sums fall just short
            _emitCarry -= static_cast<float>(whole);
            Spawn(whole);
        }
        _time = to;
        left -= step;
        if (_time >= duration) {
            if (_main.loop) {
                _time = 0.f;
            } else {
                _time = duration;
                _emitting = false;
            }
        }
    }
    if (!_emitting && _ages.empty()) _state = State::Stopped;
}

void ParticleSystem::Start() {
    _started = true;
    if (_main.playOnAwake && !_told) Play(false);
}

void ParticleSystem::OnEnable() {
    if (_started && _main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // An inactive system is neither simulated nor drawn; it starts afresh when enabled again.
    _state = State::Stopped;
    _emitting = false;
    _ages.clear();
}

}  // namespace engine
