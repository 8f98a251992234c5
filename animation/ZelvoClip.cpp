#include "animation/ZelvoClip.h"

#include <typeinfo>

#include "animation/ZelvoPlayer.h"
#include "platform/engine/Random.h"

namespace Qd::Zelvo::Runtime {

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
    static_cast<Clipweave::Runtime::Qd_ClipBase&>(copy) = static_cast<const Clipweave::Runtime::Qd_ClipBase&>(*this);
    copy.debugFlags = debugFlags;
    copy.playChance = playChance;
}

bool ZelvoClip::SameClipValues(const ZelvoClip& other) const {
    return typeid(*this) == typeid(other) && ClipName() == other.ClipName() &&
           ClipDescription() == other.ClipDescription() && HighlightColor() == other.HighlightColor() &&
           IsActive() == other.IsActive() && StartTime() == other.StartTime() && Duration() == other.Duration() &&
           OrderIndex() == other.OrderIndex() && playChance == other.playChance && debugFlags == other.debugFlags;
}

bool ZelvoClip::CanBePlayed() const { return Qd_ClipBase::CanBePlayed() && _playChancePassed; }

void ZelvoClip::SetPlayer(ZelvoPlayer* player) {
    if (_player.get() != player) _player = engine::Ref<ZelvoPlayer>(player);
}

void ZelvoClip::ResetClipBeforeStartLoop(bool isPreviewing, Qd_PlayDirection) {
    _isPreviewing = isPreviewing;
    _hasEntered = false;
    _hasExited = false;
    _playChancePassed = isPreviewing || engine::Random::Range(0, 100) < playChance;
}

void ZelvoClip::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    SetPlayer(player);
    _currentPlayDirection = playDirection;
    _isPreviewing = isPreviewing;
    events.InvokeOnInit();
}

void ZelvoClip::OnStartPlaying(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    SetPlayer(player);
    _currentPlayDirection = playDirection;
    _isPreviewing = isPreviewing;
    events.InvokeOnStartPlaying();
}

void ZelvoClip::OnCompletePlaying() { events.InvokeOnCompletePlaying(); }

void ZelvoClip::OnStartLoop(bool, Qd_PlayDirection playDirection) {
    _currentPlayDirection = playDirection;
    events.InvokeOnStartOneLoop();
}

void ZelvoClip::OnCompleteLoop() { events.InvokeOnCompleteOneLoop(); }

void ZelvoClip::OnEvaluate(float, float, float normalizedTime, bool) { events.InvokeOnUpdate(normalizedTime); }

void ZelvoClip::Exit() {
    _hasExited = true;
    events.InvokeOnExit();
}

void ZelvoClip::Enter() {
    _hasEntered = true;
    events.InvokeOnEnter();
}

}  // namespace Qd::Zelvo::Runtime
