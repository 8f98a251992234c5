// An image drawn as one quad whose colour runs from leftColor at the left edge to the colour
// fillAmount of the way towards rightColor at the right edge. The quad always covers the whole
// rect; a sprite is drawn with its V coordinates flipped.
#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/canvas/Image.h"

namespace Vexa::Game::UI::Shared {

class UIGradientHorizontal : public engine::Cloneable<UIGradientHorizontal, engine::Image> {
public:
    struct Vertex {
        glm::vec2 position{0.f};
        glm::vec4 color{1.f};
        glm::vec2 uv{0.f};
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<int> indices;  // triangles, three a time
        void Clear() {
            vertices.clear();
            indices.clear();
        }
    };

    glm::vec4 LeftColor() const { return leftColor; }
    void SetLeftColor(const glm::vec4& value);
    glm::vec4 RightColor() const { return rightColor; }
    void SetRightColor(const glm::vec4& value);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);  // kept within 0..1
    void SetColors(const glm::vec4& left, const glm::vec4& right);
    void SetColorsAndFill(const glm::vec4& left, const glm::vec4& right, float fill);

    // The mesh, rebuilt first when its vertices are dirty (what the canvas draws).
    const Mesh& mesh();
    bool verticesDirty() const { return _verticesDirty; }
    void SetVerticesDirty() { _verticesDirty = true; }
    // Builds the quad into the mesh.
    void OnPopulateMesh(Mesh& mesh) const;

    bool operator==(const UIGradientHorizontal&) const = default;

private:
    glm::vec4 leftColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 rightColor{0.f, 0.f, 0.f, 1.f};
    float fillAmount = 1.f;

    // Built from the values when asked for: a copy builds its own.
    engine::Transient<Mesh> _mesh;
    engine::Transient<bool> _verticesDirty{true};
};

}  // namespace Vexa::Game::UI::Shared
