/*
 * Shows one of three pages by activating it and deactivating the other two, and marks the matching
 * tab button. Awake finds missing references by name and wires the buttons, OnEnable applies the
 * remembered tab again without feedbacks, and a click selects its tab with them. All of these
 * changes go through SelectTab, the one place that sets currentTab, so the pages, the buttons and
 * the stored tab stay in step.
 */
#include "ui/pages/gear/UIGearDownTabController.h"

#include <string_view>

#include "platform/canvas/Image.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPaginationButton.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Pagination::UIPaginationButton;

namespace {

// The object itself or its first descendant in hierarchy order with that name, inactive included.
engine::Transform* FindNamed(engine::Transform* root, std::string_view name) {
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::Transform* found = FindNamed(root->GetChild(i), name)) return found;
    return nullptr;
}

UIButton* NamedButton(engine::Transform* root, std::string_view name) {
    engine::Transform* t = FindNamed(root, name);
    return t ? t->gameObject()->GetComponent<UIButton>() : nullptr;
}

}  // namespace

void UIGearDownTabController::Awake() {
    ResolveReferences();
    WireButtons();
}

void UIGearDownTabController::OnEnable() { SelectTab(currentTab, false); }

void UIGearDownTabController::OnDestroy() {
    for (engine::ScopedSubscription& sub : subs) sub.Reset();
}

void UIGearDownTabController::ResolveReferences() {
    // Takes the pointer by reference and fills it only while it is null, so a page assigned
    // beforehand wins over the name search.
    auto page = [&](engine::GameObject*& field, std::string_view name) {
        if (field) return;
        if (engine::Transform* t = FindNamed(transform(), name)) field = t->gameObject();
    };
    page(equipmentPage, "EquipmentPage");
    page(talentsPage, "TalentsPage");
    page(artifactsPage, "ArtifactsPage");
    // Buttons are searched only below "Titles", so an object named "Equipment" elsewhere in the
    // hierarchy is not picked up.
    engine::Transform* titles = FindNamed(transform(), "Titles");
    if (!titles) return;
    if (!btnEquipment) btnEquipment = NamedButton(titles, "Equipment");
    if (!btnTalents) btnTalents = NamedButton(titles, "ButtonTalents");
    if (!btnArtifacts) btnArtifacts = NamedButton(titles, "ButtonArtifacts");
}

void UIGearDownTabController::WireButtons() {
    // Wires once and skips null buttons, so ResolveReferences has to run first, as it does in
    // Awake.
    if (isWired) return;
    UIButton* buttons[3] = {btnEquipment, btnTalents, btnArtifacts};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        // The index is cast to the tab, 0 for Equipment, 1 for Talents and 2 for Artifacts, so the
        // array must follow the enum's order.
        subs[i] =
            buttons[i]->ClickedEvent().SubscribeScoped([this, i] { SelectTab(static_cast<eGearDownTab>(i), true); });
    }
    isWired = true;
}

void UIGearDownTabController::SelectTab(eGearDownTab _tab, bool _withFeedbacks) {
    currentTab = _tab;
    ResolveReferences();
    if (equipmentPage) equipmentPage->SetActive(_tab == eGearDownTab::Equipment);
    if (talentsPage) talentsPage->SetActive(_tab == eGearDownTab::Talents);
    if (artifactsPage) artifactsPage->SetActive(_tab == eGearDownTab::Artifacts);
    ApplyButtonState(btnEquipment, _tab == eGearDownTab::Equipment, _withFeedbacks);
    ApplyButtonState(btnTalents, _tab == eGearDownTab::Talents, _withFeedbacks);
    ApplyButtonState(btnArtifacts, _tab == eGearDownTab::Artifacts, _withFeedbacks);
}

void UIGearDownTabController::ApplyButtonState(UIButton* _button, bool _selected, bool _withFeedbacks) {
    if (!_button) return;
    // A pagination button handles its look through its own states; the code below styles a plain
    // button by hand.
    if (auto* tab = dynamic_cast<UIPaginationButton*>(_button)) {
        tab->ChangeState(
            _selected ? UIPaginationButton::eButtonState::Current : UIPaginationButton::eButtonState::Other,
            _withFeedbacks);
        return;
    }
    _button->SetInteractable(!_selected);
    // Both sprites are needed. If either is missing, the extras object is left alone too, not just
    // the background.
    if (!selectedTabBackground || !unselectedTabBackground) return;
    if (engine::Transform* bg = _button->transform()->Find("IMG_BG"))
        if (auto* image = bg->gameObject()->GetComponent<engine::Image>())
            image->SetSprite(_selected ? selectedTabBackground : unselectedTabBackground);
    if (engine::Transform* extras = _button->transform()->Find("BG_White_Extras"))
        extras->gameObject()->SetActive(!_selected);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
