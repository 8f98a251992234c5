/*
 * Stages three equal gear units and asks the gear manager to merge them. Open expands the
 * inventory into availableUnits, one entry per copy; a click moves a unit from that list to the
 * main or a secondary slot, and a click on a slot moves it back, so a unit is either available or
 * staged. RefreshAll redraws list, slots and buttons from that state after each move. The staging
 * is only a plan: the tables change through the manager, after which the units are thrown away and
 * rebuilt from the rows.
 */
#include "ui/pages/gear/UIGearMergePanel.h"

#include <algorithm>

#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TransformTweens.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Managers::GearManager;
using Vexa::Game::Components::Gear::GearSlotConfigResolver;
using Vexa::UI::Core::Components::Button::UIButton;

namespace {

UIButton* ButtonAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<UIButton>() : nullptr;
}

engine::GameObject* ObjectAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}

// May be null when there is no manager, so callers check it before use.
GearManager* Gear() { return GearManager::TryGetInstance(); }

// Higher rarity first, then the gear's name in ordinal order.
bool CompareUnits(const UIGearMergePanel::StagedMergeUnit& a, const UIGearMergePanel::StagedMergeUnit& b) {
    // Strict comparison on both keys makes equal units compare false either way round, as
    // std::stable_sort requires. A missing gear sorts as an empty name, ahead of named gears of
    // its rarity.
    if (a.Rarity != b.Rarity) return static_cast<int>(a.Rarity) > static_cast<int>(b.Rarity);
    const DB_Gear* ga = a.Gear();
    const DB_Gear* gb = b.Gear();
    static const std::string empty;
    return (ga ? ga->name() : empty) < (gb ? gb->name() : empty);
}

}  // namespace

// A null gear gives the default unit, which is invalid and stands for an empty slot; the rarity is
// then dropped.
UIGearMergePanel::StagedMergeUnit UIGearMergePanel::StagedMergeUnit::Of(const DB_Gear* _gear, eGearRarity _rarity) {
    StagedMergeUnit unit;
    if (!_gear) return unit;
    unit.GearId = _gear->Id();
    unit.HasGear = true;
    unit.Rarity = _rarity;
    return unit;
}

DB_Gear* UIGearMergePanel::StagedMergeUnit::Gear() const { return HasGear ? DB_Gear::GetEntity(GearId) : nullptr; }

void UIGearMergePanel::Init() {
    UIGearAnimatedPanel::Init();
    Initialize();
}

// Prefers the assigned container, then a child with the container's name, then the panel itself,
// so the relative paths resolve in each of these layouts.
engine::Transform* UIGearMergePanel::PanelRoot() const {
    if (Container) return Container->transform();
    if (engine::Transform* child = transform()->Find(CONTAINER_NAME)) return child;
    return transform();
}

// Runs its body once, whether Init or Open gets here first. References set beforehand are kept and
// only the unset ones are searched for by path.
void UIGearMergePanel::Initialize() {
    if (isInitialized) return;
    engine::Transform* root = PanelRoot();
    if (!mergeMainRoot) mergeMainRoot = ObjectAt(root, MERGE_MAIN_PATH);
    if (!mergeMainSecondaryRoot) mergeMainSecondaryRoot = ObjectAt(root, MERGE_MAIN_1_PATH);
    if (!mergeResultRoot) mergeResultRoot = ObjectAt(root, MERGE_RESULT_PATH);
    if (!itemsContainer) {
        itemsContainer = root->Find(ITEMS_CONTAINER_PATH);
        if (!itemsContainer) itemsContainer = root->Find(ITEMS_CONTAINER_FALLBACK_PATH);
    }
    if (!inventoryScrollRect) {
        if (engine::Transform* scroll = root->Find(ITEMS_SCROLL_PATH))
            inventoryScrollRect = scroll->gameObject()->GetComponent<engine::ScrollRect>();
        else if (itemsContainer)
            inventoryScrollRect = itemsContainer->gameObject()->GetComponentInParent<engine::ScrollRect>();
    }
    // Frames already under the container are adopted, so RefreshInventory reuses them before it
    // creates more. Their scales are read here, before a pop-in has changed them.
    spawnedItemFrames.clear();
    itemFrameRestScales.clear();
    if (itemsContainer)
        for (int i = 0; i < itemsContainer->childCount(); ++i)
            if (auto* frame = itemsContainer->GetChild(i)->gameObject()->GetComponent<UIGearItemFrame>()) {
                spawnedItemFrames.push_back(frame);
                itemFrameRestScales[frame] = frame->transform()->localScale();
            }
    ResolveSlotFrames();
    if (!mergeButton) mergeButton = ButtonAt(root, MERGE_BUTTON_PATH);
    if (!quickMergeButton) quickMergeButton = ButtonAt(root, QUICK_MERGE_BUTTON_PATH);
    if (!closeButton) closeButton = ButtonAt(root, CLOSE_BUTTON_PATH);
    if (quickMergeButton) {
        quickSub = quickMergeButton->ClickedEvent().SubscribeScoped([this] { OnClickQuickMerge(); });
        // Both merge buttons start disabled and stay so until RefreshButtons has judged the
        // current state.
        quickMergeButton->SetInteractable(false);
    }
    if (mergeButton) {
        mergeSub = mergeButton->ClickedEvent().SubscribeScoped([this] { OnClickExecuteMerge(); });
        mergeButton->SetInteractable(false);
    }
    if (closeButton) closeSub = closeButton->ClickedEvent().SubscribeScoped([this] { OnClickClose(); });
    isInitialized = true;
}

// Also called from RefreshSlots when a frame is missing, so slots that appear after Initialize are
// still picked up. The order of mergeSecondaryFrames matters: frame i shows secondarySlots[i], and
// OnSlotClicked turns a frame back into a slot by the same index.
void UIGearMergePanel::ResolveSlotFrames() {
    engine::Transform* root = PanelRoot();
    if (!mergeMainRoot) mergeMainRoot = ObjectAt(root, MERGE_MAIN_PATH);
    if (!mergeMainSecondaryRoot) mergeMainSecondaryRoot = ObjectAt(root, MERGE_MAIN_1_PATH);
    if (!mergeResultRoot) mergeResultRoot = ObjectAt(root, MERGE_RESULT_PATH);
    mergeMainFrame = mergeMainRoot ? mergeMainRoot->GetComponentInChildren<UIGearItemFrame>(true) : nullptr;
    mergeResultFrame = mergeResultRoot ? mergeResultRoot->GetComponentInChildren<UIGearItemFrame>(true) : nullptr;
    mergeSecondaryFrames = mergeMainSecondaryRoot
                               ? mergeMainSecondaryRoot->GetComponentsInChildren<UIGearItemFrame>(true)
                               : std::vector<UIGearItemFrame*>{};
}

void UIGearMergePanel::OnDestroy() {
    // Needs spawnedItemFrames while the frames still exist, so it comes before the rest of the
    // teardown.
    StopInventoryAccordion();
    mergeSub.Reset();
    quickSub.Reset();
    closeSub.Reset();
    UIElement::OnDestroy();
}

// Open and close.

void UIGearMergePanel::Open(bool _withFeedbacks) {
    Initialize();
    ClearStaging();
    RebuildAvailableUnits();
    EnsurePanelActive();
    Show(_withFeedbacks);
}

void UIGearMergePanel::OnShowStart() {
    UIElement::OnShowStart();
    RefreshAll();
}

// Staged units are not returned to the list, since the next Open rebuilds it from the rows.
void UIGearMergePanel::Close(bool _withFeedbacks) {
    ClearStaging();
    StopInventoryAccordion();
    Hide(_withFeedbacks);
}

void UIGearMergePanel::ClearStaging() {
    mergeMainUnit = {};
    secondarySlots.fill({});
}

// Units.

void UIGearMergePanel::RebuildAvailableUnits() {
    availableUnits.clear();
    DB_PlayerGearInventory::ForEachEntity([&](DB_PlayerGearInventory* row) {
        if (!row->Gear()) return;
        for (int i = 0; i < row->DuplicateCount(); ++i)
            availableUnits.push_back(StagedMergeUnit::Of(row->Gear(), row->Rarity()));
    });
    SortUnits();
}

void UIGearMergePanel::SortUnits() { std::stable_sort(availableUnits.begin(), availableUnits.end(), CompareUnits); }

// With the main slot empty everything shows; once it is filled only units equal to it remain. With
// four copies of one piece and two of another, six units show at first, and staging one of the
// four leaves three.
std::vector<UIGearMergePanel::StagedMergeUnit> UIGearMergePanel::VisibleUnits() const {
    std::vector<StagedMergeUnit> visible;
    for (const StagedMergeUnit& unit : availableUnits)
        if (!mergeMainUnit.IsValid() || unit == mergeMainUnit) visible.push_back(unit);
    return visible;
}

void UIGearMergePanel::ReturnUnit(const StagedMergeUnit& _unit) {
    availableUnits.push_back(_unit);
    SortUnits();
}

// Refresh.

void UIGearMergePanel::RefreshAll() {
    RefreshInventory();
    RefreshSlots();
    RefreshButtons();
}

// Fits the number of frames to the visible units, binds them in order, then resets the scroll and
// plays the pop-in. Frames are reused by position, so after a refresh the same frame may show
// another unit.
void UIGearMergePanel::RefreshInventory() {
    if (!itemsContainer || !createItemFrame) return;
    const std::vector<StagedMergeUnit> visible = VisibleUnits();
    while (spawnedItemFrames.size() > visible.size()) {
        UIGearItemFrame* last = spawnedItemFrames.back();
        spawnedItemFrames.pop_back();
        // The tween is killed and the scale entry erased before the object goes, so neither keeps
        // hold of a destroyed frame.
        tween::Kill(last->transform());
        itemFrameRestScales.erase(last);
        engine::Destroy(last->gameObject());
    }
    while (spawnedItemFrames.size() < visible.size())
        if (UIGearItemFrame* frame = createItemFrame(itemsContainer)) {
            spawnedItemFrames.push_back(frame);
            // Taken before the pop-in shrinks the frame, since this is the scale the pop-in must
            // end at.
            itemFrameRestScales[frame] = frame->transform()->localScale();
        } else {
            // A factory that returns null would otherwise keep this loop running forever, as the
            // count would not grow.
            break;
        }
    for (size_t i = 0; i < spawnedItemFrames.size(); ++i) {
        UIGearItemFrame* frame = spawnedItemFrames[i];
        if (i >= visible.size()) {
            frame->ClearHandlers();
            frame->gameObject()->SetActive(false);
            continue;
        }
        frame->gameObject()->SetActive(true);
        // Old callbacks go first, so a reused frame answers only to this panel's inventory click.
        frame->ClearHandlers();
        frame->SetAlternateClickHandler([this](UIGearItemFrame* f) { OnInventoryClicked(f); });
        // A unit whose gear row is gone shows as empty rather than pointing at nothing.
        frame->SetupMergeDisplay(visible[i].Gear(), visible[i].Rarity, true, true);
    }
    // Laid out at once, then back to the top of the list (the top of the list as it is now
    // sized), then the frames pop in.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(itemsContainer))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (inventoryScrollRect) {
        inventoryScrollRect->StopMovement();
        inventoryScrollRect->SetVerticalNormalizedPosition(1.f);
    }
    PlayInventoryAccordion();
}

void UIGearMergePanel::PlayInventoryAccordion() {
    StopInventoryAccordion();
    int index = 0;
    for (UIGearItemFrame* frame : spawnedItemFrames) {
        if (!frame->gameObject()->activeSelf()) continue;
        // The target comes from the stored scales, not from the frame: a pop-in killed halfway
        // leaves the frame at an in-between scale, and reading that back would shrink it for good.
        const auto rest = itemFrameRestScales.find(frame);
        const glm::vec3 target = rest != itemFrameRestScales.end() ? rest->second : glm::vec3(1.f);
        frame->transform()->SetLocalScale(inventoryAccordionStartScale);
        tween::DOScale(frame->transform(), target, inventoryAccordionDuration)
            .SetEase(inventoryAccordionEase)
            .SetDelay(inventoryAccordionStartDelay + inventoryAccordionDelayBetweenItems * static_cast<float>(index++))
            .SetLink(frame->gameObject());
    }
}

// Leaves the scales where the tweens stopped; PlayInventoryAccordion sets the start scale again on
// the frames it animates.
void UIGearMergePanel::StopInventoryAccordion() {
    for (UIGearItemFrame* frame : spawnedItemFrames) tween::Kill(frame->transform());
}

void UIGearMergePanel::RefreshSlots() {
    if (!mergeMainFrame || !mergeResultFrame || mergeSecondaryFrames.empty()) ResolveSlotFrames();
    auto show = [this](UIGearItemFrame* frame, const StagedMergeUnit& unit, eMergeSlotType slot) {
        if (!frame) return;
        frame->ClearHandlers();
        // A staged unit whose gear row is gone is valid but has no gear, so it too is drawn as an
        // empty slot.
        if (unit.IsValid() && unit.Gear()) {
            frame->SetupMergeDisplay(unit.Gear(), unit.Rarity, true, true);
            frame->SetAlternateClickHandler([this, slot](UIGearItemFrame* f) { OnSlotClicked(f, slot); });
        } else {
            frame->Setup(nullptr);
        }
    };
    show(mergeMainFrame, mergeMainUnit, eMergeSlotType::Main);
    // Bounded by both sizes, so a scene with more or fewer frames than slots is never read past
    // its end.
    for (size_t i = 0; i < mergeSecondaryFrames.size() && i < secondarySlots.size(); ++i)
        show(mergeSecondaryFrames[i], secondarySlots[i], eMergeSlotType::Secondary);
    if (mergeResultFrame) {
        mergeResultFrame->ClearHandlers();
        eGearRarity next;
        DB_Gear* gear = mergeMainUnit.Gear();
        // Previews the main unit's gear one rarity up as soon as the main slot is filled, before
        // the secondaries are. At the top rarity there is no next one and the result stays empty.
        // The frame is not interactable and gets no handler.
        if (gear && GearSlotConfigResolver::TryGetNextRarity(mergeMainUnit.Rarity, next))
            mergeResultFrame->SetupMergeDisplay(gear, next, false, true);
        else mergeResultFrame->SetupMergeDisplay(nullptr, eGearRarity::Base, false, false);
    }
}

void UIGearMergePanel::RefreshButtons() {
    // CanExecuteMerge needs somewhere to write; only its verdict is used here.
    DB_Gear* gear = nullptr;
    eGearRarity rarity = eGearRarity::Base;
    if (mergeButton) mergeButton->SetInteractable(CanExecuteMerge(gear, rarity));
    if (quickMergeButton) quickMergeButton->SetInteractable(Gear() && Gear()->HasQuickMergeable());
}

// Staging.

void UIGearMergePanel::OnInventoryClicked(UIGearItemFrame* _frame) {
    if (!_frame || !_frame->ShownGear()) return;
    // Copied by value, because the refresh below rebinds the frames and may destroy some.
    const StagedMergeUnit unit = StagedMergeUnit::Of(_frame->ShownGear(), _frame->ShownRarity());
    auto it = std::find(availableUnits.begin(), availableUnits.end(), unit);
    if (it == availableUnits.end()) return;
    // Equal units are interchangeable, so removing the first match is enough. It leaves the list
    // before it is staged, which keeps a copy from being in both places.
    availableUnits.erase(it);
    if (!mergeMainUnit.IsValid()) {
        mergeMainUnit = unit;
        RefreshAll();
        return;
    }
    if (unit == mergeMainUnit) {
        // Fills the first free slot, which may be a gap left by an earlier removal. With five
        // copies, three clicks fill main and both secondaries; a fourth finds no room, and its
        // unit goes back to the list below.
        for (StagedMergeUnit& slot : secondarySlots)
            if (!slot.IsValid()) {
                slot = unit;
                RefreshAll();
                return;
            }
    }
    ReturnUnit(unit);
}

void UIGearMergePanel::OnSlotClicked(UIGearItemFrame* _frame, eMergeSlotType _slot) {
    if (_slot == eMergeSlotType::Main) {
        if (!mergeMainUnit.IsValid()) return;
        // The main unit defines what the secondaries must match, so taking it out returns them as
        // well. The units go back before ClearStaging wipes them.
        ReturnUnit(mergeMainUnit);
        for (const StagedMergeUnit& unit : secondarySlots)
            if (unit.IsValid()) ReturnUnit(unit);
        ClearStaging();
        RefreshAll();
        return;
    }
    if (_slot != eMergeSlotType::Secondary) return;
    const auto it = std::find(mergeSecondaryFrames.begin(), mergeSecondaryFrames.end(), _frame);
    const size_t index = static_cast<size_t>(it - mergeSecondaryFrames.begin());
    // A frame that is not found gives an index equal to the frame count; the first test stops it
    // before the slot array is read.
    if (it == mergeSecondaryFrames.end() || index >= secondarySlots.size() || !secondarySlots[index].IsValid()) return;
    ReturnUnit(secondarySlots[index]);
    secondarySlots[index] = {};
    RefreshAll();
}

bool UIGearMergePanel::CanExecuteMerge(DB_Gear*& _gear, eGearRarity& _rarity) const {
    _gear = nullptr;
    _rarity = eGearRarity::Base;
    // Must come before the loop: two empty units compare equal, so an entirely empty staging would
    // pass the comparison.
    if (!mergeMainUnit.IsValid()) return false;
    // An empty secondary never equals a valid main, so this one test demands that both slots are
    // filled and that they match.
    for (const StagedMergeUnit& unit : secondarySlots)
        if (!(unit == mergeMainUnit)) return false;
    eGearRarity next;
    if (!GearSlotConfigResolver::TryGetNextRarity(mergeMainUnit.Rarity, next)) return false;
    DB_Gear* gear = mergeMainUnit.Gear();
    const GearManager* manager = Gear();
    const DB_PlayerGearInventory* stack = manager && gear ? manager->GetOwned(gear, mergeMainUnit.Rarity) : nullptr;
    // The staging is only a snapshot, so the owned stack is counted again: three staged units are
    // not enough if it now holds two. The outputs stay null and Base unless every test passes.
    if (!stack || stack->DuplicateCount() < MERGE_REQUIRED_COUNT) return false;
    _gear = gear;
    _rarity = mergeMainUnit.Rarity;
    return true;
}

void UIGearMergePanel::OnClickExecuteMerge() {
    DB_Gear* gear = nullptr;
    eGearRarity rarity = eGearRarity::Base;
    GearManager* manager = Gear();
    if (!CanExecuteMerge(gear, rarity) || !manager) return;
    // A refused merge leaves the staging as it was, so the player's selection is kept.
    if (!manager->TryMerge(gear, rarity)) return;
    ClearStaging();
    // The units still reflect the counts from before the merge and must be rebuilt before the
    // redraw. The parent is told last, once this panel is up to date.
    RebuildAvailableUnits();
    RefreshAll();
    if (refreshParentRequested) refreshParentRequested();
}

// Takes no account of the staged units and drops them. List and parent are refreshed whatever the
// manager returns, even when there is no manager.
void UIGearMergePanel::OnClickQuickMerge() {
    if (GearManager* manager = Gear()) manager->TryQuickMergeAll();
    ClearStaging();
    RebuildAvailableUnits();
    RefreshAll();
    if (refreshParentRequested) refreshParentRequested();
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
