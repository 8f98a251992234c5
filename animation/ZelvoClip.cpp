/*
 * Carries a clip through its lifecycle: steps store the pass state they are given, log when their
 * debug flag is set, and then invoke the matching listeners. ResetClipBeforeStartLoop prepares a
 * pass by clearing the entered and exited flags and drawing the play chance, whose result
 * CanBePlayed reads. The direction stored at init, start of play and start of a loop is the one
 * the clip's actions test before they fire.
 */
#include "animation/ZelvoClip.h"

#include <typeinfo>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoRandom.h"
#include "core/TypeNames.h"
#include "core/shared/Qd_Debug.h"

namespace Qd::Zelvo::Runtime {

// isEnabled is tested at each invocation, so a switch takes effect from the next event on.
void ZelvoClipEvents::InvokeOnInit() {
    if (isEnabled) onInit.Invoke();
}
void ZelvoClipEvents::InvokeOnStartPlaying() {
    if (isEnabled) onStartPlaying.Invoke();
}
void ZelvoClipEvents::InvokeOnCompletePlaying() {
    if (isEnabled) onCompletePlaying.Invoke();
}
void ZelvoClipEvents::InvokeOnStartOneLoop() {
    if (isEnabled) onStartOneLoop.Invoke();
}
void ZelvoClipEvents::InvokeOnCompleteOneLoop() {
    if (isEnabled) onCompleteOneLoop.Invoke();
}
void ZelvoClipEvents::InvokeOnEnter() {
    if (isEnabled) onEnter.Invoke();
}
void ZelvoClipEvents::InvokeOnUpdate(float time) {
    if (isEnabled) onUpdate.Invoke(time);
}
void ZelvoClipEvents::InvokeOnExit() {
    if (isEnabled) onExit.Invoke();
}

void ZelvoClip::CopyClipSettingsTo(ZelvoClip& copy) const {
    // The casts limit the assignment to the base part, leaving the copy's events, player and pass
    // flags untouched.
    static_cast<Clipweave::Runtime::Qd_ClipBase&>(copy) = static_cast<const Clipweave::Runtime::Qd_ClipBase&>(*this);
    copy.debugFlags = debugFlags;
    copy.playChance = playChance;
}

bool ZelvoClip::SameClipValues(const ZelvoClip& other) const {
    // Comparing typeid keeps two kinds of clip with equal settings apart. Times must match
    // exactly, with no tolerance.
    return typeid(*this) == typeid(other) && ClipName() == other.ClipName() &&
           ClipDescription() == other.ClipDescription() && HighlightColor() == other.HighlightColor() &&
           IsActive() == other.IsActive() && StartTime() == other.StartTime() && Duration() == other.Duration() &&
           OrderIndex() == other.OrderIndex() && playChance == other.playChance && debugFlags == other.debugFlags;
}

// _playChancePassed starts out true, so a clip that has had no draw yet is not held back by its
// play chance.
bool ZelvoClip::CanBePlayed() const { return Qd_ClipBase::CanBePlayed() && _playChancePassed; }

void ZelvoClip::SetPlayer(ZelvoPlayer* player) {
    if (_player.get() != player) _player = engine::Ref<ZelvoPlayer>(player);
}

void ZelvoClip::ResetClipBeforeStartLoop(bool isPreviewing, Qd_PlayDirection) {
    _isPreviewing = isPreviewing;
    _hasEntered = false;
    _hasExited = false;
    // A preview passes without drawing, which also leaves the random stream where it was. With a
    // playChance of 30, a draw of 29 passes and a draw of 30 does not.
    _playChancePassed = isPreviewing || ZelvoRandom::Stream().Range(0, 100) < playChance;
}

// debugFlags is a bit mask: a value of 6 holds Enter (2) and Exit (4), so 6 & 1 gives 0 and the
// Init line is skipped.
void ZelvoClip::DebugLog(ZelvoClipDebugFlag flag, std::string_view text) const {
    // The text is built only for a flag that is on: these calls run for every clip of every run.
    if ((static_cast<std::int32_t>(debugFlags) & static_cast<std::int32_t>(flag)) == 0) return;
    Qd_Debug::Log(std::string(text) + Vexa::Core::ShortTypeName(typeid(*this)), true, this);
}

void ZelvoClip::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    SetPlayer(player);
    DebugLog(ZelvoClipDebugFlag::Init, "Init Clip: ");
    // Direction and preview state are set before the event, so a listener that asks the clip sees
    // the values of this run.
    _currentPlayDirection = playDirection;
    _isPreviewing = isPreviewing;
    events.InvokeOnInit();
}

void ZelvoClip::OnStartPlaying(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    SetPlayer(player);
    DebugLog(ZelvoClipDebugFlag::StartZelvoPlayer, "Start Playing Clip: ");
    _currentPlayDirection = playDirection;
    _isPreviewing = isPreviewing;
    events.InvokeOnStartPlaying();
}

void ZelvoClip::OnCompletePlaying() {
    DebugLog(ZelvoClipDebugFlag::CompleteZelvoPlayer, "Complete Playing Clip: ");
    events.InvokeOnCompletePlaying();
}

// The preview argument is not used: IsPreviewing keeps the value from the latest reset, init or
// start of play.
void ZelvoClip::OnStartLoop(bool, Qd_PlayDirection playDirection) {
    _currentPlayDirection = playDirection;
    DebugLog(ZelvoClipDebugFlag::StartTimeline, "Start Loop Clip: ");
    events.InvokeOnStartOneLoop();
}

void ZelvoClip::OnCompleteLoop() {
    DebugLog(ZelvoClipDebugFlag::CompleteTimeline, "Complete Loop Clip: ");
    events.InvokeOnCompleteOneLoop();
}

void ZelvoClip::OnEvaluate(float, float, float normalizedTime, bool) { events.InvokeOnUpdate(normalizedTime); }

void ZelvoClip::Exit() {
    // Set before the listeners run, so HasExited is already true inside them. HasEntered stays as
    // it is until the next reset.
    _hasExited = true;
    DebugLog(ZelvoClipDebugFlag::Exit, "On Exit Clip: ");
    events.InvokeOnExit();
}

// Each call raises the event again, so a caller that wants one entry per pass tests HasEntered
// first.
void ZelvoClip::Enter() {
    _hasEntered = true;
    DebugLog(ZelvoClipDebugFlag::Enter, "On Enter Clip: ");
    events.InvokeOnEnter();
}

}  // namespace Qd::Zelvo::Runtime
