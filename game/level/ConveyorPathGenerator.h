// The conveyor strip beside the road: one upward-facing quad per span, the texture once per
// span, rebuilt from its forward-region offsets like the road.
#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "game/level/PathOffsetHistory.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class BoxCollider;
class Material;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath::Conveyor {

class ConveyorPathGenerator : public engine::Behaviour {
public:
    static constexpr float MinSegmentSpan = PathOffsetHistory::MinSegmentSpan;
    static constexpr float ForwardOffsetCutEpsilon = PathOffsetHistory::ForwardOffsetCutEpsilon;

    float SegmentLength() const { return segmentLength; }
    void GenerateConveyorPath(float length);
    void ApplyForwardRegionOffset(float cutLocalZ, const glm::vec3& offsetPathLocal, float pathLength);
    float ConvertVisualLocalZToParametricZ(float visualLocalZ) const;
    const PathOffsetHistory& History() const { return forwardRegionApplyHistory; }

    // Scene values.
    float width = 1.f;
    float height = 0.2f;
    float segmentLength = 10.f;
    engine::Material* Material = nullptr;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::BoxCollider> forwardRegionBoxCollider;

    std::unique_ptr<engine::Component> Clone() const override;

private:
    void ResolveSceneReferences();
    void BuildMeshFromBoundariesWithHistory(float length);
    void EnsureForwardBoxCollider();

    PathOffsetHistory forwardRegionApplyHistory;
};

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
