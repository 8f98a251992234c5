// Shows the equipped gear on the one character that wears it: per gear slot, the mesh of the
// set of the item in that slot; keeps the era outfit consistent with the gear and shows the
// underwear while gear hides the outfit and no boots are worn.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "data/gear/eGearSet.h"
#include "data/gear/eGearSlotType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::Managers {
class GearManager;
}

namespace Vexa::Game::Components::Characters {

class CharacterClothManager;
class CharacterManager;

class CharacterGearVisualManager final : public engine::Cloneable<CharacterGearVisualManager> {
public:
    struct GearSetMeshEntry {
        eGearSet gearSet = eGearSet::King;
        engine::Ref<engine::GameObject> mesh;

        bool operator==(const GearSetMeshEntry&) const = default;
    };
    struct GearSlotVisualList {
        eGearSlotType slotType = eGearSlotType::Weapon;
        std::vector<GearSetMeshEntry> setMeshes;

        bool operator==(const GearSlotVisualList&) const = default;
    };

    void ApplyForCharacter();
    void RefreshFromLoadout();
    static bool IsVisualSlot(eGearSlotType slotType) { return slotType != eGearSlotType::Weapon; }
    bool IsInitialized() const { return isInitialized; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    bool operator==(const CharacterGearVisualManager&) const = default;

    // Scene values.
    std::vector<GearSlotVisualList> slotVisualLists;
    engine::Ref<engine::GameObject> underwear;

private:
    static void SetAllMeshesActive(const GearSlotVisualList& slotList, bool isActive);
    void DisableAllGearMeshes();
    bool ShouldShowGearVisuals();
    void SyncEraClothWithGearLoadout();
    void SyncUnderwearVisibility();
    void SubscribeGearEvents();
    void UnsubscribeGearEvents();
    engine::Routine DelayedInitialization();

    void RefreshSlot(const GearSlotVisualList& slotList, const Managers::GearManager& gearManager);

    engine::Transient<bool> isInitialized{false};
    engine::Transient<engine::Ref<CharacterManager>> characterManager;
    engine::Transient<engine::Ref<CharacterClothManager>> characterClothManager;
    engine::Transient<Core::EventListener> _onGameManagerInitialize;
    // Path slots left empty: Instantiate already points a copy at its own meshes and underwear.
    engine::Transient<std::vector<std::vector<std::optional<std::string>>>> _meshPaths;
    engine::Transient<std::optional<std::string>> _underwearPath;
    // Last: the handlers use the members above.
    engine::ScopedSubscription loadoutSubscription, _gameManagerInitializeListening;
};

}  // namespace Vexa::Game::Components::Characters
