/*
 * Creates bullet pools from the configured entries and takes delayed returns back into them.
 * Creation starts with the singleton and is spread out by PoolPreloadSpreader, while a Get that
 * comes earlier makes its pool on the spot; both paths end in EnsurePoolCreated, so an id gets one
 * pool. Two cancellation sources split the work: cts ends delayed returns on disable, destroyCts
 * ends the preloading on destroy.
 */
#include "game/combat/BulletPoolManager.h"

#include "core/CancellationTokenSourceExtensions.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "game/combat/BulletController.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::Components::Pooling {

using Bullets::BulletController;
using Core::Utilities::CancellationTokenSourceExtensions;

std::string BulletPoolManager::PoolEntry::Id() const { return Bullet ? Bullet->Id().ToString() : std::string(); }

engine::GameObject* BulletPoolManager::PoolEntry::Prefab() const { return Bullet ? Bullet->Prefab() : nullptr; }

BulletController* BulletPoolManager::PoolEntry::GetBulletController() const {
    engine::GameObject* prefab = Prefab();
    return prefab ? prefab->GetComponent<BulletController>() : nullptr;
}

void BulletPoolManager::InitializeSingleton() {
    SingletonManager::InitializeSingleton();
    DOCreatePoolsSpread().Forget();
}

void BulletPoolManager::OnEnable() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
}

void BulletPoolManager::OnDisable() {
    // Pending delayed returns are dropped here. Preloading listens to destroyCts and is not
    // touched by a disable.
    if (cts) cts->Cancel();
}

void BulletPoolManager::OnDestroy() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    destroyCts.Cancel();
}

void BulletPoolManager::EnsurePoolCreated(const PoolEntry* _entry) {
    if (!_entry) return;
    const std::string id = _entry->Id();
    // Repeated calls are harmless, and of two entries with the same id the first one made into a
    // pool sets the template and preload count.
    if (id.empty() || pools.contains(id)) return;
    BulletController* bullet = _entry->GetBulletController();
    if (!bullet) return;
    CreatePool(id, bullet, _entry->PreloadCount);
}

void BulletPoolManager::EnsurePoolCreatedById(const std::string& _id) {
    for (const PoolEntry& entry : poolEntries)
        if (entry.Id() == _id) {
            EnsurePoolCreated(&entry);
            return;
        }
}

void BulletPoolManager::CreatePool(const std::string& _id, BulletController* _template, int _count) {
    auto pool = std::make_shared<Pool>(_template, _count, transform(), _id, false);
    pools.emplace(_id, pool);
    // The queue shares ownership of the pool with the map. A count of 0 or less queues nothing.
    if (_count >= 1) pendingPreloads.emplace_back(pool, _count);
}

BulletPoolManager::Pool& BulletPoolManager::PoolOf(const std::string& _id) {
    auto it = pools.find(_id);
    if (it == pools.end()) throw std::out_of_range("BulletPoolManager: no bullet pool with id \"" + _id + "\"");
    return *it->second;
}

tasks::Task<> BulletPoolManager::DOCreatePoolsSpread() {
    return PoolPreloadSpreader::DOCreatePools(
        this, poolEntries, [this](PoolEntry& _entry) { EnsurePoolCreated(&_entry); }, pendingPreloads,
        destroyCts.Token());
}

// Id and token are taken by value because the coroutine outlives the call that started it.
tasks::Task<> BulletPoolManager::DOReturnWithDelay(std::string _id, engine::Ref<BulletController> _obj, float _delay,
                                                   tasks::CancellationToken _token) {
    engine::Ref<BulletPoolManager> self(this);
    try {
        // Whole milliseconds, fraction cut off: 0.25 s waits 250.
        co_await tasks::Delay(static_cast<int>(_delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, _token);
    } catch (const tasks::OperationCanceled&) {
        co_return;
    }
    // Manager or bullet may have been destroyed during the wait.
    if (self && _obj) Return(_id, _obj.get());
}

}  // namespace Vexa::Game::Components::Pooling
