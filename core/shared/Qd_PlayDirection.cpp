/*
 * Derives the sign, the end test and the opposite of a play direction from the one IsForward
 * check, so a value outside the enum counts as backward in these three, though IsBackward denies
 * it. The time mode picks between the engine's two frame steps.
 */
#include "core/shared/Qd_PlayDirection.h"

#include "platform/engine/Time.h"

namespace Qd {

bool Qd_PlayDirectionExtension::IsForward(Qd_PlayDirection direction) { return direction == Qd_PlayDirection::Forward; }

bool Qd_PlayDirectionExtension::IsBackward(Qd_PlayDirection direction) {
    return direction == Qd_PlayDirection::Backward;
}

float Qd_PlayDirectionExtension::GetDirectionMultiplier(Qd_PlayDirection direction) {
    return IsForward(direction) ? 1.f : -1.f;
}

bool Qd_PlayDirectionExtension::IsFinished(Qd_PlayDirection direction, float elapsedTime, float duration) {
    return IsForward(direction) ? elapsedTime >= duration : elapsedTime <= 0.f;
}

// Whatever is not Forward comes back as Forward.
Qd_PlayDirection Qd_PlayDirectionExtension::Reverse(Qd_PlayDirection direction) {
    return IsForward(direction) ? Qd_PlayDirection::Backward : Qd_PlayDirection::Forward;
}

float Qd_TimeModeExtension::GetDeltaTime(Qd_TimeMode timeMode) {
    return timeMode == Qd_TimeMode::ScaledTime ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
}

}  // namespace Qd
