/*
 * Turns play requests into runs and drives each run from the frame update. A request only sets
 * flags; the next Update goes through EvaluateStep, which sets the run up, and later updates move
 * the elapsed time, evaluate the clips and open another pass or complete the run. The shared list
 * _clipsToPlay doubles as the run's identity. Steps that call listeners or clips hold their own
 * copy and compare it afterwards, since a callback may stop the run or request a new one. Stopping
 * and completing both drop the list and clear _hasStarted.
 */
#include "animation/ZelvoPlayer.h"

#include <algorithm>

#include "animation/ZelvoManager.h"
#include "core/shared/Qd_Debug.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Qd::Zelvo::Runtime {

namespace {
// The registry's manager is created before the first scene loads, as soon as players are linked in.
VEXA_LINKED_HOOK const bool s_spawnHookAdded = (ZelvoManager::EnsureSpawnHook(), true);
}  // namespace

ZelvoPlayer::ZelvoPlayer() { ZelvoManager::EnsureSpawnHook(); }

ZelvoPlayer::~ZelvoPlayer() = default;

ZelvoPlayer& ZelvoPlayer::operator=(const ZelvoPlayer& other) {
    if (this == &other) return *this;
    engine::Behaviour::operator=(other);
    playerUniqueID = other.playerUniqueID;
    playMode = other.playMode;
    timeMode = other.timeMode;
    defaultPlayDirection = other.defaultPlayDirection;
    playLoopType = other.playLoopType;
    debugFlags = other.debugFlags;
    stopAnimationOnDisable = other.stopAnimationOnDisable;
    timelineDuration = other.timelineDuration;
    playbackSpeed = other.playbackSpeed;
    loopCount = other.loopCount;
    // Null entries and clips whose clone is not a ZelvoClip are dropped here without an error;
    // Clone notices the second kind by comparing counts.
    ZelvoClipList clips;
    for (const auto& clip : other.clipsManager->GetClips())
        if (clip)
            if (auto copied = std::dynamic_pointer_cast<ZelvoClip>(clip->Clone())) clips.push_back(std::move(copied));
    clipsManager->PopulateWithClips(std::move(clips));
    return *this;
}

bool ZelvoPlayer::operator==(const ZelvoPlayer& other) const {
    if (!engine::Behaviour::operator==(other) || playerUniqueID != other.playerUniqueID || playMode != other.playMode ||
        timeMode != other.timeMode || defaultPlayDirection != other.defaultPlayDirection ||
        playLoopType != other.playLoopType || debugFlags != other.debugFlags ||
        stopAnimationOnDisable != other.stopAnimationOnDisable || timelineDuration != other.timelineDuration ||
        playbackSpeed != other.playbackSpeed || loopCount != other.loopCount)
        return false;
    const ZelvoClipList& mine = clipsManager->GetClips();
    const ZelvoClipList& theirs = other.clipsManager->GetClips();
    if (mine.size() != theirs.size()) return false;
    // Clips are compared position by position: two empty entries match, an empty one against a
    // clip does not.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!mine[i] || !theirs[i]) {
            if (mine[i] || theirs[i]) return false;
            continue;
        }
        if (!mine[i]->SameClipValues(*theirs[i])) return false;
    }
    return true;
}

std::unique_ptr<engine::Component> ZelvoPlayer::Clone() const {
    std::unique_ptr<engine::Component> copy = Cloneable::Clone();
    const auto* player = dynamic_cast<const ZelvoPlayer*>(copy.get());
    if (player == nullptr) return copy;
    // Counts the clips a full copy must hold. For a source list of clip, null, clip that is 2; a
    // copy holding 1 lost a clip that could not be cloned, and the whole copy is given up.
    std::size_t clips = 0;
    for (const auto& clip : clipsManager->GetClips()) clips += clip ? 1 : 0;
    if (player->clipsManager->GetClips().size() != clips) return nullptr;
    return copy;
}

// Playback ---------------------------------------------------------------------------------------

void ZelvoPlayer::PlayAnimation() {
    if (_playing) StopAnimation();
    _currentLoop = 0;
    // Makes the next Update take the set-up branch of EvaluateStep.
    _hasStarted = false;
    _playing = true;
    WakeForUpdate();
}

engine::Routine ZelvoPlayer::PlayAnimationCoroutine() {
    PlayAnimation();
    // The wait tests _playing, which is true from the request on; _playState is still Stopped
    // until the first update, so testing it would end the wait at once. The Ref ends the wait if
    // the player is destroyed meanwhile.
    engine::Ref<ZelvoPlayer> self(this);
    while (self && self->_playing) co_yield nullptr;
}

tasks::Task<> ZelvoPlayer::PlayAnimationAsync() {
    PlayAnimation();
    engine::Ref<ZelvoPlayer> self(this);
    auto stillPlaying = [self] { return self && self->_playing; };
    co_await tasks::WaitWhile(stillPlaying);
}

void ZelvoPlayer::PauseAnimation() {
    // _playing stays true during a pause, so waiting coroutines keep waiting and ResumeAnimation
    // has a run to go on with.
    if (_playState != Qd_PlayState::Playing) return;
    SetPlayState(Qd_PlayState::Paused);
    TellClipsAndListeners(&ZelvoClip::OnPause, &ZelvoPlayerEvents::InvokeOnPause);
}

void ZelvoPlayer::ResumeAnimation() {
    if (_playState != Qd_PlayState::Paused) return;
    SetPlayState(Qd_PlayState::Playing);
    TellClipsAndListeners(&ZelvoClip::OnResume, &ZelvoPlayerEvents::InvokeOnResume);
}

void ZelvoPlayer::TellClipsAndListeners(void (ZelvoClip::*clipStep)(), void (ZelvoPlayerEvents::*notify)()) {
    // A state listener or a clip may stop the run (or ask for a new one): the rest is not told.
    const auto clips = _clipsToPlay;
    // Asked again before each clip. Only a stop or a different list ends the walk; a change
    // between Playing and Paused does not.
    const auto goesOn = [&] { return _playState != Qd_PlayState::Stopped && _clipsToPlay == clips; };
    if (clips)
        for (std::size_t i = 0; i < clips->size() && goesOn(); ++i)
            if (ZelvoClip* clip = (*clips)[i].get()) (clip->*clipStep)();
    if (goesOn() && zelvoPlayerEvents) (zelvoPlayerEvents.get()->*notify)();
}

void ZelvoPlayer::StopAnimation() {
    if (_playState == Qd_PlayState::Stopped) return;
    // State and _playing change before any callback runs. A nested StopAnimation then returns at
    // once, and a PlayAnimation called by a listener survives, because the clean-up below leaves
    // _playing alone.
    _playState = Qd_PlayState::Stopped;
    _playing = false;
    OnPlayStateChanged.Invoke(Qd_PlayState::Stopped);
    SetElapsedAndNotify(0);
    // The copy keeps the clips alive while they are told, even if a callback changes _clipsToPlay.
    auto clips = _clipsToPlay;
    if (clips)
        for (auto& clip : *clips)
            if (clip) clip->OnStop();
    _clipsToPlay.reset();
    if (zelvoPlayerEvents) zelvoPlayerEvents->InvokeOnStop();
    _currentLoop = 0;
    _hasStarted = false;
}

void ZelvoPlayer::SetPlayState(Qd_PlayState newState) {
    if (_playState == newState) return;
    // Stored before the event is raised, so a listener that reads PlayState sees the new value.
    _playState = newState;
    if (newState != Qd_PlayState::Paused) WakeForUpdate();
    OnPlayStateChanged.Invoke(newState);
}

// Engine callbacks -------------------------------------------------------------------------------

void ZelvoPlayer::Start() {
    if (playMode == ZelvoPlayMode::OnStart) PlayAnimation();
}

void ZelvoPlayer::OnEnable() {
    ZelvoManager::RegisterZelvoPlayer(this);
    // Tells SetPlayerUniqueID whether a change of id has to go through the registry.
    _registered = true;
    if (playMode == ZelvoPlayMode::OnEnable) PlayAnimation();
}

void ZelvoPlayer::OnDisable() {
    // When the setting is off, the run keeps its list, time and pass count through the disable.
    if (stopAnimationOnDisable) StopAnimation();
    ZelvoManager::UnregisterZelvoPlayer(this);
    _registered = false;
}

void ZelvoPlayer::Update() {
    // An idle player leaves the Update pass until it is played or resumed.
    if (!_playing || _playState == Qd_PlayState::Paused) return RestFromUpdate();
    const float multiplier = Qd_PlayDirectionExtension::GetDirectionMultiplier(_currentPlayDirection);
    const float t = _elapsedTime + Qd_TimeModeExtension::GetDeltaTime(timeMode) * playbackSpeed * multiplier;
    // With a duration of 2, a step from 1.95 to 2.05 is passed on as 2, which still counts as the
    // pass end. The time passed for a run not yet set up only reaches the elapsed-time listeners.
    Evaluate(std::clamp(t, 0.f, timelineDuration));
}

// Run steps --------------------------------------------------------------------------------------

float ZelvoPlayer::PassStart(Qd_PlayDirection direction) const {
    return direction == Qd_PlayDirection::Forward ? 0.f : timelineDuration;
}

void ZelvoPlayer::SetElapsedAndNotify(float time) {
    // std::clamp needs an upper bound not below the lower one, which is why SetTimelineDuration
    // and OnValidate keep the duration at 0 or more.
    _elapsedTime = std::clamp(time, 0.f, timelineDuration);
    OnElapsedTimeChangedCallback.Invoke(_elapsedTime);
}

void ZelvoPlayer::Evaluate(float time) { EvaluateStep(time, true); }

// allowPassEnd is false for the evaluation that opens a new pass: at most one pass ends per
// step, so a zero-length timeline looping endlessly cannot spin inside one update.
void ZelvoPlayer::EvaluateStep(float time, bool allowPassEnd) {
    // Read before the listeners run. Without it, a run stopped by a listener would look like one
    // not yet set up and would be started again in this same step.
    const bool setUp = _hasStarted;
    const auto run = _clipsToPlay;
    SetElapsedAndNotify(time);
    // An elapsed-time listener that stopped the run (or asked for a new one) ends the step here.
    if (setUp && !RunGoesOn(run)) return;
    if (!_hasStarted) {
        StartPlayingAndStartFirstLoop(defaultPlayDirection, false);
        // Read afresh, because the list taken above dates from before the set-up.
        auto clips = _clipsToPlay;
        ZelvoClipsPlayUtility::Evaluate(clips.get(), PassStart(_currentPlayDirection), _currentPlayDirection, this);
        return;
    }
    const bool forward = _currentPlayDirection == Qd_PlayDirection::Forward;
    // Tests the time as passed in, not the clamped one: with a duration of 2, a forward pass ends
    // at 2 or 2.5, a backward one at 0 or below.
    const bool ended = allowPassEnd && (forward ? timelineDuration <= time : time <= 0);
    auto clips = _clipsToPlay;
    if (!ended) {
        ZelvoClipsPlayUtility::Evaluate(clips.get(), _elapsedTime, _currentPlayDirection, this);
        return;
    }
    // The clips are brought to the exact end of the pass before CompleteLoop tells them that it is
    // over.
    ZelvoClipsPlayUtility::Evaluate(clips.get(), forward ? timelineDuration : 0.f, _currentPlayDirection, this);
    // A clip or listener that stopped the run (or asked for a new one) ends this pass end here.
    if (!RunGoesOn(clips)) return;
    CompleteLoop();
    if (!RunGoesOn(clips)) return;
    ++_currentLoop;
    if (playLoopType == ZelvoPlayLoopType::Once) {
        CompletePlaying();
        return;
    }
    // loopCount counts passes, and the test follows the increment. With 3, _currentLoop is 1 and
    // then 2, each opening another pass, and at 3 the run completes. With 0 the first pass has
    // still been played. A PingPong pass is one direction, so there and back takes 2.
    if (loopCount == -1 || _currentLoop < loopCount) {
        const Qd_PlayDirection next = playLoopType == ZelvoPlayLoopType::PingPong
                                          ? Qd_PlayDirectionExtension::Reverse(_currentPlayDirection)
                                          : defaultPlayDirection;
        _currentPlayDirection = next;
        StartLoop(next);
        // Shows the start of the new pass within the same step. Time beyond the old pass end is
        // not carried over.
        if (RunGoesOn(clips)) EvaluateStep(PassStart(next), false);
    } else {
        CompletePlaying();
    }
}

void ZelvoPlayer::StartPlayingAndStartFirstLoop(Qd_PlayDirection playDirection, bool previewMode) {
    clipsManager->Init();
    const ZelvoClipList all = clipsManager->GetClips();  // a copy: a clip may edit the list
    // The preparation steps go to the whole list and come before the selection below, so
    // CanBePlayed is asked of clips that are already initialised and reset.
    ZelvoClipsPlayUtility::InitClips(&all, this, previewMode, playDirection);
    ZelvoClipsPlayUtility::ResetBeforePlay(&all, previewMode, playDirection);
    ZelvoClipsPlayUtility::ResetBeforeStartLoop(&all, previewMode, playDirection);

    // Set before the state listeners run: the run has no list to compare yet, so StopAnimation
    // clearing this flag is the only sign that one of them ended it.
    _hasStarted = true;
    _currentLoop = 0;
    _currentPlayDirection = playDirection;
    _elapsedTime = PassStart(playDirection);
    if (_playState != Qd_PlayState::Playing) SetPlayState(Qd_PlayState::Playing);
    if (!_hasStarted) return;  // a state listener stopped the run

    // CanBePlayed is asked once per run; later passes reuse this list. Even when no clip
    // qualifies, the new empty list gives the run a pointer to be recognised by.
    auto runList = std::make_shared<ZelvoClipList>();
    for (const auto& clip : clipsManager->GetClipsBasedOnOrderIndex())
        if (clip->CanBePlayed()) runList->push_back(clip);
    _clipsToPlay = runList;

    // Each step below runs only while this run is still the player's: a listener or a clip may
    // stop it (or ask for a new one), and a stopped run starts nothing more.
    DebugLog(ZelvoPlayerDebugFlags::StartPlaying, "On Start Playing");
    if (zelvoPlayerEvents) zelvoPlayerEvents->InvokeOnStartPlaying();
    if (!RunGoesOn(runList)) return;
    ZelvoClipsPlayUtility::StartPlaying(runList.get(), this, previewMode, playDirection);
    if (!RunGoesOn(runList)) return;
    DebugLog(ZelvoPlayerDebugFlags::StartTimeline, "On Start Timeline");
    // In this first pass the listeners hear of the loop before the clips start it; in passes
    // opened by StartLoop the clips come first.
    if (zelvoPlayerEvents) zelvoPlayerEvents->InvokeOnStartLoop();
    if (!RunGoesOn(runList)) return;
    ZelvoClipsPlayUtility::StartLoop(runList.get(), previewMode, playDirection, this);
}

void ZelvoPlayer::StartLoop(Qd_PlayDirection playDirection) {
    auto clips = _clipsToPlay;
    if (!clips) {
        engine::Debug::LogError("ZelvoPlayer: ClipsToPlay is null in StartLoop. Was PlayAnimation called first?", this);
        return;
    }
    SetElapsedAndNotify(PassStart(playDirection));
    if (_clipsToPlay != clips) return;  // an elapsed-time listener stopped the run
    if (_playState != Qd_PlayState::Playing) SetPlayState(Qd_PlayState::Playing);
    if (_clipsToPlay != clips) return;  // a state listener stopped the run
    // The reset covers the whole list, while the start below goes only to the clips chosen for the
    // run.
    const ZelvoClipList all = clipsManager->GetClips();
    ZelvoClipsPlayUtility::ResetBeforeStartLoop(&all, _isPreviewing, playDirection);
    ZelvoClipsPlayUtility::StartLoop(clips.get(), _isPreviewing, playDirection, this);
    if (_clipsToPlay != clips) return;  // a clip stopped the run
    DebugLog(ZelvoPlayerDebugFlags::StartTimeline, "On Start Timeline");
    if (zelvoPlayerEvents) zelvoPlayerEvents->InvokeOnStartLoop();
}

void ZelvoPlayer::CompleteLoop() {
    auto clips = _clipsToPlay;
    // Neither the pass counter nor the direction changes here; EvaluateStep looks after both.
    ZelvoClipsPlayUtility::CompleteLoop(clips.get(), this);
    if (_clipsToPlay != clips) return;  // a clip stopped the run
    DebugLog(ZelvoPlayerDebugFlags::CompleteTimeline, "On Complete Timeline");
    if (zelvoPlayerEvents) zelvoPlayerEvents->InvokeOnCompleteLoop();
}

void ZelvoPlayer::CompletePlaying() {
    if (_playState == Qd_PlayState::Stopped) return;
    SetElapsedAndNotify(0);
    // An elapsed-time listener that stopped the run has ended it (and kept any new request).
    if (_playState == Qd_PlayState::Stopped) return;
    // Cleared before the state listeners run, so that a new request from one of them is not lost.
    _playing = false;
    if (_playState != Qd_PlayState::Stopped) SetPlayState(Qd_PlayState::Stopped);
    auto clips = _clipsToPlay;
    ZelvoClipsPlayUtility::CompletePlaying(clips.get());
    // Cleared before the notification so that a listener may request a new run.
    _currentLoop = 0;
    _hasStarted = false;
    _clipsToPlay.reset();
    DebugLog(ZelvoPlayerDebugFlags::CompletePlaying, "On Complete Playing");
    if (zelvoPlayerEvents) zelvoPlayerEvents->InvokeOnCompletePlaying();
}

void ZelvoPlayer::DebugLog(ZelvoPlayerDebugFlags flag, std::string_view text) const {
    // The flags combine as bits: StartPlaying with CompleteTimeline is 1 + 8 = 9, and 9 & 4 is 0,
    // so StartTimeline stays silent.
    if ((static_cast<std::int32_t>(debugFlags) & static_cast<std::int32_t>(flag)) != 0) Qd_Debug::Log(text, true, this);
}

void ZelvoPlayer::SkipToTheEnd(Qd_PlayDirection playDirection) {
    // CompleteLoop works on _clipsToPlay, so the list is put there first. It holds every clip of
    // the manager, without asking CanBePlayed, and a step still holding the former list no longer
    // matches the run.
    _clipsToPlay = std::make_shared<ZelvoClipList>(clipsManager->GetClips());
    auto clips = _clipsToPlay;
    ZelvoClipsPlayUtility::SkipToTheEnd(clips.get(), playDirection);
    CompleteLoop();
}

// Timeline editing -------------------------------------------------------------------------------

void ZelvoPlayer::SetPlayerUniqueID(std::string id) {
    // A registered player is taken out under its old id and put back under the new one; otherwise
    // only the id is stored and OnEnable registers it later.
    if (_registered) ZelvoManager::UnregisterZelvoPlayer(this);
    playerUniqueID = std::move(id);
    if (_registered) ZelvoManager::RegisterZelvoPlayer(this);
}

void ZelvoPlayer::SetElapsedTime(float newElapsedTime) { SetElapsedAndNotify(newElapsedTime); }

void ZelvoPlayer::AddClip(std::shared_ptr<ZelvoClip> clip) {
    // Taken before the move empties the pointer. A null clip still reaches the manager but raises
    // no events.
    ZelvoClip* raw = clip.get();
    clipsManager->AddClip(std::move(clip), this);
    if (!raw) return;
    OnClipAddedOrRemoved.Invoke();
    OnClipAdded.Invoke(raw);
    OnValidate();
}

void ZelvoPlayer::RemoveClip(const std::shared_ptr<ZelvoClip>& entry) {
    // Held here: the caller's pointer may be the list's own entry, which the removal erases.
    const std::shared_ptr<ZelvoClip> clip = entry;
    if (!clip) return;
    clipsManager->RemoveClip(clip, this);
    OnClipAddedOrRemoved.Invoke();
    OnClipRemoved.Invoke(clip.get());
    OnValidate();
}

const ZelvoClipList& ZelvoPlayer::GetClips() const { return clipsManager->GetClips(); }

void ZelvoPlayer::OnValidate() {
    // EvaluateStep tests for exactly -1, so a count such as -5 has to become that value.
    if (loopCount < 0) loopCount = -1;
    if (timelineDuration < 0) timelineDuration = 0;
    // Running backward is a matter of direction, not of a negative speed; 0 holds the time still.
    if (playbackSpeed < 0) playbackSpeed = 0;
    OnPlayerValidateCallback.Invoke();
    clipsManager->OnValidate(this);
}

}  // namespace Qd::Zelvo::Runtime
