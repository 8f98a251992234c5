/*
 * Adds up frame time and calls back with a running count when an interval is reached. Create
 * shares the ticker with the updater runtime, which then drives OnUpdate.
 */
#include "core/shared/QdTicker.h"

#include <utility>

#include "core/shared/QdUpdaterRuntime.h"
#include "platform/engine/Time.h"

namespace Qd {

QdTicker::QdTicker(float interval, std::function<void(int)> onTick, bool timeIndependent, bool persist)
    : _onTick(std::move(onTick)), _interval(interval), _persist(persist), _timeIndependent(timeIndependent) {}

std::shared_ptr<QdTicker> QdTicker::Create(float interval, std::function<void(int)> onTick, bool timeIndependent,
                                           bool persist) {
    std::shared_ptr<QdTicker> ticker(new QdTicker(interval, std::move(onTick), timeIndependent, persist));
    QdUpdaterRuntime::AddUpdater(ticker);
    return ticker;
}

// A stopped ticker still gets this last step before the runtime removes it.
void QdTicker::OnUpdate() {
    _timer += _timeIndependent ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (_timer < _interval) return;
    ++_tickCount;
    // Subtracting instead of zeroing keeps the remainder: at an interval of 0.5, a 1.2 second
    // frame ticks once and leaves 0.7, so the next frame ticks again.
    _timer -= _interval;
    if (_onTick) _onTick(_tickCount);
}

}  // namespace Qd
