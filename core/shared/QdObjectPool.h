// A pool that caps how many objects are handed out at once and, at the cap, takes back the oldest
// one handed out. It never destroys an object; given-back objects are reused first in, first out.
// Scene objects destroyed while the pool lists them are dropped from its lists, never handed out.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"

namespace Qd {

template <typename T>
class QdObjectPool;

// Optional: a pooled object that wants to hear when it is handed out and taken back.
template <typename T>
class IQdObjectPool {
public:
    virtual ~IQdObjectPool() = default;
    virtual void OnSpawn(QdObjectPool<T>* pool) = 0;
    virtual void OnDespawn() = 0;
};

template <typename T>
class QdObjectPool {
public:
    using Factory = std::function<T()>;
    using Callback = std::function<void(T)>;

    // Throws std::invalid_argument without a factory. Preloaded objects get no callbacks.
    QdObjectPool(int maxCapacity, int preload, bool useIPool, Factory createObjFunc, Callback onSpawn = nullptr,
                 Callback onDespawn = nullptr)
        : _createObjFunc(std::move(createObjFunc)),
          _onDespawnObj(std::move(onDespawn)),
          _onSpawn(std::move(onSpawn)),
          _useIPool(useIPool),
          _maxCapacity(maxCapacity) {
        if (!_createObjFunc) throw std::invalid_argument("Create Function is nullcreateObjFunc");
        for (int i = 0; i < preload; ++i) _list.push_back(Listed(_createObjFunc()));
    }

    // A free object first; else a new one below the cap; else the oldest handed-out one, which
    // hears OnDespawn but does not go through the take-back callback.
    T Spawn() {
        DropDestroyed();
        T obj{};
        if (!_list.empty()) {
            obj = std::move(_list.front().obj);
            _list.pop_front();
        } else if (GetSpawnedCount() < _maxCapacity) {
            obj = _createObjFunc();
        } else if (!_spawned.empty()) {
            obj = std::move(_spawned.front().obj);
            _spawned.pop_front();
            if (auto* listener = AsListener(obj)) listener->OnDespawn();
        } else {
            engine::Debug::LogError("QdObjectPool: nothing to hand out: the free list is empty and the capacity is " +
                                    std::to_string(_maxCapacity) + "; configure a capacity of at least 1.");
            return obj;
        }
        if (_onSpawn) _onSpawn(obj);
        if (auto* listener = AsListener(obj)) listener->OnSpawn(this);
        _spawned.push_back(Listed(obj));
        return obj;
    }

    // Does not check where obj came from: it joins the free list even when it was never handed out.
    // An object already free is not queued again (two later hand-outs would share it), and a
    // destroyed or missing scene object is refused with a warning.
    void Despawn(T obj) {
        DropDestroyed();
        if (std::any_of(_list.begin(), _list.end(), [&](const Entry& e) { return e.obj == obj; })) {
            engine::Debug::LogWarning("QdObjectPool: an object given back twice was ignored the second time.");
            return;
        }
        if (!Listed(obj).Live()) {
            engine::Debug::LogWarning("QdObjectPool: a destroyed or missing object given back was ignored.");
            return;
        }
        if (_onDespawnObj) _onDespawnObj(obj);
        if (auto* listener = AsListener(obj)) listener->OnDespawn();
        _list.push_back(Listed(obj));
        auto it = std::find_if(_spawned.begin(), _spawned.end(), [&](const Entry& e) { return e.obj == obj; });
        if (it != _spawned.end()) _spawned.erase(it);
    }

    // Handed-out objects not destroyed since.
    int GetSpawnedCount() const { return LiveCount(_spawned); }
    int GetFreeCount() const { return LiveCount(_list); }

private:
    static constexpr bool kSceneObjects =
        std::is_pointer_v<T> && std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

    // An object with the liveness token of a scene object (none for other types): the token is
    // read instead of the object, whose memory goes once it is destroyed. A null scene object
    // counts as destroyed.
    struct Entry {
        T obj;
        std::shared_ptr<const bool> live;
        bool Live() const { return !live || *live; }
    };
    static Entry Listed(T obj) {
        std::shared_ptr<const bool> token;
        if constexpr (kSceneObjects) {
            static const auto missing = std::make_shared<const bool>(false);
            token = obj ? obj->liveToken() : missing;
        }
        return Entry{std::move(obj), std::move(token)};
    }
    void DropDestroyed() {
        if constexpr (kSceneObjects) {
            auto dead = [](const Entry& e) { return !e.Live(); };
            std::erase_if(_list, dead);
            std::erase_if(_spawned, dead);
        }
    }
    static int LiveCount(const std::deque<Entry>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Entry& e) { return e.Live(); }));
    }

    IQdObjectPool<T>* AsListener(const T& obj) const {
        if (!_useIPool) return nullptr;
        if constexpr (std::is_pointer_v<T> && std::is_polymorphic_v<std::remove_pointer_t<T>>)
            return dynamic_cast<IQdObjectPool<T>*>(obj);
        else return nullptr;
    }

    Factory _createObjFunc;
    Callback _onDespawnObj;
    Callback _onSpawn;
    bool _useIPool;
    int _maxCapacity;
    std::deque<Entry> _list;     // free, the first is handed out next
    std::deque<Entry> _spawned;  // handed out, oldest first
};

}  // namespace Qd
