// The placed level objects of a layout.
#include <set>

#include "content/layouts/LevelLayoutParts.h"
#include "data/world/DB_LevelObject.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace content {

engine::GameObject* PlaceObject(const LayoutObject& object, engine::Transform* items) {
    static std::set<std::string> warnedKinds;
    const DB_LevelObject* row = DB_LevelObject::GetEntity(object.kind);
    engine::GameObject* prefab = row != nullptr ? row->Prefab() : nullptr;
    engine::GameObject* placed = prefab != nullptr ? engine::Instantiate(prefab, items) : nullptr;
    if (placed == nullptr) {
        if (warnedKinds.insert(object.kind).second)
            engine::Debug::LogWarning("LevelLayouts: no prefab for level object kind '" + object.kind +
                                      "'; it is placed as an empty object. Register the prefab its LevelObject row names.");
        placed = engine::GameObject::Create(object.kind, items);
    } else {
        placed->SetName(object.kind);
    }
    placed->transform()->SetLocalPosition({object.x, 0.f, object.z});
    return placed;
}

}  // namespace content
