/*
 * Asks the product-analytics service to check its dependencies as soon as the manager awakes and,
 * when they are available, turns collection on and raises a shared flag. A start-up routine polls
 * that flag until it is set or the time budget runs out.
 */
#include "services/analytics/FirebaseManager.h"

#include <memory>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/sdk/ProductAnalytics.h"

namespace Vexa::Game::Managers {

using Core::Utilities::LogSystem;

void FirebaseManager::Awake() {
    SingletonManager::Awake();
    // The continuation may run on a worker thread, after the manager is gone: it shares only the flag.
    std::shared_ptr<std::atomic<bool>> flag = isFirebaseInitialized;
    sdk::ProductAnalytics::CheckAndFixDependencies([flag](sdk::ProductAnalytics::eDependencyStatus status) {
        if (status != sdk::ProductAnalytics::eDependencyStatus::Available) {
            // The flag stays false on this path, so a waiting start-up spends its whole budget
            // before it goes on.
            engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                    sdk::ProductAnalytics::StatusName(status));
            return;
        }
        sdk::ProductAnalytics::SetAnalyticsCollectionEnabled(true);
        flag->store(true);
    });
}

engine::Routine FirebaseManager::DOWaitUntilInitialized(float timeoutSeconds) {
    const float t0 = engine::Time::realtimeSinceStartup();
    while (!isFirebaseInitialized->load()) {
        // The flag is tested before the clock, so a service that is already up costs no frame; a
        // budget of 0 warns at once without yielding.
        if (engine::Time::realtimeSinceStartup() - t0 >= timeoutSeconds) {
            LogSystem::LogWarning(
                LOG_KEY, fmt::format("Firebase was not initialized within {}s; boot continues.", timeoutSeconds));
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace Vexa::Game::Managers
