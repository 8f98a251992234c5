// The run's bullet pools, one per bullet kind. A pool's id is the text form of its bullet row's
// id, the text the weapon fires with. Pools are created as soon as the manager is, and filled in
// the background.
#pragma once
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
#include "game/combat/BulletController.h"
#include "game/combat/PoolPreloadSpreader.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/Task.h"

class DB_WeaponBullet;

namespace Vexa::Game::Components::Pooling {

class BulletPoolManager final : public Core::Managers::SingletonManager<BulletPoolManager> {
public:
    // One bullet kind set on the component.
    struct PoolEntry {
        DB_WeaponBullet* Bullet = nullptr;
        int PreloadCount = 0;

        // The row id's text; empty without a row.
        std::string Id() const;
        engine::GameObject* Prefab() const;
        Bullets::BulletController* GetBulletController() const;
    };

    // Pools. Get and an immediate Return throw std::out_of_range for an id without pool or entry.
    template <typename T>
    T* Get(const std::string& _id, const glm::vec3& _position, const glm::quat& _rotation);
    template <typename T>
    void Return(const std::string& _id, T* _obj);
    // After _delay seconds of scaled game time; dropped when the manager is disabled meanwhile.
    template <typename T>
    void Return(const std::string& _id, T* _obj, float _delay);

    // Scene values.
    std::vector<PoolEntry> poolEntries;

protected:
    void InitializeSingleton() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Pool = GenericObjectPool<Bullets::BulletController>;

    void EnsurePoolCreated(const PoolEntry* _entry);
    void EnsurePoolCreatedById(const std::string& _id);
    void CreatePool(const std::string& _id, Bullets::BulletController* _template, int _count);
    Pool& PoolOf(const std::string& _id);
    tasks::Task<> DOCreatePoolsSpread();
    tasks::Task<> DOReturnWithDelay(std::string _id, engine::Ref<Bullets::BulletController> _obj, float _delay,
                                    tasks::CancellationToken _token);

    std::unordered_map<std::string, std::shared_ptr<Pool>> pools;
    PoolPreloadSpreader::PendingPreloads pendingPreloads;
    std::optional<tasks::CancellationTokenSource> cts;
    tasks::CancellationTokenSource destroyCts;
};

template <typename T>
T* BulletPoolManager::Get(const std::string& _id, const glm::vec3& _position, const glm::quat& _rotation) {
    static_assert(std::is_base_of_v<Bullets::BulletController, T>, "bullet pools hold bullets");
    if (!pools.contains(_id)) EnsurePoolCreatedById(_id);
    return static_cast<T*>(PoolOf(_id).Get(_position, _rotation));
}

template <typename T>
void BulletPoolManager::Return(const std::string& _id, T* _obj) {
    if (!_obj) return;
    PoolOf(_id).Return(_obj);
}

template <typename T>
void BulletPoolManager::Return(const std::string& _id, T* _obj, float _delay) {
    if (!_obj || !cts) return;
    DOReturnWithDelay(_id, engine::Ref<Bullets::BulletController>(_obj), _delay, cts->Token()).Forget();
}

}  // namespace Vexa::Game::Components::Pooling
