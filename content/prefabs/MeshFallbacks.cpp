/*
 * Turns a collider whose object draws nothing into a box mesh, a matrix and a colour to draw it
 * with. FallbackModelFor first turns away colliders that are off, inactive or already drawn, then
 * fits one shared unit box to the collider, and last looks for a colour: a material's if there is
 * one, otherwise one chosen by a word in the object's names. Only the box mesh and the word table
 * outlive a call, and neither changes once made.
 */
#include "content/prefabs/MeshFallbacks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

std::shared_ptr<const engine::Mesh> UnitBox() {
    static const std::shared_ptr<const engine::Mesh> box = [] {
        std::vector<glm::vec3> v;
        // The bits of i pick the sides: bit 0 is x, bit 1 is y, bit 2 is z, so corner 5 is (.5,
        // -.5, .5). The triangles below rely on this numbering.
        for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? .5f : -.5f, (i & 2) ? .5f : -.5f, (i & 4) ? .5f : -.5f);
        auto mesh = std::make_shared<engine::Mesh>("FallbackBox");
        mesh->SetVertices(std::move(v));
        mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
        return mesh;
    }();
    return box;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, so each character passes through unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool DrawsMesh(const engine::GameObject* go) {
    // A renderer that is disabled or has no mesh does not count as drawing.
    for (const engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>())
        if (r->enabled() && r->drawnMesh() != nullptr) return true;
    return false;
}

// The colour of the first material with one on the object or its parents.
bool MaterialColor(const engine::GameObject* go, glm::vec4& color) {
    for (const engine::Transform* t = go->transform(); t != nullptr; t = t->parent())
        if (const auto* r = t->gameObject()->GetComponent<engine::Renderer>())
            if (const auto m = r->sharedMaterial(); m && m->HasProperty("_Color")) {
                color = m->color();
                return true;
            }
    return false;
}

}  // namespace

// The object's own name is tried before its parents', and within one name the table's order
// decides: "WeaponGate" is coloured as a gate because that word comes before "weapon". A null
// object or no match gives grey.
glm::vec4 KindColor(const engine::GameObject* go) {
    struct Kind {
        const char* word;
        glm::vec4 color;
    };
    static const std::array<Kind, 12> kinds{{
        {"gate", {0.20f, 0.55f, 0.95f, 1.f}},
        {"giant", {0.60f, 0.25f, 0.75f, 1.f}},
        {"boss", {0.60f, 0.25f, 0.75f, 1.f}},
        {"obstacle", {0.85f, 0.20f, 0.20f, 1.f}},
        {"pile", {0.20f, 0.80f, 0.85f, 1.f}},
        {"collectible", {0.20f, 0.80f, 0.85f, 1.f}},
        {"column", {0.95f, 0.75f, 0.15f, 1.f}},
        {"levelend", {0.95f, 0.75f, 0.15f, 1.f}},
        {"rail", {0.65f, 0.65f, 0.70f, 1.f}},
        {"road", {0.45f, 0.45f, 0.50f, 1.f}},
        {"weapon", {0.95f, 0.50f, 0.15f, 1.f}},
        {"player", {0.95f, 0.50f, 0.15f, 1.f}},
    }};
    for (const engine::Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        const std::string name = Lower(t->gameObject()->name());
        for (const Kind& k : kinds)
            if (name.find(k.word) != std::string::npos) return k.color;
    }
    return {0.80f, 0.80f, 0.80f, 1.f};
}

bool FallbackModelFor(const engine::Collider& collider, FallbackModel& out) {
    const engine::GameObject* go = collider.gameObject();
    if (!collider.enabled() || !go->activeInHierarchy() || DrawsMesh(go)) return false;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        // Read from right to left: the unit box is scaled to the collider's size, moved to its
        // centre, then placed by the object's transform, which keeps its rotation.
        out.localToWorld = collider.transform()->localToWorldMatrix() * glm::translate(glm::mat4(1.f), box->center()) *
                           glm::scale(glm::mat4(1.f), box->size());
    } else {
        // Spheres and capsules: the box of their bounds.
        const engine::Bounds b = collider.bounds();
        // The bounds are already in world space, so the object's own matrix is left out.
        out.localToWorld = glm::translate(glm::mat4(1.f), b.center) * glm::scale(glm::mat4(1.f), b.size());
    }
    out.mesh = UnitBox();
    if (!MaterialColor(go, out.color)) out.color = KindColor(go);
    // Trigger zones are seen through.
    if (collider.isTrigger()) out.color.a *= 0.45f;
    return true;
}

}  // namespace content
