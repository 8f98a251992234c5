/*
 * Shows the equipped weapon as a companion of the player and lets it fire while the player fires.
 * GearWeaponController reacts to loadout, shooting, cleaning-zone and level events: it spawns,
 * keeps or destroys the visual, then starts or stops the GearWeaponShootController on the same
 * object. That shooter runs its own timed loop and takes damage, rate and range from the squad
 * lead's weapon, with damage and rate scaled by the gear settings. The visual has to be settled
 * before shooting is synced, because the sync asks whether a visual exists.
 */
#include "game/meta/gear/GearWeaponCompanion.h"

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "game/combat/BulletWeaponData.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/WeaponController.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Gear {

using Core::Utilities::LogSystem;
using Managers::GearManager;
using Player::PlayerController;
using Player::PlayerShooting;

namespace {

// Without a default settings row the factor is 1, so the companion deals the player weapon's own
// damage. With a factor of 0.5 and a weapon damage of 40, a shot carries 20.
float DamageMultiplier() {
    const DB_PlayerGearSettings* settings =
        DB_PlayerGearSettings::MetaDefault() ? DB_PlayerGearSettings::E_Default() : nullptr;
    return settings ? settings->GearWeaponDamageMultiplier() : 1.f;
}

float FireRateMultiplier() {
    const DB_PlayerGearSettings* settings =
        DB_PlayerGearSettings::MetaDefault() ? DB_PlayerGearSettings::E_Default() : nullptr;
    return settings ? settings->GearWeaponFireRateMultiplier() : 1.f;
}

}  // namespace

// Catalog and resolvers.

engine::GameObject* GearWeaponVisualCatalog::GetVisualPrefab(eGearSet _gearSet) const {
    // An entry without a prefab is passed over, so a later entry for the same set can still supply
    // one; the first usable entry wins.
    for (const GearWeaponVisualEntry& entry : setVisuals)
        if (entry.gearSet == _gearSet && entry.visualPrefab) return entry.visualPrefab;
    return nullptr;
}

std::string GearWeaponBulletResolver::BuildBulletEntityName(eGearSet _gearSet) {
    return std::string(GearSetName(_gearSet)) + "Bullet";
}

// The row is matched by its exact name, but the pool is keyed by the row's id. An empty result
// means there is no pool; Initialize warns about it and FireOnce refuses to shoot.
std::string GearWeaponBulletResolver::ResolvePoolId(eGearSet _gearSet) {
    const std::string name = BuildBulletEntityName(_gearSet);
    const DB_WeaponBullet* row = DB_WeaponBullet::FindEntity([&](DB_WeaponBullet* b) { return b->name() == name; });
    return row ? row->Id().ToString() : std::string();
}

std::string GearWeaponBulletResolver::ResolvePoolId(const DB_PlayerGearInventory* _equippedWeaponRow) {
    if (!_equippedWeaponRow || !_equippedWeaponRow->Gear()) return std::string();
    return ResolvePoolId(_equippedWeaponRow->Gear()->GearSet());
}

float GearWeaponDamageResolver::ResolveDamage(const Weapons::WeaponController* _playerWeapon,
                                              const DB_PlayerGearInventory* /*_equippedWeaponRow*/) {
    if (!_playerWeapon) return 0.f;
    return DamageMultiplier() * _playerWeapon->GetDamage();
}

// Shooting loop.

void GearWeaponShootController::Awake() {
    Companion::FindChildIfUnset(bulletSpawnPoint, transform(), "BulletSpawnPoint");
}

void GearWeaponShootController::OnEnable() {
    looping = true;
    // Drops any wait left over from before the component was disabled.
    untilNextTurn = 0.f;
}

void GearWeaponShootController::OnDisable() {
    // OnEnable doesn't restore this flag, so after re-enabling the loop takes its turns without
    // firing until shooting is started again.
    canShoot = false;
    looping = false;
}

// Runs on every successful visual refresh, also when the set is unchanged, so that the row and
// pool id follow the current loadout. The row is kept even if no pool is found.
void GearWeaponShootController::Initialize(DB_PlayerGearInventory* _equippedWeaponRow) {
    equippedWeaponRow = _equippedWeaponRow;
    activeBulletPoolId = GearWeaponBulletResolver::ResolvePoolId(_equippedWeaponRow);
    if (activeBulletPoolId.empty()) {
        const std::string name =
            _equippedWeaponRow && _equippedWeaponRow->Gear()
                ? GearWeaponBulletResolver::BuildBulletEntityName(_equippedWeaponRow->Gear()->GearSet())
                : std::string("GearSetBullet");
        LogSystem::LogWarning("GearWeaponShootController", "No DB_WeaponBullet row found for '" + name + "'.");
    }
}

Weapons::WeaponController* GearWeaponShootController::GetPlayerWeapon() { return Companion::GetSquadLeadWeapon(); }

// Read anew for each wait, so a change to the player's weapon shows from the next turn on. A
// factor of 0.5 on a rate of 4 gives 2; without a lead weapon the rate is 0.
float GearWeaponShootController::GetFireRate() const {
    const Weapons::WeaponController* weapon = GetPlayerWeapon();
    return weapon ? FireRateMultiplier() * weapon->GetFireRate() : 0.f;
}

float GearWeaponShootController::GetShotInterval() const { return Companion::ShotInterval(GetFireRate()); }

// One turn of the loop: a shot when allowed, then a wait of one interval of scaled time.
void GearWeaponShootController::Update() {
    if (!Companion::FireLoopTurnDue(looping, untilNextTurn)) return;
    if (canShoot && equippedWeaponRow) FireOnce();
    // The wait restarts whether or not a shot left, so shooting switched on in mid-wait begins
    // only when that wait has run out.
    untilNextTurn = GetShotInterval();
}

void GearWeaponShootController::FireOnce() {
    Pooling::BulletPoolManager* pools = Companion::LiveBulletPools();
    Weapons::WeaponController* weapon = GetPlayerWeapon();
    if (!bulletSpawnPoint || !pools || activeBulletPoolId.empty() || !weapon) return;
    // Only damage is scaled here; range is the player weapon's own.
    const Bullets::BulletWeaponData data =
        Companion::ShotData(GearWeaponDamageResolver::ResolveDamage(weapon, equippedWeaponRow), weapon->GetRange());
    // The fire animation and OnFired follow a bullet that really left the pool, so listeners
    // aren't told of a failed shot.
    if (!Companion::FirePooledBullet(*pools, activeBulletPoolId, *bulletSpawnPoint, data)) return;
    if (fbFire) fbFire->PlayAnimation();
    OnFired.Invoke();
}

// The companion.

void GearWeaponController::Awake() {
    Companion::FindChildIfUnset(container, transform(), "Container");
    shootController = gameObject()->GetComponent<GearWeaponShootController>();
    companionMovement = gameObject()->GetComponent<Pet::PetMovement>();
}

// This subscription outlives OnDisable and ends in OnDestroy, so a disabled companion still
// follows loadout changes. The flag keeps a second OnEnable from subscribing twice.
void GearWeaponController::SubscribeGear() {
    if (isSubscribed) return;
    isSubscribed = true;
    loadoutSubscription = GearManager::GetOrCreate()->ActionLoadoutChanged.SubscribeScoped([this] {
        // A piece replacing the worn one empties the slot only until the next notice: the same set
        // keeps its visual through a merge or a swap instead of spawning it again.
        if (const GearManager* gear = GearManager::TryGetInstance(); gear && gear->IsReplacingSlot()) return;
        TrySpawnOrUpdateVisual();
        SyncShootingToPlayer();
    });
}

void GearWeaponController::OnEnable() {
    if (!engine::Application::isPlaying() || listening) return;
    listening = true;
    SubscribeGear();
    startedSubscription = PlayerShooting::OnShootingStarted().SubscribeScoped([this] {
        if (shootController && CanMirrorPlayerShooting() && HasActiveWeaponCompanion())
            shootController->StartShooting();
    });
    // Stopping has no conditions, unlike starting, so the shooter can't go on firing after the
    // visual or the slot is gone.
    stoppedSubscription = PlayerShooting::OnShootingStopped().SubscribeScoped([this] {
        if (shootController) shootController->StopShooting();
    });
    enterZoneSubscription = PlayerController::OnEnterCleaningZone.SubscribeScoped([this] {
        StopShooting();
        // The container is hidden from the callback, not at once, to leave the destroy feedback
        // visible while it plays.
        feedbacks.PlayDestroyThen(fbDestroy, [this] { ShowContainer(false); });
    });
    exitZoneSubscription = PlayerController::OnExitCleaningZone.SubscribeScoped([this] {
        ShowContainer(true);
        PlaySpawnThenIdleSequence();
        SyncShootingToPlayer();
    });
    if (!Companion::LevelNotificationsAvailable()) return;
    // The listeners are built once and kept across disabling; only their registrations are dropped
    // and made again.
    if (!levelLoadListener) {
        levelLoadListener = [this](const Core::EventPayload*) {
            TrySpawnOrUpdateVisual();
            SnapMovement();
            StopShooting();
            // The refresh above plays the spawn sequence only for a new visual; this call also
            // covers one kept from before the load.
            TryPlaySpawnSequenceIfCompanionPresent();
        };
        levelStartListener = [this](const Core::EventPayload*) {
            TrySpawnOrUpdateVisual();
            SnapMovement();
            if (fbTurnAround) fbTurnAround->PlayAnimation();
            SyncShootingToPlayer();
        };
        // The visual itself stays after a finished level. The follow target is bound again by the
        // refresh on the next load or start.
        levelFinishListener = [this](const Core::EventPayload*) {
            StopShooting();
            if (companionMovement) companionMovement->ClearFollowTarget();
            feedbacks.ForgetSpawn();
        };
    }
    levelListenings = Companion::ListenToLevel(levelLoadListener, levelStartListener, levelFinishListener);
}

// Picks up a weapon equipped before this object subscribed, for which no notice would arrive.
void GearWeaponController::Start() {
    TrySpawnOrUpdateVisual();
    SyncShootingToPlayer();
}

void GearWeaponController::OnDisable() {
    if (!listening) return;
    listening = false;
    startedSubscription.Reset();
    stoppedSubscription.Reset();
    enterZoneSubscription.Reset();
    exitZoneSubscription.Reset();
    levelListenings.clear();
    feedbacks.ForgetAll();
}

void GearWeaponController::OnDestroy() {
    if (!isSubscribed) return;
    isSubscribed = false;
    loadoutSubscription.Reset();
}

void GearWeaponController::ShowContainer(bool _show) {
    if (container) container->gameObject()->SetActive(_show);
}

void GearWeaponController::StopShooting() {
    if (shootController) shootController->StopShooting();
}

void GearWeaponController::BindFollowTarget() {
    PlayerController* player = Companion::FindPlayer();
    if (!player || !companionMovement) return;
    // The target is set before snapping, so the companion lands at its offset from this player and
    // not from an earlier target.
    companionMovement->SetFollowTarget(player->transform());
    companionMovement->SnapToFollowOffset();
}

void GearWeaponController::SnapMovement() {
    if (companionMovement) companionMovement->SnapToFollowOffset();
}

void GearWeaponController::PlaySpawnThenIdleSequence() {
    if (!spawnedVisual) return;
    feedbacks.PlaySpawnThenIdle(fbSpawn, [this] {
        // The visual is checked again because it may have been removed while the spawn animation
        // was playing.
        if (fbIdle && spawnedVisual) fbIdle->PlayAnimation();
    });
}

void GearWeaponController::TryPlaySpawnSequenceIfCompanionPresent() {
    if (HasActiveWeaponCompanion()) PlaySpawnThenIdleSequence();
}

// Forgets the pending spawn sequence and stops fire before destroying the visual. Clearing the
// pointer and the set makes the next refresh count as a new spawn, even for the same set.
void GearWeaponController::CleanupVisualImmediate() {
    feedbacks.ForgetSpawn();
    StopShooting();
    if (companionMovement) companionMovement->ClearFollowTarget();
    if (spawnedVisual) engine::Destroy(spawnedVisual.get());
    spawnedVisual = nullptr;
    activeGearSet.reset();
}

void GearWeaponController::TrySpawnOrUpdateVisual() {
    GearManager* gear = GearManager::TryGetInstance();
    DB_PlayerGearInventory* row =
        gear && gear->IsGearSystemUnlocked() ? gear->GetEquipped(eGearSlotType::Weapon) : nullptr;
    // A locked gear system, an empty slot and a row without gear all end here, with the visual
    // removed.
    if (!row || !row->Gear()) {
        CleanupVisualImmediate();
        return;
    }
    const eGearSet set = row->Gear()->GearSet();
    engine::GameObject* prefab = visualCatalog.GetVisualPrefab(set);
    if (!prefab) {
        LogSystem::LogWarning("GearWeaponController",
                              std::string("No visual prefab configured for gear set '") + GearSetName(set) + "'.");
        CleanupVisualImmediate();
        return;
    }
    // The same set keeps its visual through upgrades and rarity changes, without a new spawn.
    const bool same = spawnedVisual && activeGearSet == set;
    // Going from one Dragon weapon to another keeps the visual and only passes on the new row
    // below; going from Dragon to Robot destroys it and spawns the other prefab.
    if (!same) {
        CleanupVisualImmediate();
        spawnedVisual = Companion::SpawnVisual(prefab, container ? container : transform());
        activeGearSet = set;
    }
    if (shootController) shootController->Initialize(row);
    BindFollowTarget();
    ShowContainer(true);
    // Played last, once the container is shown and the companion is in place.
    if (!same) PlaySpawnThenIdleSequence();
}

// Slot and visual are both tested: while a piece is being replaced the slot is empty though the
// visual is still there.
bool GearWeaponController::HasActiveWeaponCompanion() const {
    const GearManager* gear = GearManager::TryGetInstance();
    return gear && gear->IsGearSystemUnlocked() && gear->GetEquipped(eGearSlotType::Weapon) && spawnedVisual;
}

bool GearWeaponController::CanMirrorPlayerShooting() const { return Companion::CanMirrorSquadShooting(container); }

// The start and stop events report only changes, so a companion that appears while the player is
// already firing needs this look at the current state. Any missing part counts as not shooting.
void GearWeaponController::SyncShootingToPlayer() {
    if (!shootController) return;
    const PlayerController* player = Companion::FindPlayer();
    const PlayerShooting* shooting = player ? player->GetPlayerShooting() : nullptr;
    const bool shoot = shooting && HasActiveWeaponCompanion() && CanMirrorPlayerShooting() && shooting->IsShooting();
    if (shoot) shootController->StartShooting();
    else shootController->StopShooting();
}

// Lets a caller force the refresh that a loadout notice would bring, without the check for a slot
// being replaced.
void GearWeaponController::RefreshFromLoadout() {
    TrySpawnOrUpdateVisual();
    SyncShootingToPlayer();
}

GearWeaponController* GearWeaponController::TryFindInstance() {
    return Companion::FindCompanion<GearWeaponController>();
}

}  // namespace Vexa::Game::Components::Gear
