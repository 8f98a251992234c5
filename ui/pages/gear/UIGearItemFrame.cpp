#include "ui/pages/gear/UIGearItemFrame.h"

#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Components::Gear::GearSlotConfigResolver;
using Vexa::UI::Core::Components::Button::UIButton;

namespace {

template <typename T>
T* ChildComponent(engine::Transform* root, std::string_view name) {
    engine::Transform* child = root->Find(name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

glm::vec4 ParseHexColor(const std::string& hex) {
    if (hex.size() != 9 || hex[0] != '#') return glm::vec4(1.f);
    auto channel = [&](int i) { return static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.f; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

const std::string kEmpty;

}  // namespace

void UIGearItemFrame::Awake() { ResolveReferences(); }

void UIGearItemFrame::ResolveReferences() {
    if (!icon) icon = ChildComponent<engine::Image>(transform(), "Icon");
    if (!rarityFrame) rarityFrame = ChildComponent<engine::Image>(transform(), "Frame");
    if (!levelText) levelText = ChildComponent<engine::Text>(transform(), "Level");
    if (!button) button = gameObject()->GetComponent<UIButton>();
    if (button && clickSubscription == 0) clickSubscription = button->ClickedEvent().Subscribe([this] { OnClicked(); });
}

void UIGearItemFrame::OnDestroy() {
    if (button && clickSubscription != 0) button->ClickedEvent().Unsubscribe(clickSubscription);
    clickSubscription = 0;
}

void UIGearItemFrame::OnClicked() {
    if (alternateClick) alternateClick(this);
    else if (rowClick) rowClick(this);
}

void UIGearItemFrame::ClearHandlers() {
    rowClick = nullptr;
    alternateClick = nullptr;
}

void UIGearItemFrame::Setup(const DB_PlayerGearInventory* _row) {
    if (!_row || !_row->Gear()) {
        SetupMergeDisplay(nullptr, eGearRarity::Base, false, false);
        return;
    }
    SetupMergeDisplay(_row->Gear(), _row->Rarity(), true, true);
}

void UIGearItemFrame::SetupMergeDisplay(const DB_Gear* _gear, eGearRarity _rarity, bool _interactable, bool _showLevelText) {
    ResolveReferences();
    hasGear = _gear != nullptr;
    shownGearId = hasGear ? _gear->Id() : tabledb::RowId{};
    shownRarity = hasGear ? _rarity : eGearRarity::Base;
    if (icon) {
        icon->SetSprite(hasGear ? _gear->DefaultIcon() : nullptr);
        icon->gameObject()->SetActive(hasGear);
    }
    if (rarityFrame)
        rarityFrame->SetColor(hasGear ? ParseHexColor(Components::Gear::GearRarityConfig::GetColorHex(_rarity)) : glm::vec4(1.f));
    if (levelText) {
        const bool show = hasGear && _showLevelText;
        levelText->SetText(show ? "Lv. " + std::to_string(GearSlotConfigResolver::GetSlotLevel(_gear->SlotType())) : std::string());
        levelText->gameObject()->SetActive(show);
    }
    if (button) button->SetInteractable(hasGear && _interactable);
}

DB_Gear* UIGearItemFrame::ShownGear() const { return hasGear ? DB_Gear::GetEntity(shownGearId) : nullptr; }

const std::string& UIGearItemFrame::LevelText() const { return levelText ? levelText->text() : kEmpty; }

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
