/*
 * Switches gear meshes, the era outfit and the underwear to match the equipped items, with
 * RefreshFromLoadout as the one place where all three are brought in line. It runs on
 * ApplyForCharacter, on each loadout change while the component is enabled, and once at the end of
 * a frame after the game manager is ready. The outfit itself is left to the CharacterClothManager
 * on the same object, which applies the same test for whether this character wears gear.
 */
#include "game/runner/CharacterGearVisualManager.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/boot/GameManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/runner/CharacterClothManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/ChildRefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineInstructions.h"

namespace Vexa::Game::Components::Characters {

// Setting the flag after the refresh makes a waiting DelayedInitialization skip its own pass.
void CharacterGearVisualManager::ApplyForCharacter() {
    RefreshFromLoadout();
    isInitialized = true;
}

void CharacterGearVisualManager::SetAllMeshesActive(const GearSlotVisualList& slotList, bool isActive) {
    for (const GearSetMeshEntry& entry : slotList.setMeshes)
        if (entry.mesh) entry.mesh->SetActive(isActive);
}

void CharacterGearVisualManager::DisableAllGearMeshes() {
    for (const GearSlotVisualList& list : slotVisualLists) SetAllMeshesActive(list, false);
}

bool CharacterGearVisualManager::ShouldShowGearVisuals() {
    // The parent is searched again on each call until it is found, and a character without one
    // shows gear.
    if (!characterManager) characterManager = GetComponentInParent<CharacterManager>();
    CharacterManager* driver = characterManager.get();
    return driver == nullptr || driver->ShouldShowGearVisuals();
}

void CharacterGearVisualManager::RefreshFromLoadout() {
    // A character that does not wear the gear loses its meshes and underwear and returns early,
    // leaving its era outfit as it is.
    if (!ShouldShowGearVisuals()) {
        DisableAllGearMeshes();
        if (underwear) underwear->SetActive(false);
        return;
    }
    const Managers::GearManager* gear = Managers::GearManager::Instance();
    // A locked gear system still goes on to the two sync steps below: the outfit test then reports
    // no gear, so the era outfit comes back and the underwear goes off.
    if (!gear || !gear->IsGearSystemUnlocked()) {
        DisableAllGearMeshes();
    } else {
        // Lists for the Weapon slot are skipped, so their meshes keep their state here, though
        // DisableAllGearMeshes does switch them off.
        for (const GearSlotVisualList& list : slotVisualLists)
            if (IsVisualSlot(list.slotType)) RefreshSlot(list, *gear);
    }
    SyncEraClothWithGearLoadout();
    SyncUnderwearVisibility();
}

// At most one mesh of the list on: the first of the worn item's set.
void CharacterGearVisualManager::RefreshSlot(const GearSlotVisualList& slotList,
                                             const Managers::GearManager& gearManager) {
    // Clearing first means that an empty slot, an item without gear data or a set with no mesh in
    // the list ends with nothing shown, and never with the previous item's mesh.
    SetAllMeshesActive(slotList, false);
    const DB_PlayerGearInventory* row = gearManager.GetEquipped(slotList.slotType);
    const DB_Gear* gear = row ? row->Gear() : nullptr;
    // An item whose own slot type differs from the slot it sits in is not drawn.
    if (!gear || gear->SlotType() != slotList.slotType) return;
    for (const GearSetMeshEntry& entry : slotList.setMeshes)
        if (entry.mesh && entry.gearSet == gear->GearSet()) {
            entry.mesh->SetActive(true);
            return;
        }
}

void CharacterGearVisualManager::SyncEraClothWithGearLoadout() {
    if (!characterClothManager) characterClothManager = GetComponent<CharacterClothManager>();
    if (CharacterClothManager* cloth = characterClothManager.get()) cloth->SyncClothWithGearLoadout();
}

// On exactly while gear hides the outfit and the boots slot is empty.
void CharacterGearVisualManager::SyncUnderwearVisibility() {
    if (!underwear) return;
    const Managers::GearManager* gear = Managers::GearManager::Instance();
    // With gloves worn and no boots it is on; with gloves and boots, or with nothing worn, it is
    // off.
    const bool show = gear && gear->IsGearSystemUnlocked() && CharacterClothManager::ShouldHideClothForEquippedGear() &&
                      gear->GetEquipped(eGearSlotType::Boots) == nullptr;
    underwear->SetActive(show);
}

void CharacterGearVisualManager::SubscribeGearEvents() {
    // Keeps a second call from replacing a live subscription. The handler captures this, so the
    // subscription has to be reset before the component goes away.
    if (loadoutSubscription.Active()) return;
    Managers::GearManager* gear = Managers::GearManager::GetOrCreate();
    if (!gear) return;
    loadoutSubscription = gear->ActionLoadoutChanged.SubscribeScoped([this] { RefreshFromLoadout(); });
}

void CharacterGearVisualManager::UnsubscribeGearEvents() { loadoutSubscription.Reset(); }

engine::Routine CharacterGearVisualManager::DelayedInitialization() {
    co_yield engine::WaitForEndOfFrame();
    // Checked after the wait, since ApplyForCharacter may have run during the frame or both Start
    // and the event may have started this routine.
    if (!isInitialized) {
        RefreshFromLoadout();
        isInitialized = true;
    }
}

void CharacterGearVisualManager::OnEnable() {
    if (!engine::Application::isPlaying()) return;
    if (!_onGameManagerInitialize)
        _onGameManagerInitialize = Core::EventListener([this](const Core::EventPayload*) {
            if (!isInitialized) StartCoroutine(DelayedInitialization());
        });
    if (DB_EventBus* key = DB_EventBus::E_OnGameManagerInitialize())
        _gameManagerInitializeListening = Core::Managers::EventManager::Listen(key, _onGameManagerInitialize);
    SubscribeGearEvents();
}

void CharacterGearVisualManager::OnDisable() {
    if (!engine::Application::isPlaying()) return;
    UnsubscribeGearEvents();
    _gameManagerInitializeListening.Reset();
}

void CharacterGearVisualManager::OnDestroy() {
    UnsubscribeGearEvents();
    _gameManagerInitializeListening.Reset();
}

void CharacterGearVisualManager::Start() {
    if (isInitialized) return;
    auto* game = Managers::GameManager::Instance();
    // If the game manager was ready before this object existed, its event will not start the
    // routine, so Start does.
    if (game != nullptr && game->InitState == Managers::GameManager::eInitState::Initialized)
        StartCoroutine(DelayedInitialization());
}

void CharacterGearVisualManager::Awake() {
    const engine::Transform* root = transform();
    auto objectAt = [root](const std::optional<std::string>& path) -> engine::GameObject* {
        engine::Transform* t = RailSlideZones::FindBelow(root, path);
        return t != nullptr ? t->gameObject() : nullptr;
    };
    // Loops stop at the shorter of the path table and the scene lists. A path that finds nothing
    // sets the mesh to null, which the mesh loops skip, and slots without a path keep their
    // reference.
    for (size_t s = 0; s < _meshPaths.size() && s < slotVisualLists.size(); ++s)
        for (size_t m = 0; m < _meshPaths[s].size() && m < slotVisualLists[s].setMeshes.size(); ++m)
            if (_meshPaths[s][m]) slotVisualLists[s].setMeshes[m].mesh = objectAt(_meshPaths[s][m]);
    if (_underwearPath) underwear = objectAt(_underwearPath);
    _meshPaths.clear();
    _underwearPath.reset();
}

}  // namespace Vexa::Game::Components::Characters
