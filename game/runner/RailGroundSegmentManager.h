// The flat ground under a zone's rails: from the first rail's start to beyond the end of the
// last rail the ground covers, below the rails by the road's offset, as wide as the road. Its
// built end Z is the zone's effective end for the level build.
#pragma once
#include <memory>
#include <vector>

#include <optional>

#include "game/runner/ChildRefs.h"
#include "platform/engine/Behaviour.h"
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

class RailGroundSegmentManager final : public engine::Behaviour {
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

    std::unique_ptr<engine::Component> Clone() const override;

    // Scene values.
    engine::Ref<engine::Transform> segmentsRoot;
    engine::Ref<engine::GameObject> segmentPrefab;
    float groundYOffsetBelowRail = 0.5f;
    float segmentWidthFallback = 3.f;
    float zoneSegmentExtraLength = 2.f;

private:
    std::vector<engine::Ref<engine::Transform>> _segments;
    float _builtZoneEndZ = 0.f;
    bool _hasBuiltZoneEndZ = false;
    float _builtGroundY = 0.f;
    bool _hasBuiltGroundY = false;
    float _builtGroundSegmentLengthZ = 0.f;
    bool _hasBuiltGroundSegmentLengthZ = false;
};

// On the segment template: its size at scale 1 and the renderers that take the ground material.
class RailGroundSegmentView final : public engine::Behaviour {
public:
    void Configure(float length, float width);
    void ApplyGroundMaterial(engine::Material* material);

    void Awake() override;
    std::unique_ptr<engine::Component> Clone() const override;

    engine::Ref<engine::Transform> scaleRoot;
    float baseLength = 1.f;
    float baseWidth = 1.f;
    std::vector<engine::Ref<engine::Renderer>> groundMaterialRenderers;

private:
    // Filled on a copy: its own scale root and renderers.
    std::optional<ChildRef<engine::Transform>> _scaleRoot;
    std::vector<ChildRef<engine::Renderer>> _renderers;
};

}  // namespace Vexa::Game::Components::RailSlideZones
