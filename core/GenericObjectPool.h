// Idle copies of one template for reuse. The pool knows only its idle objects (first in, first
// out); it grows without limit, skips idle objects destroyed meanwhile, and never destroys
// anything itself. Callers return each object they took to the pool of its PoolId; a second
// return of the same idle object is ignored with a warning.
#pragma once
#include <deque>
#include <string>
#include <type_traits>
#include <unordered_set>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/IPoolable.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Pooling {

template <typename T>
class GenericObjectPool : public IPreloadablePool {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IPoolable, T>,
                  "pooled objects are components that implement IPoolable");

public:
    // The template must be copyable by Instantiate (its components implement Clone).
    GenericObjectPool(T* _template, int _initialSize, engine::Transform* _parent, std::string _poolId,
                      bool _preloadImmediately)
        : template_(_template), parent(_parent), poolId(std::move(_poolId)) {
        if (_preloadImmediately) Preload(_initialSize);
    }

    void Preload(int _count) override {
        for (int i = 0; i < _count; ++i)
            if (T* created = CreateNew()) {
                pool.push_back({engine::Ref<T>(created), created});
                idle.insert(created);
            }
    }

    // Placed at the world position and rotation, active, ready for use; null only when the
    // template is gone and nothing idle is left.
    T* Get(const glm::vec3& _pos, const glm::quat& _rot) {
        T* obj = nullptr;
        while (!obj && !pool.empty()) {
            obj = pool.front().object.get();
            if (auto it = idle.find(pool.front().address); it != idle.end()) idle.erase(it);
            pool.pop_front();
        }
        if (!obj) obj = CreateNew();
        if (!obj) return nullptr;
        obj->SetPoolId(poolId);
        obj->transform()->SetPosition(_pos);
        obj->transform()->SetRotation(_rot);
        obj->gameObject()->SetActive(true);
        obj->OnGetFromPool();
        return obj;
    }

    // A second return of an idle object is ignored: queued twice, it would go to two callers.
    void Return(T* _obj) {
        if (!_obj) return;
        if (IsIdle(_obj)) {
            engine::Debug::LogWarning("GenericObjectPool: pool \"" + poolId +
                                      "\" ignored an object returned while already idle.");
            return;
        }
        _obj->OnReturnToPool();
        _obj->gameObject()->SetActive(false);
        _obj->transform()->SetParent(parent.get(), true);
        pool.push_back({engine::Ref<T>(_obj), _obj});
        idle.insert(_obj);
    }

private:
    // The address set answers at once; an address left by an idle object destroyed meanwhile is
    // told apart by the live reference.
    bool IsIdle(const T* _obj) const {
        if (!idle.contains(_obj)) return false;
        for (const Entry& entry : pool)
            if (entry.address == _obj && entry.object.get() == _obj) return true;
        return false;
    }

    T* CreateNew() {
        if (!template_) return nullptr;
        engine::GameObject* copy = engine::Instantiate(template_->gameObject(), parent.get());
        T* obj = copy ? copy->GetComponent<T>() : nullptr;
        if (!obj) {
            // The copy lacks the pooled component: its Clone hook is missing.
            if (copy) engine::Destroy(copy);
            engine::Debug::LogError("GenericObjectPool: the template of pool \"" + poolId +
                                    "\" cannot be copied with its pooled component; give that component a Clone hook.");
            return nullptr;
        }
        obj->SetPoolId(poolId);
        copy->SetActive(false);
        return obj;
    }

    struct Entry {
        engine::Ref<T> object;
        const T* address;
    };
    std::deque<Entry> pool;
    std::unordered_multiset<const T*> idle;
    engine::Ref<T> template_;
    engine::Ref<engine::Transform> parent;
    std::string poolId;
};

}  // namespace Vexa::Game::Components::Pooling
