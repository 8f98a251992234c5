/*
 * Copies object hierarchies and builds prefabs from builders registered by name. A copy is made
 * inactive, part by part, while a remap scope records which copy belongs to which original and
 * which references the clones hold. The references are then rebound, the root is named and placed,
 * and only then is it activated. That order matters: behaviours must not wake while their
 * references still point into the original.
 */
#include "platform/engine/Instantiate.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/CopyRemap.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"

namespace engine {
namespace {

// The transparent std::less<> lets lookups take a string_view without building a string.
std::map<std::string, Prefabs::Builder, std::less<>>& Builders() {
    static auto& builders = engine::ProcessState::Make<std::map<std::string, Prefabs::Builder, std::less<>>>();
    return builders;
}

// Runs one Clone hook with its new references noted for the remap.
std::unique_ptr<Component> CloneNoted(const Component& original, detail::CopyRemapScope& remap) {
    // Noting is on only during the Clone call, and is switched off on the throwing path too, so
    // later work in the scope does not run with it on.
    remap.SetCloning(true);
    std::unique_ptr<Component> copy;
    try {
        copy = original.Clone();
    } catch (...) {
        remap.SetCloning(false);
        throw;
    }
    remap.SetCloning(false);
    return copy;
}

std::unique_ptr<Transform> CopyTransform(const Transform& original, detail::CopyRemapScope& remap) {
    std::unique_ptr<Component> copy = CloneNoted(original, remap);
    // The cast also gives null when Clone returned nothing, and both cases fall through to a plain
    // Transform with the same local values.
    if (auto* t = dynamic_cast<Transform*>(copy.get())) {
        // Released only after the cast succeeds, so the component has one owner at every point.
        copy.release();
        return std::unique_ptr<Transform>(t);
    }
    auto plain = std::make_unique<Transform>();
    plain->SetLocalPosition(original.localPosition());
    plain->SetLocalRotation(original.localRotation());
    plain->SetLocalScale(original.localScale());
    return plain;
}

}  // namespace

namespace detail {

Object* CopyRemap::CopyOf(const Object* original) const {
    auto it = _copies.find(original);
    return it == _copies.end() ? nullptr : it->second;
}

void CopyComparison::Map(const Object* original, const Object* copy) {
    _copies[original->liveToken().get()] = copy->liveToken().get();
}

// The previous remap is remembered so that scopes can nest; the destructor puts it back even when
// copying throws.
CopyRemapScope::CopyRemapScope() : _previous(CopyRemap::s_active) { CopyRemap::s_active = &_remap; }

CopyRemapScope::~CopyRemapScope() { CopyRemap::s_active = _previous; }

void CopyRemapScope::Apply() {
    // Rebinding makes no new notes: the remap is switched off while it runs.
    CopyRemap::s_active = _previous;
    // Runs with the whole map filled, so a reference to a part that was copied later than its
    // holder is still found.
    for (const auto& [ref, rebind] : _remap._refs) rebind(ref, _remap);
    _remap._refs.clear();
}

}  // namespace detail

namespace {}  // namespace

GameObject* Prefabs::Copy(const GameObject* original, Transform* parent, bool inactive, detail::CopyRemapScope& remap,
                          const GameObject* root) {
    GameObject* copy =
        GameObject::CreateWithTransform(original->name(), CopyTransform(*original->transform(), remap), parent);
    remap.Map(original, copy);
    remap.Map(original->transform(), copy->transform());
    copy->_tag = original->_tag;
    copy->_layer = original->_layer;
    // Only the root is forced inactive. Children keep their own flag and are inactive in the
    // hierarchy through the root.
    copy->_activeSelf = inactive ? false : original->_activeSelf;
    copy->RefreshActiveInHierarchy();
    for (Component* c : original->components()) {
        if (c == original->transform()) continue;
        std::unique_ptr<Component> cloned = CloneNoted(*c, remap);
        if (!cloned) {
            Debug::LogWarning("Instantiate: a component of '" + original->name() + "' (" +
                                  DemangledTypeName(typeid(*c)) + ") has no Clone and was left out of the copy",
                              original);
            continue;
        }
        // Mapped before the move below, which leaves cloned empty.
        remap.Map(c, cloned.get());
        copy->Attach(std::move(cloned));
    }
    if (root == nullptr) root = copy;
    for (int i = 0; i < original->transform()->childCount(); ++i) {
        const GameObject* child = original->transform()->GetChild(i)->gameObject();
        // When the parent lies inside the original, the new copy turns up among the children being
        // walked. Copying A under A itself adds the copy to A's children, and without this check
        // the copy would be copied into itself without end.
        if (child != root) Copy(child, copy->transform(), false, remap, root);
    }
    return copy;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!IsLive(original)) {
        Debug::LogError("Instantiate: the original object is missing or destroyed");
        return nullptr;
    }
    if (parent && !IsLive(parent)) {
        Debug::LogError("Instantiate: the parent given for a copy of '" + original->name() + "' is destroyed");
        return nullptr;
    }
    // The copy is built inactive and activated once complete, so its behaviours wake together.
    // References among the copied parts are turned to the copy before anything of it wakes.
    GameObject* copy = nullptr;
    {
        detail::CopyRemapScope remap;
        copy = Prefabs::Copy(original, parent, true, remap);
        remap.Apply();
    }
    copy->SetName(original->name() + "(Clone)");
    // The clone took local values, which would put a root copy elsewhere if the original sits
    // under a moved parent, so the world position and rotation are set. Under a given parent the
    // local values stay.
    if (!parent) {
        copy->transform()->SetPosition(original->transform()->position());
        copy->transform()->SetRotation(original->transform()->rotation());
    }
    // For an original whose own flag is off this does nothing, and the copy stays asleep.
    copy->SetActive(original->activeSelf());
    return copy;
}

GameObject* Instantiate(std::string_view prefabName, Transform* parent) {
    auto it = Builders().find(prefabName);
    if (it == Builders().end()) {
        Debug::LogError("Instantiate: no prefab named '" + std::string(prefabName) +
                        "' is registered; register its builder with Prefabs::Register");
        return nullptr;
    }
    // A copy of the builder, so it stays alive while it runs even if it registers its own name
    // again.
    const auto builder = it->second;
    try {
        return builder(parent);
    } catch (const std::exception& e) {
        Debug::LogError("Instantiate: building prefab '" + std::string(prefabName) + "' failed: " + e.what());
        return nullptr;
    }
}

void Prefabs::Register(std::string name, Builder builder) { Builders()[std::move(name)] = std::move(builder); }

bool Prefabs::IsRegistered(std::string_view name) { return Builders().count(name) > 0; }

}  // namespace engine
