/*
 * Merges the meshes of child objects into one mesh on the combiner's own filter, or into several
 * section objects split along a z axis. Each route gathers filters, drops those that must not
 * count as sources, bakes while the combiner sits at a neutral transform, and then switches the
 * sources off or destroys them as configured. Remembered instance IDs let a later combine find
 * sources that an earlier one deactivated. A signature of the inputs lets an unchanged whole-mesh
 * combine be skipped in play mode. The whole mesh and the sections replace each other there, so
 * building one clears the other.
 */
#include "game/level/MeshCombiner.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <glm/mat4x4.hpp>

#include "core/MemoryPressureGate.h"
#include "game/level/MeshCombinerSection.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RunnerPath {

namespace {

// Hashes the exact bit patterns, so any change in an element feeds into the result, and 0 and -0
// count as different. Bytes are taken by shifting, lowest first, which keeps the order independent
// of how the machine stores integers.
std::uint32_t HashMatrix(const glm::mat4& m) {
    std::uint32_t h = 2166136261u;  // FNV-1a over the 16 elements' bits
    const float* values = &m[0][0];
    for (int i = 0; i < 16; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        for (int b = 0; b < 4; ++b) h = (h ^ ((bits >> (8 * b)) & 0xffu)) * 16777619u;
    }
    return h;
}

// One step of an order-dependent hash, h * 31 + value. The arithmetic is unsigned because it is
// expected to wrap, and signed overflow would be undefined.
std::int64_t Mix(std::int64_t h, std::int64_t value) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(h) * 31u + static_cast<std::uint64_t>(value));
}

// The format has to be chosen before the mesh is filled. A count exactly at the limit still gets
// 16-bit indices; only a larger one gets 32-bit.
void ApplyIndexFormat(engine::Mesh& mesh, std::int64_t verticesLength) {
    mesh.SetIndexFormat(verticesLength > static_cast<std::int64_t>(MeshCombiner::Mesh16BitBufferVertexLimit)
                            ? engine::IndexFormat::UInt32
                            : engine::IndexFormat::UInt16);
}

}  // namespace

// Destroying the sources excludes both ways of deactivating them, and the three setters keep it
// so. Turning on either deactivation clears the destroy flag; turning one off never turns
// destroying back on.
void MeshCombiner::SetDeactivateCombinedChildren(bool value) {
    deactivateCombinedChildren = value;
    if (deactivateCombinedChildren || deactivateCombinedChildrenMeshRenderers) destroyCombinedChildren = false;
}

void MeshCombiner::SetDeactivateCombinedChildrenMeshRenderers(bool value) {
    deactivateCombinedChildrenMeshRenderers = value;
    if (deactivateCombinedChildren || deactivateCombinedChildrenMeshRenderers) destroyCombinedChildren = false;
}

void MeshCombiner::SetDestroyCombinedChildren(bool value) {
    destroyCombinedChildren = value;
    if (value) {
        deactivateCombinedChildren = false;
        deactivateCombinedChildrenMeshRenderers = false;
    }
}

// An entry whose object reference is empty does not count, so a non-empty vector alone is not
// enough.
bool MeshCombiner::HasSections() const {
    return std::any_of(sections.begin(), sections.end(),
                       [](const SectionEntry& s) { return static_cast<bool>(s.object); });
}

std::vector<engine::MeshFilter*> MeshCombiner::GatherMeshFilters(bool includeInactiveRoots) const {
    return ApplyMeshFiltersToSkip(gameObject()->GetComponentsInChildren<engine::MeshFilter>(includeInactiveRoots));
}

// Removes section outputs first, since baking them again would duplicate geometry, and then the
// filters listed to skip. The first remaining filter is taken as the combine target and survives
// even when it is on the skip list. The order of the rest is kept.
std::vector<engine::MeshFilter*> MeshCombiner::ApplyMeshFiltersToSkip(std::vector<engine::MeshFilter*> filters) const {
    if (filters.empty()) return filters;
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [](engine::MeshFilter* f) {
                                     return f != nullptr &&
                                            f->gameObject()->GetComponent<MeshCombinerSection>() != nullptr;
                                 }),
                  filters.end());
    if (filters.empty()) return filters;
    const engine::MeshFilter* target = filters.front();
    for (const engine::Ref<engine::MeshFilter>& skip : meshFiltersToSkip) {
        if (!skip || skip.get() == target) continue;
        // The search starts after the target, so the front element can never be erased here.
        const auto at = std::find(filters.begin() + 1, filters.end(), skip.get());
        if (at != filters.end()) filters.erase(at);
    }
    return filters;
}

// Extends the baseline with filters that lie under a source root deactivated by an earlier
// combine, which a gather of active objects alone would miss. Other inactive objects stay out
// unless the baseline already holds them.
std::vector<engine::MeshFilter*> MeshCombiner::GatherMeshFiltersForKnownInactiveRoots(
    std::vector<engine::MeshFilter*> baseline) const {
    if (combinedSourceRootInstanceIds.empty()) return baseline;
    const std::vector<engine::MeshFilter*> all = GatherMeshFilters(true);
    std::unordered_set<const engine::MeshFilter*> keep(baseline.begin(), baseline.end());
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (keep.count(all[i]) != 0) continue;
        // Climbs from the filter towards the combiner and stops below it, so a filter on a nested
        // child is also found when only its ancestor was remembered.
        for (const engine::Transform* t = all[i]->transform(); t != nullptr && t != transform(); t = t->parent())
            if (combinedSourceRootInstanceIds.count(t->gameObject()->GetInstanceID()) != 0) {
                keep.insert(all[i]);
                break;
            }
    }
    // Rebuilding from the full list restores gather order instead of appending the recovered
    // filters. A stable order matters because the signature depends on it and the front element is
    // the target.
    std::vector<engine::MeshFilter*> result;
    for (engine::MeshFilter* f : all)
        if (keep.count(f) != 0) result.push_back(f);
    return result.empty() ? baseline : result;
}

std::vector<engine::MeshFilter*> MeshCombiner::GetMeshFiltersToCombine() const {
    return ApplyMeshFiltersToSkip(GatherMeshFilters(combineInactiveChildren));
}

void MeshCombiner::CombineMeshes(bool showCreatedMeshInfo, bool forceRebuild) {
    ExecuteCombineMeshesWithMeshFilters(showCreatedMeshInfo, GetMeshFiltersToCombine(), forceRebuild);
}

void MeshCombiner::CombineMeshesIncludingInactiveChildren(bool showCreatedMeshInfo) {
    const bool previous = combineInactiveChildren;
    // The gathering step reads this member rather than a parameter, so it is switched on for one
    // call and put back on both the normal and the throwing path.
    combineInactiveChildren = true;
    try {
        CombineMeshes(showCreatedMeshInfo, false);
    } catch (...) {
        combineInactiveChildren = previous;
        throw;
    }
    combineInactiveChildren = previous;
}

// Starts from active children and adds the remembered ones. After a combine that deactivated its
// sources, this can therefore yield the same list again and let the signature check skip the work.
void MeshCombiner::CombineMeshesRefreshingKnownSources(bool showCreatedMeshInfo) {
    ExecuteCombineMeshesWithMeshFilters(showCreatedMeshInfo,
                                        GatherMeshFiltersForKnownInactiveRoots(GatherMeshFilters(false)), false);
}

void MeshCombiner::CombineMeshesWithMeshFilters(bool showCreatedMeshInfo,
                                                const std::vector<engine::MeshFilter*>& meshFilters,
                                                bool forceRebuild) {
    ExecuteCombineMeshesWithMeshFilters(showCreatedMeshInfo, meshFilters, forceRebuild);
}

// Folds the material mode and then, for each filter in order, the object, its mesh and its world
// matrix into one number. A null filter still contributes a step: in multi-material mode the start
// is 17 * 31 + 1 = 528, and one null entry makes it 528 * 31 + 1 = 16369. World matrices are used,
// so moving the combiner itself also changes the result.
std::int64_t MeshCombiner::ComputeSourceSignature(const std::vector<engine::MeshFilter*>& filters) const {
    std::int64_t h = 17 * 31 + (createMultiMaterialMesh ? 1 : 0);
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const engine::MeshFilter* f = filters[i];
        if (f == nullptr) {
            h = Mix(h, 1);
            continue;
        }
        h = Mix(h, f->gameObject()->GetInstanceID());
        // The target's mesh is the last combine's output, not a source: it must not count.
        const bool counts = i > 0 && f->sharedMesh();
        h = Mix(h, counts ? f->sharedMesh()->GetInstanceID() : 0);
        h = Mix(h, static_cast<std::int32_t>(HashMatrix(f->transform()->localToWorldMatrix())));
    }
    return h;
}

// Runs the work with the combiner detached and at identity. A child's local-to-world matrix is
// then its matrix relative to the combiner, which is the space the baked vertices must be in.
template <typename F>
void MeshCombiner::WithNeutralTransform(F&& work) {
    engine::Transform* self = transform();
    const glm::vec3 localScale = self->localScale();
    const int siblingIndex = self->GetSiblingIndex();
    engine::Transform* parent = self->parent();
    self->SetParent(nullptr, true);
    // Read after detaching, when local scale has no parent factor in it. These three values
    // describe the detached pose; the local scale and sibling index saved earlier describe the
    // attached one.
    const glm::quat rotation = self->rotation();
    const glm::vec3 position = self->position();
    const glm::vec3 scale = self->localScale();
    self->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    self->SetPosition(glm::vec3(0.f));
    self->SetLocalScale(glm::vec3(1.f));
    // Restored also when the work fails, so the combiner is never left detached or moved.
    auto restore = [&] {
        // The order mirrors the way in: the detached pose comes back first, then the parent, then
        // the place among its siblings. The original local scale is written last, so that whatever
        // scale reattaching computed is replaced by the exact saved value.
        self->SetRotation(rotation);
        self->SetPosition(position);
        self->SetLocalScale(scale);
        self->SetParent(parent, true);
        if (parent != nullptr) self->SetSiblingIndex(siblingIndex);
        self->SetLocalScale(localScale);
    };
    try {
        work();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Fills the mesh, assigns the matching materials to the renderer if there is one, and returns the
// number of source vertices counted. Every source must be non-null and have a mesh, which the
// callers ensure by filtering. It must run inside WithNeutralTransform, since the matrices are
// read here.
std::int64_t MeshCombiner::Bake(const std::vector<engine::MeshFilter*>& sources, engine::Mesh& mesh,
                                engine::MeshRenderer* renderer, int* materialCount) {
    std::int64_t total = 0;
    if (createMultiMaterialMesh) {
        // Distinct materials in order of first appearance; this order fixes both the submesh order
        // and the renderer's material slots, so the two must stay in step.
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (engine::MeshFilter* source : sources)
            if (auto* r = source->GetComponent<engine::MeshRenderer>())
                for (const auto& m : r->sharedMaterials())
                    if (std::find(materials.begin(), materials.end(), m) == materials.end()) materials.push_back(m);
        // Keeps the per-material meshes alive until the final combine, because the outer instances
        // hold only raw pointers to them.
        std::vector<std::shared_ptr<engine::Mesh>> temporary;
        std::vector<engine::CombineInstance> outer;
        for (const auto& material : materials) {
            std::vector<engine::CombineInstance> parts;
            for (engine::MeshFilter* source : sources) {
                auto* r = source->GetComponent<engine::MeshRenderer>();
                if (r == nullptr) continue;  // no renderer, no geometry in this mode
                const auto& slots = r->sharedMaterials();
                // A slot number doubles as the submesh index. If source one uses materials A and B
                // and source two uses B, then B collects submesh 1 of the first and submesh 0 of
                // the second. Vertices are counted per matching slot: with 100 and 50 vertices the
                // total is 100 + 100 + 50 = 250.
                for (std::size_t slot = 0; slot < slots.size(); ++slot)
                    if (slots[slot] == material) {
                        parts.push_back({source->sharedMesh().get(), static_cast<int>(slot),
                                         source->transform()->localToWorldMatrix()});
                        total += static_cast<std::int64_t>(source->sharedMesh()->vertexCount());
                    }
            }
            auto materialMesh = std::make_shared<engine::Mesh>();
            ApplyIndexFormat(*materialMesh, total);
            materialMesh->CombineMeshes(parts, true, true);
            temporary.push_back(materialMesh);
            outer.push_back({materialMesh.get(), 0, glm::mat4(1.f)});
        }
        if (renderer != nullptr) renderer->SetSharedMaterials(materials);
        ApplyIndexFormat(mesh, total);
        // Submeshes are not merged here, so each material keeps its own. The matrices are ignored
        // because the first pass has already applied them.
        mesh.CombineMeshes(outer, false, false);
        if (materialCount != nullptr) *materialCount = static_cast<int>(materials.size());
    } else {
        // Single-material mode takes submesh 0 of each source, including sources without a
        // renderer, and merges them all. The first source's material is used for the whole result;
        // the renderer gets an empty list when that source has none.
        std::vector<engine::CombineInstance> parts;
        for (engine::MeshFilter* source : sources) {
            parts.push_back({source->sharedMesh().get(), 0, source->transform()->localToWorldMatrix()});
            total += static_cast<std::int64_t>(source->sharedMesh()->vertexCount());
        }
        std::vector<std::shared_ptr<engine::Material>> materials;
        if (!sources.empty())
            if (auto* r = sources.front()->GetComponent<engine::MeshRenderer>(); r != nullptr && r->sharedMaterial())
                materials.push_back(r->sharedMaterial());
        if (renderer != nullptr) renderer->SetSharedMaterials(materials);
        ApplyIndexFormat(mesh, total);
        mesh.CombineMeshes(parts, true, true);
    }
    return total;
}

// Shared end of the whole-mesh routes. The first filter must be the combiner's own, because it
// receives the result; the remaining ones are the candidates.
void MeshCombiner::ExecuteCombineMeshesWithMeshFilters(bool showCreatedMeshInfo,
                                                       const std::vector<engine::MeshFilter*>& filters,
                                                       bool forceRebuild) {
    if (filters.empty() || filters.front() == nullptr || filters.front()->gameObject() != gameObject()) {
        engine::Debug::LogWarning("MeshCombiner: '" + name() + "' needs a mesh filter of its own to combine into.");
        return;
    }
    const bool playing = engine::Application::isPlaying();
    const std::int64_t signature = ComputeSourceSignature(filters);
    // Leaves before anything is changed, so the current mesh and the remembered roots stay as they
    // are. Outside play mode the combine is always redone.
    if (playing && !forceRebuild && hasCombineSignature && signature == lastCombineSignature) return;
    if (playing) DestroySections();

    // Index 0 is the target and is left out, since baking the previous output would add the old
    // geometry again. Missing and unreadable meshes are passed over, and their objects are not
    // deactivated either.
    std::vector<engine::MeshFilter*> sources;
    for (std::size_t i = 1; i < filters.size(); ++i)
        if (filters[i] != nullptr && filters[i]->sharedMesh() && filters[i]->sharedMesh()->isReadable())
            sources.push_back(filters[i]);

    WithNeutralTransform([&] {
        auto mesh = std::make_shared<engine::Mesh>(gameObject()->name());
        int materialCount = 0;
        const std::int64_t total =
            Bake(sources, *mesh, filters.front()->GetComponent<engine::MeshRenderer>(), &materialCount);
        Core::Managers::MemoryPressureGate::ReportMeshCombineDiagnostics(name(), total,
                                                                         static_cast<int>(sources.size()));
        if (playing) mesh->UploadMeshData(true);
        runtimeCombinedMesh = mesh;
        filters.front()->SetSharedMesh(mesh);
        // Has to follow the bake, which still needs the sources' meshes, renderers and matrices;
        // with destruction enabled they are gone after this call.
        DeactivateCombinedGameObjects(sources, true);
        if (showCreatedMeshInfo)
            engine::Debug::Log(std::string(total > 65535 ? "<color=#ff3300><b>Mesh " : "<color=#00cc00><b>Mesh ") +
                               "\"" + name() + "\" was created from " + std::to_string(sources.size()) +
                               " children meshes and has " +
                               (createMultiMaterialMesh ? std::to_string(materialCount) + " submeshes, and " : "") +
                               std::to_string(total) +
                               (total > 65535 ? " vertices. Some old devices, like Android with Mali-400 GPU, do not "
                                                "support over 65535 vertices.</b></color>"
                                              : " vertices.</b></color>"));
    });
    // Recorded only once the work has completed, so a bake that throws does not mark these inputs
    // as done.
    lastCombineSignature = signature;
    hasCombineSignature = true;
}

// Applies the configured treatment to sources that were baked. Passing true forgets earlier roots
// first; the section route passes false, because it calls this once per group and must collect the
// roots of all of them.
void MeshCombiner::DeactivateCombinedGameObjects(const std::vector<engine::MeshFilter*>& sources,
                                                 bool clearRemembered) {
    if (clearRemembered) combinedSourceRootInstanceIds.clear();
    for (engine::MeshFilter* source : sources) {
        engine::GameObject* go = source->gameObject();
        if (destroyCombinedChildren) {
            engine::DestroyImmediate(go);
            continue;
        }
        if (deactivateCombinedChildren) {
            // Only fully deactivated objects are remembered. Disabling just the renderer leaves
            // the object active, so an ordinary gather can still find it.
            combinedSourceRootInstanceIds.insert(go->GetInstanceID());
            go->SetActive(false);
        }
        if (deactivateCombinedChildrenMeshRenderers)
            if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    }
}

// Tells whether shifting everything past the cut would carry this source along. Ancestors below
// the combiner count too: with a cut at 10 and epsilon 0.01, a source at z 8 under a parent at z
// 12 is displaced, since it moves with its parent. The root must not be null.
bool MeshCombiner::IsGeometryDisplacedByCut(const engine::Transform* source, const engine::Transform* zProjectionRoot,
                                            float cutZ, float epsilon) const {
    for (const engine::Transform* t = source; t != nullptr && t != transform(); t = t->parent())
        if (zProjectionRoot->InverseTransformPoint(t->position()).z > cutZ + epsilon) return true;
    return false;
}

// Returns the entry for a non-negative index, growing the vector and creating the child object
// when needed. The reference is valid only until the vector is resized again, so it should not be
// held across another call.
MeshCombiner::SectionEntry& MeshCombiner::EnsureSection(int index) {
    if (static_cast<int>(sections.size()) <= index) sections.resize(index + 1);
    SectionEntry& entry = sections[index];
    // A live section is reused as it is; renderer settings are copied from the combiner only at
    // creation, so later changes to them do not reach it.
    if (entry.object) return entry;
    engine::GameObject* go = engine::GameObject::Create("CombinedSection_" + std::to_string(index), transform());
    entry = SectionEntry{};
    entry.object = go;
    entry.meshFilter = go->AddComponent<engine::MeshFilter>();
    entry.meshRenderer = go->AddComponent<engine::MeshRenderer>();
    // The marker that makes ApplyMeshFiltersToSkip leave this object out of later gathers.
    go->AddComponent<MeshCombinerSection>();
    if (auto* own = GetComponent<engine::MeshRenderer>()) {
        engine::MeshRenderer* r = entry.meshRenderer.get();
        r->SetShadowCastingMode(own->shadowCastingMode());
        r->SetReceiveShadows(own->receiveShadows());
        r->SetLightProbeUsage(own->lightProbeUsage());
        r->SetReflectionProbeUsage(own->reflectionProbeUsage());
        r->SetMotionVectorGenerationMode(own->motionVectorGenerationMode());
        r->SetAllowOcclusionWhenDynamic(own->allowOcclusionWhenDynamic());
    }
    return entry;
}

// Splits the sources by the cuts, so that the part beyond a cut can later be moved without baking
// again. Outside play mode, or without a root or cuts, it falls back to one whole mesh.
void MeshCombiner::CombineMeshesIntoSections(const engine::Transform* zProjectionRoot,
                                             const std::vector<float>& ascendingCutLocalZs, float epsilon) {
    if (!engine::Application::isPlaying() || zProjectionRoot == nullptr || ascendingCutLocalZs.empty()) {
        CombineMeshesRefreshingKnownSources(false);
        return;
    }
    std::vector<engine::MeshFilter*> sources;
    const engine::MeshFilter* own = GetComponent<engine::MeshFilter>();
    // Gathering and grouping come before the neutral transform and before the remembered roots are
    // cleared: the first needs those roots, and the second needs the real positions relative to
    // the projection root.
    for (engine::MeshFilter* f : GatherMeshFiltersForKnownInactiveRoots(GatherMeshFilters(false)))
        if (f != nullptr && f != own && f->sharedMesh() && f->sharedMesh()->isReadable()) sources.push_back(f);

    const std::size_t k = ascendingCutLocalZs.size();
    std::vector<std::vector<engine::MeshFilter*>> groups(k + 1);
    for (engine::MeshFilter* source : sources) {
        // The group is the number of cuts that displace the source. With cuts at 10 and 20, a lone
        // source at z 5 goes to group 0, one at 15 to group 1 and one at 25 to group 2, given a
        // small epsilon.
        std::size_t group = 0;
        for (float cut : ascendingCutLocalZs)
            if (IsGeometryDisplacedByCut(source->transform(), zProjectionRoot, cut, epsilon)) ++group;
        groups[group].push_back(source);
    }

    WithNeutralTransform([&] {
        // The whole mesh is dropped so its geometry is not shown alongside the sections.
        // Forgetting the signature makes the next whole-mesh combine run even if its inputs match
        // the last one.
        if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(nullptr);
        runtimeCombinedMesh.reset();
        hasCombineSignature = false;
        combinedSourceRootInstanceIds.clear();
        for (std::size_t s = 0; s <= k; ++s) {
            SectionEntry& section = EnsureSection(static_cast<int>(s));
            engine::Transform* st = section.object->transform();
            // A reused section may have been shifted by TranslateSectionsBeyond. The new vertices
            // are relative to the combiner, so the section must sit exactly on it again.
            st->SetLocalPosition(glm::vec3(0.f));
            st->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            st->SetLocalScale(glm::vec3(1.f));
            section.runtimeMesh.reset();
            // An empty group keeps its section object, with no mesh, so that section numbers still
            // line up with cut numbers.
            if (groups[s].empty()) {
                section.meshFilter->SetSharedMesh(nullptr);
                continue;
            }
            auto mesh = std::make_shared<engine::Mesh>(name() + "_Section" + std::to_string(s));
            const std::int64_t total = Bake(groups[s], *mesh, section.meshRenderer.get(), nullptr);
            Core::Managers::MemoryPressureGate::ReportMeshCombineDiagnostics(name() + "[s" + std::to_string(s) + "]",
                                                                             total, static_cast<int>(groups[s].size()));
            mesh->UploadMeshData(true);
            section.runtimeMesh = mesh;
            section.meshFilter->SetSharedMesh(mesh);
            DeactivateCombinedGameObjects(groups[s], false);
        }
        // Sections left from a run with more cuts are destroyed before the vector is shortened,
        // while their references are still at hand.
        for (std::size_t s = k + 1; s < sections.size(); ++s)
            if (sections[s].object) engine::Destroy(sections[s].object.get());
        if (sections.size() > k + 1) sections.resize(k + 1);
    });
}

// Cut i separates section i from section i + 1, so with two cuts, cut 0 moves sections 1 and 2 and
// cut 1 moves only section 2. A negative index moves them all. Offsets add up over calls until the
// sections are rebuilt.
void MeshCombiner::TranslateSectionsBeyond(int cutIndex, const glm::vec3& worldOffset) {
    for (std::size_t s = static_cast<std::size_t>(std::max(cutIndex + 1, 0)); s < sections.size(); ++s)
        if (sections[s].object) {
            engine::Transform* t = sections[s].object->transform();
            t->SetPosition(t->position() + worldOffset);
        }
}

void MeshCombiner::DestroySections() {
    for (SectionEntry& section : sections) {
        section.runtimeMesh.reset();
        if (section.object) engine::Destroy(section.object.get());
    }
    sections.clear();
}

// Only releases the meshes and entries; unlike DestroySections, it does not ask the engine to
// destroy the section objects.
void MeshCombiner::OnDestroy() {
    runtimeCombinedMesh.reset();
    for (SectionEntry& section : sections) section.runtimeMesh.reset();
    sections.clear();
}

}  // namespace Vexa::Game::Components::RunnerPath
