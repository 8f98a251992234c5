// The gear detail panel: a stack's name, rarity, slot level and primary stat, its slot's
// rarity-tier lines, its set's bonus, and equip or unequip, one level up and as many levels as the
// wallet pays. It holds the shown stack as a row id, so a stack a merge deleted shows nothing.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/tabledb/RowId.h"
#include "ui/pages/gear/UIGearAnimatedPanel.h"

class DB_CurrencyBalance;
class DB_PlayerGearInventory;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearItemFrame;
class UIGearValueBoostRowView;

class UIGearDownInfoPanel final : public UIGearAnimatedPanel {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;

    // The shown stack, looked up again by id; none when unset or deleted.
    DB_PlayerGearInventory* SelectedRow() const;
    void SetSelectedRow(const DB_PlayerGearInventory* _row);
    void SetRefreshHandler(std::function<void()> _handler) { refreshRequested = std::move(_handler); }
    void SetCloseHandler(std::function<void()> _handler) { closeRequested = std::move(_handler); }
    void Open(const DB_PlayerGearInventory* _row, bool _withFeedbacks);
    void Close(bool _withFeedbacks);
    void Refresh();

    // Click handlers of the four buttons.
    void HandleOnCloseClicked();
    void HandleOnEquipUnequipClicked();
    void HandleOnLevelUpClicked();
    void HandleOnMaxLevelClicked();

    engine::Text* titleText = nullptr;
    engine::Text* rarityText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* titleBackgroundImage = nullptr;
    UIGearItemFrame* previewFrame = nullptr;
    engine::Text* primaryStatLabelText = nullptr;
    engine::Text* primaryStatValueText = nullptr;
    engine::Transform* statLinesContainer = nullptr;
    std::vector<UIGearValueBoostRowView*> statRows;
    engine::Text* setBonusTitleText = nullptr;
    engine::Text* setBonusCountText = nullptr;
    engine::Text* setBonusExplanationText = nullptr;
    UIButton* closeButton = nullptr;
    UIButton* equipUnequipButton = nullptr;
    UIButton* levelUpButton = nullptr;
    UIButton* maxLevelButton = nullptr;
    engine::Text* equipUnequipButtonText = nullptr;
    engine::GameObject* levelUpUpgradeableContent = nullptr;
    engine::GameObject* levelUpRarityUpgradeContent = nullptr;
    engine::Text* levelUpCostText = nullptr;
    engine::Text* maxLevelCostText = nullptr;
    engine::Text* levelUpStatNameText = nullptr;
    engine::Text* levelUpFromValueText = nullptr;
    engine::Text* levelUpToValueText = nullptr;

protected:
    void Init() override;
    void OnShowStart() override;
    void OnHideStart() override;
    void OnDestroy() override;

private:
    void BuildStatRows();
    void WireButtons();
    void UnwireButtons();
    void SubscribeWallet();
    void UnsubscribeWallet();
    void OnBalanceChanged(const DB_CurrencyBalance* _balance);
    void RequestParentRefresh();

    tabledb::RowId selectedRowId;
    bool hasSelectedRow = false;
    std::function<void()> refreshRequested;
    std::function<void()> closeRequested;
    bool walletUpdatesSubscribed = false;
    engine::ScopedSubscription balanceSetSub, balanceAddSub;
    engine::ScopedSubscription buttonSubs[4];
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
