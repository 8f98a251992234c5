/*
 * Moves rigid bodies in a straight line or in hops, handing each position to MovePosition. The hop
 * tween fixes its two end points in Startup and computes each position from them, so Render
 * depends on Startup having run.
 */
#include "platform/tween/PhysicsTweens.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/tween/ValueTween.h"

namespace tween {
namespace {

class BodyJumpTween : public detail::FractionTween {
public:
    BodyJumpTween(engine::Rigidbody* body, glm::vec3 end, float power, int jumps)
        : _body(body), _endValue(end), _power(power), _jumps(jumps) {
        detail::SetOwner(*this, body, body);
    }

protected:
    void Startup() override {
        if (engine::Rigidbody* b = _body.get()) _start = b->position();
        // A relative end is an offset from where the body is at startup, not when the tween was
        // made.
        _end = relative ? _start + _endValue : _endValue;
    }
    void Render(float eased, int increments) override {
        engine::Rigidbody* b = _body.get();
        if (!b) return;
        // Each increment moves the whole hop on by one start-to-end vector, so a repeat begins
        // where the previous one landed.
        b->MovePosition(detail::JumpPoint(_start, _end, _power, _jumps, eased) +
                        (_end - _start) * static_cast<float>(increments));
    }

private:
    engine::Ref<engine::Rigidbody> _body;
    glm::vec3 _endValue;
    float _power;
    int _jumps;
    glm::vec3 _start{0.f};
    glm::vec3 _end{0.f};
};

}  // namespace

Tween DOJump(engine::Rigidbody* body, glm::vec3 end, float power, int jumps, float duration) {
    // Without a body the caller gets an empty tween and nothing is registered.
    if (!body) {
        detail::LogMissingTarget();
        return {};
    }
    auto core = std::make_shared<BodyJumpTween>(body, end, power, jumps);
    core->duration = std::max(0.f, duration);
    return detail::Register(std::move(core));
}

Tween DOMove(engine::Rigidbody* body, glm::vec3 end, float duration) {
    return detail::MakePropertyTween<glm::vec3>(
        body, [](const engine::Rigidbody& b) { return b.position(); },
        [](engine::Rigidbody& b, glm::vec3 p) { b.MovePosition(p); }, end, duration);
}

}  // namespace tween
