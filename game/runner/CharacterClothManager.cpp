/*
 * Turns a weapon into an outfit by position: the weapon's index in the current era's anvil list is
 * the index of the outfit in that era's cloth list. Direct calls, merge events and the delayed
 * start all lead to UpdateClothForWeapon, which first lets worn gear hide everything and then
 * hands the index to SetClothActive. The current list pointer and outfit index are shared state
 * between these calls, and ResetForNewEra clears them when the era changes. Awake resolves the
 * outfit paths into objects before the lists are used.
 */
#include "game/runner/CharacterClothManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/GameManager.h"
#include "game/inventory/MergeManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/ChildRefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineInstructions.h"

namespace Vexa::Game::Components::Characters {

namespace {
DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }
}  // namespace

// Marks the character as initialized even if no outfit matched, so a DelayedInitialization still
// waiting for the end of the frame will not replace this choice. A null weapon changes nothing and
// leaves the flag as it was.
void CharacterClothManager::SetClothForWeapon(DB_Weapons* weapon) {
    if (weapon == nullptr) return;
    UpdateClothForWeapon(weapon);
    isInitialized = true;
}

// Worn gear outside the Weapon slot hides the era outfits.
bool CharacterClothManager::ShouldHideClothForEquippedGear() {
    // A missing gear manager or a locked gear system counts as no gear worn, so the outfits stay
    // visible.
    const Managers::GearManager* gear = Managers::GearManager::Instance();
    if (!gear || !gear->IsGearSystemUnlocked()) return false;
    for (eGearSlotType slot : {eGearSlotType::Gloves, eGearSlotType::Boots, eGearSlotType::Armor, eGearSlotType::Helmet,
                               eGearSlotType::Earring})
        if (gear->GetEquipped(slot)) return true;
    return false;
}

bool CharacterClothManager::ShouldRespectGearLoadout() {
    // The parent search runs once, and a failed search is remembered too. With no CharacterManager
    // found, the character follows the gear loadout.
    if (!characterManagerSearched) {
        characterManager = GetComponentInParent<CharacterManager>();
        characterManagerSearched = true;
    }
    CharacterManager* driver = characterManager.get();
    return driver == nullptr || driver->ShouldShowGearVisuals();
}

void CharacterClothManager::UpdateClothForWeapon(DB_Weapons* weapon) {
    // Gear is checked before anything else, so a merge or a late weapon choice cannot bring an
    // outfit back over worn gear. The stored index is left alone here.
    if (ShouldRespectGearLoadout() && ShouldHideClothForEquippedGear()) {
        DisableAllEraCloths();
        return;
    }
    currentEra = CurrentEra();
    if (currentEra == nullptr) return;

    // The first anvil entry holding the weapon gives the outfit index; entries without a weapon
    // are skipped but still count as positions. A weapon that is not in the list leaves the
    // present outfit on.
    const std::vector<DB_Anvil*> anvil = currentEra->Anvil();
    int weaponIndex = -1;
    for (size_t i = 0; i < anvil.size(); ++i) {
        if (anvil[i] == nullptr || anvil[i]->Weapon() == nullptr) continue;
        if (anvil[i]->Weapon() == weapon) {
            weaponIndex = static_cast<int>(i);
            break;
        }
    }
    if (weaponIndex < 0) return;

    const DB_Timeline* timeline = currentEra->Timeline();
    if (timeline == nullptr) return;
    // The timeline's row picks the outer list, and the era's position among the timeline's related
    // eras picks the inner one. With row 1, the era third in its timeline and the weapon second on
    // the anvil, the outfit is timelineClothLists[1].eraClothLists[2].cloths[1]. Scene lists must
    // therefore keep the order of the data.
    const int t = timeline->RowIndex();
    if (t < 0 || t >= static_cast<int>(timelineClothLists.size())) return;
    // This and currentEraClothList point into timelineClothLists, so that vector must not be
    // resized while they are set.
    currentTimelineClothList = &timelineClothLists[static_cast<size_t>(t)];

    const auto eras = timeline->RelatedEraListUsingTimelineRelation();
    if (!eras) return;
    const auto found = std::find(eras->begin(), eras->end(), currentEra);
    if (found == eras->end()) return;
    const size_t k = static_cast<size_t>(found - eras->begin());
    if (k >= currentTimelineClothList->eraClothLists.size()) return;
    currentEraClothList = &currentTimelineClothList->eraClothLists[k];
    if (weaponIndex < static_cast<int>(currentEraClothList->cloths.size())) SetClothActive(weaponIndex);
}

// Switches from the stored outfit to the new one within the current era list. From -1 to 2 is a
// first choice and raises no event, 1 to 2 raises it, and 2 to 2 just makes sure the outfit is on,
// which is how it returns after gear had hidden it.
void CharacterClothManager::SetClothActive(int newIndex) {
    if (currentEraClothList == nullptr) return;
    auto& cloths = currentEraClothList->cloths;
    bool raise = false;
    if (currentClothIndex == -1) {
        // No outfit is known to be on yet, so the whole list is cleared; the scene may have left
        // several active.
        for (const auto& cloth : cloths)
            if (cloth) cloth->SetActive(false);
    } else {
        if (currentClothIndex < static_cast<int>(cloths.size()))
            if (engine::GameObject* old = cloths[static_cast<size_t>(currentClothIndex)].get()) old->SetActive(false);
        raise = newIndex != currentClothIndex;
    }
    if (newIndex >= 0 && newIndex < static_cast<int>(cloths.size()))
        if (engine::GameObject* cloth = cloths[static_cast<size_t>(newIndex)].get()) cloth->SetActive(true);
    // The index is stored before the event is raised, so listeners reading CurrentClothIndex get
    // the new value. An index outside the list is stored as well, with no outfit switched on.
    currentClothIndex = newIndex;
    if (raise) onClothChanged.Invoke();
}

// Covers the outfits of all eras, not just the current list, and keeps currentClothIndex so that a
// later restore can switch the same outfit back on.
void CharacterClothManager::DisableAllEraCloths() {
    for (const TimelineClothList& timeline : timelineClothLists)
        for (const EraClothList& era : timeline.eraClothLists)
            for (const auto& cloth : era.cloths)
                if (cloth) cloth->SetActive(false);
}

// Called after the gear visuals refresh. A character that does not show gear keeps its outfit
// untouched, whatever the player wears.
void CharacterClothManager::SyncClothWithGearLoadout() {
    if (!ShouldRespectGearLoadout()) return;
    if (ShouldHideClothForEquippedGear()) DisableAllEraCloths();
    else RestoreClothForEquippedWeapon();
}

// Finds the leading weapon: row 0 of the temporary inventory goes first, then row 0 of the
// permanent one, then the first anvil entry of the era. A row without a weapon falls through to
// the next source, and the result can be null.
DB_Weapons* CharacterClothManager::EquippedWeapon(const DB_Era* era) {
    if (DB_PlayerWeaponInventoryTemporary::CountEntities() > 0)
        if (const auto* row = DB_PlayerWeaponInventoryTemporary::GetEntity(0);
            row != nullptr && row->Weapon() != nullptr)
            return row->Weapon();
    if (DB_PlayerWeaponInventory::CountEntities() > 0)
        if (const auto* row = DB_PlayerWeaponInventory::GetEntity(0); row != nullptr && row->Weapon() != nullptr)
            return row->Weapon();
    if (era != nullptr) {
        const std::vector<DB_Anvil*> anvil = era->Anvil();
        if (!anvil.empty() && anvil.front() != nullptr) return anvil.front()->Weapon();
    }
    return nullptr;
}

void CharacterClothManager::RestoreClothForEquippedWeapon() {
    if (DB_Weapons* weapon = EquippedWeapon(CurrentEra())) UpdateClothForWeapon(weapon);
}

// Reads the permanent inventory alone and does not set isInitialized, so a pending
// DelayedInitialization still makes its own choice afterwards.
void CharacterClothManager::InitializeCloth() {
    if (DB_PlayerWeaponInventory::CountEntities() == 0) return;
    if (const auto* row = DB_PlayerWeaponInventory::GetEntity(0); row != nullptr && row->Weapon() != nullptr)
        UpdateClothForWeapon(row->Weapon());
}

void CharacterClothManager::ResetForNewEra() {
    // The old outfit must go off while its list is still known: SetClothActive looks in the
    // current list alone and would not find it after the switch. The index of -1 then makes the
    // next choice count as a first one, without an event.
    if (currentEraClothList != nullptr && currentClothIndex >= 0 &&
        currentClothIndex < static_cast<int>(currentEraClothList->cloths.size()))
        if (engine::GameObject* cloth = currentEraClothList->cloths[static_cast<size_t>(currentClothIndex)].get())
            cloth->SetActive(false);
    currentClothIndex = -1;
    currentEra = nullptr;
    currentEraClothList = nullptr;
    currentTimelineClothList = nullptr;
    isInitialized = false;
}

void CharacterClothManager::OnWeaponsMergedPermanent(DB_Weapons*, DB_Weapons* upgradedWeapon, int,
                                                     const std::vector<DB_PlayerWeaponInventory*>& mergedSlots) {
    if (mergedSlots.empty()) return;
    // Row 0 holds the leading weapon, so a merge of rows 3 and 0 changes the outfit, while a merge
    // of rows 3 and 4 does not.
    const bool leadMerged =
        std::any_of(mergedSlots.begin(), mergedSlots.end(),
                    [](const DB_PlayerWeaponInventory* slot) { return slot != nullptr && slot->RowIndex() == 0; });
    if (leadMerged) ScheduleChoice(upgradedWeapon);
}

void CharacterClothManager::OnWeaponsMergedTemporary(
    DB_Weapons*, DB_Weapons* upgradedWeapon, int, const std::vector<DB_PlayerWeaponInventoryTemporary*>& mergedSlots) {
    if (mergedSlots.empty() || DB_PlayerWeaponInventoryTemporary::CountEntities() == 0) return;
    // Here the leading weapon counts as merged when the first merged slot is the very row now at
    // index 0; later slots are not looked at.
    const DB_PlayerWeaponInventoryTemporary* first = mergedSlots.front();
    if (first == nullptr || first != DB_PlayerWeaponInventoryTemporary::GetEntity(0)) return;
    ScheduleChoice(upgradedWeapon);
}

engine::Routine CharacterClothManager::DelayedChoice(engine::Ref<CharacterClothManager> self, DB_Weapons* weapon) {
    co_yield engine::WaitForSeconds(0.2f);
    // The character may be destroyed during the wait, so the routine goes through the reference
    // and not through this.
    if (CharacterClothManager* cloth = self.get()) cloth->UpdateClothForWeapon(weapon);
}

void CharacterClothManager::ScheduleChoice(DB_Weapons* weapon) {
    engine::Ref<CharacterClothManager> self(this);
    // An inactive or disabled character lets the merge manager run the routine, so the outfit
    // still follows the merge.
    if (gameObject()->activeInHierarchy() && enabled()) StartCoroutine(DelayedChoice(self, weapon));
    else if (auto* merge = Managers::MergeManager::Instance()) merge->StartCoroutine(DelayedChoice(self, weapon));
}

engine::Routine CharacterClothManager::DelayedInitialization() {
    co_yield engine::WaitForEndOfFrame();
    // The flag is read after the wait, because SetClothForWeapon or a second copy of this routine
    // may have chosen an outfit in the meantime.
    if (!isInitialized) {
        if (DB_Weapons* weapon = EquippedWeapon(CurrentEra())) UpdateClothForWeapon(weapon);
        isInitialized = true;
    }
}

void CharacterClothManager::Subscribe() {
    auto* merge = Managers::MergeManager::Instance();
    if (merge == nullptr) return;
    engine::Ref<CharacterClothManager> self(this);
    _permanentSubscription = merge->ActionWeaponsMergedPermanent.SubscribeScoped(
        [self](DB_Weapons* a, DB_Weapons* b, int n, const std::vector<DB_PlayerWeaponInventory*>& slots) {
            if (self) self.get()->OnWeaponsMergedPermanent(a, b, n, slots);
        });
    _temporarySubscription = merge->ActionWeaponsMergedTemporary.SubscribeScoped(
        [self](DB_Weapons* a, DB_Weapons* b, int n, const std::vector<DB_PlayerWeaponInventoryTemporary*>& slots) {
            if (self) self.get()->OnWeaponsMergedTemporary(a, b, n, slots);
        });
}

void CharacterClothManager::Unsubscribe() {
    _permanentSubscription.Reset();
    _temporarySubscription.Reset();
}

void CharacterClothManager::OnEnable() {
    if (!engine::Application::isPlaying()) return;
    // The listener is built once and reused each time the component is enabled. It captures this
    // directly, so OnDisable and OnDestroy must drop the subscription.
    if (!_onGameManagerInitialize)
        _onGameManagerInitialize = Core::EventListener([this](const Core::EventPayload*) {
            if (!isInitialized) StartCoroutine(DelayedInitialization());
        });
    if (DB_EventBus* key = DB_EventBus::E_OnGameManagerInitialize())
        _gameManagerInitializeListening = Core::Managers::EventManager::Listen(key, _onGameManagerInitialize);
    Subscribe();
}

void CharacterClothManager::OnDisable() {
    if (!engine::Application::isPlaying()) return;
    _gameManagerInitializeListening.Reset();
    Unsubscribe();
}

void CharacterClothManager::OnDestroy() {
    Unsubscribe();
    _gameManagerInitializeListening.Reset();
}

void CharacterClothManager::Start() {
    if (isInitialized) return;
    auto* game = Managers::GameManager::Instance();
    // Covers a character created after the game manager finished; otherwise the event subscribed
    // in OnEnable starts the same routine.
    if (game != nullptr && game->InitState == Managers::GameManager::eInitState::Initialized)
        StartCoroutine(DelayedInitialization());
}

void CharacterClothManager::Awake() {
    const engine::Transform* root = transform();
    // Both the path table and the outfit lists bound each loop, so a size mismatch leaves the
    // extra entries alone. A path that finds nothing clears its outfit slot, while an empty path
    // keeps the reference already there.
    for (size_t t = 0; t < _clothPaths.size() && t < timelineClothLists.size(); ++t)
        for (size_t e = 0; e < _clothPaths[t].size() && e < timelineClothLists[t].eraClothLists.size(); ++e)
            for (size_t c = 0; c < _clothPaths[t][e].size() && c < timelineClothLists[t].eraClothLists[e].cloths.size();
                 ++c)
                if (const auto& path = _clothPaths[t][e][c]) {
                    engine::Transform* found = RailSlideZones::FindBelow(root, path);
                    timelineClothLists[t].eraClothLists[e].cloths[c] = found != nullptr ? found->gameObject() : nullptr;
                }
    _clothPaths.clear();
}

}  // namespace Vexa::Game::Components::Characters
