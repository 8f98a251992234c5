// Merges the static meshes placed under it into as few meshes as possible at run time: plain
// (every source into the combiner's own mesh filter) or in sections along a Z axis cut at given
// positions, so that a growing forward region moves whole sections instead of recombining.
// Skips a plain recombine when sources, meshes and placements have not changed.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath {

class MeshCombiner : public engine::Cloneable<MeshCombiner, engine::Behaviour> {
public:
    static constexpr std::size_t Mesh16BitBufferVertexLimit = 65535;

    struct SectionEntry {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::MeshFilter> meshFilter;
        engine::Ref<engine::MeshRenderer> meshRenderer;
        std::shared_ptr<engine::Mesh> runtimeMesh;
    };

    // Settings, with the rules that keep destroy and deactivate apart.
    bool CreateMultiMaterialMesh() const { return createMultiMaterialMesh; }
    void SetCreateMultiMaterialMesh(bool value) { createMultiMaterialMesh = value; }
    bool CombineInactiveChildren() const { return combineInactiveChildren; }
    void SetCombineInactiveChildren(bool value) { combineInactiveChildren = value; }
    bool DeactivateCombinedChildren() const { return deactivateCombinedChildren; }
    void SetDeactivateCombinedChildren(bool value);
    bool DeactivateCombinedChildrenMeshRenderers() const { return deactivateCombinedChildrenMeshRenderers; }
    void SetDeactivateCombinedChildrenMeshRenderers(bool value);
    bool DestroyCombinedChildren() const { return destroyCombinedChildren; }
    void SetDestroyCombinedChildren(bool value);
    bool HasSections() const;
    const std::vector<SectionEntry>& Sections() const { return sections; }

    void CombineMeshes(bool showCreatedMeshInfo, bool forceRebuild = false);
    void CombineMeshesIncludingInactiveChildren(bool showCreatedMeshInfo);
    // The re-combine after sources moved: the active sources plus those the last combine switched off.
    void CombineMeshesRefreshingKnownSources(bool showCreatedMeshInfo);
    // Entry 0 is the target, the rest the sources.
    void CombineMeshesWithMeshFilters(bool showCreatedMeshInfo, const std::vector<engine::MeshFilter*>& meshFilters,
                                      bool forceRebuild);
    std::vector<engine::MeshFilter*> GetMeshFiltersToCombine() const;
    void CombineMeshesIntoSections(const engine::Transform* zProjectionRoot,
                                   const std::vector<float>& ascendingCutLocalZs, float epsilon);
    void TranslateSectionsBeyond(int cutIndex, const glm::vec3& worldOffset);
    void DestroySections();

    // Settings as set on the component.
    bool createMultiMaterialMesh = true;
    bool combineInactiveChildren = false;
    bool deactivateCombinedChildren = true;
    bool deactivateCombinedChildrenMeshRenderers = false;
    bool destroyCombinedChildren = false;
    std::vector<engine::Ref<engine::MeshFilter>> meshFiltersToSkip;

    bool operator==(const MeshCombiner&) const = default;

protected:
    void OnDestroy() override;

private:
    std::vector<engine::MeshFilter*> GatherMeshFilters(bool includeInactiveRoots) const;
    std::vector<engine::MeshFilter*> ApplyMeshFiltersToSkip(std::vector<engine::MeshFilter*> filters) const;
    std::vector<engine::MeshFilter*> GatherMeshFiltersForKnownInactiveRoots(
        std::vector<engine::MeshFilter*> baseline) const;
    std::int64_t ComputeSourceSignature(const std::vector<engine::MeshFilter*>& filters) const;
    void ExecuteCombineMeshesWithMeshFilters(bool showCreatedMeshInfo, const std::vector<engine::MeshFilter*>& filters,
                                             bool forceRebuild);
    // Bakes sources (all of them sources) into mesh, with the renderer's materials.
    std::int64_t Bake(const std::vector<engine::MeshFilter*>& sources, engine::Mesh& mesh,
                      engine::MeshRenderer* renderer, int* materialCount);
    void DeactivateCombinedGameObjects(const std::vector<engine::MeshFilter*>& sources, bool clearRemembered);
    bool IsGeometryDisplacedByCut(const engine::Transform* source, const engine::Transform* zProjectionRoot, float cutZ,
                                  float epsilon) const;
    SectionEntry& EnsureSection(int index);
    // Runs work with the combiner detached and at the origin, so vertices land in its own space.
    template <typename F>
    void WithNeutralTransform(F&& work);

    engine::Transient<std::unordered_set<int>> combinedSourceRootInstanceIds;
    engine::Transient<std::int64_t> lastCombineSignature{0};
    engine::Transient<bool> hasCombineSignature{false};
    engine::Transient<std::shared_ptr<engine::Mesh>> runtimeCombinedMesh;
    engine::Transient<std::vector<SectionEntry>> sections;
};

}  // namespace Vexa::Game::Components::RunnerPath
