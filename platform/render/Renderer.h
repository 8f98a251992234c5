// Renderers as data: enabled, material slots (shared, or copied per renderer on first use of
// materials()), property blocks for the whole renderer or one slot, and the shadow and probe
// settings. MeshRenderer draws its object's MeshFilter mesh; SkinnedMeshRenderer holds its own.
#pragma once
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/physics/Bounds.h"
#include "platform/render/Material.h"

namespace engine {

class Mesh;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };
enum class ReflectionProbeUsage { Off, BlendProbes, BlendProbesAndSkybox, Simple };
enum class MotionVectorGenerationMode { Camera, Object, ForceNoMotion };

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // Shared materials: the assets themselves; changing one changes every renderer using it.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const;            // slot 0, or null
    void SetSharedMaterial(std::shared_ptr<Material> material);  // slot 0

    // This renderer's own copies: the first call copies every shared slot (named
    // "<name> (Instance)") and later calls return the same copies.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();  // slot 0's copy, or null without slots
    // Assigns the material as it is (no copy) to slot 0, or to every slot.
    void SetMaterial(std::shared_ptr<Material> material);
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    bool IsInstance(const Material* material) const { return _instances.count(material) != 0; }

    // Property blocks: a copy is stored; an empty block removes the override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const;
    bool HasPropertyBlock() const { return !_blocks.empty(); }

    ShadowCastingMode shadowCastingMode() const { return _shadowCasting; }
    void SetShadowCastingMode(ShadowCastingMode mode) { _shadowCasting = mode; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool value) { _receiveShadows = value; }
    LightProbeUsage lightProbeUsage() const { return _lightProbes; }
    void SetLightProbeUsage(LightProbeUsage usage) { _lightProbes = usage; }
    ReflectionProbeUsage reflectionProbeUsage() const { return _reflectionProbes; }
    void SetReflectionProbeUsage(ReflectionProbeUsage usage) { _reflectionProbes = usage; }
    MotionVectorGenerationMode motionVectorGenerationMode() const { return _motionVectors; }
    void SetMotionVectorGenerationMode(MotionVectorGenerationMode mode) { _motionVectors = mode; }
    bool allowOcclusionWhenDynamic() const { return _allowOcclusion; }
    void SetAllowOcclusionWhenDynamic(bool value) { _allowOcclusion = value; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The mesh drawn, or null (line and trail renderers build theirs from points).
    virtual const Mesh* drawnMesh() const { return nullptr; }
    // World-space box around the drawn mesh; empty at the object's position without one.
    Bounds bounds() const;

    // Every renderer not yet freed, for counters and the viewer.
    static const std::vector<Renderer*>& all();

    bool operator==(const Renderer&) const = default;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    Transient<std::unordered_set<const Material*>> _instances;  // copies made by materials()
    std::map<int, MaterialPropertyBlock> _blocks;               // -1: the whole renderer
    ShadowCastingMode _shadowCasting = ShadowCastingMode::On;
    bool _receiveShadows = true;
    LightProbeUsage _lightProbes = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage _reflectionProbes = ReflectionProbeUsage::BlendProbes;
    MotionVectorGenerationMode _motionVectors = MotionVectorGenerationMode::Object;
    bool _allowOcclusion = true;
    int _sortingOrder = 0;
};

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    const Mesh* drawnMesh() const override;  // the MeshFilter's mesh on the same object
    bool operator==(const MeshRenderer&) const = default;
};

class SkinnedMeshRenderer : public Cloneable<SkinnedMeshRenderer, Renderer> {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const Mesh* drawnMesh() const override { return _mesh.get(); }
    bool operator==(const SkinnedMeshRenderer&) const = default;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
