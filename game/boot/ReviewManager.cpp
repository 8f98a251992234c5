/*
 * Runs a store review as a coroutine in two waits: first for a review info, then for the flow
 * launched with it. ShowReviewPopup starts it and returns at once, so the outcome reaches the log
 * and not the caller. A failure in the first step ends the coroutine before anything is launched.
 * Resetting the stored review data is separate and does not touch a request under way.
 */
#include "game/boot/ReviewManager.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_ReviewUsSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/DateTime.h"

namespace Vexa::Game::Managers {

using Core::Utilities::LogSystem;

void ReviewManager::ShowReviewPopup() {
    LogSystem::Log(LOG_KEY, "ShowReviewPopup called.");
    StartCoroutine(DORequestReview());
}

void ReviewManager::TestTriggerReviewPopup() {
    LogSystem::Log(LOG_KEY, "Test: Triggering review popup.");
    ShowReviewPopup();
}

void ReviewManager::TestResetReviewData() {
    // Without the settings row the clearing is skipped, but the save and the log line below still
    // happen.
    if (DB_ReviewUsSettings* settings = DB_ReviewUsSettings::E_Default()) {
        settings->SetLastReviewRequestTime(engine::DateTime{});
        settings->SetReviewRequestCount(0);
        settings->SetLastReviewLevelIndex(0);
    }
    Core::Data::PlayerDataSo::SaveToFile();
    LogSystem::Log(LOG_KEY, "Review data reset.");
}

engine::Routine ReviewManager::DORequestReview() {
    // Each request keeps its own client, so a second request does not cut the first one short.
    auto client = std::make_shared<sdk::ReviewClient>();
    // Holds the latest client only; an earlier request that still waits lives on through the local
    // pointer in its coroutine frame.
    _playReviewManager = client;

    // Waits capture plain pointers: g++ 12 destroys an owning capture of a temporary inside a
    // co_yield twice.
    sdk::ReviewOperation request = client->RequestReviewFlow();
    // The pointer stays valid across the wait because the operation is a local of the coroutine
    // and lives in its frame until the coroutine ends.
    const sdk::ReviewOperation* pendingRequest = &request;
    co_yield engine::WaitUntil([pendingRequest] { return pendingRequest->IsDone(); });
    if (request.Error() != sdk::ReviewErrorCode::NoError) {
        LogSystem::Log(
            LOG_KEY, fmt::format("Android RequestReviewFlow failed: {}", sdk::InAppReview::ErrorName(request.Error())));
        co_return;
    }

    // Read only after the error check above, since the launch needs the info of a successful
    // request.
    const sdk::ReviewInfo info = request.GetResult();
    LogSystem::Log(LOG_KEY, "Android ReviewInfo obtained successfully.");
    sdk::ReviewOperation launch = client->LaunchReviewFlow(info);
    const sdk::ReviewOperation* pendingLaunch = &launch;
    co_yield engine::WaitUntil([pendingLaunch] { return pendingLaunch->IsDone(); });
    if (launch.Error() != sdk::ReviewErrorCode::NoError)
        LogSystem::Log(LOG_KEY,
                       fmt::format("Android LaunchReviewFlow failed: {}", sdk::InAppReview::ErrorName(launch.Error())));
    else LogSystem::Log(LOG_KEY, "Android review flow completed.");
}

}  // namespace Vexa::Game::Managers
