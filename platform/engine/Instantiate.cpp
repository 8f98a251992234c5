#include "platform/engine/Instantiate.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

std::map<std::string, Prefabs::Builder, std::less<>>& Builders() {
    static std::map<std::string, Prefabs::Builder, std::less<>> builders;
    return builders;
}

std::unique_ptr<Transform> CopyTransform(const Transform& original) {
    std::unique_ptr<Component> copy = original.Clone();
    if (auto* t = dynamic_cast<Transform*>(copy.get())) {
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

GameObject* Prefabs::Copy(const GameObject* original, Transform* parent, bool inactive) {
    GameObject* copy = GameObject::CreateWithTransform(original->name(), CopyTransform(*original->transform()), parent);
    copy->_tag = original->_tag;
    copy->_layer = original->_layer;
    copy->_activeSelf = inactive ? false : original->_activeSelf;
    for (Component* c : original->components()) {
        if (c == original->transform()) continue;
        std::unique_ptr<Component> cloned = c->Clone();
        if (!cloned) {
            Debug::LogWarning("Instantiate: a component of '" + original->name() + "' (" + typeid(*c).name() +
                                  ") has no Clone and was left out of the copy",
                              original);
            continue;
        }
        copy->Attach(std::move(cloned));
    }
    for (int i = 0; i < original->transform()->childCount(); ++i)
        Copy(original->transform()->GetChild(i)->gameObject(), copy->transform(), false);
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
    GameObject* copy = Prefabs::Copy(original, parent, true);
    copy->SetName(original->name() + "(Clone)");
    if (!parent) {
        copy->transform()->SetPosition(original->transform()->position());
        copy->transform()->SetRotation(original->transform()->rotation());
    }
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
