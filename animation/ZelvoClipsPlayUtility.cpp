/*
 * Drives clips through their lifecycle calls in list order. Two walkers supply the loops: one
 * visits each non-empty entry, the other also checks before each clip that the player is still
 * running this list. Play passes go through Evaluate and scrubs through EvaluateForce. Neither
 * keeps state of its own: both read and write the entered and exited flags held by the clip, so
 * the effect of a call depends on the calls made before it.
 */
#include "animation/ZelvoClipsPlayUtility.h"

#include <algorithm>

#include "animation/ZelvoPlayer.h"

namespace Qd::Zelvo::Runtime {

namespace {

template <typename F>
void ForEach(const ZelvoClipList* clips, F&& f) {
    if (!clips) return;
    for (std::size_t i = 0; i < clips->size(); ++i)
        if (ZelvoClip* clip = (*clips)[i].get()) f(*clip);
}

// A walk of owner's run ends after the clip that stopped the run or asked for a new one; a
// list that is not the owner's run as the walk starts (a skip to the end) is walked whole.
template <typename F>
void ForEachOfRun(const ZelvoClipList* clips, const ZelvoPlayer* owner, F&& f) {
    if (!clips) return;
    // Sampled once: with no owner, or a list that is not its run at this point, the check inside
    // the loop stays off for the whole walk.
    const bool ofRun = owner && owner->IsRunOf(clips);
    for (std::size_t i = 0; i < clips->size(); ++i) {
        if (ofRun && !owner->IsRunOf(clips)) return;
        if (ZelvoClip* clip = (*clips)[i].get()) f(*clip);
    }
}

float Progress(float time, float start, float duration) {
    // A zero or negative duration is replaced by 1 to avoid dividing by zero. With start 2 and
    // duration 4, time 3 gives 0.25, and times before 2 or after 6 clamp to 0 or 1.
    const float p = (time - start) / (duration > 0 ? duration : 1.f);
    return std::clamp(p, 0.f, 1.f);
}

}  // namespace

void ZelvoClipsPlayUtility::ResetBeforePlay(const ZelvoClipList* clips, bool isPreviewing, Qd_PlayDirection d) {
    ForEach(clips, [&](ZelvoClip& c) { c.ResetBeforePlay(isPreviewing, d); });
}

void ZelvoClipsPlayUtility::ResetBeforeStartLoop(const ZelvoClipList* clips, bool isPreviewing, Qd_PlayDirection d) {
    ForEach(clips, [&](ZelvoClip& c) { c.ResetClipBeforeStartLoop(isPreviewing, d); });
}

void ZelvoClipsPlayUtility::InitClips(const ZelvoClipList* clips, ZelvoPlayer* player, bool isPreviewing,
                                      Qd_PlayDirection d) {
    ForEach(clips, [&](ZelvoClip& c) { c.OnInit(player, isPreviewing, d); });
}

void ZelvoClipsPlayUtility::StartPlaying(const ZelvoClipList* clips, ZelvoPlayer* player, bool isPreviewing,
                                         Qd_PlayDirection d) {
    ForEachOfRun(clips, player, [&](ZelvoClip& c) { c.OnStartPlaying(player, isPreviewing, d); });
}

void ZelvoClipsPlayUtility::CompletePlaying(const ZelvoClipList* clips) {
    ForEach(clips, [](ZelvoClip& c) { c.OnCompletePlaying(); });
}

void ZelvoClipsPlayUtility::StartLoop(const ZelvoClipList* clips, bool isPreviewing, Qd_PlayDirection d,
                                      const ZelvoPlayer* owner) {
    ForEachOfRun(clips, owner, [&](ZelvoClip& c) { c.OnStartLoop(isPreviewing, d); });
}

void ZelvoClipsPlayUtility::CompleteLoop(const ZelvoClipList* clips, const ZelvoPlayer* owner) {
    ForEachOfRun(clips, owner, [](ZelvoClip& c) { c.OnCompleteLoop(); });
}

void ZelvoClipsPlayUtility::Evaluate(const ZelvoClipList* clips, float time, Qd_PlayDirection d,
                                     const ZelvoPlayer* owner) {
    ForEachOfRun(clips, owner, [&](ZelvoClip& c) { Evaluate(c, time, d); });
}

void ZelvoClipsPlayUtility::Evaluate(ZelvoClip& clip, float t, Qd_PlayDirection direction) {
    // A clip that cannot be played gets no callback at all from this pass, not even
    // OnEvaluateAllTime().
    if (!clip.CanBePlayed()) return;
    const float s = clip.GetStartTime();
    const float d = clip.GetDuration();
    const float e = s + d;
    const float p = Progress(t, s, d);
    const bool forward = direction == Qd_PlayDirection::Forward;

    if (!clip.HasEntered()) {
        // Both ends are inclusive, so a clip may be entered exactly at e with progress 1; its exit
        // then waits for a later call.
        if (s <= t && t <= e) {
            // The flag is raised before Enter(), so code run from Enter() already finds the clip
            // marked as entered.
            clip.SetHasEntered(true);
            clip.Enter();
            clip.OnEvaluate(t, t - s, p, false);
        }
        clip.OnEvaluateAllTime(t, false);
        return;
    }
    if (clip.HasExited()) {
        clip.OnEvaluateAllTime(t, false);
        return;
    }
    // The comparison is strict, so t equal to the far edge still counts as inside. Playing
    // backward, the far edge is the start.
    const bool passed = forward ? t > e : t < s;
    if (passed) {
        // The last evaluation lands exactly on the edge and not on t. For a clip from 1 to 3, a
        // forward step to 3.2 evaluates time 3, local time 2 and progress 1, so the overshoot
        // never reaches OnEvaluate().
        if (forward) clip.OnEvaluate(e, d, 1.f, false);
        else clip.OnEvaluate(s, 0.f, 0.f, false);
        clip.SetHasExited(true);
        clip.Exit();
    } else {
        clip.OnEvaluate(t, t - s, p, false);
    }
    clip.OnEvaluateAllTime(t, false);
}

void ZelvoClipsPlayUtility::SkipToTheEnd(const ZelvoClipList* clips, Qd_PlayDirection) {
    ForEach(clips, [](ZelvoClip& c) {
        c.Enter();
        c.OnEvaluate(c.GetEndTime(), c.GetDuration(), 1.f, false);
        c.Exit();
        // Clearing both flags lets a later pass enter the clip again.
        c.SetHasEntered(false);
        c.SetHasExited(false);
    });
}

void ZelvoClipsPlayUtility::EvaluateForce(const ZelvoClipList* clips, float time) {
    ForEach(clips, [&](ZelvoClip& c) { EvaluateForce(c, time); });
}

void ZelvoClipsPlayUtility::EvaluateForce(const ZelvoPlayer& player, float time) {
    // Held: a clip that stops the player (say, by switching its object off) frees the run's list.
    const auto run = player.SharedClipsToPlay();
    ForEachOfRun(run.get(), &player, [&](ZelvoClip& c) { EvaluateForce(c, time); });
}

void ZelvoClipsPlayUtility::EvaluateForce(ZelvoClip& clip, float t) {
    const float s = clip.GetStartTime();
    const float d = clip.GetDuration();
    const float e = s + d;
    // Here the all-time call comes first, before any Enter() or Exit(); in a play pass it comes
    // last.
    clip.OnEvaluateAllTime(t, true);
    // The end itself counts as past the span, unlike in a play pass. For a clip from 1 to 3, a
    // scrub to 2 enters it with progress 0.5, and a scrub to 3 evaluates progress 1 and exits it.
    if (t >= e) {
        if (clip.HasEntered() && !clip.HasExited()) {
            clip.OnEvaluate(e, d, 1.f, true);
            clip.Exit();
            clip.SetIsPreviewingCompleted(true);
        }
        // With the flags cleared, a second scrub past the end skips the block above, so Exit() is
        // not repeated.
        clip.SetHasEntered(false);
        clip.SetHasExited(false);
    } else if (t >= s) {
        if (!clip.HasEntered()) {
            clip.SetIsPreviewingCompleted(false);
            clip.SetHasEntered(true);
            clip.SetHasExited(false);
            clip.Enter();
        }
        clip.OnEvaluate(t, t - s, Progress(t, s, d), true);
    } else {
        // Scrubbing back before the start first puts an entered clip at its start values, then
        // exits it.
        if (clip.HasEntered()) {
            clip.OnEvaluate(s, 0.f, 0.f, true);
            clip.Exit();
        }
        clip.SetIsPreviewingCompleted(false);
        clip.SetHasEntered(false);
        clip.SetHasExited(false);
    }
}

}  // namespace Qd::Zelvo::Runtime
