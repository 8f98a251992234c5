// A tap-play bonus button's rewarded ad: preloaded instead while none is ready; on the reward the
// claim runs with the button (null once it is gone), and every other ending refreshes the button
// if it still stands.
#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "services/ads/AdManager.h"

namespace Vexa::Game::UI::Bonuses {

template <class Button, class OnReward>
void ShowBonusRewardedAd(Button* button, const std::string& placement, OnReward onReward) {
    auto* ads = ::Vexa::Core::Managers::AdManager::Instance();
    if (ads == nullptr) return;
    if (!ads->IsRewardedAdReady()) {
        ads->PreloadRewardedAd();
        return;
    }
    const engine::Ref<Button> self(button);
    auto refresh = [self] {
        if (Button* still = self.get()) still->RefreshState();
    };
    ads->ShowRewardedAd(
        placement, [self, onReward] { onReward(self.get()); }, refresh, refresh, refresh);
}

}  // namespace Vexa::Game::UI::Bonuses
