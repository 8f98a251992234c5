/*
 * Steps through the rewards of opened chests and then hands them to the summary popup.
 * ShowRevealSequence copies the rewards and shows the popup, and the first reward appears when
 * that show completes. Each click on Next stops the running animation and moves revealIndex on,
 * until the last reward leads to Finish, which hides the popup and opens the summary. Disabling
 * the popup clears the sequence, so what must outlast it is copied beforehand.
 */
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/gear/DB_Gear.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "shop/ShopIconCache.h"
#include "shop/ui/UIGearChestRewardList.h"
#include "shop/ui/UIPopUpGearChestRewards.h"

namespace Vexa::Game::UI::Popups::GearChest {

namespace {

const char* RarityName(eGearRarity rarity) {
    static constexpr const char* names[] = {"Base", "Common", "Rare", "Epic", "Legendary", "Mythic"};
    const int index = static_cast<int>(rarity);
    return index >= 0 && index < 6 ? names[index] : "Base";
}

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

UIPopUpGearChestRewardsAnim::UIPopUpGearChestRewardsAnim() { isCloseable = false; }

void UIPopUpGearChestRewardsAnim::Initialize() {
    ResetState();
    if (UIGearChestRewardSlot* slot = claimedItemIcon.get()) slot->Clear();
    SetClaimedTexts(nullptr);
    Put(remainingText, "");
}

// Both lists are copied, so the caller's vectors need not outlive the call. A null summary list
// means the summary shows the same rewards as the reveal.
void UIPopUpGearChestRewardsAnim::ShowRevealSequence(const Rewards& _revealRewards, const Rewards* _summaryRewards,
                                                     eGearChestType _chestType, bool _withFeedbacks) {
    if (_revealRewards.empty()) return;
    revealRewards = _revealRewards;
    summaryRewards = _summaryRewards != nullptr ? *_summaryRewards : _revealRewards;
    activeChestType = _chestType;
    const bool epic = _chestType == eGearChestType::Epic;
    if (engine::Image* open = openChestImage.get()) open->SetSprite(epic ? epicOpen : rareOpen);
    if (engine::Image* closed = closeChestImage.get()) closed->SetSprite(epic ? epicClose : rareClose);
    revealIndex = 0;
    showSummaryWithAnimation = _withFeedbacks;
    if (auto* next = buttonNext.get()) next->SetInteractable(true);
    // The callback runs later, so it holds a Ref and looks the popup up again instead of keeping a
    // bare this.
    engine::Ref<UIPopUpGearChestRewardsAnim> self(this);
    Show(_withFeedbacks, {}, [self] {
        if (auto* popup = self.get()) popup->RevealCurrent(true);
    });
}

void UIPopUpGearChestRewardsAnim::RevealCurrent(bool first) {
    if (revealIndex < 0 || revealIndex >= RevealCount()) return;
    const auto& reward = revealRewards[static_cast<std::size_t>(revealIndex)];
    if (UIGearChestRewardSlot* slot = claimedItemIcon.get()) slot->SetReward(&reward, false);
    SetClaimedTexts(&reward);
    // Counts the rewards still to come: of three, index 0 shows 2 and index 2 shows 0. It is
    // written after SetClaimedTexts, whose last branch blanks this text.
    Put(remainingText, fmt::format("{0}", RevealCount() - revealIndex - 1));
    PlayReveal(first ? fbOnFirstChestShow.get() : fbOnSecondChestShow.get());
}

// Null, or a reward with neither stone nor gear, clears all three texts. Stones have no rarity, so
// that text is blanked lest the previous gear's rarity stay on screen.
void UIPopUpGearChestRewardsAnim::SetClaimedTexts(const Components::Gear::GearChestOpenReward* reward) {
    if (reward != nullptr && reward->IsGearStone) {
        const DB_Currency* stone = DB_Currency::E_GearStone();
        const std::string name = stone != nullptr ? stone->name() : std::string("Gear Stone");
        Put(itemNameText, reward->Amount >= 2 ? fmt::format("{0} x{1}", name, reward->Amount) : name);
        Put(rarityText, "");
    } else if (reward != nullptr && reward->Gear != nullptr) {
        const DB_Gear* gear = reward->Gear;
        Put(itemNameText, gear->DisplayName().empty() ? gear->name() : gear->DisplayName());
        Put(rarityText, RarityName(reward->Rarity));
    } else {
        Put(itemNameText, "");
        Put(rarityText, "");
        Put(remainingText, "");
    }
}

// The previous player is stopped even when the new one is null or has no clips manager, in which
// case no player is active afterwards.
void UIPopUpGearChestRewardsAnim::PlayReveal(Qd::Zelvo::Runtime::ZelvoPlayer* player) {
    StopReveal();
    if (player == nullptr || player->ClipsManager() == nullptr) return;
    activeRevealPlayer = player;
    player->StopAnimation();
    player->PlayAnimation();
}

void UIPopUpGearChestRewardsAnim::StopReveal() {
    if (auto* player = activeRevealPlayer.get()) player->StopAnimation();
    activeRevealPlayer = nullptr;
}

void UIPopUpGearChestRewardsAnim::OnClickNext() {
    StopReveal();
    // With three rewards, clicks at index 0 and 1 advance and the click at index 2 finishes.
    if (revealIndex >= RevealCount() - 1) {
        Finish();
        return;
    }
    ++revealIndex;
    RevealCurrent(false);
}

void UIPopUpGearChestRewardsAnim::Finish() {
    StopReveal();
    // Keeps another click from running Finish again while the popup hides; ShowRevealSequence
    // turns the button back on.
    if (auto* next = buttonNext.get()) next->SetInteractable(false);
    // The callback owns copies because ResetState, run by OnDisable, drops summaryRewards.
    const Rewards summary = summaryRewards.value_or(Rewards{});
    const bool animate = showSummaryWithAnimation;
    Hide(animate, {}, [summary, animate] {
        if (summary.empty()) return;
        if (auto* popup = UIPopUpGearChestRewards::Instance()) popup->ShowRewards(summary, animate);
        else Core::Utilities::LogSystem::LogWarning(LOG_KEY, "UIPopUpGearChestRewards instance not found.");
    });
}

// The chest type and the animation flag are left alone, since ShowRevealSequence sets both anew.
void UIPopUpGearChestRewardsAnim::ResetState() {
    StopReveal();
    revealRewards.clear();
    summaryRewards.reset();
    revealIndex = 0;
}

void UIPopUpGearChestRewardsAnim::OnEnable() {
    UIPopup::OnEnable();
    // Subscribes once only: a second subscription would make one click skip a reward.
    if (auto* next = buttonNext.get(); next != nullptr && !nextSubscription.Active())
        nextSubscription = next->ClickedEvent().SubscribeScoped([this] { OnClickNext(); });
}

void UIPopUpGearChestRewardsAnim::OnDisable() {
    nextSubscription.Reset();
    UIPopup::OnDisable();
    ResetState();
}

}  // namespace Vexa::Game::UI::Popups::GearChest
