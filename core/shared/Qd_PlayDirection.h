// How a timed animation advances: which way its time runs, and whether it follows the game's
// scaled time or real time.
#pragma once
#include <cstdint>

namespace Qd {

enum class Qd_PlayDirection : std::int32_t { Forward = 0, Backward = 1 };
enum class Qd_TimeMode : std::int32_t { UnscaledTime = 0, ScaledTime = 1 };

class Qd_PlayDirectionExtension {
public:
    static bool IsForward(Qd_PlayDirection direction);
    static bool IsBackward(Qd_PlayDirection direction);
    // 1 forward, -1 for anything else.
    static float GetDirectionMultiplier(Qd_PlayDirection direction);
    // Forward ends at elapsed >= duration; any other direction at elapsed <= 0.
    static bool IsFinished(Qd_PlayDirection direction, float elapsedTime, float duration);
    static Qd_PlayDirection Reverse(Qd_PlayDirection direction);
};

class Qd_TimeModeExtension {
public:
    // The frame's scaled step for ScaledTime, its real step for anything else.
    static float GetDeltaTime(Qd_TimeMode timeMode);
};

}  // namespace Qd
