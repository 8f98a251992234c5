/*
 * Keeps a mesh as parallel per-vertex streams plus one flat index list, cut into sub-meshes by a
 * list of counts. Setters check their input against the vertex count before storing it, so
 * vertices go in first, then the other streams and the triangles. The index list and the counts
 * have to change together, because a sub-mesh's position is found by summing the counts before it.
 * An upload may free the CPU arrays; counts and bounds survive it, while data access is refused
 * with a logged error until Clear makes the mesh usable again.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace engine {

namespace {
// One flag for the whole process, shared by all meshes and false until KeepDeviceCopies changes
// it.
bool& KeepingDeviceCopies() {
    static bool keep = false;
    return keep;
}
}  // namespace
namespace {
// The stream getters return references, so a refused read needs an empty list that outlives the
// call.
const std::vector<glm::vec3> kNoVec3;
const std::vector<glm::vec2> kNoVec2;
const std::vector<glm::vec4> kNoVec4;
}  // namespace

// The upload count and any device copy stay behind, so the new mesh starts as readable and never
// uploaded. From an unreadable source only the name is taken.
Mesh::Mesh(const Mesh& other) : Object() {
    SetName(other.name());
    if (!other.CheckReadable("copy")) return;
    _vertices = other._vertices;
    _normals = other._normals;
    _uv = other._uv;
    _colors = other._colors;
    _indices = other._indices;
    _indexCounts = other._indexCounts;
    _vertexCount = other._vertexCount;
    _indexFormat = other._indexFormat;
    _bounds = other._bounds;
}

// The operation text is placed between "cannot" and "a mesh", which is why callers pass phrases
// ending in a preposition, such as "read the uv of".
bool Mesh::CheckReadable(const char* operation) const {
    if (_readable) return true;
    Debug::LogError(
        fmt::format("Mesh '{}': cannot {} a mesh that is no longer readable; keep it readable "
                    "if its data is needed after the upload",
                    name(), operation));
    return false;
}

const std::vector<glm::vec3>& Mesh::vertices() const {
    return CheckReadable("read the vertices of") ? _vertices : kNoVec3;
}
const std::vector<glm::vec3>& Mesh::normals() const {
    return CheckReadable("read the normals of") ? _normals : kNoVec3;
}
const std::vector<glm::vec2>& Mesh::uv() const { return CheckReadable("read the uv of") ? _uv : kNoVec2; }
const std::vector<glm::vec4>& Mesh::colors() const { return CheckReadable("read the colours of") ? _colors : kNoVec4; }

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    if (!CheckReadable("set the vertices of")) return;
    // 65535 vertices still keep 16-bit indices and 65536 widen them. Shrinking the mesh later does
    // not narrow the format again.
    if (vertices.size() > k16BitVertexLimit && _indexFormat == IndexFormat::UInt16) {
        Debug::LogWarning(fmt::format("Mesh '{}': {} vertices need 32-bit indices; the index format was widened",
                                      name(), vertices.size()));
        _indexFormat = IndexFormat::UInt32;
    }
    // Must run before _vertexCount is overwritten, since it compares the new size with the old
    // one. Going from 4 vertices to 3 while some triangle uses index 3 empties every sub-mesh, not
    // just that triangle; the number of sub-meshes stays.
    if (vertices.size() < _vertexCount) {
        // Triangles naming vertices that are gone would be broken: drop them.
        for (std::uint32_t i : _indices)
            if (i >= vertices.size()) {
                _indices.clear();
                std::fill(_indexCounts.begin(), _indexCounts.end(), 0);
                break;
            }
    }
    _vertices = std::move(vertices);
    _vertexCount = _vertices.size();
    // Other streams follow the vertex count, as the engine requires them to match.
    if (!_normals.empty()) _normals.resize(_vertexCount, glm::vec3(0.f));
    // Streams that are present are cut or padded, with zero for normals and uv and opaque white
    // for colours; absent ones stay absent.
    if (!_uv.empty()) _uv.resize(_vertexCount, glm::vec2(0.f));
    if (!_colors.empty()) _colors.resize(_vertexCount, glm::vec4(1.f));
    RecalculateBounds();
}

namespace {
// An empty stream passes for any vertex count, which is how a caller removes normals, uv or
// colours.
template <typename T>
bool StreamFits(const Mesh& mesh, const std::vector<T>& stream, const char* what) {
    if (stream.empty() || stream.size() == mesh.vertexCount()) return true;
    Debug::LogError(fmt::format("Mesh '{}': {} {} for {} vertices; the stream must have one entry per vertex",
                                mesh.name(), stream.size(), what, mesh.vertexCount()));
    return false;
}
}  // namespace

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    if (!CheckReadable("set the normals of") || !StreamFits(*this, normals, "normals")) return;
    _normals = std::move(normals);
}
void Mesh::SetUV(std::vector<glm::vec2> uv) {
    if (!CheckReadable("set the uv of") || !StreamFits(*this, uv, "uv")) return;
    _uv = std::move(uv);
}
void Mesh::SetColors(std::vector<glm::vec4> colors) {
    if (!CheckReadable("set the colours of") || !StreamFits(*this, colors, "colours")) return;
    _colors = std::move(colors);
}

// With counts {6, 3, 9}, sub-mesh 2 starts at 6 + 3 = 9. Passing the sub-mesh count itself gives
// the end of the last one, 18; nothing here checks for larger values.
std::size_t Mesh::IndexStart(int subMesh) const {
    std::size_t start = 0;
    for (int i = 0; i < subMesh; ++i) start += _indexCounts[static_cast<std::size_t>(i)];
    return start;
}

std::vector<std::uint32_t> Mesh::triangles() const {
    if (!CheckReadable("read the triangles of")) return {};
    return _indices;
}

void Mesh::SetTriangles(const std::vector<std::uint32_t>& triangles) {
    if (!CheckReadable("set the triangles of")) return;
    // Drops the sub-meshes after the first, or creates one if there were none, so that index 0 is
    // valid below.
    SetSubMeshCount(1);
    SetTriangles(triangles, 0);
}

std::vector<std::uint32_t> Mesh::GetTriangles(int subMesh) const {
    if (!CheckReadable("read the triangles of")) return {};
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError(
            fmt::format("Mesh '{}': sub-mesh {} is out of range (0..{})", name(), subMesh, subMeshCount() - 1));
        return {};
    }
    const auto start = _indices.begin() + static_cast<std::ptrdiff_t>(IndexStart(subMesh));
    return {start, start + static_cast<std::ptrdiff_t>(_indexCounts[static_cast<std::size_t>(subMesh)])};
}

bool Mesh::SetTriangles(const std::vector<std::uint32_t>& triangles, int subMesh) {
    if (!CheckReadable("set the triangles of")) return false;
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError(fmt::format("Mesh '{}': sub-mesh {} is out of range (0..{}); raise the sub-mesh count first",
                                    name(), subMesh, subMeshCount() - 1));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogError(fmt::format("Mesh '{}': {} triangle indices is not a multiple of 3", name(), triangles.size()));
        return false;
    }
    // All checks come before the first change, so a refused list leaves the old triangles in
    // place. RecalculateNormals relies on this check when it uses indices without testing them.
    for (std::uint32_t i : triangles)
        if (i >= _vertexCount) {
            Debug::LogError(fmt::format("Mesh '{}': triangle index {} names a missing vertex ({} vertices)", name(), i,
                                        _vertexCount));
            return false;
        }
    const auto s = static_cast<std::size_t>(subMesh);
    const auto start = _indices.begin() + static_cast<std::ptrdiff_t>(IndexStart(subMesh));
    _indices.erase(start, start + static_cast<std::ptrdiff_t>(_indexCounts[s]));
    // The start is computed afresh because erase invalidated the earlier iterator. The sum covers
    // only the counts before this sub-mesh, so it is right even though _indexCounts[s] still holds
    // the old size. Later sub-meshes move along without any bookkeeping.
    _indices.insert(_indices.begin() + static_cast<std::ptrdiff_t>(IndexStart(subMesh)), triangles.begin(),
                    triangles.end());
    _indexCounts[s] = triangles.size();
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    if (!CheckReadable("change the sub-meshes of")) return;
    // A negative count is treated as zero.
    count = std::max(count, 0);
    // Has to precede the resize of the counts, which would make this comparison false and leave
    // stray indices behind. Cutting {6, 3, 9} to two sub-meshes keeps the first 9 indices.
    if (count < subMeshCount()) _indices.resize(IndexStart(count));
    _indexCounts.resize(static_cast<std::size_t>(count), 0);
}

std::size_t Mesh::GetIndexCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
    return _indexCounts[static_cast<std::size_t>(subMesh)];
}

// Summed from the counts rather than taken from _indices, so the answer stays right after an
// upload has freed the indices.
std::size_t Mesh::indexCount() const {
    std::size_t total = 0;
    for (std::size_t c : _indexCounts) total += c;
    return total;
}

bool Mesh::SetIndexFormat(IndexFormat format) {
    if (format == IndexFormat::UInt16 && _vertexCount > k16BitVertexLimit) {
        Debug::LogError(fmt::format("Mesh '{}': {} vertices do not fit 16-bit indices; the format stays 32-bit", name(),
                                    _vertexCount));
        return false;
    }
    _indexFormat = format;
    return true;
}

void Mesh::RecalculateBounds() {
    if (!CheckReadable("recalculate the bounds of")) return;
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    glm::vec3 lo = _vertices.front(), hi = _vertices.front();
    for (const glm::vec3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    if (!CheckReadable("recalculate the normals of")) return;
    std::vector<glm::vec3> normals(_vertexCount, glm::vec3(0.f));
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const std::uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // Clockwise winding faces the viewer, as in the engine this layer stands in for.
        const glm::vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles pull a shared vertex's normal more strongly.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex used by no triangle, or whose faces cancel out, keeps a zero normal instead of
        // dividing by zero.
        n = len > 0.f ? n / len : glm::vec3(0.f);
    }
    _normals = std::move(normals);
}

// Works on an unreadable mesh too and makes it writable again. The name, index format and upload
// count are kept.
void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _indices.clear();
    _indexCounts.assign(1, 0);
    _vertexCount = 0;
    _bounds = Bounds();
    _readable = true;
    _device.reset();
}

bool Mesh::CombineMeshes(const std::vector<CombineInstance>& sources, bool mergeSubMeshes, bool useMatrices) {
    if (!CheckReadable("combine into")) return false;
    std::size_t total = 0;
    bool anyNormals = false, anyUv = false, anyColors = false;
    // This pass only validates and gathers totals, so a bad source is found before anything
    // changes.
    for (std::size_t p = 0; p < sources.size(); ++p) {
        const CombineInstance& source = sources[p];
        if (!source.mesh) {
            Debug::LogError(fmt::format("Mesh '{}': combine source {} has no mesh; nothing was combined", name(), p));
            return false;
        }
        if (!source.mesh->isReadable()) {
            Debug::LogError(fmt::format("Mesh '{}': combine source {} ('{}') is not readable; nothing was combined",
                                        name(), p, source.mesh->name()));
            return false;
        }
        if (source.subMeshIndex < 0 || source.subMeshIndex >= source.mesh->subMeshCount()) {
            Debug::LogError(fmt::format("Mesh '{}': combine source {} ('{}') has no sub-mesh {}; nothing was combined",
                                        name(), p, source.mesh->name(), source.subMeshIndex));
            return false;
        }
        total += source.mesh->vertexCount();
        anyNormals |= !source.mesh->_normals.empty();
        anyUv |= !source.mesh->_uv.empty();
        anyColors |= !source.mesh->_colors.empty();
    }
    // Combined indices are 32-bit, and the base offset below is cast to that width.
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        Debug::LogError(
            fmt::format("Mesh '{}': {} vertices are too many for one mesh; nothing was combined", name(), total));
        return false;
    }

    // Results are built in locals, so this mesh may itself be one of the sources.
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    std::vector<std::size_t> counts;
    vertices.reserve(total);
    if (anyNormals) normals.reserve(total);
    if (anyUv) uv.reserve(total);
    if (anyColors) colors.reserve(total);

    for (const CombineInstance& source : sources) {
        const Mesh& m = *source.mesh;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scaling: scaling x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before normalizing.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(source.transform)));
        for (std::size_t i = 0; i < m._vertexCount; ++i) {
            vertices.push_back(useMatrices ? glm::vec3(source.transform * glm::vec4(m._vertices[i], 1.f))
                                           : m._vertices[i]);
            if (anyNormals) {
                glm::vec3 n = m._normals.empty() ? glm::vec3(0.f) : m._normals[i];
                // Zero normals, including the filler for sources without any, are skipped because
                // normalizing them would divide by zero.
                if (useMatrices && glm::length(n) > 0.f) n = glm::normalize(normalMatrix * n);
                normals.push_back(n);
            }
            if (anyUv) uv.push_back(m._uv.empty() ? glm::vec2(0.f) : m._uv[i]);
            if (anyColors) colors.push_back(m._colors.empty() ? glm::vec4(1.f) : m._colors[i]);
        }
        const std::size_t start = m.IndexStart(source.subMeshIndex);
        const std::size_t count = m._indexCounts[static_cast<std::size_t>(source.subMeshIndex)];
        // All of a source's vertices are copied, even those its chosen sub-mesh does not use, so
        // one offset suffices. After a source of 4 vertices, the next one's index 2 becomes 6.
        for (std::size_t i = 0; i < count; ++i) indices.push_back(base + m._indices[start + i]);
        // Sources with 6 and 3 indices give {9} when merged and {6, 3} otherwise.
        if (mergeSubMeshes && !counts.empty()) counts.back() += count;
        else counts.push_back(count);
    }
    // Without sources the result is an empty mesh that still has one sub-mesh, like a new one.
    if (counts.empty()) counts.push_back(0);

    _vertices = std::move(vertices);
    _normals = std::move(normals);
    _uv = std::move(uv);
    _colors = std::move(colors);
    _indices = std::move(indices);
    _indexCounts = std::move(counts);
    _vertexCount = total;
    if (total > k16BitVertexLimit) _indexFormat = IndexFormat::UInt32;
    RecalculateBounds();
    return true;
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
    if (!_readable) return;  // already on the device, nothing left to send
    ++_uploads;
    if (!markNoLongerReadable) return;
    _readable = false;
    // Must be taken before the swaps below empty the arrays. Only vertices, colours and indices
    // are kept.
    if (KeepingDeviceCopies()) _device = std::make_shared<const DeviceCopy>(DeviceCopy{_vertices, _colors, _indices});
    // Swapping with a temporary releases the memory, whereas clear() would keep the capacity.
    std::vector<glm::vec3>().swap(_vertices);
    std::vector<glm::vec3>().swap(_normals);
    std::vector<glm::vec2>().swap(_uv);
    std::vector<glm::vec4>().swap(_colors);
    std::vector<std::uint32_t>().swap(_indices);
}

// Affects later uploads only; data already freed is not brought back.
void Mesh::KeepDeviceCopies(bool keep) { KeepingDeviceCopies() = keep; }

// These three skip the readability check. They give the live CPU data until an upload frees it,
// then the device copy, or empty lists if none was kept.
const std::vector<glm::vec3>& Mesh::drawnVertices() const { return _device ? _device->vertices : _vertices; }
const std::vector<glm::vec4>& Mesh::drawnColors() const { return _device ? _device->colors : _colors; }
const std::vector<std::uint32_t>& Mesh::drawnIndices() const { return _device ? _device->indices : _indices; }

}  // namespace engine
