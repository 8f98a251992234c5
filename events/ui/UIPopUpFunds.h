// The funds popup: one tab per fund with its header, title, metric, instant rewards and premium
// purchase, and the fund's tiers with a free and a premium lane. Claims go to the fund manager,
// the premium lane is bought through the shop.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "data/events/eFundType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/framework/UIPopup.h"

// These types appear below at most as pointers, so a declaration is enough here. A source file
// that reads their members must include the full definitions.
class DB_Currency;
class DB_Era;
class DB_FundDefinition;
class DB_ShopItem;

namespace engine {
// The class below holds engine objects through Ref handles or raw pointers, which lets the header
// do without the canvas headers.
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Funds {

class UIFundRewardList;

// The class passes itself as the template argument of its base, so the base works with the
// concrete popup type.
class UIPopUpFunds : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpFunds> {
public:
    static constexpr const char* PurchaseSource = "funds_popup";

    // One reward slot as the scene lays it out. The three handles start empty, and the number of
    // slots is whatever instantRewardSlots holds, not a constant.
    struct RewardSlotView {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> amountText;
    };

    // Default arguments follow the static type of the call, not the override that runs, so keep
    // these in step with the base declaration.
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override;
    void SelectFund(eFundType fundType, bool animate);
    void Refresh();

    // Buttons.
    void OnActivateClicked();
    void OnPrestigeTabClicked();
    void OnRaidTabClicked();
    void OnClaimClicked(bool premiumTrack);
    void HandleShopItemPurchased(DB_ShopItem* shopItem);

    eFundType SelectedFund() const { return selectedFund; }
    bool IsTabTransitioning() const { return isTabTransitioning; }
    // Static, so a caller can format the text without a popup instance.
    static std::string FormatRaidUnlockText(const DB_Era* era);

    // Scene references.
    engine::Ref<engine::Text> titleText, subtitleText, metricText;
    engine::Ref<engine::Image> headerImage, infoBoxImage;
    // Channels are 0 to 255 values scaled to 0 to 1: 176 becomes about 0.69 and 254 about 0.996.
    // The f suffix matters, because the integer division 176 / 255 would give 0.
    glm::vec4 prestigeInfoBoxColor{176.f / 255.f, 0.f, 254.f / 255.f, 1.f};
    glm::vec4 raidInfoBoxColor{50.f / 255.f, 151.f / 255.f, 40.f / 255.f, 1.f};
    std::vector<RewardSlotView> instantRewardSlots;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> activateButton;
    engine::Ref<engine::Text> activatePriceText;
    engine::Ref<engine::GameObject> activateButtonRoot, premiumActiveRoot;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> prestigeTabButton, raidTabButton;
    engine::Ref<engine::GameObject> prestigeTabActiveRoot, raidTabActiveRoot, raidTabLockRoot;
    engine::Ref<engine::Text> footerInfoText;
    engine::Ref<engine::GameObject> timerRoot;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> prestigePanel, raidPanel;
    engine::Ref<UIFundRewardList> prestigeRewardList, raidRewardList;
    engine::Ref<engine::GameObject> raidLockedContent;
    engine::Ref<engine::Text> raidUnlockText;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbTabTransition;
    float tabTransitionDuration = 0.56f;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnShowStart() override;

private:
    void EnsureDefaultTab();
    void ApplyTabInstant(eFundType type);
    void UpdateTabs();
    // Selected and interactable are separate inputs, so a tab's highlight and its ability to be
    // pressed can be set independently.
    void ApplyTabVisual(Vexa::UI::Core::Components::Button::UIButton* button, engine::GameObject* activeMarker,
                        bool selected, bool interactable);
    void UpdateInfoBoxColor();
    void UpdateInstantRewards(const DB_FundDefinition* definition);
    void UpdateActivateSection(const DB_FundDefinition* definition);
    void RefreshRewardLists();
    // Listens to the fund manager's notifications once there is one (it may wake after the popup).
    void ListenToFunds();
    void UpdateRaidLockedOverlay();
    void SnapTabPanels(eFundType type);
    void BindScrollContent(eFundType type);
    void ResetActivePanelScroll();
    void PlayTabTransition(eFundType type);
    void FinishTabTransition(eFundType type);
    tween::Tween CreatePanelSlideTween(engine::RectTransform* panel, float endX);
    float GetSlideWidth() const;
    engine::RectTransform* GetRaidLockedRect() const;
    engine::RectTransform* GetPanelRoot(eFundType type) const;
    static void SetPanelAnchoredX(engine::RectTransform* panel, float x);
    void KillSlideTweens();
    bool RaidLocked() const;

    // SelectedFund() reports Prestige until something else is selected.
    eFundType selectedFund = eFundType::Prestige;
    bool isTabTransitioning = false;
    int transitionGeneration = 0;
    tween::Tween incomingTween, outgoingTween, overlayTween;
    // Declared after the scene references and tweens. Members are destroyed in reverse order, so
    // these subscriptions are dropped first, while the objects their handlers might touch still
    // exist.
    engine::ScopedSubscription _activateSub, _prestigeTabSub, _raidTabSub, _purchasedSub;
    engine::ScopedSubscription _progressSub, _premiumSub, _claimedSub;
};

}  // namespace Vexa::Game::UI::Funds
