// A line through positions set by code (world or local space), with widths and colours as data.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Cloneable.h"
#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);                        // new points start at the origin
    void SetPosition(int index, const glm::vec3& position);  // out of range: logged, ignored
    glm::vec3 GetPosition(int index) const;                  // out of range: logged, origin
    const std::vector<glm::vec3>& GetPositions() const { return _positions; }
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }

    bool useWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool world) { _worldSpace = world; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float startWidth() const { return _startWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float w) { _endWidth = w; }
    glm::vec4 startColor() const { return _startColor; }
    void SetStartColor(const glm::vec4& c) { _startColor = c; }
    glm::vec4 endColor() const { return _endColor; }
    void SetEndColor(const glm::vec4& c) { _endColor = c; }

    bool operator==(const LineRenderer&) const = default;

private:
    std::vector<glm::vec3> _positions;
    bool _worldSpace = true;
    bool _loop = false;
    float _startWidth = 1.f;
    float _endWidth = 1.f;
    glm::vec4 _startColor{1.f};
    glm::vec4 _endColor{1.f};
};

}  // namespace engine
