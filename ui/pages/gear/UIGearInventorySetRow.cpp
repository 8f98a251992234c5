/*
 * Fills one set's row from the gear rules and the gear manager, and forwards taps to the handlers
 * it was given. Setup stores the set, writes the texts, check marks and lock state, hands each
 * frame its best owned stack and makes sure the toggle is wired. The toggle button may be
 * assigned, found on the check objects or created, so both Setup and the handler setter go through
 * the same resolve and wire steps. A tap reports the set bound at that moment, so one subscription
 * serves a row that is bound again.
 */
#include "ui/pages/gear/UIGearInventorySetRow.h"

#include <map>

#include "core/NetFormat.h"
#include "data/gear/DB_Gear.h"
#include "data/world/DB_Era.h"
#include "data/core/DB_Timeline.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Managers::GearManager;
using Vexa::Game::Components::Gear::GearSetConfig;
using Vexa::Game::Components::Gear::GearSetUnlockConfig;
using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;
using Vexa::UI::Core::Components::Button::UIButton;

std::string UIGearInventorySetRow::BuildUnlockText(eGearSet _set) {
    const DB_Era* era = GearSetConfig::GetUnlockEra(_set);
    if (!era) return {};
    int timelineNumber = 1, eraNumber = 1;
    if (const DB_Timeline* timeline = era->Timeline()) {
        // Indices count from 0 and the text from 1: timeline row 2 with era index 0 gives
        // "Timeline 3 Era 1". An era not found in its timeline, or one without a timeline, shows
        // as Era 1.
        timelineNumber = timeline->RowIndex() + 1;
        const int index = SkillProgressUnlock::GetEraIndexInTimeline(era, timeline);
        eraNumber = index >= 0 ? index + 1 : 1;
    }
    return Core::NetFormat::Format("Unlock at: \nTimeline {0} Era {1}", {timelineNumber, eraNumber});
}

void UIGearInventorySetRow::Setup(eGearSet _set) {
    boundSet = _set;
    const GearManager* gear = GearManager::Instance();
    if (setNameText) setNameText->SetText(GearSetConfig::GetDisplayName(_set));
    const bool eligible = gear && gear->IsSetEligible(_set);
    const bool active = gear && gear->IsSetBonusActive(_set);
    if (checkEnabled) checkEnabled->SetActive(active);
    if (checkDisabled) checkDisabled->SetActive(!active);
    ResolveToggleButton();
    if (setBonusToggleButton) setBonusToggleButton->SetInteractable(eligible);
    if (explanationText) explanationText->SetText(GearSetConfig::GetBonusDescription(_set));

    const bool unlocked = GearSetUnlockConfig::IsSetUnlocked(_set);
    if (lockPanel) lockPanel->SetActive(!unlocked);
    if (lockText) lockText->SetText(unlocked ? std::string() : BuildUnlockText(_set));

    // The last gear row of this set per slot type.
    std::map<eGearSlotType, DB_Gear*> catalogue;
    for (int i = 0; i < DB_Gear::CountEntities(); ++i)
        if (DB_Gear* row = DB_Gear::GetEntity(i); row && row->GearSet() == _set) catalogue[row->SlotType()] = row;
    for (const SlotBinding& binding : slotBindings) {
        if (!binding.ItemFrame) continue;
        auto it = catalogue.find(binding.SlotType);
        DB_Gear* piece = it != catalogue.end() ? it->second : nullptr;
        // A slot with no matching piece or no manager is set up with null instead of being
        // skipped, so a row bound to another set does not keep the former piece.
        binding.ItemFrame->Setup(gear && piece ? gear->GetBestOwnedStack(piece) : nullptr, false);
    }
    WireSetBonusToggleButton();
}

void UIGearInventorySetRow::SetClickHandler(UIGearItemFrame::RowClickHandler _handler) {
    clickHandler = std::move(_handler);
    // Only the frames bound at this time receive the handler, so slotBindings must be filled
    // first.
    for (const SlotBinding& binding : slotBindings)
        if (binding.ItemFrame) binding.ItemFrame->SetClickHandler(clickHandler);
}

void UIGearInventorySetRow::SetSetBonusActivateHandler(std::function<void(eGearSet)> _handler) {
    setBonusActivateHandler = std::move(_handler);
    WireSetBonusToggleButton();
}

void UIGearInventorySetRow::ResolveToggleButton() {
    if (setBonusToggleButton) return;
    // Existing buttons are tried first, and one is created only when none is found. The host for
    // it is checkDisabled, or checkEnabled when that is null.
    if (checkEnabled) setBonusToggleButton = checkEnabled->GetComponentInParent<UIButton>();
    if (!setBonusToggleButton && checkDisabled) setBonusToggleButton = checkDisabled->GetComponentInParent<UIButton>();
    if (setBonusToggleButton) return;
    engine::GameObject* host = checkDisabled ? checkDisabled : checkEnabled;
    if (!host) return;
    setBonusToggleButton = host->GetComponent<UIButton>();
    if (setBonusToggleButton) return;
    // An almost invisible hit area that takes the taps.
    if (!host->GetComponent<engine::Image>()) host->AddComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 0.01f});
    setBonusToggleButton = host->AddComponent<UIButton>();
    setBonusToggleButton->VisibilityState = UIButton::eVisibility::Shown;
}

void UIGearInventorySetRow::WireSetBonusToggleButton() {
    // Setup may run many times, and the flag keeps it to one subscription. It is set only once a
    // button exists, so a call without one can be repeated later.
    if (isToggleWired) return;
    ResolveToggleButton();
    if (!setBonusToggleButton) return;
    toggleSubscription = setBonusToggleButton->ClickedEvent().SubscribeScoped([this] { OnToggleClicked(); });
    isToggleWired = true;
}

void UIGearInventorySetRow::OnToggleClicked() {
    // The check marks are not flipped here; they follow the manager's state at the next Setup.
    if (setBonusActivateHandler) setBonusActivateHandler(boundSet);
}

void UIGearInventorySetRow::OnDestroy() { toggleSubscription.Reset(); }

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
