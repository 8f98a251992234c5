/*
 * Fills the detail panel from one selected stack and turns its button clicks into gear manager
 * calls. Open stores the stack's row id, activates the object and starts the show; OnShowStart
 * then subscribes to the wallet and runs Refresh, which rewrites the texts, stat rows and buttons
 * from the current data. The equip and upgrade handlers look the stack up again, ask the manager
 * to change it, and then refresh this panel and its parent. Hiding drops the wallet subscriptions,
 * and Close clears the selection through a callback it passes to Hide.
 */
#include "ui/pages/gear/UIGearDownInfoPanel.h"

#include <string>

#include "core/NetFormat.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/gear/GearUiFormatter.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "ui/pages/gear/UIGearValueBoostRowView.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Core::NetFormat;
using Managers::GearManager;
using Managers::WalletManager;
using Vexa::Game::Components::Gear::GearRarityConfig;
using Vexa::Game::Components::Gear::GearSlotConfigResolver;

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Changes ASCII letters only, as in 'p' (112) - 97 + 65 = 'P' (80). Other bytes, such as those of
// multi-byte UTF-8 characters, pass through unchanged.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A missing wallet, currency or balance row counts as not affordable; a balance equal to the cost
// is enough.
bool HasEnoughCurrency(const GearSlotConfigResolver::GearUpgradeCostInfo& _cost) {
    const WalletManager* wallet = WalletManager::Instance();
    if (!wallet || !_cost.Currency) return false;
    const DB_CurrencyBalance* balance = wallet->GetBalance(_cost.Currency);
    return balance && balance->Amount() >= _cost.Cost;
}

// Serves as the balance lookup of the max-level cost calculation, so it needs a number in every
// case: 0 stands for a missing wallet, currency or balance.
std::int64_t BalanceAmount(DB_Currency* _currency) {
    const WalletManager* wallet = WalletManager::Instance();
    const DB_CurrencyBalance* balance = wallet && _currency ? wallet->GetBalance(_currency) : nullptr;
    return balance ? balance->Amount() : 0;
}

}  // namespace

DB_PlayerGearInventory* UIGearDownInfoPanel::SelectedRow() const {
    return hasSelectedRow ? DB_PlayerGearInventory::GetEntity(selectedRowId) : nullptr;
}

// The flag, not a special id value, says whether a stack is selected, so the default id stored for
// null is never looked up.
void UIGearDownInfoPanel::SetSelectedRow(const DB_PlayerGearInventory* _row) {
    hasSelectedRow = _row != nullptr;
    selectedRowId = _row ? _row->Id() : tabledb::RowId{};
}

void UIGearDownInfoPanel::Init() {
    UIGearAnimatedPanel::Init();
    BuildStatRows();
    WireButtons();
}

void UIGearDownInfoPanel::BuildStatRows() {
    if (!statLinesContainer) return;
    const int children = statLinesContainer->childCount();
    // The rows are reused only with one non-null entry per child. With 4 children and 3 entries,
    // or one null among 4, the list is rebuilt from the children.
    bool complete = static_cast<int>(statRows.size()) == children;
    for (const UIGearValueBoostRowView* row : statRows) complete = complete && row != nullptr;
    if (complete) {
        for (UIGearValueBoostRowView* row : statRows) row->ResolveReferences();
        return;
    }
    statRows.clear();
    for (int i = 0; i < children; ++i) {
        engine::GameObject* child = statLinesContainer->GetChild(i)->gameObject();
        auto* row = child->GetComponent<UIGearValueBoostRowView>();
        // A child without the row component gets one, so afterwards statRows has one entry per
        // child, in the order in which Refresh fills them.
        if (!row) row = child->AddComponent<UIGearValueBoostRowView>();
        row->ResolveReferences();
        statRows.push_back(row);
    }
}

void UIGearDownInfoPanel::WireButtons() {
    UIButton* buttons[4] = {closeButton, equipUnequipButton, levelUpButton, maxLevelButton};
    // Handler i belongs to button i, so both arrays must keep the same order.
    void (UIGearDownInfoPanel::*handlers[4])() = {
        &UIGearDownInfoPanel::HandleOnCloseClicked, &UIGearDownInfoPanel::HandleOnEquipUnequipClicked,
        &UIGearDownInfoPanel::HandleOnLevelUpClicked, &UIGearDownInfoPanel::HandleOnMaxLevelClicked};
    for (int i = 0; i < 4; ++i) {
        if (!buttons[i]) continue;
        auto handler = handlers[i];
        // The callback captures this, so the subscription is kept in buttonSubs and ended in
        // OnDestroy.
        buttonSubs[i] = buttons[i]->ClickedEvent().SubscribeScoped([this, handler] { (this->*handler)(); });
    }
}

void UIGearDownInfoPanel::UnwireButtons() {
    for (engine::ScopedSubscription& sub : buttonSubs) sub.Reset();
}

void UIGearDownInfoPanel::OnDestroy() {
    UnwireButtons();
    UnsubscribeWallet();
    UIGearAnimatedPanel::OnDestroy();
}

void UIGearDownInfoPanel::Open(const DB_PlayerGearInventory* _row, bool _withFeedbacks) {
    // The selection must be stored before Show, because OnShowStart calls Refresh, which returns
    // early without a selected row.
    SetSelectedRow(_row);
    EnsurePanelActive();
    Show(_withFeedbacks);
}

void UIGearDownInfoPanel::Close(bool _withFeedbacks) {
    Hide(_withFeedbacks, {}, [this] { SetSelectedRow(nullptr); });
}

void UIGearDownInfoPanel::OnShowStart() {
    UIGearAnimatedPanel::OnShowStart();
    // Balance changes are followed from here until the hide starts or the panel is destroyed, so a
    // hidden panel does no redraw work.
    SubscribeWallet();
    Refresh();
}

void UIGearDownInfoPanel::OnHideStart() {
    UnsubscribeWallet();
    UIGearAnimatedPanel::OnHideStart();
}

void UIGearDownInfoPanel::SubscribeWallet() {
    // The flag is set only after both subscriptions are made. Without a wallet a later show tries
    // again, and a second show with no hide in between does not subscribe twice.
    if (walletUpdatesSubscribed) return;
    WalletManager* wallet = WalletManager::Instance();
    if (!wallet) return;
    balanceSetSub = wallet->ActionBalanceSet.SubscribeScoped([this](DB_CurrencyBalance* b) { OnBalanceChanged(b); });
    balanceAddSub = wallet->ActionBalanceAdd.SubscribeScoped(
        [this](DB_CurrencyBalance* b, engine::GameObject*, int, bool) { OnBalanceChanged(b); });
    walletUpdatesSubscribed = true;
}

void UIGearDownInfoPanel::UnsubscribeWallet() {
    balanceSetSub.Reset();
    balanceAddSub.Reset();
    walletUpdatesSubscribed = false;
}

void UIGearDownInfoPanel::OnBalanceChanged(const DB_CurrencyBalance* _balance) {
    // Changes of other currencies are ignored. For gear stones the full Refresh works out anew
    // whether an upgrade is affordable and what the max-level total is.
    if (SelectedRow() && _balance && _balance->Currency() && _balance->Currency() == DB_Currency::E_GearStone())
        Refresh();
}

void UIGearDownInfoPanel::Refresh() {
    const DB_PlayerGearInventory* row = SelectedRow();
    // Without a stack or its gear the panel keeps its last contents; nothing is blanked.
    if (!row || !row->Gear()) return;
    const DB_Gear* gear = row->Gear();
    const eGearSet set = gear->GearSet();
    const eGearSlotType slot = gear->SlotType();
    const eGearRarity rarity = row->Rarity();
    const GearManager* manager = GearManager::Instance();
    // The level belongs to the slot type, not to the stack, so two stacks for the same slot show
    // the same level. Only the cap depends on this stack's rarity.
    const int slotLevel = manager ? manager->GetSlotLevel(slot) : GearSlotConfigResolver::GetSlotLevel(slot);
    const int maxLevel = GearSlotConfigResolver::GetMaxLevel(slot, rarity);

    SetText(titleText, Upper(gear->DisplayName()));
    SetText(rarityText, "Rarity: " + GearUiFormatter::FormatRarity(rarity));
    if (titleBackgroundImage) titleBackgroundImage->SetColor(GearRarityConfig::GetColor(rarity));
    SetText(levelText, NetFormat::Format("Level: {0}/{1}", {slotLevel, maxLevel}));
    if (previewFrame) previewFrame->Setup(row, false);

    const DB_StatParameters* stat = GearSlotConfigResolver::GetDefaultStat(slot);
    const std::string statTitle = GearUiFormatter::FormatStatName(stat);
    SetText(primaryStatLabelText, statTitle + ":");
    SetText(primaryStatValueText,
            GearUiFormatter::FormatPercent(GearSlotConfigResolver::GetLevelBonusPercent(slot, slotLevel)));

    if (!statRows.empty()) {
        const auto lines = GearSlotConfigResolver::GetRarityStatBonusLines(slot, rarity);
        // Row i takes line i. With 5 rows and 3 lines, rows 0 to 2 are filled and rows 3 and 4 are
        // hidden; lines beyond the last row are not shown.
        for (std::size_t i = 0; i < statRows.size(); ++i) {
            if (!statRows[i]) continue;
            if (i < lines.size()) statRows[i]->SetupRarityBonus(lines[i]);
            else statRows[i]->HideRow();
        }
    }

    const int equipped = manager ? manager->GetEquippedCountForSet(set) : 0;
    SetText(setBonusTitleText, GearUiFormatter::FormatSetDetailTitle(set));
    SetText(setBonusCountText, GearUiFormatter::FormatSetProgress(set, equipped));
    SetText(setBonusExplanationText, Vexa::Game::Components::Gear::GearSetConfig::GetBonusDescription(set));

    // Actions.
    if (equipUnequipButton) equipUnequipButton->gameObject()->SetActive(true);
    SetText(equipUnequipButtonText, row->IsEquipped() ? "UNEQUIP" : "EQUIP");
    const bool canLevel = slotLevel < maxLevel;
    eGearRarity next = rarity;
    // A next rarity is looked for only at the cap. At level 10 of 10 with a higher rarity left,
    // the level-up button stays visible but cannot be pressed; at the highest rarity it is hidden.
    const bool rarityUpgrade = !canLevel && GearSlotConfigResolver::TryGetNextRarity(rarity, next);
    const auto cost = GearSlotConfigResolver::GetUpgradeCostInfo(slot, rarity, slotLevel);
    const float fromValue = GearSlotConfigResolver::GetLevelBonusPercent(slot, slotLevel);
    // At the cap the target value repeats the current one, so no bonus is requested for a level
    // above the maximum.
    const float toValue = canLevel ? GearSlotConfigResolver::GetLevelBonusPercent(slot, slotLevel + 1) : fromValue;
    SetText(levelUpStatNameText, statTitle);
    SetText(levelUpFromValueText, NetFormat::Format("{0:0.#}%", {fromValue}));
    SetText(levelUpToValueText, NetFormat::Format("{0:0.#}%", {toValue}));
    SetActive(levelUpUpgradeableContent, canLevel);
    SetActive(levelUpRarityUpgradeContent, rarityUpgrade);
    // The price of one level decides for both buttons, since the max-level button is of use as
    // soon as a single level can be paid.
    const bool affordable = canLevel && HasEnoughCurrency(cost);
    if (levelUpButton) {
        levelUpButton->gameObject()->SetActive(canLevel || rarityUpgrade);
        levelUpButton->SetInteractable(affordable);
    }
    SetText(levelUpCostText, canLevel ? std::to_string(cost.Cost) : std::string());
    if (maxLevelButton) {
        maxLevelButton->gameObject()->SetActive(canLevel);
        maxLevelButton->SetInteractable(affordable);
    }
    if (canLevel) {
        // The balance is passed as a lookup function, so the calculation itself chooses the
        // currency to ask for. A negative total is shown as empty text.
        const std::int64_t total =
            GearSlotConfigResolver::GetTotalUpgradeCostToMaxAffordable(slot, rarity, slotLevel, BalanceAmount);
        SetText(maxLevelCostText, total < 0 ? std::string() : std::to_string(total));
    } else {
        SetText(maxLevelCostText, "0");
    }
}

void UIGearDownInfoPanel::RequestParentRefresh() {
    if (refreshRequested) refreshRequested();
}

void UIGearDownInfoPanel::HandleOnCloseClicked() {
    // With a close handler set, hiding is left entirely to its owner; the panel closes itself only
    // when there is none.
    if (closeRequested) closeRequested();
    else Close(true);
}

void UIGearDownInfoPanel::HandleOnEquipUnequipClicked() {
    GearManager* manager = GearManager::Instance();
    DB_PlayerGearInventory* row = SelectedRow();
    if (!manager || !row) return;
    if (row->IsEquipped()) {
        // Equipping takes the stack, but taking off works by slot type and so needs the stack's
        // gear.
        if (row->Gear()) manager->Unequip(row->Gear()->SlotType());
    } else {
        manager->Equip(row);
    }
    Refresh();
    RequestParentRefresh();
}

void UIGearDownInfoPanel::HandleOnLevelUpClicked() {
    GearManager* manager = GearManager::Instance();
    DB_PlayerGearInventory* row = SelectedRow();
    if (!manager || !row) return;
    // When the manager reports failure, neither this panel nor the parent is refreshed.
    if (!manager->TryUpgradeLevel(row, "GearUpgrade", "GearUpgrade", gameObject(), true)) return;
    Refresh();
    RequestParentRefresh();
}

void UIGearDownInfoPanel::HandleOnMaxLevelClicked() {
    GearManager* manager = GearManager::Instance();
    DB_PlayerGearInventory* row = SelectedRow();
    if (!manager || !row) return;
    // A result of 0 or less counts as no upgrade and skips both refreshes.
    if (manager->TryUpgradeToMaxLevel(row, "GearUpgradeMax", "GearUpgrade", gameObject()) <= 0) return;
    Refresh();
    RequestParentRefresh();
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
