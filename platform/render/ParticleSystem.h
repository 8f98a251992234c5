// A particle system as data: main settings, emission over time and explicit emits, and a
// particle count simulated in time (scaled by default) after each frame's Update. Nothing is
// drawn headless. Play, Stop and Clear reach child systems unless told not to. Play on awake
// starts the system before its first frame (Start), so settings made after AddComponent count,
// unless Play or Stop was called first; a later re-enable plays it again at once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
public:
    // The main module's settings.
    struct MainModule {
        float duration = 5.f;  // seconds of one cycle of emission
        bool loop = true;
        float startDelay = 0.f;
        float startLifetime = 5.f;  // seconds each particle lives
        float startSpeed = 5.f;
        float startSize = 1.f;
        glm::vec4 startColor{1.f};
        float simulationSpeed = 1.f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        bool operator==(const MainModule&) const = default;
    };
    struct Burst {
        float time = 0.f;  // seconds into the cycle
        int count = 0;
        bool operator==(const Burst&) const = default;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    float emissionRateOverTime() const { return _rate; }
    void SetEmissionRateOverTime(float perSecond) { _rate = perSecond < 0.f ? 0.f : perSecond; }
    bool emissionEnabled() const { return _emissionEnabled; }
    void SetEmissionEnabled(bool on) { _emissionEnabled = on; }
    std::vector<Burst>& bursts() { return _bursts; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds count particles at once (up to the maximum), playing or not.
    void Emit(int count);
    // Advances this system (and its children) by t seconds as the frame loop would.
    void Simulate(float t, bool withChildren = true);

    bool isPlaying() const { return _state == State::Playing; }
    bool isEmitting() const;
    bool isPaused() const { return _state == State::Paused; }
    // Stopped and without living particles.
    bool isStopped() const { return _state == State::Stopped && _ages.empty(); }
    int particleCount() const { return static_cast<int>(_ages.size()); }
    float time() const { return _time; }  // seconds into the current cycle

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool operator==(const ParticleSystem&) const = default;

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Step(float dt);
    void Spawn(int count);
    void MarkBusy();  // into the list the frame steps, when not in it yet
    static void StepAll();

    MainModule _main;
    float _rate = 10.f;
    bool _emissionEnabled = true;
    std::vector<Burst> _bursts;

    Transient<State> _state{State::Stopped};
    Transient<bool> _started{false};
    Transient<bool> _told{false};  // Play or Stop was called: play on awake stands aside
    Transient<bool> _emitting{false};
    Transient<float> _time{0.f};  // into the cycle, after the start delay
    Transient<float> _delayLeft{0.f};
    Transient<float> _emitCarry{0.f};     // fraction of a particle owed by the rate
    Transient<std::vector<float>> _ages;  // one entry per living particle
    Transient<std::uint64_t> _serial{0};  // the order it was made in
    Transient<bool> _busy{false};         // in the list the frame steps
};

}  // namespace engine
