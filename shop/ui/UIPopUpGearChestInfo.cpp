/*
 * Builds one section for each entry of a chest's drop table and locks scrolling around the popup's
 * fades. ShowChest stores the chest, rebuilds the list through Initialize and then shows the
 * popup, so the sections exist before it appears. Scrolling is switched off when a show or a hide
 * starts and comes back only when a show completes.
 */
#include "shop/ui/UIPopUpGearChestInfo.h"

#include "data/gear/DB_GearChest.h"
#include "game/meta/gear/GearChestShop.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "shop/ui/UIGearChestInfoSection.h"

namespace Vexa::Game::UI::Popups::GearChest {

using Components::Gear::GearChestDropTableBuilder;

void UIPopUpGearChestInfo::Initialize() {
    // Sections of the chest shown before go first, so repeated calls don't pile up rows.
    for (auto it = spawnedSections.rbegin(); it != spawnedSections.rend(); ++it)
        if (UIGearChestInfoSection* section = it->get()) engine::DestroyImmediate(section->gameObject());
    spawnedSections.clear();
    if (engine::Text* header = txtHeader.get()) header->SetText("CHANCES");
    engine::RectTransform* container = sectionsContainer.get();
    if (activeChest == nullptr || container == nullptr || sectionPrefab.empty()) return;
    for (const auto& data : GearChestDropTableBuilder::BuildSections(activeChest)) {
        engine::GameObject* object = engine::Instantiate(sectionPrefab, container);
        auto* section = object != nullptr ? object->GetComponent<UIGearChestInfoSection>() : nullptr;
        if (section == nullptr) continue;
        // The name is taken before the section is stored, so the first is "Section1", and a
        // template that yields no section leaves no gap in the numbers.
        object->SetName("Section" + std::to_string(spawnedSections.size() + 1));
        spawnedSections.emplace_back(section);
        section->Setup(&data);
    }
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
}

void UIPopUpGearChestInfo::Awake() {
    UIPopup::Awake();
    engine::ScrollRect* scroll = scrollRect.get();
    if (scroll == nullptr || scroll->viewport() == nullptr) return;
    engine::GameObject* viewport = scroll->viewport()->gameObject();
    // Added only if missing, so a mask already set on the viewport is kept.
    if (viewport->GetComponent<engine::RectMask2D>() == nullptr) viewport->AddComponent<engine::RectMask2D>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
}

void UIPopUpGearChestInfo::StopScroll() {
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
}

void UIPopUpGearChestInfo::OnShowStart() {
    StopScroll();
    UIPopup::OnShowStart();
}

void UIPopUpGearChestInfo::OnShowComplete() {
    if (engine::RectTransform* container = sectionsContainer.get()) {
        // Layout is settled first, then only y returns to 0; x keeps its value.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
        container->SetAnchoredPosition({container->anchoredPosition().x, 0.f});
    }
    if (engine::ScrollRect* scroll = scrollRect.get()) scroll->SetEnabled(true);
    UIPopup::OnShowComplete();
}

void UIPopUpGearChestInfo::OnHideStart() {
    StopScroll();
    UIPopup::OnHideStart();
}

// Initialize reads activeChest, so it must be set first. With a null chest the popup still opens,
// with its header and no sections.
void UIPopUpGearChestInfo::ShowChest(DB_GearChest* _chest) {
    activeChest = _chest;
    Initialize();
    Show(true);
}

}  // namespace Vexa::Game::UI::Popups::GearChest
