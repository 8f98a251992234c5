// Owns one object pool per text id set up in the scene and hands floating texts out and takes
// them back. The damage detector takes its numbers from the pools "Damage" and "CriticalDamage".
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GenericObjectPool.h"
#include "core/SingletonManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Vexa::Game::UI::Components::FloatingText {

// Pools of different text types share one map: CreatePool erases the pool's type but records it in
// the entry, and Find gives the pool back only to a caller naming that type. A text must therefore
// be returned with the id and the type it was taken with.
class FloatingTextManager final : public Core::Managers::SingletonManager<FloatingTextManager> {
public:
    struct PoolEntry {
        std::string Id;
        engine::Ref<engine::Component> Template;  // a FloatingText or a UIFloatingText
        int PreloadCount = 0;
    };

    template <typename T>
    void CreatePool(const std::string& _id, T* _template, int _count) {
        auto pool = std::make_shared<Vexa::Game::Components::Pooling::GenericObjectPool<T>>(_template, _count,
                                                                                            transform(), _id, true);
        // Assigning by id replaces an earlier pool of the same id, so of two scene entries sharing
        // one id the later wins.
        pools[_id] = Entry{typeid(T), pool};
    }

    // World-space hand-out at the position and rotation; null with an error for an unknown id.
    template <typename T>
    T* GetWorldSpace(const std::string& _id, const glm::vec3& _worldPosition, const glm::quat& _rotation) {
        // Find also gives null when the id exists but its pool holds another type, so the error
        // below covers both cases.
        auto* pool = Find<T>(_id);
        if (pool == nullptr) {
            engine::Debug::LogError("Pool with ID: " + _id + " does not exist.");
            return nullptr;
        }
        T* item = pool->Get(_worldPosition, _rotation);
        if (item == nullptr) {
            engine::Debug::LogError("Failed to get object from pool with ID: " + _id +
                                    ". Pool may not be initialized or is empty.");
            return nullptr;
        }
        item->transform()->SetPosition(_worldPosition);
        item->transform()->SetRotation(_rotation);
        return item;
    }

    // Canvas hand-out at the canvas point under the world position, drawn on top.
    template <typename T>
    T* Get(const std::string& _id, const glm::vec3& _pos, const glm::quat&) {
        auto* pool = Find<T>(_id);
        // An unknown id, a type mismatch and a failed take all end as one null and one message.
        // glm::quat takes w first, so 1, 0, 0, 0 is the identity rotation.
        T* item = pool ? pool->Get(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f)) : nullptr;
        if (item == nullptr) {
            engine::Debug::LogError("Failed to get object from pool with ID: " + _id +
                                    ". Pool may not be initialized or is empty.");
            return nullptr;
        }
        item->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // The canvas point becomes the local position with zero depth, so it is relative to the
        // text's parent.
        item->transform()->SetLocalPosition(glm::vec3(GetRectPosition(_pos), 0.f));
        item->transform()->SetAsLastSibling();
        return item;
    }

    glm::vec2 GetRectPosition(const glm::vec3& _pos) const;

    template <typename T>
    void Return(const std::string& _id, T* _obj) {
        // An unknown id or another type is passed over without a message, and the object is not
        // returned.
        if (auto* pool = Find<T>(_id)) pool->Return(_obj);
    }
    template <typename T>
    void Return(const std::string& _id, T* _obj, float _delay) {
        // Nobody awaits the task. The object is held as a Ref and checked again after the delay,
        // since it may be gone by then.
        DOReturnWithDelay<T>(_id, engine::Ref<T>(_obj), _delay).Forget();
    }
    // The id is taken by value because the coroutine outlives the caller's string. The delay is
    // multiplied by 1000 and cut to an int, so 0.75 waits 750 and anything below 0.001 waits 0. A
    // cancelled wait ends without returning the object.
    template <typename T>
    tasks::Task<> DOReturnWithDelay(std::string _id, engine::Ref<T> _obj, float _delay);

    // Looks at the id alone; Find can still give null for a T other than the pool's.
    bool HasPool(const std::string& _id) const { return pools.count(_id) != 0; }

    // Read once, in Awake; entries added afterwards create no pool.
    std::vector<PoolEntry> poolEntries;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::type_index type = typeid(void);
        // The shared_ptr was made from the typed pool and keeps its deleter, so the pool is
        // destroyed correctly although its type is erased here.
        std::shared_ptr<void> pool;
    };
    template <typename T>
    Vexa::Game::Components::Pooling::GenericObjectPool<T>* Find(const std::string& _id) {
        const auto it = pools.find(_id);
        // This exact type match is what makes the static_cast below valid; a base or derived type
        // of T does not match.
        if (it == pools.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return static_cast<Vexa::Game::Components::Pooling::GenericObjectPool<T>*>(it->second.pool.get());
    }
    tasks::CancellationToken ReturnToken() const;

    std::unordered_map<std::string, Entry> pools;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> mainCamera;
    // Null until the first OnEnable and again after OnDestroy; in between, OnDisable cancels it
    // but keeps it.
    std::unique_ptr<tasks::CancellationTokenSource> returnCts;
};

}  // namespace Vexa::Game::UI::Components::FloatingText

#include "ui/flow/hud/FloatingTextManagerDelayed.h"
