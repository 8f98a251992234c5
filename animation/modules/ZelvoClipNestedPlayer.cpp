/*
 * Starts the nested player when the clip is entered, moves it to a mapped time at each evaluation,
 * and completes its loop and then its playing on exit. Each of these steps runs the base clip
 * first and goes no further when no nested player is set. The play direction and preview flag are
 * passed on at the start.
 */
#include "animation/modules/ZelvoClipNestedPlayer.h"

#include "animation/ZelvoPlayer.h"

namespace Qd::Zelvo::Modules {

bool ZelvoClipNestedPlayer::HasError(std::string& error) const {
    if (!nestedPlayer) {
        error = "Nested Player is not set";
        return true;
    }
    // Clears text left from an earlier check, so an empty error goes with a false result.
    error.clear();
    return false;
}

// With a nested timeline of 4 seconds on a span of 2, clip time 0.5 maps to 4 / 2 * 0.5 = 1
// second. A missing player counts as duration 0 and gives 0.
float ZelvoClipNestedPlayer::NestedTime(float clipTime, float normalizedTime) const {
    const float nestedDuration = nestedPlayer ? nestedPlayer->GetTimelineDuration() : 0.f;
    const float span = GetDuration();
    if (span <= 0) return nestedDuration * normalizedTime;  // no span to stretch onto
    return nestedDuration / span * clipTime;
}

void ZelvoClipNestedPlayer::Enter() {
    ZelvoClip::Enter();
    if (ZelvoPlayer* player = nestedPlayer.get())
        player->StartPlayingAndStartFirstLoop(CurrentPlayDirection(), IsPreviewing());
}

void ZelvoClipNestedPlayer::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClip::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    ZelvoPlayer* player = nestedPlayer.get();
    if (!player) return;
    ZelvoClipsPlayUtility::EvaluateForce(*player, NestedTime(clipTime, normalizedTime));
}

void ZelvoClipNestedPlayer::Exit() {
    ZelvoClip::Exit();
    ZelvoPlayer* player = nestedPlayer.get();
    // While previewing, the nested player is not completed.
    if (!player || IsPreviewing()) return;
    player->CompleteLoop();
    player->CompletePlaying();
}

std::type_index ZelvoClipNestedPlayer::GetTargetType() const { return typeid(ZelvoPlayer); }

// With no nested player the list still has one entry, a null pointer, so callers have to expect
// it.
std::vector<engine::Object*> ZelvoClipNestedPlayer::GetTargets() const { return {nestedPlayer.get()}; }

}  // namespace Qd::Zelvo::Modules
