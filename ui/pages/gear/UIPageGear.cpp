/*
 * Keeps the gear page in step with the gear manager. While the page is enabled, loadout, grant and
 * merge events lead to RefreshAll, which reads the manager again and pushes the result into the
 * slots, the summary, the set rows and the panels. The first summary refresh writes its values
 * directly and records the labels' base colours; later ones count up or down from the values on
 * display. Disabling the page ends those animations, puts the labels back to rest and drops the
 * manager subscriptions. Item clicks return through handlers installed here and open the detail
 * panel.
 */
#include "ui/pages/gear/UIPageGear.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SaturatingCast.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/gear/GearUiFormatter.h"
#include "ui/pages/gear/UIGearDownInfoPanel.h"
#include "ui/pages/gear/UIGearDownTabController.h"
#include "ui/pages/gear/UIGearEquippedSlotView.h"
#include "ui/pages/gear/UIGearInventorySetRow.h"
#include "ui/pages/gear/UIGearMergePanel.h"
#include "ui/pages/gear/UIGearPageCharacterDisplay.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Helpers::GearDpsCalculator;
using Managers::GearManager;
using Vexa::Game::Components::Gear::GearSetConfig;
using Vexa::Game::Components::Gear::kAllGearSets;
using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;
using Vexa::UI::Core::Components::Button::UIButton;

namespace {

// The first descendant in hierarchy order, inactive included, for which the test holds.
template <typename Pred>
engine::Transform* FindDescendant(engine::Transform* root, Pred pred) {
    // The root itself is not tested. A child is tested before its own subtree, and that subtree
    // before the next sibling.
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (pred(child)) return child;
        if (engine::Transform* found = FindDescendant(child, pred)) return found;
    }
    return nullptr;
}

bool HasDirectChild(engine::Transform* t, std::string_view name) {
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return true;
    return false;
}

// The tolerance is a millionth of the larger magnitude: at 1,000 it is 0.001, so a step of one
// counts as a change, while at 2,000,000 it is about 2 and the same step does not. The tiny floor
// is needed for two zeros, whose relative tolerance would be 0 and fail the strict comparison.
bool ApproximatelyEqual(float a, float b) {
    return std::fabs(a - b) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.f);
}

std::string FormatBattlePower(int _value) { return GearDpsCalculator::FormatTotalDPS(_value); }

}  // namespace

void UIPageGear::Init() {
    UIPaginationPage::Init();
    if (!downTabController) downTabController = gameObject()->GetComponentInChildren<UIGearDownTabController>(true);
    ResolveMergePanel();
    // The flag keeps a repeated Init from subscribing again. It stays false while no button is
    // found, so a later Init searches once more.
    if (!isMergeOpenButtonWired) {
        if (!mergeOpenButton)
            if (engine::Transform* t = FindDescendant(transform(), [](engine::Transform* c) {
                    return c->gameObject()->name() == "Merge_Button" && c->gameObject()->GetComponent<UIButton>();
                }))
                mergeOpenButton = t->gameObject()->GetComponent<UIButton>();
        if (mergeOpenButton) {
            mergeOpenSub = mergeOpenButton->ClickedEvent().SubscribeScoped([this] { OnClickMerge(); });
            isMergeOpenButtonWired = true;
        }
    }
    ResolveCharacterDisplay();
}

// Runs from Init and again on a merge click, so a panel that was not found at first gets another
// lookup before it is opened.
void UIPageGear::ResolveMergePanel() {
    if (!mergePanel) {
        // The name is checked together with the direct children Top and Down, so another object
        // that is merely called Merge is passed over.
        engine::Transform* merge = FindDescendant(transform(), [](engine::Transform* c) {
            return c->gameObject()->name() == "Merge" && HasDirectChild(c, "Top") && HasDirectChild(c, "Down");
        });
        if (merge) mergePanel = merge->gameObject()->GetComponent<UIGearMergePanel>();
    }
    if (mergePanel) mergePanel->SetRefreshHandler([this] { RefreshAll(); });
}

void UIPageGear::ResolveCharacterDisplay() {
    if (isCharacterDisplayWired && characterDisplay) return;
    if (!characterDisplay) characterDisplay = gameObject()->GetComponentInChildren<UIGearPageCharacterDisplay>(true);
    // A failed search leaves the flag false, and the next Show tries again.
    isCharacterDisplayWired = characterDisplay != nullptr;
}

void UIPageGear::OnEnable() {
    UIPaginationPage::OnEnable();
    Subscribe();
    if (characterDisplay) characterDisplay->SetVisible(true);
}

void UIPageGear::OnDisable() {
    StopSummaryAnimations();
    if (characterDisplay) characterDisplay->SetVisible(false);
    Unsubscribe();
    UIPaginationPage::OnDisable();
}

void UIPageGear::OnDestroy() {
    StopSummaryAnimations();
    // The merge button is subscribed once in Init and stays wired while the page is disabled, so
    // it is released here and not in Unsubscribe.
    mergeOpenSub.Reset();
    Unsubscribe();
    UIPaginationPage::OnDestroy();
}

// Without a manager this returns with isSubscribed still false, so the next OnEnable tries again.
// The flag also prevents a second set of subscriptions.
void UIPageGear::Subscribe() {
    if (isSubscribed) return;
    GearManager* gear = GearManager::GetOrCreate();
    if (!gear) return;
    loadoutSub = gear->ActionLoadoutChanged.SubscribeScoped([this] { RefreshAll(); });
    grantedSub = gear->ActionGearGranted.SubscribeScoped([this](DB_PlayerGearInventory*) { RefreshAll(); });
    mergedSub = gear->ActionGearMerged.SubscribeScoped([this](DB_Gear*, eGearRarity) { RefreshAll(); });
    // A set bonus change redraws just the summary and the set rows; the slots and panels are left
    // as they are.
    setBonusSub = gear->ActionSetBonusChanged.SubscribeScoped([this](eGearSet, bool) {
        RefreshTopSummary();
        RefreshSetRows();
    });
    if (downInfoPanel) {
        downInfoPanel->SetRefreshHandler([this] { RefreshAll(); });
        downInfoPanel->SetCloseHandler([this] { CloseDetailPanel(); });
    }
    isSubscribed = true;
}

// Called from both OnDisable and OnDestroy; the flag makes the second call do nothing.
void UIPageGear::Unsubscribe() {
    if (!isSubscribed) return;
    loadoutSub.Reset();
    grantedSub.Reset();
    mergedSub.Reset();
    setBonusSub.Reset();
    isSubscribed = false;
}

void UIPageGear::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    UIPaginationPage::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    if (!downTabController) downTabController = gameObject()->GetComponentInChildren<UIGearDownTabController>(true);
    // The page opens on the Equipment tab, whichever tab was selected when it was last shown.
    if (downTabController) downTabController->SelectTab(eGearDownTab::Equipment, false);
    ResolveCharacterDisplay();
    if (characterDisplay) characterDisplay->SetVisible(true);
    RefreshUnlockState();
    RefreshAll();
}

void UIPageGear::RefreshUnlockState() {
    const bool unlocked = SkillProgressUnlock::IsUnlockedForCurrentProgress(pageUnlockEra);
    if (lockedContent) lockedContent->SetActive(!unlocked);
    if (unlockedContent) unlockedContent->SetActive(unlocked);
    if (unlockedEraText)
        unlockedEraText->SetText(unlocked ? std::string()
                                          : SkillProgressUnlock::GetUnlockDescriptionForEra(pageUnlockEra));
}

// Redraws the page from the manager's current state. It may run at any time after the references
// are set, since missing ones are skipped.
void UIPageGear::RefreshAll() {
    for (UIGearEquippedSlotView* slot : equippedSlots) {
        if (!slot) continue;
        // The click handler is set on each refresh, so a slot added to equippedSlots later is
        // wired the next time round.
        slot->SetClickHandler(
            [this](UIGearItemFrame* f, DB_PlayerGearInventory* r) { HandleOnItemFrameClicked(f, r); });
        slot->Refresh();
    }
    RefreshTopSummary();
    RefreshSetRows();
    if (downInfoPanel) downInfoPanel->Refresh();
    // A hidden merge panel is not refreshed here.
    if (mergePanel && mergePanel->IsVisible()) mergePanel->RefreshInventory();
}

// Summary.

void UIPageGear::GrowBoostCaches(std::size_t _values) {
    // Both caches only grow, so values already on display survive a shorter list. The values
    // follow the number of boosts and the colours the number of labels, and the two counts may
    // differ.
    if (displayedBoostValues.size() < _values) displayedBoostValues.resize(_values, 0.f);
    if (boostBaseColors.size() < fightBoostValueTexts.size())
        boostBaseColors.resize(fightBoostValueTexts.size(), glm::vec4(1.f));
}

void UIPageGear::RefreshTopSummary() {
    const int battlePower = GearDpsCalculator::GetTotalDPS(false);
    const std::vector<float> boosts =
        GearUiFormatter::BuildTopBoostValues(static_cast<int>(fightBoostValueTexts.size()));
    // The first refresh has no earlier value to count from, so it sets the labels at once. The
    // flag is not cleared when the page is disabled, so a reopened page counts on from what it
    // last showed.
    if (!hasInitializedTopSummary) {
        SetSummaryInstant(battlePower, boosts);
        hasInitializedTopSummary = true;
    } else {
        SetSummaryAnimated(battlePower, boosts);
    }
    RefreshSetBonusSummary();
}

void UIPageGear::SetSummaryInstant(int _battlePower, const std::vector<float>& _boosts) {
    displayedBattlePower = _battlePower;
    if (battlePowerText) {
        // The colour is read here, before AnimateLabel has had a chance to tint the label. Reading
        // it during an animation would make the green or red tint the new base colour.
        battlePowerBaseColor = battlePowerText->color();
        battlePowerText->SetText(FormatBattlePower(_battlePower));
        battlePowerText->transform()->SetLocalScale(glm::vec3(1.f));
    }
    GrowBoostCaches(_boosts.size());
    for (std::size_t i = 0; i < fightBoostValueTexts.size(); ++i) {
        engine::Text* label = fightBoostValueTexts[i];
        if (!label) continue;
        boostBaseColors[i] = label->color();
        // A label without a matching boost shows zero.
        const float value = i < _boosts.size() ? _boosts[i] : 0.f;
        if (i < displayedBoostValues.size()) displayedBoostValues[i] = value;
        label->SetText(GearUiFormatter::FormatBoostPercent(value));
        label->transform()->SetLocalScale(glm::vec3(1.f));
    }
}

// Counting starts from the displayed values and not from the previous targets, so a refresh that
// arrives during an animation carries on from the number on screen without a jump.
void UIPageGear::SetSummaryAnimated(int _battlePower, const std::vector<float>& _boosts) {
    if (!battlePowerText) {
        displayedBattlePower = _battlePower;
    } else {
        // Halves to even; the float of a large target lands on the target itself, and a float past
        // the int range (the limit's own) is held at the limit.
        AnimateLabel(battlePowerText, static_cast<float>(displayedBattlePower), static_cast<float>(_battlePower),
                     battlePowerBaseColor, [this, _battlePower](float v) {
                         // The comparison matters above 2^24, where a float cannot hold each
                         // integer. A target of 16,777,217 becomes 16,777,216 as a float; when v
                         // reaches that, the exact integer is stored instead of the rounded one.
                         displayedBattlePower =
                             v == static_cast<float>(_battlePower)
                                 ? _battlePower
                                 : ::Vexa::Core::Utilities::TruncateSaturated<int>(std::nearbyint(v));
                         battlePowerText->SetText(FormatBattlePower(displayedBattlePower));
                     });
    }
    GrowBoostCaches(_boosts.size());
    for (std::size_t i = 0; i < fightBoostValueTexts.size(); ++i) {
        engine::Text* label = fightBoostValueTexts[i];
        if (!label) continue;
        const float from = i < displayedBoostValues.size() ? displayedBoostValues[i] : 0.f;
        const float to = i < _boosts.size() ? _boosts[i] : 0.f;
        // The callback stores each intermediate value as well as drawing it, which is what lets
        // StopSummaryAnimations and the next refresh pick up from there. It copies the index and
        // the label because it outlives this loop.
        AnimateLabel(label, from, to, boostBaseColors[i], [this, i, label](float v) {
            if (i < displayedBoostValues.size()) displayedBoostValues[i] = v;
            label->SetText(GearUiFormatter::FormatBoostPercent(v));
        });
    }
}

// Tints the label green for a rise or red for a fall, pops its scale, then counts to the target
// while the tint fades. _store receives each value and is responsible for both the cache and the
// text.
void UIPageGear::AnimateLabel(engine::Text* _label, float _from, float _to, glm::vec4 _baseColor,
                              std::function<void(float)> _store) {
    // Too small a change to animate, but the target is still stored so the cache and the text end
    // up exact.
    if (ApproximatelyEqual(_from, _to)) {
        _store(_to);
        return;
    }
    // Ends an animation still running on this label. Otherwise two sequences would write the same
    // text, colour and scale.
    tween::Kill(_label);
    tween::Kill(_label->transform());
    _label->SetColor(_from < _to ? SummaryIncreaseColor : SummaryDecreaseColor);
    _label->transform()->SetLocalScale(glm::vec3(1.f));
    // Shows the starting number during the pop, since the count tween begins only after it.
    _store(_from);
    constexpr float popTime = 0.45f;
    // The scale rises to its peak from 0 to 0.45 s and falls back to 1 by 1.0 s. The count and the
    // colour fade both start at 0.45 s and last the full duration, so they end at 1.45 s.
    auto sequence = tween::Sequence::Create();
    sequence.Insert(0.f,
                    tween::DOScale(_label->transform(), SummaryValueScalePeak, popTime).SetEase(tween::Ease::OutQuad));
    sequence.Insert(
        popTime,
        tween::DOScale(_label->transform(), 1.f, SummaryValueAnimDuration - popTime).SetEase(tween::Ease::InQuad));
    sequence.Insert(popTime,
                    tween::DOColor(_label, _baseColor, SummaryValueAnimDuration).SetEase(tween::Ease::OutQuad));
    sequence.Insert(
        popTime, tween::DOVirtual::Float(_from, _to, SummaryValueAnimDuration, _store).SetEase(tween::Ease::OutCubic));
    // The label is the sequence's target, so tween::Kill on the label reaches the whole sequence.
    // The link ties the sequence to the label's object.
    sequence.SetTarget(_label);
    sequence.SetLink(_label->gameObject());
}

// Puts the labels at rest with the last stored values, not the targets. If a count from 100 to 200
// is stopped at 150, the label and the cache keep 150, and the next refresh counts on from there.
void UIPageGear::StopSummaryAnimations() {
    if (battlePowerText) {
        tween::Kill(battlePowerText);
        tween::Kill(battlePowerText->transform());
        battlePowerText->SetColor(battlePowerBaseColor);
        battlePowerText->transform()->SetLocalScale(glm::vec3(1.f));
        battlePowerText->SetText(FormatBattlePower(displayedBattlePower));
    }
    // The page can be disabled before a summary was ever shown, when the colour cache is still
    // empty, and the loop below indexes it for each label.
    if (boostBaseColors.size() < fightBoostValueTexts.size())
        boostBaseColors.resize(fightBoostValueTexts.size(), glm::vec4(1.f));
    for (std::size_t i = 0; i < fightBoostValueTexts.size(); ++i) {
        engine::Text* label = fightBoostValueTexts[i];
        if (!label) continue;
        tween::Kill(label);
        tween::Kill(label->transform());
        label->SetColor(boostBaseColors[i]);
        label->transform()->SetLocalScale(glm::vec3(1.f));
        label->SetText(
            GearUiFormatter::FormatBoostPercent(i < displayedBoostValues.size() ? displayedBoostValues[i] : 0.f));
    }
}

void UIPageGear::RefreshSetBonusSummary() {
    // With no bonus selected, the explanation falls back to the locked text of the King set.
    std::string description = GearUiFormatter::FormatLockedSetBonusText(eGearSet::King);
    const GearManager* gear = GearManager::Instance();
    // A missing manager is treated like a manager with no bonus selected.
    const std::optional<eGearSet> selected = gear ? gear->GetSelectedSetBonus() : std::nullopt;
    // Read once through value_or: GCC 12 reports the payload as maybe uninitialized
    // (-Wmaybe-uninitialized) at a later *selected in an optimised build.
    const eGearSet selectedSet = selected.value_or(eGearSet::King);
    if (selected) description = GearSetConfig::GetBonusDescription(selectedSet);
    if (setBonusLockedRoot) setBonusLockedRoot->SetActive(!selected);
    if (setBonusIconsRoot) {
        setBonusIconsRoot->SetActive(selected.has_value());
        if (selected)
            if (auto* image = setBonusIconsRoot->GetComponent<engine::Image>())
                image->SetSprite(GearSetConfig::GetSetBonusIcon(selectedSet));
    }
    if (setBonusExplanationText) setBonusExplanationText->SetText(description);
}

// Set rows.

void UIPageGear::RefreshSetRows() {
    // The template is only hidden; the stray search below leaves it alone.
    if (inventorySetRowTemplate) inventorySetRowTemplate->gameObject()->SetActive(false);
    if (!setRowsContainer || !createSetRow) return;
    // Rows under the container that the pool does not know are strays.
    std::vector<engine::GameObject*> strays;
    // Strays are collected first and destroyed afterwards, because DestroyImmediate would change
    // the child list while it is being indexed. Children without a row component are left in
    // place.
    for (int i = 0; i < setRowsContainer->childCount(); ++i) {
        engine::GameObject* child = setRowsContainer->GetChild(i)->gameObject();
        auto* row = child->GetComponent<UIGearInventorySetRow>();
        if (row && row != inventorySetRowTemplate &&
            std::find(spawnedSetRows.begin(), spawnedSetRows.end(), row) == spawnedSetRows.end())
            strays.push_back(child);
    }
    for (engine::GameObject* stray : strays) engine::DestroyImmediate(stray);

    constexpr std::size_t setCount = std::size(kAllGearSets);
    // Brings the pool to exactly one row per set, so that row i can show kAllGearSets[i] below.
    while (spawnedSetRows.size() > setCount) {
        engine::DestroyImmediate(spawnedSetRows.back()->gameObject());
        spawnedSetRows.pop_back();
    }
    while (spawnedSetRows.size() < setCount) {
        UIGearInventorySetRow* row = createSetRow(setRowsContainer);
        // A factory that returns null ends the loop, which could otherwise run forever. The rows
        // made so far are still set up, and the next refresh tries for the rest.
        if (!row) break;
        // Handlers are installed once, when the row is created; later refreshes only call Setup on
        // it.
        row->SetClickHandler([this](UIGearItemFrame* f, DB_PlayerGearInventory* r) { HandleOnItemFrameClicked(f, r); });
        row->SetSetBonusActivateHandler([this](eGearSet s) { HandleOnSetBonusActivateClicked(s); });
        row->WireSetBonusToggleButton();
        spawnedSetRows.push_back(row);
    }
    for (std::size_t i = 0; i < spawnedSetRows.size(); ++i) spawnedSetRows[i]->Setup(kAllGearSets[i]);
}

// Handlers.

void UIPageGear::HandleOnItemFrameClicked(UIGearItemFrame*, DB_PlayerGearInventory* _row) { OpenDetail(_row); }

void UIPageGear::OpenDetail(DB_PlayerGearInventory* _row) {
    // A click on an empty slot or on a row without gear data opens nothing.
    if (!_row || !_row->Gear() || !downInfoPanel) return;
    downInfoPanel->Open(_row, true);
}

void UIPageGear::CloseDetailPanel() {
    if (downInfoPanel) downInfoPanel->Close(true);
}

void UIPageGear::OnClickCloseDetail() { CloseDetailPanel(); }

void UIPageGear::OnClickMerge() {
    ResolveMergePanel();
    if (mergePanel) mergePanel->Open(true);
}

void UIPageGear::OnClickUnequipAll() {
    if (GearManager* gear = GearManager::Instance()) gear->UnequipAll();
    CloseDetailPanel();
    // Refreshes directly, without relying on a loadout event having reached the page.
    RefreshAll();
}

void UIPageGear::HandleOnSetBonusActivateClicked(eGearSet _set) {
    GearManager* gear = GearManager::Instance();
    // A set that is not eligible is ignored, so the click neither toggles a bonus nor redraws.
    if (!gear || !gear->IsSetEligible(_set)) return;
    gear->TryToggleSetBonus(_set);
    RefreshTopSummary();
    RefreshSetRows();
}

void UIPageGear::OnclickButtonSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
