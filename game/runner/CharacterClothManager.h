// Keeps exactly one outfit of the current era active on a character: each era has one outfit
// per weapon of its anvil list, chosen for the weapon that leads the squad and following its
// merges; all outfits hide while the character shows equipped gear instead.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class DB_Era;
class DB_PlayerWeaponInventory;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components::Characters {

class CharacterManager;

class CharacterClothManager final : public engine::Cloneable<CharacterClothManager> {
public:
    struct EraClothList {
        std::string eraName;
        std::vector<engine::Ref<engine::GameObject>> cloths;

        bool operator==(const EraClothList&) const = default;
    };
    struct TimelineClothList {
        std::string timelineName;
        std::vector<EraClothList> eraClothLists;

        bool operator==(const TimelineClothList&) const = default;
    };

    void SetClothForWeapon(DB_Weapons* weapon);
    void SyncClothWithGearLoadout();
    void DisableAllEraCloths();
    static bool ShouldHideClothForEquippedGear();
    void InitializeCloth();
    void ResetForNewEra();
    int CurrentClothIndex() const { return currentClothIndex; }
    bool IsInitialized() const { return isInitialized; }

    // Merges of the lead weapon (subscribed to the merge manager's actions).
    void OnWeaponsMergedPermanent(DB_Weapons* originalWeapon, DB_Weapons* upgradedWeapon, int mergeCount,
                                  const std::vector<DB_PlayerWeaponInventory*>& mergedSlots);
    void OnWeaponsMergedTemporary(DB_Weapons* originalWeapon, DB_Weapons* upgradedWeapon, int mergeCount,
                                  const std::vector<DB_PlayerWeaponInventoryTemporary*>& mergedSlots);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    bool operator==(const CharacterClothManager&) const = default;

    // Scene values.
    std::vector<TimelineClothList> timelineClothLists;
    engine::Transient<engine::Event<>> onClothChanged;

private:
    void UpdateClothForWeapon(DB_Weapons* weapon);
    void SetClothActive(int newIndex);
    bool ShouldRespectGearLoadout();
    void RestoreClothForEquippedWeapon();
    static DB_Weapons* EquippedWeapon(const DB_Era* era);
    void Subscribe();
    void Unsubscribe();
    engine::Routine DelayedInitialization();
    engine::Routine DelayedChoice(engine::Ref<CharacterClothManager> self, DB_Weapons* weapon);
    void ScheduleChoice(DB_Weapons* weapon);

    engine::Transient<engine::Ref<CharacterManager>> characterManager;
    engine::Transient<bool> characterManagerSearched{false};
    engine::Transient<int> currentClothIndex{-1};
    engine::Transient<DB_Era*> currentEra{nullptr};
    engine::Transient<EraClothList*> currentEraClothList{nullptr};
    engine::Transient<TimelineClothList*> currentTimelineClothList{nullptr};
    engine::Transient<bool> isInitialized{false};

    engine::Transient<Core::EventListener> _onGameManagerInitialize;
    // Path slots left empty: Instantiate already points a copy at its own outfits
    // ([timeline][era][outfit]).
    engine::Transient<std::vector<std::vector<std::vector<std::optional<std::string>>>>> _clothPaths;
    // Last: the handlers use the members above.
    engine::ScopedSubscription _permanentSubscription, _temporarySubscription, _gameManagerInitializeListening;
};

}  // namespace Vexa::Game::Components::Characters
