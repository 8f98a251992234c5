// The run's general pools, one per entry set on the component (particle effects, collectible
// parts, interface particles), each addressed by its string id. Pools are created as soon as the
// manager is, and filled in the background.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/GenericObjectPool.h"
#include "core/SingletonManager.h"
#include "game/combat/PoolPreloadSpreader.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/Task.h"

namespace Vexa::Game::Components::Pooling {

class PoolManager final : public Core::Managers::SingletonManager<PoolManager> {
public:
    // One pool set on the component. The template's concrete type is the pool's element type, so
    // an entry is made for that type.
    struct PoolEntry {
        std::string Id;
        engine::Ref<engine::Component> Prefab;
        int PreloadCount = 0;
        template <typename T>
        static PoolEntry Of(std::string _id, T* _prefab, int _preloadCount);

        std::function<std::shared_ptr<IPreloadablePool>(engine::Transform* parent, const std::string& id)> makePool;
    };

    // Pools. Get and an immediate Return throw std::out_of_range for an id without pool or entry.
    template <typename T>
    T* Get(const std::string& _id, const glm::vec3& _position, const glm::quat& _rotation);
    template <typename T>
    void Return(T* _obj);
    // After _delay seconds of scaled game time; dropped when the manager is disabled meanwhile.
    template <typename T>
    void Return(T* _obj, float _delay);
    // Back to its pool once done with; one whose id names no pool is hidden. Without a pool
    // manager or an id it stays as it is.
    template <typename T>
    static void ReturnOrHide(T* _obj);

    // Scene values.
    std::vector<PoolEntry> poolEntries;

protected:
    void InitializeSingleton() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsurePoolCreated(const PoolEntry& _entry);
    void EnsurePoolCreatedById(const std::string& _id);
    tasks::Task<> DOCreatePoolsSpread();
    template <typename T>
    GenericObjectPool<T>& PoolOf(const std::string& _id);
    template <typename T>
    tasks::Task<> DOReturnWithDelay(engine::Ref<T> _obj, float _delay, tasks::CancellationToken _token);

    std::unordered_map<std::string, std::shared_ptr<IPreloadablePool>> pools;
    PoolPreloadSpreader::PendingPreloads pendingPreloads;
    std::optional<tasks::CancellationTokenSource> cts;
    tasks::CancellationTokenSource destroyCts;
};

template <typename T>
PoolManager::PoolEntry PoolManager::PoolEntry::Of(std::string _id, T* _prefab, int _preloadCount) {
    PoolEntry entry;
    entry.Id = std::move(_id);
    entry.Prefab = _prefab;
    entry.PreloadCount = _preloadCount;
    engine::Ref<T> prefab(_prefab);
    const int count = _preloadCount;
    entry.makePool = [prefab, count](engine::Transform* parent, const std::string& id) {
        return std::make_shared<GenericObjectPool<T>>(prefab.get(), count, parent, id, false);
    };
    return entry;
}

template <typename T>
GenericObjectPool<T>& PoolManager::PoolOf(const std::string& _id) {
    auto it = pools.find(_id);
    if (it == pools.end()) throw std::out_of_range("PoolManager: no pool with id \"" + _id + "\"");
    auto* pool = dynamic_cast<GenericObjectPool<T>*>(it->second.get());
    if (!pool) throw std::out_of_range("PoolManager: pool \"" + _id + "\" holds another component type");
    return *pool;
}

template <typename T>
T* PoolManager::Get(const std::string& _id, const glm::vec3& _position, const glm::quat& _rotation) {
    if (!pools.contains(_id)) EnsurePoolCreatedById(_id);
    return PoolOf<T>(_id).Get(_position, _rotation);
}

template <typename T>
void PoolManager::Return(T* _obj) {
    if (!_obj) return;
    PoolOf<T>(_obj->PoolId()).Return(_obj);
}

template <typename T>
void PoolManager::ReturnOrHide(T* _obj) {
    PoolManager* manager = Instance();
    if (manager == nullptr || _obj == nullptr || _obj->PoolId().empty()) return;
    try {
        manager->Return(_obj);
    } catch (const std::out_of_range&) {
        _obj->gameObject()->SetActive(false);
    }
}

template <typename T>
void PoolManager::Return(T* _obj, float _delay) {
    if (!_obj || !cts) return;
    DOReturnWithDelay<T>(engine::Ref<T>(_obj), _delay, cts->Token()).Forget();
}

template <typename T>
tasks::Task<> PoolManager::DOReturnWithDelay(engine::Ref<T> _obj, float _delay, tasks::CancellationToken _token) {
    engine::Ref<PoolManager> self(this);
    try {
        co_await tasks::Delay(static_cast<int>(_delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, _token);
    } catch (const tasks::OperationCanceled&) {
        co_return;
    }
    if (self && _obj) Return(_obj.get());
}

}  // namespace Vexa::Game::Components::Pooling
