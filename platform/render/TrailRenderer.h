// A trail left behind a moving object: while emitting, the object's world position is added
// each frame once it has moved minVertexDistance, and points older than time() seconds fade out.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Cloneable.h"
#include "platform/render/Renderer.h"

namespace engine {

class TrailRenderer : public Cloneable<TrailRenderer, Renderer> {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    bool emitting() const { return _emitting; }
    void SetEmitting(bool on) { _emitting = on; }
    float time() const { return _time; }  // seconds a point lives
    void SetTime(float seconds) { _time = seconds < 0.f ? 0.f : seconds; }
    float minVertexDistance() const { return _minDistance; }
    void SetMinVertexDistance(float d) { _minDistance = d < 0.f ? 0.f : d; }
    float startWidth() const { return _startWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float w) { _endWidth = w; }

    // Removes every point (a teleported object leaves no streak).
    void Clear() { _points.clear(); }
    int positionCount() const { return static_cast<int>(_points.size()); }
    glm::vec3 GetPosition(int index) const;  // oldest first; out of range: origin
    std::vector<glm::vec3> GetPositions() const;

    bool operator==(const TrailRenderer&) const = default;

private:
    struct Point {
        glm::vec3 position;
        float age;
    };
    void OnEnable() override;
    void OnDisable() override;
    void Step(float dt);
    static void StepAll();

    bool _emitting = true;
    float _time = 5.f;
    float _minDistance = 0.1f;
    float _startWidth = 1.f;
    float _endWidth = 1.f;
    Transient<std::vector<Point>> _points;
};

}  // namespace engine
