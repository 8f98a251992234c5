// A scene component that builds one pool of scene objects per configured template and reaches
// the pools by string key.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/shared/QdObjectPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Qd {

class QdObjectPoolManager : public engine::Behaviour {
public:
    using GameObjectPool = QdObjectPool<engine::GameObject*>;

    struct QdObjectPoolItem {
        std::string key;
        bool rename = true;  // numbers each new object's name
        engine::Ref<engine::GameObject> template_;
        bool useIPool = false;
        int preload = 0;
        int maxCapacity = 10;

        GameObjectPool* Pool() const { return _pool.get(); }
        // Builds the pool whose free objects are inactive children of parent.
        void Setup(engine::Transform* parent);

    private:
        std::shared_ptr<GameObjectPool> _pool;
    };

    explicit QdObjectPoolManager(std::vector<QdObjectPoolItem> items = {});

    // The manager created last; not cleared when it is destroyed.
    static QdObjectPoolManager* Instance();

    // Null with a logged error when no pool has the key.
    GameObjectPool* GetPoolByKey(std::string_view key);

    // Placement follows the hand-out: the object is activated first, then moved.
    engine::GameObject* Spawn(std::string_view key);
    engine::GameObject* Spawn(std::string_view key, const glm::vec3& pos);
    engine::GameObject* Spawn(std::string_view key, const glm::vec3& pos, const glm::quat& rot);
    engine::GameObject* Spawn(std::string_view key, const glm::vec3& pos, const glm::quat& rot,
                              engine::Transform* parent);

    template <typename T, typename... Args>
    T* Spawn(std::string_view key, const Args&... placement) {
        engine::GameObject* obj = Spawn(key, placement...);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    void Despawn(std::string_view key, engine::GameObject* obj);
    template <typename T>
    void Despawn(std::string_view key, T* component) {
        Despawn(key, component ? component->gameObject() : nullptr);
    }

    std::vector<QdObjectPoolItem>& items() { return _items; }

protected:
    void Awake() override;

private:
    std::vector<QdObjectPoolItem> _items;
    std::map<std::string, GameObjectPool*, std::less<>> _dictionary;
};

}  // namespace Qd
