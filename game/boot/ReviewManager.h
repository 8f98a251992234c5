// Asks the store's in-app review service for its rating dialog when the tutorial content says
// so. No policy of its own: no interval, no cooldown, no record of requests.
#pragma once
#include <memory>
#include <string_view>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/InAppReview.h"

namespace Vexa::Game::Managers {

class ReviewManager final : public engine::Cloneable<ReviewManager, Core::Managers::SingletonManager<ReviewManager>> {
public:
    static constexpr std::string_view LOG_KEY = "Review Manager";

    // Starts one review request with a new client; two calls make two independent requests.
    void ShowReviewPopup();
    void TestTriggerReviewPopup();
    // Clears the review settings' request record and saves the file.
    void TestResetReviewData();

    bool operator==(const ReviewManager&) const = default;

private:
    engine::Routine DORequestReview();

    engine::Transient<std::shared_ptr<sdk::ReviewClient>> _playReviewManager;
};

}  // namespace Vexa::Game::Managers
