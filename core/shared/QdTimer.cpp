/*
 * Counts a duration down by frame time; the remaining time is also the completion flag, so the
 * runtime drops the timer once it is 0 or less.
 */
#include "core/shared/QdTimer.h"

#include <utility>

#include "core/shared/QdUpdaterRuntime.h"
#include "platform/engine/Time.h"

namespace Qd {

QdTimer::QdTimer(float duration, std::function<void()> onComplete, bool timeIndependent, bool persist)
    : _duration(duration), _persist(persist), _onComplete(std::move(onComplete)), _timeIndependent(timeIndependent) {}

std::shared_ptr<QdTimer> QdTimer::Create(float duration, std::function<void()> onComplete, bool timeIndependent,
                                         bool persist) {
    std::shared_ptr<QdTimer> timer(new QdTimer(duration, std::move(onComplete), timeIndependent, persist));
    QdUpdaterRuntime::AddUpdater(timer);
    return timer;
}

void QdTimer::OnUpdate() {
    // A stopped timer still in the list gets here with 0 and must not call back.
    if (_duration <= 0.f) return;
    _duration -= _timeIndependent ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (_duration > 0.f) return;
    if (_onComplete) _onComplete();
    // Stop() sets an overshoot such as -0.05 back to 0.
    QdUpdaterRuntime::RemoveUpdater(this);
}

}  // namespace Qd
