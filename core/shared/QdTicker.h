// A repeating ticker stepped by the updater runtime: at most one tick per frame, with time beyond
// an interval carried over, so a ticker behind schedule catches up one tick a frame.
#pragma once
#include <functional>
#include <memory>

#include "core/shared/IQdUpdater.h"

namespace Qd {

class QdTicker final : public IQdUpdater {
public:
    // Registered at once and running. The callback gets the tick number, from 1.
    static std::shared_ptr<QdTicker> Create(float interval, std::function<void(int)> onTick,
                                            bool timeIndependent = false, bool persist = false);

    bool IsDontDestroyOnLoad() const override { return _persist; }
    bool IsUpdaterCompleted() const override { return !_isRunning; }
    void OnUpdate() override;
    void Stop() override { _isRunning = false; }

    bool IsRunning() const { return _isRunning; }
    int TickCount() const { return _tickCount; }

private:
    QdTicker(float interval, std::function<void(int)> onTick, bool timeIndependent, bool persist);

    std::function<void(int)> _onTick;
    float _interval;
    bool _persist;
    bool _timeIndependent;
    int _tickCount = 0;
    float _timer = 0.f;
    bool _isRunning = true;
};

}  // namespace Qd
