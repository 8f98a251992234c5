#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {
std::vector<TrailRenderer*>& Registry() {
    static std::vector<TrailRenderer*>& trails = engine::ProcessState::Make<std::vector<TrailRenderer*>>();
    return trails;
}
}  // namespace

TrailRenderer::TrailRenderer() {
    // Trails sample positions after LateUpdate, once everything has moved this frame.
    static const bool hooked = [] {
        App::AddHook(ePhase::LateUpdate, [] { StepAll(); });
        return true;
    }();
    (void)hooked;
    Registry().push_back(this);
}

TrailRenderer::~TrailRenderer() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void TrailRenderer::StepAll() {
    // A step runs no game code, so the list cannot change under the walk.
    const float dt = Time::deltaTime();
    for (TrailRenderer* t : Registry())
        if (t->isActiveAndEnabled()) t->Step(dt);
}

void TrailRenderer::Step(float dt) {
    for (Point& p : _points) p.age += dt;
    const float life = _time;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [life](const Point& p) { return p.age >= life; }),
                  _points.end());
    if (!_emitting || !transform()) return;
    const glm::vec3 here = transform()->position();
    if (_points.empty() || glm::distance(_points.back().position, here) >= _minDistance) _points.push_back({here, 0.f});
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
    return _points[static_cast<std::size_t>(index)].position;
}

std::vector<glm::vec3> TrailRenderer::GetPositions() const {
    std::vector<glm::vec3> out;
    out.reserve(_points.size());
    for (const Point& p : _points) out.push_back(p.position);
    return out;
}

}  // namespace engine
