/*
 * Drives the player of a UI element from inside an outer timeline. OnInit sets the element's
 * default state, Enter starts the nested run, OnEvaluate forces the nested clips to the matching
 * time, and Exit completes loop and run. The subclasses choose the player through ElementPlayer,
 * and a null element or player turns these steps into no-ops.
 */
#include "animation/modules/game/ZelvoNestedShowHide.h"

#include "animation/ZelvoPlayer.h"

namespace Vexa::Core::CustomZelvoModules {

bool ZelvoNestedElementClip::HasError(std::string& error) const {
    if (!uiElement) {
        error = "Nested Player is not set";
        return true;
    }
    // A set element is enough: the base check is not asked, and an old message is wiped.
    error.clear();
    return false;
}

void ZelvoNestedElementClip::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    ZelvoClip::OnInit(player, isPreviewing, playDirection);
    if (!uiElement) return;
    if (defaultVisibilityState == UIElement::eVisibility::Hidden) uiElement->Hide(false);
    else uiElement->Show(false);
}

void ZelvoNestedElementClip::Enter() {
    ZelvoClip::Enter();
    if (!uiElement) return;
    // In play the element's own hook on its player runs the start step when the player starts.
    if (IsPreviewing()) ElementStartStep();
    if (ZelvoPlayer* player = ElementPlayer())
        player->StartPlayingAndStartFirstLoop(CurrentPlayDirection(), IsPreviewing());
}

void ZelvoNestedElementClip::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    if (!uiElement) return;
    ZelvoClip::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    ZelvoPlayer* player = ElementPlayer();
    if (!player) return;
    // With a 2 s nested timeline on a 0.5 s span, clip time 0.25 gives 2 / 0.5 * 0.25 = 1 s.
    const float span = GetDuration();
    // A clip without a span shows the element's animation by progress instead.
    const float nestedTime =
        span > 0 ? player->GetTimelineDuration() / span * clipTime : player->GetTimelineDuration() * normalizedTime;
    ZelvoClipsPlayUtility::EvaluateForce(*player, nestedTime);
}

void ZelvoNestedElementClip::Exit() {
    ZelvoClip::Exit();
    // A preview returns here, so leaving the span does not complete the nested run.
    if (!uiElement || IsPreviewing()) return;
    if (ZelvoPlayer* player = ElementPlayer()) {
        player->CompleteLoop();
        player->CompletePlaying();
    }
}

ZelvoPlayer* ZelvoNestedShow::ElementPlayer() const { return uiElement ? uiElement->FbShow.get() : nullptr; }

ZelvoPlayer* ZelvoNestedHide::ElementPlayer() const { return uiElement ? uiElement->FbHide.get() : nullptr; }

}  // namespace Vexa::Core::CustomZelvoModules
