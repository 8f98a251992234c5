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

class CharacterGearVisualManager final : public engine::Behaviour {
public:
    struct GearSetMeshEntry {
        eGearSet gearSet = eGearSet::King;
        engine::Ref<engine::GameObject> mesh;
    };
    struct GearSlotVisualList {
        eGearSlotType slotType = eGearSlotType::Weapon;
        std::vector<GearSetMeshEntry> setMeshes;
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
    std::unique_ptr<engine::Component> Clone() const override;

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

    bool isInitialized = false;
    bool isSubscribed = false;
    std::uint64_t loadoutSubscription = 0;
    engine::Ref<CharacterManager> characterManager;
    engine::Ref<CharacterClothManager> characterClothManager;
    Core::EventListener _onGameManagerInitialize;
    // A copy's meshes and underwear by their paths below its root.
    std::vector<std::vector<std::optional<std::string>>> _meshPaths;
    std::optional<std::string> _underwearPath;
};

}  // namespace Vexa::Game::Components::Characters
