/*
 * Draws one gear frame in one of three modes and turns clicks on its button into a callback. Setup
 * binds an inventory row, SetupMergeDisplay shows a gear and rarity with no row behind them, and
 * SetupStaticIconDisplay shows a bare sprite; all three resolve the child references first, then
 * go through the same Apply helpers. Two flags record the mode: hasBoundRow lets BoundRow answer,
 * hasGear lets TryGetMergeDisplay answer, and no mode sets both. Rows are fetched by id at the
 * moment of a click or query, so the answer follows the tables as they are then.
 */
#include "ui/pages/gear/UIGearItemFrame.h"

#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearRarity.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Vexa::Game::Components::Gear::GearRarityConfig;
using Vexa::Game::Components::Gear::GearSlotConfigResolver;
using Vexa::UI::Core::Components::Button::UIButton;

namespace {

engine::Transform* Child(engine::Transform* root, std::string_view name) { return root->Find(name); }

template <typename T>
T* ChildComponent(engine::Transform* root, std::string_view name) {
    engine::Transform* child = Child(root, name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

engine::GameObject* ChildObject(engine::Transform* root, std::string_view name) {
    engine::Transform* child = Child(root, name);
    return child ? child->gameObject() : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// LevelText returns a reference, so its fallback for a missing text component has to outlive the
// call.
const std::string kEmpty;

}  // namespace

void UIGearItemFrame::Awake() { ResolveReferences(); }

// Runs from Awake and again at the start of each setup call, so a frame can be filled before its
// Awake has run. References already set are kept; a child that was not found is searched for again
// next time.
void UIGearItemFrame::ResolveReferences() {
    if (!icon) icon = ChildComponent<engine::Image>(transform(), "Icon");
    if (!rarityFrame) rarityFrame = ChildComponent<engine::Image>(transform(), "Frame");
    if (!levelText) levelText = ChildComponent<engine::Text>(transform(), "Level");
    if (!equippedSign) equippedSign = ChildObject(transform(), "EquippedSign");
    if (!upgradeArrow) upgradeArrow = ChildObject(transform(), "UpgradeArrow");
    if (!emptyOverlay) emptyOverlay = ChildObject(transform(), "EmptyOverlay");
    if (!button) button = gameObject()->GetComponent<UIButton>();
    // The Active check keeps the repeated calls from subscribing anew.
    if (button && !clickSubscription.Active())
        clickSubscription = button->ClickedEvent().SubscribeScoped([this] { OnClicked(); });
}

void UIGearItemFrame::OnDestroy() { clickSubscription.Reset(); }

void UIGearItemFrame::OnClicked() {
    if (alternateClick) {
        alternateClick(this);
        return;
    }
    // The row is fetched now, so a click on a stack that has since gone does nothing. Merge and
    // static displays have no bound row, so only the alternate handler can answer their clicks.
    if (DB_PlayerGearInventory* row = BoundRow(); row && rowClick) rowClick(this, row);
}

// Installing either kind of handler drops the other, so at most one is set and a reused frame does
// not keep the callback of its former role.
void UIGearItemFrame::SetClickHandler(RowClickHandler _handler) {
    rowClick = std::move(_handler);
    alternateClick = nullptr;
}

void UIGearItemFrame::SetAlternateClickHandler(ClickHandler _handler) {
    alternateClick = std::move(_handler);
    rowClick = nullptr;
}

void UIGearItemFrame::ClearHandlers() {
    rowClick = nullptr;
    alternateClick = nullptr;
}

void UIGearItemFrame::ApplyIcon(const engine::Sprite* _sprite, bool _hasData) {
    if (!icon) return;
    icon->SetEnabled(_hasData);
    icon->SetSprite(_sprite);
    icon->SetColor({1.f, 1.f, 1.f, _hasData ? 1.f : 0.35f});
}

void UIGearItemFrame::ApplyItemRarityFrame(eGearRarity _rarity, bool _hasData) {
    if (!rarityFrame) return;
    if (!_hasData) {
        rarityFrame->SetSprite(nullptr);
        rarityFrame->SetEnabled(false);
        return;
    }
    // A rarity without a config row, or whose row has no frame sprite, ends with the image
    // disabled instead of drawing a blank one.
    const DB_GearRarity* row = GearRarityConfig::FindConfig(_rarity);
    const engine::Sprite* sprite = row ? row->FrameSprite() : nullptr;
    rarityFrame->SetSprite(sprite);
    rarityFrame->SetColor(glm::vec4(1.f));
    rarityFrame->SetEnabled(sprite != nullptr);
}

// The first case that fits wins: hidden, custom text, no slot, then the slot's level. The level
// belongs to the slot type and not to the piece, so if GetSlotLevel gives 7, every piece of that
// slot type reads "Lv. 7". Empty custom text means "use the slot".
void UIGearItemFrame::ApplyLevelText(bool _visible, std::optional<eGearSlotType> _slot,
                                     const std::string& _customText) {
    if (!levelText) return;
    levelText->gameObject()->SetActive(_visible);
    if (!_visible) levelText->SetText("");
    else if (!_customText.empty()) levelText->SetText(_customText);
    else if (!_slot) levelText->SetText("");
    else levelText->SetText("Lv. " + std::to_string(GearSlotConfigResolver::GetSlotLevel(*_slot)));
}

void UIGearItemFrame::Setup(const DB_PlayerGearInventory* _row, bool _showUpgradeArrow) {
    ResolveReferences();
    hasBoundRow = _row != nullptr;
    boundRowId = _row ? _row->Id() : tabledb::RowId{};
    const DB_Gear* gear = _row ? _row->Gear() : nullptr;
    // Stays false even when the row has a gear: the flag marks a merge display only. ShownGear
    // reaches a bound piece through its row instead.
    hasGear = false;
    shownGearId = gear ? gear->Id() : tabledb::RowId{};
    shownRarity = _row ? _row->Rarity() : eGearRarity::Base;
    // Gear can only come from a row, so hasData also proves _row non-null for the dereferences
    // below. A row whose gear is missing stays bound but is drawn as empty and cannot be clicked.
    const bool hasData = gear != nullptr;
    SetActive(emptyOverlay, !hasData);
    ApplyIcon(gear ? gear->DefaultIcon() : nullptr, hasData);
    ApplyItemRarityFrame(hasData ? _row->Rarity() : eGearRarity::Base, hasData);
    ApplyLevelText(hasData, gear ? std::optional(gear->SlotType()) : std::nullopt, "");
    SetActive(equippedSign, hasData && _row->IsEquipped());
    SetActive(upgradeArrow, hasData && _showUpgradeArrow);
    if (button) button->SetInteractable(hasData);
}

void UIGearItemFrame::SetupMergeDisplay(const DB_Gear* _gear, eGearRarity _rarity, bool _interactable,
                                        bool _showLevelText) {
    ResolveReferences();
    hasBoundRow = false;
    hasGear = _gear != nullptr;
    shownGearId = hasGear ? _gear->Id() : tabledb::RowId{};
    // Without a gear the passed rarity is ignored, so an empty frame reports Base.
    shownRarity = hasGear ? _rarity : eGearRarity::Base;
    SetActive(emptyOverlay, !hasGear);
    ApplyIcon(hasGear ? _gear->DefaultIcon() : nullptr, hasGear);
    ApplyItemRarityFrame(shownRarity, hasGear);
    ApplyLevelText(hasGear && _showLevelText, hasGear ? std::optional(_gear->SlotType()) : std::nullopt, "");
    SetActive(equippedSign, false);
    SetActive(upgradeArrow, false);
    if (button) button->SetInteractable(hasGear && _interactable);
}

void UIGearItemFrame::SetupStaticIconDisplay(const engine::Sprite* _icon, eGearRarity _frameRarity,
                                             const std::string& _labelText, bool _interactable) {
    ResolveReferences();
    hasBoundRow = false;
    hasGear = false;
    const bool hasData = _icon != nullptr;
    SetActive(emptyOverlay, !hasData);
    ApplyIcon(_icon, hasData);
    ApplyItemRarityFrame(_frameRarity, hasData);
    // The label depends on its own text and not on the icon, so it can show over an empty frame.
    ApplyLevelText(!_labelText.empty(), std::nullopt, _labelText);
    SetActive(equippedSign, false);
    SetActive(upgradeArrow, false);
    if (button) button->SetInteractable(_interactable && hasData);
}

DB_PlayerGearInventory* UIGearItemFrame::BoundRow() const {
    return hasBoundRow ? DB_PlayerGearInventory::GetEntity(boundRowId) : nullptr;
}

DB_Gear* UIGearItemFrame::ShownGear() const {
    if (hasGear) return DB_Gear::GetEntity(shownGearId);
    const DB_PlayerGearInventory* row = BoundRow();
    return row ? row->Gear() : nullptr;
}

bool UIGearItemFrame::TryGetMergeDisplay(DB_Gear*& _gear, eGearRarity& _rarity) const {
    // The gear is looked up again, so a merge display whose gear row is gone gives false, null and
    // Base, just as a row-bound or static frame does.
    _gear = hasGear ? DB_Gear::GetEntity(shownGearId) : nullptr;
    _rarity = _gear ? shownRarity : eGearRarity::Base;
    return _gear != nullptr;
}

const std::string& UIGearItemFrame::LevelText() const { return levelText ? levelText->text() : kEmpty; }

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
