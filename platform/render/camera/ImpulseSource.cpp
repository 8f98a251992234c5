/*
 * Keeps one process-wide list of impulses, which sources append to and listeners read as a single
 * summed displacement. Reading the sum or the count first removes the impulses that have run out,
 * and a reset hook empties the list. Each impulse carries its own start, duration and scaled
 * velocity, so later changes to its source do not alter it.
 */
#include "platform/render/camera/ImpulseSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/render/camera/ImpulseListener.h"

namespace engine {
namespace {
struct Impulse {
    glm::vec3 velocity;
    float start;
    float duration;
};
std::vector<Impulse>& Impulses() {
    static std::vector<Impulse>& impulses = engine::ProcessState::Make<std::vector<Impulse>>();
    static const bool hooked = [] {
        App::AddResetHook([] { Impulses().clear(); });
        return true;
    }();
    (void)hooked;
    return impulses;
}

void DropFinished(float now) {
    auto& list = Impulses();
    list.erase(
        std::remove_if(list.begin(), list.end(), [now](const Impulse& i) { return now - i.start >= i.duration; }),
        list.end());
}
}  // namespace

void ImpulseSource::GenerateImpulse(const glm::vec3& velocity) {
    // Written as a negated test so that NaN is refused along with zero and negatives; the duration
    // is a divisor in CurrentDisplacement.
    if (!(_duration > 0.f)) {
        Debug::LogWarning(
            fmt::format("ImpulseSource '{}': duration {} must be above 0; no impulse was made", name(), _duration),
            this);
        return;
    }
    Impulses().push_back({velocity * _gain, Time::time(), _duration});
}

glm::vec3 ImpulseSource::CurrentDisplacement() {
    const float now = Time::time();
    DropFinished(now);
    glm::vec3 sum(0.f);
    for (const Impulse& i : Impulses()) {
        const float t = (now - i.start) / i.duration;
        // With a duration of 0.2, an impulse 0.05 old has t = 0.25 and adds 0.707 of its velocity.
        sum += i.velocity * std::sin(3.14159265f * std::clamp(t, 0.f, 1.f));
    }
    return sum;
}

int ImpulseSource::activeImpulseCount() {
    DropFinished(Time::time());
    return static_cast<int>(Impulses().size());
}

glm::vec3 ImpulseListener::Displacement() const { return ImpulseSource::CurrentDisplacement() * _gain; }

}  // namespace engine
