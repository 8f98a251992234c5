#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {
// The trails between OnEnable and OnDisable: the pooled and template ones that sleep cost the
// frame nothing (they are never read).
std::vector<TrailRenderer*>& Running() {
    static std::vector<TrailRenderer*>& trails = engine::ProcessState::Make<std::vector<TrailRenderer*>>();
    return trails;
}

void Leave(TrailRenderer* trail) {
    auto& r = Running();
    r.erase(std::remove(r.begin(), r.end(), trail), r.end());
}
}  // namespace

TrailRenderer::TrailRenderer() {
    // Trails sample positions after LateUpdate, once everything has moved this frame.
    static const bool hooked = [] {
        App::AddHook(ePhase::LateUpdate, [] { StepAll(); });
        return true;
    }();
    (void)hooked;
}

// A trail freed without its OnDisable (a reset) leaves here.
TrailRenderer::~TrailRenderer() { Leave(this); }

void TrailRenderer::OnEnable() {
    auto& r = Running();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void TrailRenderer::OnDisable() { Leave(this); }

void TrailRenderer::StepAll() {
    // A step runs no game code, so the list cannot change under the walk, and one trail's step
    // does not read another's: their order does not matter.
    const float dt = Time::deltaTime();
    for (TrailRenderer* t : Running())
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
