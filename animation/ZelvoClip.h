// The base of every clip module: a play chance, the clip's own events, and the lifecycle through
// which a player drives it (init, start playing, start a loop, enter, evaluate, exit, complete a
// loop, complete playing, pause, resume, stop).
#pragma once
#include <cstdint>
#include <string_view>
#include <typeindex>
#include <vector>
#include "animation/Qd_ClipBase.h"
#include "core/shared/Qd_PlayDirection.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Object;
}

namespace Qd::Zelvo::Runtime {

class ZelvoPlayer;

enum class ZelvoClipDebugFlag : std::int32_t {
    None = 0,
    Init = 1,
    Enter = 2,
    Exit = 4,
    StartZelvoPlayer = 8,
    CompleteZelvoPlayer = 16,
    StartTimeline = 32,
    CompleteTimeline = 64,
};

// Authored listeners of one clip; they run only while isEnabled is set.
class ZelvoClipEvents {
public:
    void InvokeOnInit();
    void InvokeOnStartPlaying();
    void InvokeOnCompletePlaying();
    void InvokeOnStartOneLoop();
    void InvokeOnCompleteOneLoop();
    void InvokeOnEnter();
    void InvokeOnUpdate(float time);
    void InvokeOnExit();
    void SetEnabled(bool enable) { isEnabled = enable; }
    bool IsEnabled() const { return isEnabled; }

    bool isEnabled = false;
    engine::Event<> onInit, onStartPlaying, onCompletePlaying, onStartOneLoop, onCompleteOneLoop, onEnter;
    engine::Event<float> onUpdate;
    engine::Event<> onExit;
};

class ZelvoClip : public Clipweave::Runtime::Qd_ClipBase {
public:
    ZelvoClip() = default;

    int PlayChance() const { return playChance; }
    void SetPlayChance(int percent) { playChance = percent < 0 ? 0 : (percent > 100 ? 100 : percent); }
    ZelvoClipDebugFlag DebugFlags() const { return debugFlags; }
    void SetDebugFlags(ZelvoClipDebugFlag flags) { debugFlags = flags; }
    ZelvoClipEvents& Events() { return events; }

    Qd_PlayDirection CurrentPlayDirection() const { return _currentPlayDirection; }
    ZelvoPlayer* Player() const { return _player.get(); }
    bool HasEntered() const { return _hasEntered; }
    void SetHasEntered(bool value) { _hasEntered = value; }
    bool HasExited() const { return _hasExited; }
    void SetHasExited(bool value) { _hasExited = value; }
    bool IsPreviewing() const { return _isPreviewing; }
    bool IsPreviewingCompleted() const { return _isPreviewingCompleted; }
    void SetIsPreviewingCompleted(bool value) { _isPreviewingCompleted = value; }

    // Active, without error, and the latest play-chance draw passed.
    bool CanBePlayed() const override;

    // Lifecycle, called by the player; overrides call the base first.
    virtual void OnValidate(ZelvoPlayer* player) {}
    virtual void ResetBeforePlay(bool isPreviewing, Qd_PlayDirection playDirection) {}
    // Clears the pass flags and draws the play chance for the coming pass.
    virtual void ResetClipBeforeStartLoop(bool isPreviewing, Qd_PlayDirection playDirection);
    virtual void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection);
    virtual void OnStartPlaying(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection);
    virtual void OnCompletePlaying();
    virtual void OnStartLoop(bool isPreviewing, Qd_PlayDirection playDirection);
    virtual void OnCompleteLoop();
    // time: timeline time; clipTime: since the clip's start; normalizedTime: progress 0..1.
    virtual void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing);
    // Every evaluation, wherever the time lies.
    virtual void OnEvaluateAllTime(float time, bool isPreviewing) {}
    virtual void Exit();
    virtual void Enter();
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnStop() {}

    // A copy holds the same authored values: the same kind, span, order and settings. Kinds with
    // values of their own compare them too.
    virtual bool SameClipValues(const ZelvoClip& other) const;

    // The component kind the clip animates, and those components (a new list).
    virtual std::type_index GetTargetType() const = 0;
    virtual std::vector<engine::Object*> GetTargets() const = 0;

protected:
    // Gives a copy this clip's authored settings (name, span, order, activity, play chance, debug
    // flags); its listeners and run state stay its own.
    void CopyClipSettingsTo(ZelvoClip& copy) const;

private:
    void SetPlayer(ZelvoPlayer* player);
    // The library's debug line for one lifecycle step, when its flag is among debugFlags.
    void DebugLog(ZelvoClipDebugFlag flag, std::string_view text) const;

    ZelvoClipDebugFlag debugFlags = ZelvoClipDebugFlag::None;
    int playChance = 100;
    ZelvoClipEvents events;
    Qd_PlayDirection _currentPlayDirection = Qd_PlayDirection::Forward;
    engine::Ref<ZelvoPlayer> _player;
    bool _hasEntered = false;
    bool _hasExited = false;
    bool _isPreviewing = false;
    bool _isPreviewingCompleted = false;
    bool _playChancePassed = true;
};

}  // namespace Qd::Zelvo::Runtime
