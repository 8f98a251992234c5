// The headless player and the gear chests' rewarded ads: on the shop page it watches the ads a
// chest card still offers (the ad stand-in plays them), as a player after gear would. The card
// takes the ad button only while the chest's ads for the day are left, so the chests' own limit
// and reset window say how many it opens this way; the reveal that follows is the usual rules'.
#include <algorithm>
#include <string>

#include "app/AutoPlayer.h"
#include "app/UiTree.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace vexa::app {
namespace {

// Ad opens a visit at most, should an ad never come back with its reward.
constexpr int kMostAdOpensPerVisit = 3;
constexpr int kFramesBetweenAdPresses = 30;
constexpr const char* kAdButton = "RewardedButton/Button";

bool IsChestAdButton(const engine::GameObject* go) {
    const engine::Transform* up = go->transform()->parent();
    return go->name() == "Button" && up != nullptr && up->gameObject()->name() == "RewardedButton";
}

}  // namespace

bool AutoPlayer::PressForChestAds(const std::vector<engine::GameObject*>& shown) {
    // Most looks show no chest's ad button: the top screen is worked out only when one is shown.
    if (std::none_of(shown.begin(), shown.end(), IsChestAdButton)) return false;
    if (UiTree::TopScreen() != "UIScreenMain/UIPageShop" || _thisVisit[kAdButton] >= kMostAdOpensPerVisit) return false;
    for (engine::GameObject* go : shown) {
        if (!IsChestAdButton(go)) continue;
        if (!UiTree::PressProblem(go).empty()) {
            if (!UiTree::DragIntoView(go)) continue;
            _cooldownFrames = kFramesBetweenAdPresses;
            return true;
        }
        Press(go, kAdButton);
        ++_thisVisit[kAdButton];
        ++_counts["chests"];
        Say("chest opened for an ad");
        _cooldownFrames = kFramesBetweenAdPresses;
        return true;
    }
    return false;
}

}  // namespace vexa::app
