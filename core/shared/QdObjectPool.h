// A pool that caps how many objects are handed out at once and, at the cap, takes back the oldest
// one handed out. It never destroys an object; given-back objects are reused first in, first out.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Debug.h"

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
        for (int i = 0; i < preload; ++i) _list.push_back(_createObjFunc());
    }

    // A free object first; else a new one below the cap; else the oldest handed-out one, which
    // hears OnDespawn but does not go through the take-back callback.
    T Spawn() {
        T obj{};
        if (!_list.empty()) {
            obj = std::move(_list.front());
            _list.pop_front();
        } else if (GetSpawnedCount() < _maxCapacity) {
            obj = _createObjFunc();
        } else if (!_spawned.empty()) {
            obj = std::move(_spawned.front());
            _spawned.pop_front();
            if (auto* listener = AsListener(obj)) listener->OnDespawn();
        } else {
            engine::Debug::LogError("QdObjectPool: nothing to hand out: the free list is empty and the capacity is " +
                                    std::to_string(_maxCapacity) + "; configure a capacity of at least 1.");
            return obj;
        }
        if (_onSpawn) _onSpawn(obj);
        if (auto* listener = AsListener(obj)) listener->OnSpawn(this);
        _spawned.push_back(obj);
        return obj;
    }

    // Does not check where obj came from: it joins the free list even when it was never handed out.
    // An object already free is not queued again (two later hand-outs would share it).
    void Despawn(T obj) {
        if (std::find(_list.begin(), _list.end(), obj) != _list.end()) {
            engine::Debug::LogWarning("QdObjectPool: an object given back twice was ignored the second time.");
            return;
        }
        if (_onDespawnObj) _onDespawnObj(obj);
        if (auto* listener = AsListener(obj)) listener->OnDespawn();
        _list.push_back(obj);
        auto it = std::find(_spawned.begin(), _spawned.end(), obj);
        if (it != _spawned.end()) _spawned.erase(it);
    }

    int GetSpawnedCount() const { return static_cast<int>(_spawned.size()); }
    int GetFreeCount() const { return static_cast<int>(_list.size()); }

private:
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
    std::deque<T> _list;     // free, the first is handed out next
    std::deque<T> _spawned;  // handed out, oldest first
};

}  // namespace Qd
