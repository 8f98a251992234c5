// Timed bundle offers: while the player is on the main page, starts each offer row's run a
// number of minutes after the session start or after its previous run, ends it after its
// duration, and tells the offer buttons through the event bus. Purchased, disabled or
// outgrown offers leave the cycle and a run still active is ended.
#pragma once
#include <optional>

#include "core/SingletonManager.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_ShopOffer;

namespace Vexa::Game::Components::Shop::BundleOffer {

class ShopOfferManager final : public Core::Managers::SingletonManager<ShopOfferManager> {
public:
    static constexpr const char* LOG_KEY = "ShopOfferManager";

    engine::Routine DOInitialization() override;
    void DOStartOfferLoop();
    tasks::Task<> DOStartOffer(DB_ShopOffer* offer, tasks::CancellationToken token);
    void EndOffer(DB_ShopOffer* offer);
    bool IsLoopRunning() const { return loopRunning; }
    // One pass over the offers, as the loop makes it once a second on the main page.
    tasks::Task<> DOPass(tasks::CancellationToken token);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    tasks::Task<> DOOfferLoop(tasks::CancellationToken token);
    static bool CanRun();

    std::optional<tasks::CancellationTokenSource> cts;
    bool loopRunning = false;
};

}  // namespace Vexa::Game::Components::Shop::BundleOffer
