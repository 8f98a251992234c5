// The reveal of opened chests: one reward at a time, the chest's open and closed images by its
// type, Next for the following one; after the last, the summary of them all. Next is the only
// way on: the popup cannot be closed.
#pragma once
#include <optional>
#include <vector>

#include "data/gear/eGearChestType.h"
#include "game/meta/gear/GearManager.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Popups::GearChest {

class UIGearChestRewardSlot;

class UIPopUpGearChestRewardsAnim final
    : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGearChestRewardsAnim> {
public:
    static constexpr const char* LOG_KEY = "GearChestRewardAnim";
    using Rewards = std::vector<::Vexa::Game::Components::Gear::GearChestOpenReward>;

    UIPopUpGearChestRewardsAnim();
    void Initialize() override;
    void ShowRevealSequence(const Rewards& _revealRewards, const Rewards* _summaryRewards, eGearChestType _chestType,
                            bool _withFeedbacks);
    void OnClickNext();
    int RevealIndex() const { return revealIndex; }
    int RevealCount() const { return static_cast<int>(revealRewards.size()); }

    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnFirstChestShow, fbOnSecondChestShow;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> buttonNext;
    engine::Ref<UIGearChestRewardSlot> claimedItemIcon;
    engine::Ref<engine::Text> rarityText, itemNameText, remainingText;
    engine::Ref<engine::Image> openChestImage, closeChestImage;
    const engine::Sprite* rareOpen = nullptr;
    const engine::Sprite* rareClose = nullptr;
    const engine::Sprite* epicOpen = nullptr;
    const engine::Sprite* epicClose = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RevealCurrent(bool first);
    void SetClaimedTexts(const ::Vexa::Game::Components::Gear::GearChestOpenReward* reward);
    void PlayReveal(Qd::Zelvo::Runtime::ZelvoPlayer* player);
    void StopReveal();
    void Finish();
    void ResetState();

    eGearChestType activeChestType = eGearChestType::Rare;
    Rewards revealRewards;
    std::optional<Rewards> summaryRewards;
    int revealIndex = 0;
    bool showSummaryWithAnimation = true;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> activeRevealPlayer;
    engine::ScopedSubscription nextSubscription;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
