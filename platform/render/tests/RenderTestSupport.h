// Shared by the rendering tests: small meshes made in code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/render/Mesh.h"

namespace engine::test {

// A unit quad in the XZ plane centred on the origin, uv (0,0)..(1,1) over x and z.
inline std::shared_ptr<Mesh> MakeQuad(const std::string& name = "Quad") {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{-0.5f, 0.f, -0.5f}, {0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, {-0.5f, 0.f, 0.5f}});
    mesh->SetUV({{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

// A strip of vertexCount vertices along X with (vertexCount - 2) triangles.
inline std::shared_ptr<Mesh> MakeStrip(std::size_t vertexCount, const std::string& name = "Strip") {
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<glm::vec3> v(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) v[i] = {static_cast<float>(i / 2), static_cast<float>(i % 2), 0.f};
    mesh->SetIndexFormat(vertexCount > Mesh::k16BitVertexLimit ? IndexFormat::UInt32 : IndexFormat::UInt16);
    mesh->SetVertices(std::move(v));
    std::vector<std::uint32_t> tris;
    for (std::uint32_t i = 0; i + 2 < vertexCount; ++i) {
        tris.push_back(i);
        tris.push_back(i + 1);
        tris.push_back(i + 2);
    }
    mesh->SetTriangles(tris);
    return mesh;
}

}  // namespace engine::test
