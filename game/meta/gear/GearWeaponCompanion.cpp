#include "game/meta/gear/GearWeaponCompanion.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "game/boot/GameManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/BulletWeaponData.h"
#include "game/combat/CombatMath.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Gear {

using Core::Managers::EventManager;
using Core::Utilities::LogSystem;
using Managers::GameManager;
using Managers::GearManager;
using Player::PlayerController;
using Player::PlayerShooting;

namespace {

float DamageMultiplier() {
    const DB_PlayerGearSettings* settings = DB_PlayerGearSettings::MetaDefault() ? DB_PlayerGearSettings::E_Default() : nullptr;
    return settings ? settings->GearWeaponDamageMultiplier() : 1.f;
}

float FireRateMultiplier() {
    const DB_PlayerGearSettings* settings = DB_PlayerGearSettings::MetaDefault() ? DB_PlayerGearSettings::E_Default() : nullptr;
    return settings ? settings->GearWeaponFireRateMultiplier() : 1.f;
}

// Looked up without the missing-component log: the companion also lives where no squad is.
PlayerController* Player() { return engine::SceneManager::FindFirstObjectByType<PlayerController>(); }

}  // namespace

// Catalog and resolvers.

engine::GameObject* GearWeaponVisualCatalog::GetVisualPrefab(eGearSet _gearSet) const {
    for (const GearWeaponVisualEntry& entry : setVisuals)
        if (entry.gearSet == _gearSet && entry.visualPrefab) return entry.visualPrefab;
    return nullptr;
}

std::string GearWeaponBulletResolver::BuildBulletEntityName(eGearSet _gearSet) {
    return std::string(GearSetName(_gearSet)) + "Bullet";
}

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
    if (!bulletSpawnPoint)
        if (engine::Transform* child = transform()->Find("BulletSpawnPoint")) bulletSpawnPoint = child;
}

void GearWeaponShootController::OnEnable() {
    looping = true;
    untilNextTurn = 0.f;
}

void GearWeaponShootController::OnDisable() {
    canShoot = false;
    looping = false;
}

void GearWeaponShootController::Initialize(DB_PlayerGearInventory* _equippedWeaponRow) {
    equippedWeaponRow = _equippedWeaponRow;
    activeBulletPoolId = GearWeaponBulletResolver::ResolvePoolId(_equippedWeaponRow);
    if (activeBulletPoolId.empty()) {
        const std::string name = _equippedWeaponRow && _equippedWeaponRow->Gear()
                                     ? GearWeaponBulletResolver::BuildBulletEntityName(_equippedWeaponRow->Gear()->GearSet())
                                     : std::string("GearSetBullet");
        LogSystem::LogWarning("GearWeaponShootController", "No DB_WeaponBullet row found for '" + name + "'.");
    }
}

Weapons::WeaponController* GearWeaponShootController::GetPlayerWeapon() {
    PlayerController* player = Player();
    Player::PlayerWeaponSpawner* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
    if (!spawner) return nullptr;
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->weaponController) return point->weaponController.get();
    return nullptr;
}

float GearWeaponShootController::GetFireRate() const {
    const Weapons::WeaponController* weapon = GetPlayerWeapon();
    return weapon ? FireRateMultiplier() * weapon->GetFireRate() : 0.f;
}

float GearWeaponShootController::GetShotInterval() const {
    const float rate = GetFireRate();
    if (rate < 0.1f) return IDLE_INTERVAL_SECONDS;
    return 1.f / std::min(rate, MAX_SHOTS_PER_SECOND);
}

// One turn of the loop: a shot when allowed, then a wait of one interval of scaled time.
void GearWeaponShootController::Update() {
    if (!looping || !engine::Application::isPlaying()) return;
    untilNextTurn -= engine::Time::deltaTime();
    if (untilNextTurn > 0.f) return;
    if (canShoot && equippedWeaponRow) FireOnce();
    untilNextTurn = GetShotInterval();
}

void GearWeaponShootController::FireOnce() {
    Pooling::BulletPoolManager* pools = Pooling::BulletPoolManager::HasInstance() ? Pooling::BulletPoolManager::Instance() : nullptr;
    Weapons::WeaponController* weapon = GetPlayerWeapon();
    if (!bulletSpawnPoint || !pools || activeBulletPoolId.empty() || !weapon) return;
    const glm::vec3 position = bulletSpawnPoint->position();
    const glm::quat rotation = Bullets::LookRotation(bulletSpawnPoint->forward());
    Bullets::BulletWeaponData data;
    data.Damage = GearWeaponDamageResolver::ResolveDamage(weapon, equippedWeaponRow);
    data.Range = weapon->GetRange();
    data.CriticalMultiplier = 1.f;
    data.CriticalChance = 0.f;
    data.PierceThisShot = false;
    data.ApplyCharacterSkills = false;
    auto* bullet = pools->Get<Bullets::BulletController>(activeBulletPoolId, position, rotation);
    if (!bullet) return;
    bullet->Fire(data, position, rotation);
    OnFired.Invoke();
}

// The companion.

void GearWeaponController::Awake() {
    if (!container)
        if (engine::Transform* child = transform()->Find("Container")) container = child;
    shootController = gameObject()->GetComponent<GearWeaponShootController>();
}

void GearWeaponController::SubscribeGear() {
    if (isSubscribed) return;
    isSubscribed = true;
    loadoutSubscription = GearManager::GetOrCreate()->ActionLoadoutChanged.Subscribe([this] {
        TrySpawnOrUpdateVisual();
        SyncShootingToPlayer();
    });
}

void GearWeaponController::OnEnable() {
    if (!engine::Application::isPlaying() || listening) return;
    listening = true;
    SubscribeGear();
    startedSubscription = PlayerShooting::OnShootingStarted().Subscribe([this] {
        if (shootController && CanMirrorPlayerShooting() && HasActiveWeaponCompanion()) shootController->StartShooting();
    });
    stoppedSubscription = PlayerShooting::OnShootingStopped().Subscribe([this] {
        if (shootController) shootController->StopShooting();
    });
    enterZoneSubscription = PlayerController::OnEnterCleaningZone.Subscribe([this] {
        if (shootController) shootController->StopShooting();
        ShowContainer(false);
    });
    exitZoneSubscription = PlayerController::OnExitCleaningZone.Subscribe([this] {
        ShowContainer(true);
        SyncShootingToPlayer();
    });
    if (!EventManager::HasInstance() || !DB_EventBus::MetaDefault()) return;
    if (!levelLoadListener) {
        levelLoadListener = [this](const Core::EventPayload*) {
            TrySpawnOrUpdateVisual();
            if (shootController) shootController->StopShooting();
        };
        levelStartListener = [this](const Core::EventPayload*) {
            TrySpawnOrUpdateVisual();
            SyncShootingToPlayer();
        };
        levelFinishListener = [this](const Core::EventPayload*) {
            if (shootController) shootController->StopShooting();
        };
    }
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad()) EventManager::StartListening(key, levelLoadListener);
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart()) EventManager::StartListening(key, levelStartListener);
    if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish()) EventManager::StartListening(key, levelFinishListener);
}

void GearWeaponController::Start() {
    TrySpawnOrUpdateVisual();
    SyncShootingToPlayer();
}

void GearWeaponController::OnDisable() {
    if (!listening) return;
    listening = false;
    PlayerShooting::OnShootingStarted().Unsubscribe(startedSubscription);
    PlayerShooting::OnShootingStopped().Unsubscribe(stoppedSubscription);
    PlayerController::OnEnterCleaningZone.Unsubscribe(enterZoneSubscription);
    PlayerController::OnExitCleaningZone.Unsubscribe(exitZoneSubscription);
    if (!EventManager::HasInstance() || !DB_EventBus::MetaDefault()) return;
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad()) EventManager::StopListening(key, levelLoadListener);
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart()) EventManager::StopListening(key, levelStartListener);
    if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish()) EventManager::StopListening(key, levelFinishListener);
}

void GearWeaponController::OnDestroy() {
    if (!isSubscribed) return;
    isSubscribed = false;
    if (GearManager* gear = GearManager::TryGetInstance()) gear->ActionLoadoutChanged.Unsubscribe(loadoutSubscription);
}

void GearWeaponController::ShowContainer(bool _show) {
    if (container) container->gameObject()->SetActive(_show);
}

void GearWeaponController::CleanupVisualImmediate() {
    if (shootController) shootController->StopShooting();
    if (spawnedVisual) engine::Destroy(spawnedVisual.get());
    spawnedVisual = nullptr;
    activeGearSet.reset();
}

void GearWeaponController::TrySpawnOrUpdateVisual() {
    GearManager* gear = GearManager::TryGetInstance();
    DB_PlayerGearInventory* row = gear && gear->IsGearSystemUnlocked() ? gear->GetEquipped(eGearSlotType::Weapon) : nullptr;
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
    if (!(spawnedVisual && activeGearSet == set)) {
        CleanupVisualImmediate();
        engine::GameObject* visual = engine::Instantiate(prefab, container ? container : transform());
        visual->transform()->SetLocalPosition(glm::vec3(0.f));
        visual->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        visual->SetActive(true);
        spawnedVisual = visual;
        activeGearSet = set;
    }
    if (shootController) shootController->Initialize(row);
    ShowContainer(true);
}

bool GearWeaponController::HasActiveWeaponCompanion() const {
    const GearManager* gear = GearManager::TryGetInstance();
    return gear && gear->IsGearSystemUnlocked() && gear->GetEquipped(eGearSlotType::Weapon) && spawnedVisual;
}

bool GearWeaponController::CanMirrorPlayerShooting() const {
    const GameManager* game = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!game || game->GameState != GameManager::eGameState::Game) return false;
    return !container || container->gameObject()->activeInHierarchy();
}

void GearWeaponController::SyncShootingToPlayer() {
    if (!shootController) return;
    const PlayerController* player = Player();
    const PlayerShooting* shooting = player ? player->GetPlayerShooting() : nullptr;
    const bool shoot = shooting && HasActiveWeaponCompanion() && CanMirrorPlayerShooting() && shooting->IsShooting();
    if (shoot) shootController->StartShooting();
    else shootController->StopShooting();
}

void GearWeaponController::RefreshFromLoadout() {
    TrySpawnOrUpdateVisual();
    SyncShootingToPlayer();
}

GearWeaponController* GearWeaponController::TryFindInstance() {
    return engine::SceneManager::FindFirstObjectByType<GearWeaponController>();
}

}  // namespace Vexa::Game::Components::Gear
