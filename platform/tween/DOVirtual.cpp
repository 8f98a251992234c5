/*
 * Builds tweens that have no target object: one feeds a running value to a function, the other
 * waits by way of a sequence holding an interval and then a callback.
 */
#include "platform/tween/DOVirtual.h"

#include <memory>

#include "platform/tween/TweenCore.h"

namespace tween::DOVirtual {
namespace {

class VirtualFloat : public detail::FractionTween {
public:
    VirtualFloat(float from, float to, std::function<void(float)> update)
        : _from(from), _to(to), _update(std::move(update)) {}

protected:
    void Render(float eased, int increments) override {
        const float change = _to - _from;
        // Each increment adds one whole change: from 0 to 10, eased 0.5 with 2 increments gives
        // 25.
        if (_update) _update(_from + change * eased + change * static_cast<float>(increments));
    }

private:
    float _from;
    float _to;
    std::function<void(float)> _update;
};

}  // namespace

Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
    auto core = std::make_shared<VirtualFloat>(from, to, std::move(onVirtualUpdate));
    core->duration = std::max(0.f, duration);
    return detail::Register(std::move(core));
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Sequence sequence = Sequence::Create();
    // A negative delay counts as zero, since AppendInterval clamps it.
    sequence.AppendInterval(delay).AppendCallback(std::move(callback));
    sequence.SetUpdate(ignoreTimeScale);
    return sequence;
}

}  // namespace tween::DOVirtual
