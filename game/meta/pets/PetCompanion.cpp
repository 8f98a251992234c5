/*
 * Keeps the pet's model, position and fire in step with the squad. PetController listens to level,
 * entitlement, zone and shooting notifications and drives the other two components on its object:
 * it gives PetMovement a target to follow and PetShootController a settings row and leave to
 * shoot. PetMovement then moves the object in LateUpdate, while PetShootController runs its own
 * timed loop in Update and fires only while its flag is set. The model hangs under the container,
 * which is turned, scaled and hidden separately from the object that follows the squad. Whether a
 * pet is active is asked of PetManager at each step and not stored here.
 */
#include "game/meta/pets/PetCompanion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "data/skills/DB_PetSettings.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "game/boot/GameManager.h"
#include "game/combat/BulletWeaponData.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/WeaponController.h"
#include "game/finish/SkillManager.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace Vexa::Game::Components::Pet {

using Core::Utilities::LogSystem;
using Managers::GameManager;
using Managers::PetManager;
using Managers::VIPOfferManager;
using Player::PlayerController;
using Player::PlayerShooting;

namespace {

// Turns a rate per second into the share of the remaining distance to cover this frame, so the
// motion looks the same at different frame rates. With rate 14 and a frame of 1/60 s it gives 1 -
// exp(-0.233), about 0.21. A delta time of 0 gives 0, so nothing moves while time stands still.
float Approach(float rate) { return std::clamp(1.f - std::exp(-rate * engine::Time::deltaTime()), 0.f, 1.f); }

// The game-speed buff of the stages page.
bool GameSpeedBuffActiveForRunner() { return Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi(); }
float GameSpeedBuffFireRateMultiplier() { return Managers::GameSpeedBonusModel::GetActiveFireRateMultiplier(); }

}  // namespace

// Follow.

float PetMovement::ComputeWorldXExcess(float _goalX, float _minX, float _maxX) {
    // The result is a distance without a sign, so both sides of the track lift the pet alike: with
    // a range of -5 to 5, 7 gives 2 and -6.5 gives 1.5.
    if (_goalX > _maxX) return _goalX - _maxX;
    if (_goalX < _minX) return _minX - _goalX;
    return 0.f;
}

// Works out where the pet wants to be and turns the part of X outside the range into extra height
// and depth. The X of the result is not clamped; both callers do that. With false it also advances
// the smoothed extras by one frame, so a second such call in the same frame would speed the
// smoothing up. Without a target it returns the present position.
glm::vec3 PetMovement::ComputeFollowGoalWorldPosition(bool _immediateDistribution) {
    engine::Transform* target = FollowTarget.get();
    if (!target) return transform()->position();
    const glm::quat rotation = target->rotation();
    const float rawX = target->position().x + (rotation * followOffset).x;
    const float excess = ComputeWorldXExcess(rawX, minX, maxX);
    const float wantY = excess * excessToLocalY;
    const float wantZ = excess * excessToLocalZ;
    if (_immediateDistribution) {
        // A snap must not ease in, so the extras jump to their wanted values and later frames
        // continue from there.
        smoothExtraLocalY = wantY;
        smoothExtraLocalZ = wantZ;
    } else {
        const float k = Approach(clampDistributeSmoothing);
        smoothExtraLocalY += (wantY - smoothExtraLocalY) * k;
        smoothExtraLocalZ += (wantZ - smoothExtraLocalZ) * k;
    }
    // The extras are added before the rotation, so they act along the target's own axes and turn
    // with it.
    return target->position() +
           rotation * glm::vec3(followOffset.x, followOffset.y + smoothExtraLocalY, followOffset.z + smoothExtraLocalZ);
}

// Places the pet at its goal in one step, for moments when gliding there would show, such as a
// level load. The target has to be set first, otherwise nothing happens.
void PetMovement::SnapToFollowOffset() {
    if (!FollowTarget) return;
    glm::vec3 goal = ComputeFollowGoalWorldPosition(true);
    goal.x = std::clamp(goal.x, minX, maxX);
    transform()->SetPosition(goal);
}

// Runs after the Update calls of the frame, so it follows where the target has moved to in this
// frame. Without a target the pet stays where it is.
void PetMovement::LateUpdate() {
    if (!FollowTarget) return;
    const glm::vec3 goal = ComputeFollowGoalWorldPosition(false);
    const glm::vec3 current = transform()->position();
    glm::vec3 next = current + (goal - current) * Approach(positionSmoothing);
    // The goal can lie outside the range, so the blended position is clamped as well. With the
    // target at X = 9 and the default offset the goal is 8, and the pet stops at 5 while it rises
    // by up to 0.6.
    next.x = std::clamp(next.x, minX, maxX);
    transform()->SetPosition(next);
}

// Shooting.

void PetShootController::Awake() { Companion::FindChildIfUnset(bulletSpawnPoint, transform(), "BulletSpawnPoint"); }

void PetShootController::OnEnable() {
    looping = true;
    // Makes the first pass due at once, without the rest of a wait left from before the component
    // was disabled.
    untilNextPass = 0.f;
}

void PetShootController::OnDisable() {
    // Leave to shoot does not survive a disable; it has to be given again through StartShooting or
    // the controller's sync.
    canShoot = false;
    looping = false;
}

// Without a row the rate is 0, which GetShotInterval turns into the idle wait instead of a
// division by zero. While the VIP offer and the game-speed buff are both active, the VIP stacking
// multiplier takes the place of the buff's own multiplier; the two are not multiplied together
// here. The passive skills' multiplier applies in both cases.
float PetShootController::GetFireRate() const {
    const float base = activePetSettings ? activePetSettings->FireRate() : 0.f;
    const VIPOfferManager* vip = VIPOfferManager::TryGetInstance();
    const float multiplier = vip && vip->IsOfferActive() && GameSpeedBuffActiveForRunner()
                                 ? vip->GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive()
                                 : GameSpeedBuffFireRateMultiplier();
    return base * multiplier * Managers::SkillManager::GetPassiveGameSpeedBlendMultiplierForFireRate();
}

float PetShootController::GetShotInterval(float _rate) { return Companion::ShotInterval(_rate); }

// One pass of the fire loop: a shot when allowed, then a wait of scaled time.
void PetShootController::Update() {
    // The wait is set after each due pass, whether or not a shot was fired, so leave to shoot
    // takes effect at the next pass and not at once. A changed rate likewise counts from the next
    // wait on: at rate 4 the passes are 0.25 s apart.
    if (!Companion::FireLoopTurnDue(looping, untilNextPass)) return;
    if (canShoot && activePetSettings) FireOnce();
    untilNextPass = GetShotInterval(GetFireRate());
}

// Looks for a bullet row with the very same prefab first and falls back to one whose prefab has
// the same name, so a separately loaded object of that name still matches. An empty string means
// that no row was found.
std::string PetShootController::TryResolveBulletPoolId(const engine::GameObject* _petBulletPrefab) {
    if (!_petBulletPrefab) return std::string();
    DB_WeaponBullet* row =
        DB_WeaponBullet::FindEntity([&](DB_WeaponBullet* b) { return b->Prefab() == _petBulletPrefab; });
    if (!row)
        row = DB_WeaponBullet::FindEntity(
            [&](DB_WeaponBullet* b) { return b->Prefab() && b->Prefab()->name() == _petBulletPrefab->name(); });
    return row ? row->Id().ToString() : std::string();
}

Weapons::WeaponController* PetShootController::GetPlayerWeapon() { return Companion::GetSquadLeadWeapon(); }

// The pet's damage scales with the squad's weapon: a multiplier of 0.5 and a weapon damage of 40
// give 20. The range comes from the pet's row, and from the weapon only when there is no row.
Bullets::BulletWeaponData PetShootController::BuildBulletWeaponData(const Weapons::WeaponController* _weapon) const {
    const float multiplier = activePetSettings ? activePetSettings->DamageMultiplier() : 1.f;
    return Companion::ShotData(
        _weapon ? multiplier * _weapon->GetDamage() : 0.f,
        activePetSettings ? activePetSettings->FireRange() : (_weapon ? _weapon->GetRange() : 0.f));
}

// Each missing piece ends the attempt without a shot. The two setup mistakes, no bullet prefab and
// no matching pool, are logged; a missing spawn point, pool manager or weapon is passed over
// silently.
void PetShootController::FireOnce() {
    Pooling::BulletPoolManager* pools = Companion::LiveBulletPools();
    if (!bulletSpawnPoint || !pools || !activePetSettings) return;
    if (!activePetSettings->BulletPrefab()) {
        LogSystem::LogWarning("PetShootController", "DB_PetSettings.BulletPrefab is not assigned.");
        return;
    }
    const std::string poolId = TryResolveBulletPoolId(activePetSettings->BulletPrefab());
    if (poolId.empty()) {
        LogSystem::LogWarning(
            "PetShootController",
            "Could not resolve bullet pool id. Assign a prefab that matches a DB_WeaponBullet.Prefab and "
            "BulletPoolManager entry.");
        return;
    }
    Weapons::WeaponController* weapon = GetPlayerWeapon();
    // The weapon's damage is the base of the pet's, so without a weapon there is nothing to fire
    // with.
    if (!weapon) return;
    if (!Companion::FirePooledBullet(*pools, poolId, *bulletSpawnPoint, BuildBulletWeaponData(weapon))) return;
    // Reached only after a bullet has left, so listeners can count on a real shot.
    OnFired.Invoke();
}

// The controller.

const glm::vec3 PetController::PetMenuPhaseContainerEuler{0.f, 180.f, 0.f};

PetController* PetController::TryFindInstance() { return Companion::FindCompanion<PetController>(); }

void PetController::Awake() {
    petMovement = gameObject()->GetComponent<PetMovement>();
    petShootController = gameObject()->GetComponent<PetShootController>();
    Companion::FindChildIfUnset(container, transform(), "Container");
    // The scale at this moment is the base for each later reset and restore, so it must be read
    // before a tween touches the container.
    if (container) petContainerBaseLocalScale = container->localScale();
}

// Subscribes once per enable, guarded by the listening flag, and only in play mode. The handlers
// capture this, so OnDisable has to drop them again.
void PetController::OnEnable() {
    if (!engine::Application::isPlaying() || listening) return;
    listening = true;
    entitlementSub = PetManager::OnPetEntitlementChanged().SubscribeScoped([this] { HandleEntitlementChanged(); });
    enterZoneSub = PlayerController::OnEnterCleaningZone.SubscribeScoped([this] { HandleEnterCleaningZone(); });
    exitZoneSub = PlayerController::OnExitCleaningZone.SubscribeScoped([this] { HandleExitCleaningZone(); });
    scaleDownSub =
        PlayerController::OnFinishGameScaleDownStarted.SubscribeScoped([this] { HandleFinishScaleDownStarted(); });
    // A start is passed on only when a pet is active and the anchor lets it mirror the squad,
    // while a stop is passed on without conditions.
    startedSub = PlayerShooting::OnShootingStarted().SubscribeScoped([this] {
        if (petShootController && CanPetMirrorPlayerShooting() && PetManager::HasInstance() &&
            PetManager::IsPetActive())
            petShootController->StartShooting();
    });
    stoppedSub = PlayerShooting::OnShootingStopped().SubscribeScoped([this] { StopShooting(); });
    // The zone, entitlement and shooting subscriptions above stay in place even when level
    // notifications cannot be had.
    if (!Companion::LevelNotificationsAvailable()) return;
    // The three listeners are built at the first enable and reused by later ones; disabling drops
    // only the subscriptions.
    if (!levelLoadListener) {
        levelLoadListener = [this](const Core::EventPayload*) { HandleLevelLoad(); };
        levelStartListener = [this](const Core::EventPayload*) { HandleLevelStart(); };
        levelFinishListener = [this](const Core::EventPayload*) { OnLevelFinishStopPetOnly(); };
    }
    levelListenings = Companion::ListenToLevel(levelLoadListener, levelStartListener, levelFinishListener);
}

void PetController::Start() { SyncPetShootingToPlayer(); }

void PetController::OnDisable() {
    // When OnEnable returned early there is nothing to undo.
    if (!listening) return;
    listening = false;
    for (engine::ScopedSubscription* s :
         {&entitlementSub, &enterZoneSub, &exitZoneSub, &scaleDownSub, &startedSub, &stoppedSub})
        s->Reset();
    feedbacks.ForgetAll();
    levelListenings.clear();
}

void PetController::StopShooting() {
    if (petShootController) petShootController->StopShooting();
}

// Brings the scene in line with the active pet and may be called repeatedly. A model that is
// already there stays, even if the active row has changed; only the shooter gets the new row. The
// follow target is set anew each time, because the level finish clears it.
void PetController::TrySpawnOrUpdatePetVisual() {
    DB_PetSettings* active = PetManager::GetActivePet();
    if (!active) {
        ClearPetVisualWithoutDestroyFeedback();
        return;
    }
    if (!active->PetPrefab()) {
        // Returns before the shooter is touched, so the model and row already in use remain.
        LogSystem::LogWarning("PetController", "PetPrefab is null on active DB_PetSettings row.");
        return;
    }
    if (!spawnedPetVisual) {
        spawnedPetVisual = Companion::SpawnVisual(active->PetPrefab(), container ? container : transform());
    }
    if (petMovement)
        if (PlayerController* player = Companion::FindPlayer()) petMovement->SetFollowTarget(player->transform());
    if (petShootController) petShootController->Initialize(active);
}

// Removes the model at once, whereas Cleanup lets the destroy animation play first.
void PetController::ClearPetVisualWithoutDestroyFeedback() {
    ForgetSpawnHandler();
    StopShooting();
    if (petMovement) petMovement->ClearFollowTarget();
    DestroySpawnedVisualImmediate();
}

void PetController::DestroySpawnedVisualImmediate() {
    if (spawnedPetVisual) engine::Destroy(spawnedPetVisual.get());
    // The reference is emptied right away, so a following TrySpawnOrUpdatePetVisual spawns a new
    // model without waiting for the engine to remove the old one.
    spawnedPetVisual = nullptr;
    if (!container) return;
    // Undoes the menu turn and any tweened scale, so the next model starts from a neutral anchor.
    // This happens even when there was no model.
    container->SetLocalEulerAngles(glm::vec3(0.f));
    container->SetLocalScale(petContainerBaseLocalScale);
    petContainerSyncedWithExtraTroopStickGrowth = false;
}

void PetController::ApplyPetContainerFacing() {
    if (!container) return;
    const GameManager* game = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    const bool inRun = game && game->GameState == GameManager::eGameState::Game;
    // The anchor is turned by 180 degrees only with an active pet outside the run. Without a
    // GameManager the state counts as outside the run.
    container->SetLocalEulerAngles(!PetManager::IsPetActive() || inRun ? glm::vec3(0.f) : PetMenuPhaseContainerEuler);
}

bool PetController::CanPetMirrorPlayerShooting() const { return Companion::CanMirrorSquadShooting(container); }

// Copies the squad's present state into the flag. The shooting notifications report only changes,
// so a squad that is already firing when a pet becomes active would otherwise go unnoticed.
void PetController::SyncPetShootingToPlayer() {
    if (!petShootController) return;
    const PlayerController* player = Companion::FindPlayer();
    const PlayerShooting* shooting = player ? player->GetPlayerShooting() : nullptr;
    petShootController->canShoot = PetManager::HasInstance() && PetManager::IsPetActive() && shooting &&
                                   CanPetMirrorPlayerShooting() && shooting->IsShooting();
}

// Animations.

void PetController::ForgetSpawnHandler() { feedbacks.ForgetSpawn(); }

void PetController::PlayIdle() {
    if (fbIdle && spawnedPetVisual) fbIdle->PlayAnimation();
}

void PetController::PlaySpawnThenIdleSequence() {
    if (spawnedPetVisual) feedbacks.PlaySpawnThenIdle(fbSpawn, [this] { PlayIdle(); });
}

void PetController::PlayDestroyThen(std::function<void()> _onComplete) {
    feedbacks.PlayDestroyThen(fbDestroy, std::move(_onComplete));
}

// Following and shooting stop at once, but the model lives until the destroy animation reports its
// end; that callback then removes it and resets the anchor.
void PetController::Cleanup() {
    ForgetSpawnHandler();
    StopShooting();
    if (petMovement) petMovement->ClearFollowTarget();
    if (spawnedPetVisual) PlayDestroyThen([this] { DestroySpawnedVisualImmediate(); });
}

// Notifications.

void PetController::HandleLevelLoad() {
    petContainerSyncedWithExtraTroopStickGrowth = false;
    if (container) container->SetLocalScale(petContainerBaseLocalScale);
    TrySpawnOrUpdatePetVisual();
    ApplyPetContainerFacing();
    if (spawnedPetVisual && PetManager::IsPetActive()) PlaySpawnThenIdleSequence();
    if (petMovement) petMovement->SnapToFollowOffset();
    StopShooting();
}

// Spawns again if needed, so a pet is present even when the load step did not produce one. The
// sync also runs without a pet and then clears the flag.
void PetController::HandleLevelStart() {
    if (PetManager::IsPetActive()) {
        TrySpawnOrUpdatePetVisual();
        if (petMovement) petMovement->SnapToFollowOffset();
        if (fbTurnAround) fbTurnAround->PlayAnimation();
    }
    SyncPetShootingToPlayer();
}

// The model stays in view where it is: without a target LateUpdate no longer moves it.
void PetController::OnLevelFinishStopPetOnly() {
    ForgetSpawnHandler();
    StopShooting();
    if (petMovement) petMovement->ClearFollowTarget();
}

void PetController::HandleFinishScaleDownStarted() {
    ForgetSpawnHandler();
    StopShooting();
    if (petMovement) petMovement->ClearFollowTarget();
    // No completion is passed, so the animation plays but the model object and its reference
    // remain.
    if (spawnedPetVisual) PlayDestroyThen(nullptr);
}

void PetController::HandleEntitlementChanged() {
    if (!PetManager::IsPetActive()) {
        Cleanup();
        return;
    }
    TrySpawnOrUpdatePetVisual();
    ApplyPetContainerFacing();
    PlaySpawnThenIdleSequence();
    SyncPetShootingToPlayer();
}

void PetController::HandleEnterCleaningZone() {
    StopShooting();
    // The anchor is hidden only after the destroy animation, so the animation can be seen. There
    // is no check for a model, so an empty anchor is hidden too.
    PlayDestroyThen([this] {
        if (container) container->gameObject()->SetActive(false);
    });
}

// The anchor has to be active again before the spawn animation plays under it. Shooting is not
// resumed here; it waits for the squad's next start or the next sync.
void PetController::HandleExitCleaningZone() {
    if (container) container->gameObject()->SetActive(true);
    PlaySpawnThenIdleSequence();
}

// Anchor scale with the squad's extra troops.

void PetController::TweenPetContainerStickGrowthScaleDown(float _duration, tween::Ease _ease) {
    if (!container || !PetManager::IsPetActive()) return;
    // Remembers that the anchor was shrunk, which is what allows the later restore.
    petContainerSyncedWithExtraTroopStickGrowth = true;
    tween::DOKill(container);
    tween::DOScale(container, 0.f, _duration).SetEase(_ease).SetLink(container->gameObject());
}

void PetController::TweenPetContainerScaleAfterRailLanding(float _uniformRestoreMultiplier, float _duration,
                                                           tween::Ease _ease) {
    // Without a scale-down before it, a rail landing leaves the scale alone. The flag is used up
    // even if the pet has ended in the meantime.
    if (!petContainerSyncedWithExtraTroopStickGrowth || !container) return;
    petContainerSyncedWithExtraTroopStickGrowth = false;
    if (!PetManager::IsPetActive()) return;
    // Stops a shrink that is still running, since two tweens would otherwise write the same scale.
    tween::DOKill(container);
    // The target is taken from the recorded base and not from the present scale, which may be 0:
    // base 1 with multiplier 1.5 ends at 1.5.
    tween::DOScale(container, petContainerBaseLocalScale * _uniformRestoreMultiplier, _duration)
        .SetEase(_ease)
        .SetLink(container->gameObject());
}

}  // namespace Vexa::Game::Components::Pet
