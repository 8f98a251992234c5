// The flat ground under a zone's rails: from the first rail's start to beyond the end of the
// last rail the ground covers, below the rails by the road's offset, as wide as the road. Its
// built end Z is the zone's effective end for the level build.
#pragma once
#include <memory>
#include <vector>

#include <optional>

#include "game/runner/ChildRefs.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

class DB_Era;

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RailSlideZones {

class RailGenerator;

class RailGroundSegmentManager final : public engine::Cloneable<RailGroundSegmentManager> {
public:
    void RebuildFromRails(RailGenerator* generator);

    // The stored value (also when not built) and whether a build stored it.
    bool TryGetBuiltZoneEndZ(float& endZ) const;
    bool TryGetBuiltGroundY(float& groundY) const;
    bool TryGetBuiltGroundSegmentLengthZ(float& lengthZ) const;
    void MarkRailSegmentCompleted(int) {}
    static int CalculateLevelPrefabIndex(int levelIndex, const DB_Era* era, int levelPrefabCount);
    // The current layout's skill-claim material; none when any step of the lookup is missing.
    static engine::Material* ResolveSkillClaimMaterial();

    bool operator==(const RailGroundSegmentManager&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> segmentsRoot;
    engine::Ref<engine::GameObject> segmentPrefab;
    float groundYOffsetBelowRail = 0.5f;
    float segmentWidthFallback = 3.f;
    float zoneSegmentExtraLength = 2.f;

private:
    engine::Transient<std::vector<engine::Ref<engine::Transform>>> _segments;
    engine::Transient<float> _builtZoneEndZ{0.f};
    engine::Transient<bool> _hasBuiltZoneEndZ{false};
    engine::Transient<float> _builtGroundY{0.f};
    engine::Transient<bool> _hasBuiltGroundY{false};
    engine::Transient<float> _builtGroundSegmentLengthZ{0.f};
    engine::Transient<bool> _hasBuiltGroundSegmentLengthZ{false};
};

// On the segment template: its size at scale 1 and the renderers that take the ground material.
class RailGroundSegmentView final : public engine::Cloneable<RailGroundSegmentView> {
public:
    void Configure(float length, float width);
    void ApplyGroundMaterial(engine::Material* material);

    void Awake() override;
    bool operator==(const RailGroundSegmentView&) const = default;

    engine::Ref<engine::Transform> scaleRoot;
    float baseLength = 1.f;
    float baseWidth = 1.f;
    std::vector<engine::Ref<engine::Renderer>> groundMaterialRenderers;

private:
    // Path slots left empty: Instantiate already points a copy at its own scale root and renderers.
    engine::Transient<std::optional<ChildRef<engine::Transform>>> _scaleRoot;
    engine::Transient<std::vector<ChildRef<engine::Renderer>>> _renderers;
};

}  // namespace Vexa::Game::Components::RailSlideZones
