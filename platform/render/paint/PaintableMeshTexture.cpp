/*
 * Holds a grid of paint pixels and maps each one to a point on the mesh, so that a world-space
 * sphere can paint it. Activate only marks the texture; the first read or stroke builds the grid
 * through EnsureGrid, which rasterises the mesh's triangles in uv space. The surface pixels are
 * then grouped into runs with bounding boxes, which PaintSphere uses to pass over distant pixels.
 * Counts of pixels at half or more are kept up to date by each stroke, so reading them needs no
 * scan.
 */
#include "platform/render/paint/PaintableMeshTexture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/paint/PaintableMesh.h"

namespace engine {
namespace {
std::vector<PaintableMeshTexture*>& Registry() {
    static auto& textures = engine::ProcessState::Make<std::vector<PaintableMeshTexture*>>();
    return textures;
}

// Rounds to nearest, so 0.5 becomes 127.5 and then 128, which just counts as half.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

PaintableMeshTexture::PaintableMeshTexture() { Registry().push_back(this); }

PaintableMeshTexture::~PaintableMeshTexture() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<PaintableMeshTexture*>& PaintableMeshTexture::all() { return Registry(); }

void PaintableMeshTexture::SetSize(int width, int height) {
    _width = std::clamp(width, 1, 1024);
    _height = std::clamp(height, 1, 1024);
}

void PaintableMeshTexture::Start() {
    // A PaintableMesh on the object switches its textures itself.
    if (_activateOnAwake && !_told && !GetComponent<PaintableMesh>()) Activate();
}

void PaintableMeshTexture::Activate() {
    // Set even when nothing else changes, so that Start leaves an explicit choice alone. A
    // repeated call returns before _built is cleared and keeps the paint.
    _told = true;
    if (_activated) return;
    _activated = true;
    _built = false;
}

void PaintableMeshTexture::Deactivate() {
    _told = true;
    if (!_activated) return;
    _activated = false;
    _built = false;
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<Pixel>().swap(_pixels);
    std::vector<glm::vec3>().swap(_localPoints);
    std::vector<bool>().swap(_onSurface);
    std::vector<std::uint32_t>().swap(_surface);
    std::vector<glm::vec3>().swap(_runLow);
    std::vector<glm::vec3>().swap(_runHigh);
    std::vector<PlacedRun>().swap(_placedRuns);
    _placedSerial = 0;
    _countAtHalf = {};
    _surfacePixels = 0;
}

void PaintableMeshTexture::EnsureGrid() const {
    if (!_activated || _built) return;
    // Set before the mesh is looked at, so an object without a usable mesh warns once per
    // activation and is not tried again on every read.
    _built = true;
    const Pixel start{ToByte(_startColor.r), ToByte(_startColor.g), ToByte(_startColor.b), ToByte(_startColor.a)};
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), start);
    const std::size_t n = _pixels.size();
    _localPoints.assign(n, glm::vec3(0.f));
    _onSurface.assign(n, false);
    _surface.clear();
    _countAtHalf = {};
    _surfacePixels = 0;

    const Mesh* mesh = nullptr;
    if (const auto* filter = GetComponent<MeshFilter>()) mesh = filter->sharedMesh().get();
    if (!mesh)
        if (const auto* skinned = GetComponent<SkinnedMeshRenderer>()) mesh = skinned->sharedMesh().get();
    // Triangle indices address vertices and uv alike, so the two must have the same length.
    if (!mesh || !mesh->isReadable() || mesh->uv().size() != mesh->vertexCount() || mesh->vertexCount() == 0) {
        Debug::LogWarning(fmt::format("PaintableMeshTexture '{}': no readable mesh with uv on the object; the texture "
                                      "has no surface to paint",
                                      name()),
                          this);
        return;
    }
    const auto& v = mesh->vertices();
    const auto& uv = mesh->uv();
    const auto tris = mesh->triangles();
    // Rasterise every triangle in uv space; each pixel centre inside takes the point of the
    // triangle under it (the first triangle wins where uv islands overlap).
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const glm::vec2 a = uv[tris[t]], b = uv[tris[t + 1]], c = uv[tris[t + 2]];
        // Twice the signed area. Its sign cancels in the weights below, so both windings work; a
        // triangle with almost no area is skipped because the weights divide by it.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-12f) continue;
        const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        // Pixel x has its centre at (x + 0.5) / width, hence the half taken off. With width 8 and
        // uv from 0.25 to 0.5 the range is 1 to 4, slightly too wide, and the weight test rejects
        // the extra centres. Clamping to the grid cuts off uv outside 0..1 instead of wrapping it.
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * _width - 0.5f)));
        const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(hi.x * _width - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * _height - 0.5f)));
        const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(hi.y * _height - 0.5f)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * _width + x;
                if (_onSurface[i]) continue;
                const glm::vec2 p((x + 0.5f) / _width, (y + 0.5f) / _height);
                // The weights are barycentric and add up to 1; all of them are non-negative inside
                // the triangle. The small tolerance keeps centres that lie on an edge shared by
                // two triangles from falling through both.
                const float w1 = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float w2 = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const float w3 = 1.f - w1 - w2;
                const float eps = -1e-5f;
                if (w1 < eps || w2 < eps || w3 < eps) continue;
                // The point comes from the shared mesh's vertices in local space, so moving the
                // object needs no rebuild, and a skinned mesh is painted in its unposed shape.
                _localPoints[i] = w1 * v[tris[t]] + w2 * v[tris[t + 1]] + w3 * v[tris[t + 2]];
                _onSurface[i] = true;
                ++_surfacePixels;
            }
    }
    // Run number r covers the entries of _surface from r * kRun on; PaintSphere depends on this
    // layout, so the list must not be reordered without rebuilding the boxes.
    for (std::size_t i = 0; i < n; ++i)
        if (_onSurface[i]) _surface.push_back(static_cast<std::uint32_t>(i));
    _runLow.clear();
    _runHigh.clear();
    // Forgets the world-space boxes of an earlier grid, so the next stroke places them again.
    _placedSerial = 0;
    for (std::size_t from = 0; from < _surface.size(); from += kRun) {
        glm::vec3 lo(_localPoints[_surface[from]]), hi(lo);
        for (std::size_t k = from; k < std::min(_surface.size(), from + kRun); ++k) {
            lo = glm::min(lo, _localPoints[_surface[k]]);
            hi = glm::max(hi, _localPoints[_surface[k]]);
        }
        _runLow.push_back(lo);
        _runHigh.push_back(hi);
    }
    // Every pixel starts with the same colour, so a channel counts either the whole surface or
    // nothing. The threshold of 128 must match the one in PaintSphere, which adjusts these totals.
    for (std::size_t ch = 0; ch < 4; ++ch) _countAtHalf[ch] = start[ch] >= 128 ? _surfacePixels.get() : 0;
}

int PaintableMeshTexture::surfacePixelCount() const {
    EnsureGrid();
    return _surfacePixels;
}

PaintableMeshTexture::Pixel PaintableMeshTexture::GetPixel(int x, int y) const {
    EnsureGrid();
    // A position outside the grid, or a texture that is not activated, reads as all zeros.
    if (!_activated || x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

bool PaintableMeshTexture::IsSurfacePixel(int x, int y) const {
    EnsureGrid();
    if (!_activated || x < 0 || y < 0 || x >= _width || y >= _height) return false;
    return _onSurface[static_cast<std::size_t>(y) * _width + x];
}

int PaintableMeshTexture::Count(PaintChannel channel) const {
    EnsureGrid();
    if (!_activated) return 0;
    // Covers surface pixels only, since strokes never touch the others.
    return _countAtHalf[static_cast<std::size_t>(channel)];
}

// Takes each run's local box to a world box aligned with the axes. The centre goes through the
// full matrix, and the half size through the absolute values of its linear part, which makes the
// new box enclose the turned one: half sizes (1, 1, 0) turned 45 degrees about z become (1.414,
// 1.414, 0).
void PaintableMeshTexture::PlaceRuns(const glm::mat4& m, std::uint64_t serial) {
    const glm::mat3 linear(m);
    const glm::mat3 spread(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    _placedRuns.clear();
    for (std::size_t run = 0; run < _runLow.size(); ++run) {
        const glm::vec3 mid = (_runLow[run] + _runHigh[run]) * 0.5f;
        const glm::vec3 half = (_runHigh[run] - _runLow[run]) * 0.5f;
        const glm::vec3 centre = glm::vec3(m * glm::vec4(mid, 1.f));
        const glm::vec3 extent = spread * half;
        // The last value grows with the size of the coordinates, as float rounding does;
        // PaintSphere scales its slack by it.
        _placedRuns.push_back({centre, extent, 1.f + glm::length(centre) + glm::length(extent)});
    }
    _placedSerial = serial;
}

int PaintableMeshTexture::PaintSphere(const glm::vec3& worldPoint, float radius, PaintChannel channel, float value,
                                      float opacity) {
    EnsureGrid();
    // The negated comparison also turns away a NaN radius.
    if (!_activated || _surfacePixels == 0 || !(radius > 0.f) || !transform()) return 0;
    const auto c = static_cast<std::size_t>(channel);
    const float target = std::clamp(value, 0.f, 1.f) * 255.f;
    const float o = std::clamp(opacity, 0.f, 1.f);
    const Transform* t = transform();
    const glm::mat4 m = t->localToWorldMatrix();
    const std::uint64_t serial = t->worldSerial();
    // The boxes are reused while the transform's serial is unchanged. A serial of 0 never counts
    // as a match, because _placedSerial uses 0 for boxes not yet placed.
    if (serial == 0 || serial != _placedSerial || _placedRuns.size() != _runLow.size()) PlaceRuns(m, serial);
    const float r2 = radius * radius;
    int changed = 0;
    int& atHalf = _countAtHalf[c];
    // A run is skipped when its box, taken to world space, lies farther from the point than the
    // radius and a margin well above the rounding of the per-pixel test; the pixels of the other
    // runs take the same test as ever.
    const float pointLength = glm::length(worldPoint);
    for (std::size_t run = 0; run < _runLow.size(); ++run) {
        const PlacedRun& placed = _placedRuns[run];
        // Distance from the point to the box on each axis, 0 where the point lies within it:
        // centre 5, extent 1 and point 2 leave a gap of 2.
        const glm::vec3 gap = glm::max(glm::abs(worldPoint - placed.centre) - placed.extent, glm::vec3(0.f));
        const float scale = placed.margin + pointLength;
        const float reach = radius + 1e-4f * scale;
        if (glm::dot(gap, gap) > reach * reach) continue;
        // The last run may be shorter than kRun.
        const std::size_t end = std::min(_surface.size(), (run + 1) * kRun);
        for (std::size_t k = run * kRun; k < end; ++k) {
            const std::uint32_t i = _surface[k];
            const glm::vec3 w = glm::vec3(m * glm::vec4(_localPoints[i], 1.f));
            const glm::vec3 d = w - worldPoint;
            if (glm::dot(d, d) > r2) continue;
            std::uint8_t& px = _pixels[i][c];
            // Moves the byte towards the target by the opacity: 200 with target 0 and opacity 0.5
            // becomes 100. A step that rounds back to the same byte is not counted as a change.
            const auto next = static_cast<std::uint8_t>(std::lround(px + (target - px) * o));
            if (next != px) {
                // Adds 1, 0 or -1 as the pixel crosses the half mark, so 200 to 100 takes one off.
                // It needs the old value and must come before px is overwritten.
                atHalf += (next >= 128 ? 1 : 0) - (px >= 128 ? 1 : 0);
                px = next;
                ++changed;
            }
        }
    }
    return changed;
}

}  // namespace engine
