#include "core/shared/QdObjectPoolManager.h"

#include <utility>

#include "core/shared/QdResettableStatic.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace Qd {

namespace {

engine::Ref<QdObjectPoolManager>& InstanceRef() { return QdResettableStatic<engine::Ref<QdObjectPoolManager>>(); }

}  // namespace

void QdObjectPoolManager::QdObjectPoolItem::Setup(engine::Transform* parent) {
    engine::Ref<engine::Transform> home(parent);
    // Objects made while preloading see no pool yet and are numbered 0.
    auto built = std::make_shared<GameObjectPool*>(nullptr);
    auto factory = [source = template_, numbered = rename, home, built]() -> engine::GameObject* {
        engine::GameObject* copy = engine::Instantiate(source.get(), home.get());
        if (!copy) return nullptr;
        copy->SetActive(false);
        if (numbered) copy->SetName(copy->name() + " _" + std::to_string(*built ? (*built)->GetSpawnedCount() : 0));
        return copy;
    };
    auto onSpawn = [](engine::GameObject* obj) {
        if (engine::IsLive(obj)) obj->SetActive(true);
    };
    auto onDespawn = [home](engine::GameObject* obj) {
        if (!engine::IsLive(obj)) return;
        obj->SetActive(false);
        obj->transform()->SetParent(home.get(), true);
    };
    _pool = std::make_shared<GameObjectPool>(maxCapacity, preload, useIPool, std::move(factory), std::move(onSpawn),
                                             std::move(onDespawn));
    *built = _pool.get();
}

QdObjectPoolManager::QdObjectPoolManager(std::vector<QdObjectPoolItem> items) : _items(std::move(items)) {}

QdObjectPoolManager* QdObjectPoolManager::Instance() { return InstanceRef().get(); }

void QdObjectPoolManager::Awake() {
    InstanceRef() = engine::Ref<QdObjectPoolManager>(this);
    for (QdObjectPoolItem& item : _items) {
        engine::GameObject* holder = engine::GameObject::Create("Pool (" + item.key + ")");
        holder->transform()->SetParent(transform(), true);
        item.Setup(holder->transform());
        // The first item with a key wins; a later one still builds its pool.
        _dictionary.emplace(item.key, item.Pool());
    }
}

QdObjectPoolManager::GameObjectPool* QdObjectPoolManager::GetPoolByKey(std::string_view key) {
    auto it = _dictionary.find(key);
    if (it != _dictionary.end()) return it->second;
    engine::Debug::LogError("[QdObjectPoolManager] No pool found with key: " + std::string(key));
    return nullptr;
}

engine::GameObject* QdObjectPoolManager::Spawn(std::string_view key) {
    GameObjectPool* pool = GetPoolByKey(key);
    return pool ? pool->Spawn() : nullptr;
}

engine::GameObject* QdObjectPoolManager::Spawn(std::string_view key, const glm::vec3& pos) {
    engine::GameObject* obj = Spawn(key);
    if (obj) obj->transform()->SetPosition(pos);
    return obj;
}

engine::GameObject* QdObjectPoolManager::Spawn(std::string_view key, const glm::vec3& pos, const glm::quat& rot) {
    engine::GameObject* obj = Spawn(key);
    if (obj) {
        obj->transform()->SetPosition(pos);
        obj->transform()->SetRotation(rot);
    }
    return obj;
}

engine::GameObject* QdObjectPoolManager::Spawn(std::string_view key, const glm::vec3& pos, const glm::quat& rot,
                                               engine::Transform* parent) {
    engine::GameObject* obj = Spawn(key, pos, rot);
    if (obj) obj->transform()->SetParent(parent, true);
    return obj;
}

void QdObjectPoolManager::Despawn(std::string_view key, engine::GameObject* obj) {
    if (GameObjectPool* pool = GetPoolByKey(key)) pool->Despawn(obj);
}

}  // namespace Qd
