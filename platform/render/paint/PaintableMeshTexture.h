// A paintable surface: a low-resolution RGBA grid laid over its object's mesh by the mesh's uv.
// Activating it gives it a fresh grid (every pixel the start colour, each pixel placed where it
// sits on the mesh), built on first use so the settings and mesh set after adding the component
// count; deactivating drops the grid and its paint (safe to repeat). Only active
// textures are painted and counted. Pixels that no triangle covers are not part of the surface.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

enum class PaintChannel { Red = 0, Green = 1, Blue = 2, Alpha = 3 };

class PaintableMeshTexture : public Cloneable<PaintableMeshTexture, Behaviour> {
public:
    using Pixel = std::array<std::uint8_t, 4>;

    PaintableMeshTexture();
    ~PaintableMeshTexture() override;

    // Settings, read on activation.
    int width() const { return _width; }
    int height() const { return _height; }
    void SetSize(int width, int height);  // each clamped to 1..1024
    glm::vec4 startColor() const { return _startColor; }
    void SetStartColor(const glm::vec4& color) { _startColor = glm::clamp(color, 0.f, 1.f); }
    bool activateOnAwake() const { return _activateOnAwake; }
    void SetActivateOnAwake(bool on) { _activateOnAwake = on; }

    void Activate();
    void Deactivate();
    bool activated() const { return _activated; }

    // The grid (empty when deactivated).
    Pixel GetPixel(int x, int y) const;  // out of range or deactivated: all zero
    bool IsSurfacePixel(int x, int y) const;
    int surfacePixelCount() const;
    // Painted pixels of a channel: surface pixels whose value is at least half.
    int Count(PaintChannel channel) const;

    // Sets the channel to value (0..1, blended by opacity) on every surface pixel within radius
    // of the world point; returns the pixels changed. Does nothing when deactivated.
    int PaintSphere(const glm::vec3& worldPoint, float radius, PaintChannel channel, float value, float opacity = 1.f);

    // Every texture not yet freed, for brushes and counters.
    static const std::vector<PaintableMeshTexture*>& all();

    // Activate on awake happens before the first frame (Start), so settings made after
    // AddComponent count, unless Activate or Deactivate was called first, or a PaintableMesh
    // on the object decides.
    void Start() override;
    bool operator==(const PaintableMeshTexture&) const = default;

private:
    void EnsureGrid() const;
    Transient<bool> _told{false};

    int _width = 64;
    int _height = 64;
    glm::vec4 _startColor{1.f};
    bool _activateOnAwake = true;

    Transient<bool> _activated{false};
    mutable Transient<bool> _built{false};
    mutable Transient<std::vector<Pixel>> _pixels;
    mutable Transient<std::vector<glm::vec3>> _localPoints;  // where each pixel lies on the mesh, in object space
    mutable Transient<std::vector<bool>> _onSurface;
    mutable Transient<int> _surfacePixels{0};
    // The surface pixels' indices in order, and how many of them read 128 or more per channel.
    mutable Transient<std::vector<std::uint32_t>> _surface;
    mutable Transient<std::array<int, 4>> _countAtHalf{};
    // The surface in runs of kRun pixels (in _surface's order), each with its object-space box:
    // a paint skips the runs its sphere cannot reach.
    static constexpr std::size_t kRun = 64;
    mutable Transient<std::vector<glm::vec3>> _runLow;
    mutable Transient<std::vector<glm::vec3>> _runHigh;
    // Each run's box in world space and the part of its rounding margin that does not depend on
    // the point, for the transform's world values of the given serial (0: none yet).
    struct PlacedRun {
        glm::vec3 centre;
        glm::vec3 extent;
        float margin;  // 1 + |centre| + |extent|
    };
    void PlaceRuns(const glm::mat4& localToWorld, std::uint64_t serial);
    mutable Transient<std::vector<PlacedRun>> _placedRuns;
    mutable Transient<std::uint64_t> _placedSerial{0};
};

}  // namespace engine
