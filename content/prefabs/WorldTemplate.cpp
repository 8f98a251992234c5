/*
 * Registration only stores a builder; the first load or copy of a name runs it and keeps the
 * result under a shared inactive holder. Loading hands out that kept object itself, while the
 * prefab route clones it under the caller's parent, so changes to a loaded template show up in
 * later copies. The model helpers serve the builders, and materials are looked up when a builder
 * runs, not when it is registered.
 */
#include "content/prefabs/WorldTemplate.h"

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace content {

const char* const kEraNames[6] = {"stone", "bronze", "iron", "steam", "atomic", "orbital"};

namespace {

// Created on first call and again if the object has gone; it is switched off before any template
// is put under it.
engine::Transform* Holder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("World Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

std::string LastPart(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One template per name, rebuilt only when its object is gone.
struct TemplateSlot {
    TemplateBuilder build;
    bool uiRect = false;
    engine::Ref<engine::GameObject> object;

    // The object is stored only after build returns, so a builder that asks for its own name would
    // recurse without end.
    engine::GameObject* Get(const std::string& name) {
        if (!object) {
            engine::GameObject* root = uiRect
                                           ? engine::GameObject::Create<engine::RectTransform>(LastPart(name), Holder())
                                           : engine::GameObject::Create(LastPart(name), Holder());
            build(root);
            object = root;
        }
        return object.get();
    }
};

}  // namespace

void RegisterTemplate(const std::string& name, TemplateBuilder build, bool uiRect) {
    // Both lambdas share this slot, so whichever runs first builds the template for the other.
    auto slot = std::make_shared<TemplateSlot>();
    slot->build = std::move(build);
    slot->uiRect = uiRect;
    // The aliasing pointer has an empty owner: it is non-null, yet dropping it deletes nothing.
    engine::Resources::RegisterFactory<engine::GameObject>(name, [slot, name]() -> std::shared_ptr<engine::GameObject> {
        // The holder owns the template; the registry only points at it.
        return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, slot->Get(name));
    });
    engine::Prefabs::Register(name, [slot, name](engine::Transform* parent) -> engine::GameObject* {
        engine::GameObject* copy = engine::Instantiate(slot->Get(name), parent);
        if (copy != nullptr) copy->SetName(LastPart(name));
        return copy;
    });
}

std::shared_ptr<engine::Mesh> BoxMesh(const glm::vec3& size) {
    // Bits of the index pick the corner: 1 is +x, 2 the top, 4 is +z, so corner 3 is right, top,
    // back. Height runs from 0 to size.y, so the box stands on its origin.
    const glm::vec3 h = size * 0.5f;
    std::vector<glm::vec3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? size.y : 0.f, (i & 4) ? h.z : -h.z);
    auto mesh = std::make_shared<engine::Mesh>("Box");
    mesh->SetVertices(std::move(v));
    // Two triangles per face, wound so the cross product of their edges points outward; the
    // indices rely on the corner numbering above.
    mesh->SetTriangles(
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

std::shared_ptr<engine::Material> FindMaterial(const std::string& name) {
    return name.empty() ? nullptr : engine::Resources::LoadShared<engine::Material>(name);
}

// Without a material found, the renderer is still added but none is assigned.
engine::GameObject* AddModel(engine::Transform* parent, const char* name, const glm::vec3& size,
                             const std::string& materialName) {
    engine::GameObject* model = engine::GameObject::Create(name, parent);
    model->AddComponent<engine::MeshFilter>()->SetSharedMesh(BoxMesh(size));
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    if (auto material = FindMaterial(materialName)) renderer->SetSharedMaterial(material);
    return model;
}

}  // namespace content
