// A one-shot countdown stepped by the updater runtime: calls back once when its time is up.
#pragma once
#include <functional>
#include <memory>

#include "core/shared/IQdUpdater.h"

namespace Qd {

class QdTimer final : public IQdUpdater {
public:
    // Registered at once. A duration of 0 or less never calls back.
    static std::shared_ptr<QdTimer> Create(float duration, std::function<void()> onComplete,
                                           bool timeIndependent = false, bool persist = false);

    bool IsDontDestroyOnLoad() const override { return _persist; }
    bool IsUpdaterCompleted() const override { return _duration <= 0.f; }
    void OnUpdate() override;
    // Ends the countdown without calling back.
    void Stop() override { _duration = 0.f; }

    float RemainingTime() const { return _duration; }

private:
    QdTimer(float duration, std::function<void()> onComplete, bool timeIndependent, bool persist);

    float _duration;
    bool _persist;
    std::function<void()> _onComplete;
    bool _timeIndependent;  // counts unscaled time
};

}  // namespace Qd
