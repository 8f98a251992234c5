// Starts the product-analytics service's dependency check when created and lets the start-up
// chain wait, within a budget, until the service is usable.
#pragma once
#include <atomic>
#include <memory>

#include "core/SingletonManager.h"

namespace Vexa::Game::Managers {

class FirebaseManager final : public Core::Managers::SingletonManager<FirebaseManager> {
public:
    static constexpr const char* LOG_KEY = "FirebaseManager";

    bool IsFirebaseInitialized() const { return isFirebaseInitialized->load(); }
    // Ends once the service is usable or after timeoutSeconds of real time (with a warning).
    engine::Routine DOWaitUntilInitialized(float timeoutSeconds);

protected:
    void Awake() override;

private:
    // Set once, possibly from the dependency check's worker thread; only ever goes to true.
    std::shared_ptr<std::atomic<bool>> isFirebaseInitialized = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Vexa::Game::Managers
