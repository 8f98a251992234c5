/*
 * Builds object pools from the configured entries and queues their preloading. Start-up launches a
 * task over all entries, while a lookup by id can create one pool sooner. Both go through the same
 * creation method, so an id already pooled is skipped.
 */
#include "game/combat/PoolManager.h"

#include "core/CancellationTokenSourceExtensions.h"

namespace Vexa::Game::Components::Pooling {

using Core::Utilities::CancellationTokenSourceExtensions;

void PoolManager::InitializeSingleton() {
    SingletonManager::InitializeSingleton();
    DOCreatePoolsSpread().Forget();
}

void PoolManager::OnEnable() {
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
}

void PoolManager::OnDisable() { CancellationTokenSourceExtensions::CancelAndDispose(cts); }

void PoolManager::OnDestroy() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    destroyCts.Cancel();
}

void PoolManager::EnsurePoolCreated(const PoolEntry& _entry) {
    if (!_entry.Prefab || _entry.Id.empty() || !_entry.makePool || pools.contains(_entry.Id)) return;
    std::shared_ptr<IPreloadablePool> pool = _entry.makePool(transform(), _entry.Id);
    pools.emplace(_entry.Id, pool);
    // With PreloadCount 0 the pool is still registered but nothing is queued; with 3, the pair
    // (pool, 3) is.
    if (_entry.PreloadCount >= 1) pendingPreloads.emplace_back(pool, _entry.PreloadCount);
}

void PoolManager::EnsurePoolCreatedById(const std::string& _id) {
    for (const PoolEntry& entry : poolEntries)
        if (entry.Id == _id) {
            EnsurePoolCreated(entry);
            return;
        }
}

tasks::Task<> PoolManager::DOCreatePoolsSpread() {
    // Uses the destroy token, not cts, so disabling the component does not cancel pool creation.
    return PoolPreloadSpreader::DOCreatePools(
        this, poolEntries, [this](PoolEntry& _entry) { EnsurePoolCreated(_entry); }, pendingPreloads,
        destroyCts.Token());
}

}  // namespace Vexa::Game::Components::Pooling
