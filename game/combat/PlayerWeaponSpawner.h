// The squad: an ordered formation of points, each holding at most one troop (a character
// carrying one weapon in its right hand). Builds the squad at start-up and for every level, adds
// and removes troops for skills, giants, blessings, upgrades and cleaning, evolves every troop's
// weapon when the first inventory slot changes, and publishes the number of armed troops.
#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

class DB_PlayerWeaponInventory;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;
namespace tabledb {
class Row;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Vexa::Game::Components::Weapons {
class WeaponController;
}
namespace Vexa::Game::Components::Characters {
class CharacterManager;
}

namespace Vexa::Game::Components::Player {

class PlayerWeaponSpawner final : public engine::Cloneable<PlayerWeaponSpawner, engine::Behaviour> {
public:
    // One formation point, shared by reference with every reader of the squad. Free while it
    // holds no live weapon, even with a character standing on it.
    struct WeaponPoint {
        glm::vec3 Position{0.f};
        engine::Ref<Characters::CharacterManager> characterManager;
        engine::Ref<engine::GameObject> character;  // the troop object standing on the point
        engine::Ref<Weapons::WeaponController> weaponController;
        bool IsFree() const { return !weaponController; }
    };
    using PointList = std::vector<std::shared_ptr<WeaponPoint>>;

    // Queries.
    PointList& WeaponPoints() { return characterPoints; }
    int TemporaryTroopCount() const { return static_cast<int>(temporaryWeapons.size()); }
    int GetActiveTroopCount() const;
    DB_Weapons* LeadTroopWeaponEntity() const;
    std::shared_ptr<WeaponPoint> GetFreeWeaponPoint() const;
    const std::vector<engine::Ref<Weapons::WeaponController>>& ActiveWeapons() const { return activeWeapons; }

    // Building the squad.
    void InitWeapons();
    void ResetWeapons();
    void GeneratePoints();
    std::shared_ptr<WeaponPoint> AppendTemporaryWeaponPoint();
    void ClearWeapons();

    // Troops.
    void CreateWeapon(DB_Weapons* _weapon);
    void CreateWeapon(tabledb::Row* _entity);
    void AddTemporaryTroop(DB_Weapons* _weapon);
    void RemoveTemporaryTroops(int _count);
    void ClearTemporaryTroops();
    void SyncBlessingTroops();
    void RemoveWeapon(Weapons::WeaponController* _weaponController);
    static DB_Weapons* ResolveTroopWeaponToSpawn();
    // Takes a dropped giant troop into the squad; false without effect when it cannot.
    bool TryAdoptTemporaryTroop(Characters::CharacterManager* _characterManager, DB_Weapons* _weapon);
    // A cleaned weapon the caller already wrote into the point.
    void TransferWeapon(const std::shared_ptr<WeaponPoint>& _point, Weapons::WeaponController* _weaponController);

    // Evolving: every troop's weapon follows the first inventory slot.
    void EvolveAllWeaponsToType(DB_Weapons* _weapon);
    void EvolveWeapons();
    void SyncPlayerWeaponWithTopSlot(bool _useTemporaryInventory);
    void RefreshSquadVisuals();

    // Positions.
    void SyncCharacterPositionsToWeaponPoints();
    void SetCharacterSyncSuspended(bool _suspend) { _suspendCharacterSync = _suspend; }

    // The squad on the player root.
    static PlayerWeaponSpawner* Current();

    bool operator==(const PlayerWeaponSpawner&) const = default;

    // Scene values.
    engine::Ref<engine::GameObject> characterPrefab;
    float rowSpacing = 1.f;
    float columnSpacing = 1.f;
    int maxRows = 10;
    int maxPointsPerRow = 5;
    engine::Ref<engine::Transform> characterContainer;
    float adoptTroopMoveDuration = 0.45f;
    tween::Ease adoptTroopMoveEase = tween::Ease::OutQuad;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildSquad();
    void SpawnPermanentTroops();
    void CreateDefaultWeapon();
    Weapons::WeaponController* CreateWeaponInternal(DB_Weapons* _weapon);
    void CreateTroops(DB_Weapons* _weapon, int _count);
    void RaiseActiveTroopCountChanged();
    void ResyncFireAnimations();
    void PlayAddTroopFeedback(Weapons::WeaponController* _weapon) const;
    void HandleGameManagerInitialize(const Core::EventPayload* _payload);
    void HandleWeaponStartCountUpdate(const Core::EventPayload* _payload);
    void HandleEvolveLevelUpdate(const Core::EventPayload* _payload);
    void HandleMergedPermanent(DB_Weapons* _merged, const std::vector<DB_PlayerWeaponInventory*>& _rows);
    void HandleMergedTemporary(const std::vector<DB_PlayerWeaponInventoryTemporary*>& _rows);
    void SetClothOnEveryCharacter(DB_Weapons* _weapon);
    void Listen(bool _start);
    void Forget(Weapons::WeaponController* _weaponController);
    // Destroys the point's troop (its character, and a weapon on the point outside it) and empties
    // the point.
    static void ClearPoint(WeaponPoint& _point);

    engine::Transient<PointList> characterPoints;
    engine::Transient<std::vector<engine::Ref<Weapons::WeaponController>>> activeWeapons;
    engine::Transient<std::vector<engine::Ref<Weapons::WeaponController>>> temporaryWeapons;
    engine::Transient<std::vector<engine::Ref<Weapons::WeaponController>>> blessingWeapons;
    engine::Transient<bool> _suspendCharacterSync{false};
    engine::Transient<Core::EventListener> gameManagerInitializeListener;
    engine::Transient<Core::EventListener> weaponStartCountListener;
    engine::Transient<Core::EventListener> evolveLevelListener, levelLoadListener, levelStartListener;
    // Last: the handlers use the members above.
    engine::ScopedSubscription mergedPermanent, mergedTemporary;
    engine::Transient<std::vector<engine::ScopedSubscription>> listenings;
};

}  // namespace Vexa::Game::Components::Player
