#include "game/runner/CharacterGearVisualManager.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "game/boot/GameManager.h"
#include "game/runner/CharacterClothManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/ChildRefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineInstructions.h"

namespace Vexa::Game::Components::Characters {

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
    if (!characterManager) characterManager = GetComponentInParent<CharacterManager>();
    CharacterManager* driver = characterManager.get();
    return driver == nullptr || driver->ShouldShowGearVisuals();
}

// The equipped items come from the gear manager; until it is in the game no gear is shown and
// the era outfit of the equipped weapon stays on.
void CharacterGearVisualManager::RefreshFromLoadout() {
    if (!ShouldShowGearVisuals()) {
        DisableAllGearMeshes();
        if (underwear) underwear->SetActive(false);
        return;
    }
    DisableAllGearMeshes();
    SyncEraClothWithGearLoadout();
    SyncUnderwearVisibility();
}

void CharacterGearVisualManager::SyncEraClothWithGearLoadout() {
    if (!characterClothManager) characterClothManager = GetComponent<CharacterClothManager>();
    if (CharacterClothManager* cloth = characterClothManager.get()) cloth->SyncClothWithGearLoadout();
}

// On exactly while gear hides the outfit and the boots slot is empty; without the gear manager
// nothing hides the outfit.
void CharacterGearVisualManager::SyncUnderwearVisibility() {
    if (!underwear) return;
    underwear->SetActive(false);
}

// The gear manager's loadout change subscribes here once that manager is in the game.
void CharacterGearVisualManager::SubscribeGearEvents() {}

void CharacterGearVisualManager::UnsubscribeGearEvents() { isSubscribed = false; }

engine::Routine CharacterGearVisualManager::DelayedInitialization() {
    co_yield engine::WaitForEndOfFrame();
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
        Core::Managers::EventManager::StartListening(key, _onGameManagerInitialize);
    SubscribeGearEvents();
}

void CharacterGearVisualManager::OnDisable() {
    if (!engine::Application::isPlaying()) return;
    UnsubscribeGearEvents();
    if (DB_EventBus* key = DB_EventBus::E_OnGameManagerInitialize())
        Core::Managers::EventManager::StopListening(key, _onGameManagerInitialize);
}

void CharacterGearVisualManager::OnDestroy() {
    UnsubscribeGearEvents();
    if (DB_EventBus* key = DB_EventBus::E_OnGameManagerInitialize())
        Core::Managers::EventManager::StopListening(key, _onGameManagerInitialize);
}

void CharacterGearVisualManager::Start() {
    if (isInitialized) return;
    auto* game = Managers::GameManager::Instance();
    if (game != nullptr && game->InitState == Managers::GameManager::eInitState::Initialized)
        StartCoroutine(DelayedInitialization());
}

void CharacterGearVisualManager::Awake() {
    const engine::Transform* root = transform();
    auto objectAt = [root](const std::optional<std::string>& path) -> engine::GameObject* {
        engine::Transform* t = RailSlideZones::FindBelow(root, path);
        return t != nullptr ? t->gameObject() : nullptr;
    };
    for (size_t s = 0; s < _meshPaths.size() && s < slotVisualLists.size(); ++s)
        for (size_t m = 0; m < _meshPaths[s].size() && m < slotVisualLists[s].setMeshes.size(); ++m)
            if (_meshPaths[s][m]) slotVisualLists[s].setMeshes[m].mesh = objectAt(_meshPaths[s][m]);
    if (_underwearPath) underwear = objectAt(_underwearPath);
    _meshPaths.clear();
    _underwearPath.reset();
}

std::unique_ptr<engine::Component> CharacterGearVisualManager::Clone() const {
    auto copy = std::make_unique<CharacterGearVisualManager>();
    copy->slotVisualLists = slotVisualLists;
    copy->underwear = underwear;
    const engine::Transform* root = transform();
    for (const GearSlotVisualList& list : slotVisualLists) {
        auto& paths = copy->_meshPaths.emplace_back();
        for (const GearSetMeshEntry& entry : list.setMeshes)
            paths.push_back(entry.mesh ? RailSlideZones::PathBelow(root, entry.mesh->transform()) : std::nullopt);
    }
    if (underwear) copy->_underwearPath = RailSlideZones::PathBelow(root, underwear->transform());
    return copy;
}

}  // namespace Vexa::Game::Components::Characters
