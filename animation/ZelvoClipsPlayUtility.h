// The walks over a clip list that a player makes, and the rule by which one clip is evaluated at
// a time t: before its span, inside it or past it, in either play direction. Every walk skips
// empty entries; an exception from a clip ends the walk and reaches the caller.
#pragma once
#include <memory>
#include <vector>
#include "animation/ZelvoClip.h"

namespace Qd::Zelvo::Runtime {

using ZelvoClipList = std::vector<std::shared_ptr<ZelvoClip>>;

class ZelvoClipsPlayUtility {
public:
    static void ResetBeforePlay(const ZelvoClipList* clips, bool isPreviewing, Qd_PlayDirection playDirection);
    static void ResetBeforeStartLoop(const ZelvoClipList* clips, bool isPreviewing, Qd_PlayDirection playDirection);
    static void InitClips(const ZelvoClipList* clips, ZelvoPlayer* player, bool isPreviewing,
                          Qd_PlayDirection playDirection);
    // The walks of a run below stop after a clip that ended the run: given the player whose run
    // the list is as they start, they go on only while it still is (not stopped or replaced).
    static void StartPlaying(const ZelvoClipList* clips, ZelvoPlayer* player, bool isPreviewing,
                             Qd_PlayDirection playDirection);
    static void CompletePlaying(const ZelvoClipList* clips);
    static void StartLoop(const ZelvoClipList* clips, bool isPreviewing, Qd_PlayDirection playDirection,
                          const ZelvoPlayer* owner = nullptr);
    static void CompleteLoop(const ZelvoClipList* clips, const ZelvoPlayer* owner = nullptr);
    // A play pass: each clip that can be played is entered, evaluated and exited by the rule.
    static void Evaluate(const ZelvoClipList* clips, float time, Qd_PlayDirection playDirection,
                         const ZelvoPlayer* owner = nullptr);
    static void Evaluate(ZelvoClip& clip, float time, Qd_PlayDirection playDirection);
    // Every clip entered, evaluated at its end with progress 1, exited, flags cleared.
    static void SkipToTheEnd(const ZelvoClipList* clips, Qd_PlayDirection playDirection);
    // A scrub, independent of direction: repeated scrubs at one time are idempotent.
    static void EvaluateForce(const ZelvoClipList* clips, float time);
    // Scrubs the run of a player driven from outside; the walk ends once that run is stopped.
    static void EvaluateForce(const ZelvoPlayer& player, float time);
    static void EvaluateForce(ZelvoClip& clip, float time);
};

}  // namespace Qd::Zelvo::Runtime
