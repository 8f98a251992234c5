/*
 * Keeps a registry of all constructed renderers and, for each one, its material slots, property
 * blocks and world bounds. Shared materials sit in the slots until materials() swaps them for
 * private copies, and a set of raw pointers remembers which slot contents already belong to this
 * renderer. Every setter that replaces a slot must update that set together with the slot.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*>& renderers = engine::ProcessState::Make<std::vector<Renderer*>>();
    return renderers;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Renderer*>& Renderer::all() { return Registry(); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    // The old pointers must go: a later material allocated at a freed address would otherwise pass
    // for this renderer's own and never be copied.
    _instances.clear();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) _materials.resize(1);
    // Forgets the outgoing material while the slot still holds it, since the assignment below may
    // free it.
    if (_materials.front()) _instances.erase(_materials.front().get());
    _materials.front() = std::move(material);
}

// Replaces slots in place, so sharedMaterials() also shows the copies afterwards. Null slots stay
// null, and two slots sharing one material get a copy each.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (auto& slot : _materials) {
        if (!slot || _instances.count(slot.get())) continue;
        auto copy = std::make_shared<Material>(*slot);
        copy->SetName(slot->name() + " (Instance)");
        _instances.insert(copy.get());
        slot = std::move(copy);
    }
    return _materials;
}

// Goes through materials(), so asking for slot 0 copies the other slots as well.
std::shared_ptr<Material> Renderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) _materials.resize(1);
    if (_materials.front()) _instances.erase(_materials.front().get());
    // The assigned material is this renderer's own from now on: materials() will not copy it.
    if (material) _instances.insert(material.get());
    _materials.front() = std::move(material);
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instances.clear();
    for (const auto& m : _materials)
        if (m) _instances.insert(m.get());
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { SetPropertyBlock(block, -1); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    // Key -1 stands for the whole renderer, so only lower indices are refused.
    if (materialIndex < -1) {
        Debug::LogError(fmt::format("Renderer '{}': material slot {} does not exist", name(), materialIndex), this);
        return;
    }
    if (block.isEmpty()) _blocks.erase(materialIndex);
    else _blocks[materialIndex] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { GetPropertyBlock(block, -1); }

// Overwrites the caller's block even when nothing is stored, leaving it empty; a slot without a
// block does not fall back to the one at -1.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
    const auto it = _blocks.find(materialIndex);
    block = it == _blocks.end() ? MaterialPropertyBlock() : it->second;
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (!mesh || !transform()) return Bounds(transform() ? transform()->position() : glm::vec3(0.f), glm::vec3(0.f));
    const glm::mat4 m = transform()->localToWorldMatrix();
    const Bounds& local = mesh->bounds();
    glm::vec3 lo(0.f), hi(0.f);
    // The bits of i pick the signs: i = 5 (binary 101) is the corner +x, -y, +z. All eight are
    // needed because a rotated box can have its world extremes at any of them.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            local.center + local.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.f));
        // The first corner seeds both limits; starting from zero would stretch the box to the
        // world origin.
        lo = i == 0 ? w : glm::min(lo, w);
        hi = i == 0 ? w : glm::max(hi, w);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

}  // namespace engine
