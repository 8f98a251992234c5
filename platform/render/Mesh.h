// Mesh data: vertices with normals, uv and colours, triangle lists per sub-mesh, the index
// format, bounds, combining several meshes into one, and the upload that frees the CPU copy.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/physics/Bounds.h"

namespace engine {

class Mesh;

enum class IndexFormat { UInt16, UInt32 };

// One source of a combine: a sub-mesh of a mesh placed by a matrix.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    glm::mat4 transform{1.f};
};

class Mesh : public Object {
public:
    // Above this many vertices a mesh needs 32-bit indices.
    static constexpr std::size_t k16BitVertexLimit = 65535;

    Mesh() = default;
    explicit Mesh(std::string name) { SetName(std::move(name)); }
    // A readable copy of another mesh's data (an unreadable source gives an empty copy).
    Mesh(const Mesh& other);

    // Vertex streams. Setters replace the stream; reading an unreadable mesh logs an error and
    // gives an empty list.
    const std::vector<glm::vec3>& vertices() const;
    void SetVertices(std::vector<glm::vec3> vertices);
    const std::vector<glm::vec3>& normals() const;
    void SetNormals(std::vector<glm::vec3> normals);
    const std::vector<glm::vec2>& uv() const;
    void SetUV(std::vector<glm::vec2> uv);
    const std::vector<glm::vec4>& colors() const;
    void SetColors(std::vector<glm::vec4> colors);
    std::size_t vertexCount() const { return _vertexCount; }

    // Triangles: every sub-mesh's indices in order, or one sub-mesh's. SetTriangles refuses
    // (and logs) a list whose length is not a multiple of 3 or that names a missing vertex.
    std::vector<std::uint32_t> triangles() const;
    void SetTriangles(const std::vector<std::uint32_t>& triangles);  // one sub-mesh
    std::vector<std::uint32_t> GetTriangles(int subMesh) const;
    bool SetTriangles(const std::vector<std::uint32_t>& triangles, int subMesh);
    int subMeshCount() const { return static_cast<int>(_indexCounts.size()); }
    void SetSubMeshCount(int count);
    std::size_t GetIndexCount(int subMesh) const;
    std::size_t indexCount() const;  // all sub-meshes

    // 16-bit indices hold meshes of up to 65535 vertices; asking for them on a larger mesh is
    // refused with an error. Setting more vertices than 16 bits can address widens the format.
    IndexFormat indexFormat() const { return _indexFormat; }
    bool SetIndexFormat(IndexFormat format);

    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalized sum of its triangles' face normals.
    void RecalculateNormals();

    void Clear();

    // Replaces this mesh by the sources. mergeSubMeshes puts every source into one sub-mesh,
    // otherwise each source becomes its own sub-mesh; useMatrices places vertices (and normals)
    // by each source's matrix. Streams that some sources lack are filled with defaults when
    // another source has them. Switches to 32-bit indices past 65535 vertices. Returns false
    // (and logs, leaving the mesh as it was) when a source is missing, unreadable, or names a
    // sub-mesh it does not have.
    bool CombineMeshes(const std::vector<CombineInstance>& sources, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    // Sends the mesh to the graphics device; with markNoLongerReadable the CPU copy is freed
    // (counts, sub-mesh sizes and bounds stay) and later reads and writes are refused.
    void UploadMeshData(bool markNoLongerReadable);
    bool isReadable() const { return _readable; }
    int uploadCount() const { return _uploads; }

    // What a drawing device holds after an upload freed the CPU copy: kept only while
    // KeepDeviceCopies is on (the desktop viewer turns it on; headless nothing is kept).
    static void KeepDeviceCopies(bool keep);
    const std::vector<glm::vec3>& drawnVertices() const;
    const std::vector<glm::vec4>& drawnColors() const;
    const std::vector<std::uint32_t>& drawnIndices() const;  // sub-meshes back to back
    std::size_t drawnIndexStart(int subMesh) const { return IndexStart(subMesh); }

private:
    bool CheckReadable(const char* operation) const;
    std::size_t IndexStart(int subMesh) const;

    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<glm::vec4> _colors;
    std::vector<std::uint32_t> _indices;       // sub-meshes back to back
    std::vector<std::size_t> _indexCounts{0};  // per sub-mesh; a new mesh has one, empty
    std::size_t _vertexCount = 0;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    Bounds _bounds;
    bool _readable = true;
    int _uploads = 0;
    struct DeviceCopy {
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec4> colors;
        std::vector<std::uint32_t> indices;
    };
    std::shared_ptr<const DeviceCopy> _device;
};

}  // namespace engine
