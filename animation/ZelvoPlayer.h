// Plays a timeline: the clips of its manager over a fixed duration, once or in loops, forward or
// backward, in scaled or unscaled frame time. PlayAnimation only requests a run; the run is set
// up and shows the start of the timeline at the player's next update.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "animation/IQd_TimelinePlayer.h"
#include "animation/ZelvoClipsManager.h"
#include "animation/ZelvoClipsPlayUtility.h"
#include "animation/ZelvoPlayerEvents.h"
#include "core/shared/Qd_PlayDirection.h"
#include "core/shared/Qd_PlayStateController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/tasks/Task.h"

namespace Qd::Zelvo::Runtime {

enum class ZelvoPlayMode : std::int32_t { OnStart = 0, OnEnable = 1, Manual = 2 };
enum class ZelvoPlayLoopType : std::int32_t { Loop = 0, PingPong = 1, Once = 2 };
enum class ZelvoPlayerDebugFlags : std::int32_t {
    None = 0,
    StartPlaying = 1,
    CompletePlaying = 2,
    StartTimeline = 4,
    CompleteTimeline = 8,
};

class ZelvoPlayer : public engine::Cloneable<ZelvoPlayer, engine::Behaviour>,
                    public Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip> {
public:
    ZelvoPlayer();
    ~ZelvoPlayer() override;

    // Copies for Instantiate: the settings and a copy of every clip; the events and the run are
    // the copy's own. A player with a clip kind that cannot be copied is left out of the copy.
    ZelvoPlayer& operator=(const ZelvoPlayer& other);
    bool operator==(const ZelvoPlayer& other) const;
    std::unique_ptr<engine::Component> Clone() const override;

    // Playback.
    void PlayAnimation();
    // The play request, then waits until the run completes or is stopped.
    engine::Routine PlayAnimationCoroutine();
    tasks::Task<> PlayAnimationAsync();
    void PauseAnimation();
    void ResumeAnimation();
    void StopAnimation();

    float PlaybackSpeed() const { return playbackSpeed; }
    void SetPlaybackSpeed(float speed) { playbackSpeed = speed < 0 ? 0.f : speed; }
    Qd_PlayState PlayState() const { return _playState; }
    float ElapsedTime() const { return _elapsedTime; }
    // The run's clips, fixed when the run starts; null outside a run.
    const ZelvoClipList* ClipsToPlay() const { return _clipsToPlay.get(); }
    // The run's list, shared: a walk that holds it keeps it readable when the run is stopped.
    std::shared_ptr<const ZelvoClipList> SharedClipsToPlay() const { return _clipsToPlay; }
    // Whether run is still the player's set-up run: not stopped, completed or replaced.
    bool IsRunOf(const ZelvoClipList* run) const { return _hasStarted && run && _clipsToPlay.get() == run; }
    const std::string& PlayerUniqueID() const { return playerUniqueID; }
    ZelvoPlayerEvents* GetZelvoPlayerEvents() const { return zelvoPlayerEvents.get(); }
    ZelvoClipsManager* ClipsManager() const { return clipsManager.get(); }

    // Driving a run step by step (nested players).
    void Evaluate(float time);
    void StartPlayingAndStartFirstLoop(Qd_PlayDirection playDirection, bool previewMode);
    void StartLoop(Qd_PlayDirection playDirection);
    void CompleteLoop();
    void CompletePlaying();
    void SkipToTheEnd(Qd_PlayDirection playDirection);
    void SetPlayState(Qd_PlayState newState);

    // Settings, as a content builder lays them out.
    void SetPlayerUniqueID(std::string id);
    ZelvoPlayMode PlayMode() const { return playMode; }
    void SetPlayMode(ZelvoPlayMode mode) { playMode = mode; }
    Qd_TimeMode TimeMode() const { return timeMode; }
    void SetTimeMode(Qd_TimeMode mode) { timeMode = mode; }
    Qd_PlayDirection DefaultPlayDirection() const { return defaultPlayDirection; }
    void SetDefaultPlayDirection(Qd_PlayDirection direction) { defaultPlayDirection = direction; }
    ZelvoPlayLoopType PlayLoopType() const { return playLoopType; }
    void SetPlayLoopType(ZelvoPlayLoopType type) { playLoopType = type; }
    bool StopAnimationOnDisable() const { return stopAnimationOnDisable; }
    void SetStopAnimationOnDisable(bool stop) { stopAnimationOnDisable = stop; }
    int LoopCount() const { return loopCount; }
    // Below -1 is stored as -1 (endless).
    void SetLoopCount(int count) { loopCount = count < -1 ? -1 : count; }
    ZelvoPlayerDebugFlags DebugFlags() const { return debugFlags; }
    void SetDebugFlags(ZelvoPlayerDebugFlags flags) { debugFlags = flags; }
    void SetZelvoPlayerEvents(std::shared_ptr<ZelvoPlayerEvents> events) { zelvoPlayerEvents = std::move(events); }
    const std::shared_ptr<ZelvoPlayerEvents>& SharedPlayerEvents() const { return zelvoPlayerEvents; }

    // Timeline editing.
    float GetTimelineDuration() const override { return timelineDuration; }
    void SetTimelineDuration(float newDuration) { timelineDuration = newDuration < 0 ? 0.f : newDuration; }
    // Clamped to the timeline; evaluates nothing.
    void SetElapsedTime(float newElapsedTime);
    void AddClip(std::shared_ptr<ZelvoClip> clip);
    void RemoveClip(const std::shared_ptr<ZelvoClip>& clip);
    const ZelvoClipList& GetClips() const;
    void RecordUndo(std::string_view undoName) override {}
    // Corrects negative settings and validates the clips.
    void OnValidate();

    engine::Event<Qd_PlayState> OnPlayStateChanged;
    engine::Event<float> OnElapsedTimeChangedCallback;
    engine::Event<> OnPlayerValidateCallback;
    engine::Event<> OnClipAddedOrRemoved;
    engine::Event<ZelvoClip*> OnClipAdded;
    engine::Event<ZelvoClip*> OnClipRemoved;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsPlayingRequested() const { return _playing; }

private:
    void EvaluateStep(float time, bool allowPassEnd);
    // The library's debug line for one step of the run, when its flag is among debugFlags.
    void DebugLog(ZelvoPlayerDebugFlags flag, std::string_view text) const;
    void SetElapsedAndNotify(float time);
    float PassStart(Qd_PlayDirection direction) const;
    bool RunGoesOn(const std::shared_ptr<ZelvoClipList>& run) const { return IsRunOf(run.get()); }
    // The pause or resume step of each clip of the run, then the listeners' notification.
    void TellClipsAndListeners(void (ZelvoClip::*clipStep)(), void (ZelvoPlayerEvents::*notify)());

    std::string playerUniqueID = "ZelvoPlayer";
    ZelvoPlayMode playMode = ZelvoPlayMode::Manual;
    Qd_TimeMode timeMode = Qd_TimeMode::ScaledTime;
    Qd_PlayDirection defaultPlayDirection = Qd_PlayDirection::Forward;
    ZelvoPlayLoopType playLoopType = ZelvoPlayLoopType::Loop;
    ZelvoPlayerDebugFlags debugFlags = ZelvoPlayerDebugFlags::None;
    bool stopAnimationOnDisable = true;
    float timelineDuration = 2;
    float playbackSpeed = 1;
    int loopCount = 1;
    std::shared_ptr<ZelvoPlayerEvents> zelvoPlayerEvents = std::make_shared<ZelvoPlayerEvents>();
    std::unique_ptr<ZelvoClipsManager> clipsManager = std::make_unique<ZelvoClipsManager>();

    Qd_PlayState _playState = Qd_PlayState::Stopped;
    float _elapsedTime = 0;
    bool _hasStarted = false;
    bool _playing = false;
    bool _isPreviewing = false;
    bool _registered = false;
    int _currentLoop = 0;
    Qd_PlayDirection _currentPlayDirection = Qd_PlayDirection::Forward;
    std::shared_ptr<ZelvoClipList> _clipsToPlay;
};

}  // namespace Qd::Zelvo::Runtime
