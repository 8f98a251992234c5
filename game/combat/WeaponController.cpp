/*
 * Turns the bound weapons row and the bonus sources into live stats, and fires pooled bullets that
 * carry them. Shots start in FireFromAnimation, gated by canShoot, equipped and the frame number,
 * or in TriggerFire, which plays the fire feedback and picks its timing from the row's fire mode.
 * Both paths meet in the private Fire overloads, which send one bullet at once and schedule the
 * extra ones as coroutines. Waiting coroutines hold a token from ctsShooting, so stopping,
 * disabling or destroying the weapon cancels them, and OnEnable or StartShooting has to supply a
 * new source before delayed shots can run again.
 */
#include "game/combat/WeaponController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "core/CancellationTokenSourceExtensions.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/DB_WeaponBullet.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_RunnerSettings.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/ChildPath.h"
#include "game/combat/CombatMath.h"
#include "game/combat/GearStatAggregator.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerStatEntityCache.h"
#include "game/combat/SkillTests.h"
#include "game/combat/WeaponInteraction.h"
#include "game/finish/SkillManager.h"
#include "game/meta/heroes/HeroManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/tasks/FrameAwaitables.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "events/common/LiveOpsHooks.h"

namespace Vexa::Game::Components::Weapons {

using Core::Utilities::CancellationTokenSourceExtensions;
using Helpers::GearStatAggregator;
using Pooling::BulletPoolManager;
using Qd::Zelvo::Runtime::ZelvoPlayer;
using Stats::PlayerStatEntityCache;

namespace {

// A missing row counts as 0, which is neutral in the sums that use it.
float UpgradeStat(DB_StatParameters* stat) {
    DB_StatsPlayerBase* row = PlayerStatEntityCache::GetBaseStat(stat);
    return row ? row->CurrentValue() : 0.f;
}

float InRunStat(DB_StatParameters* stat) {
    DB_StatsPlayerInLevel* row = PlayerStatEntityCache::GetInLevelStat(stat);
    return row ? row->Value() : 0.f;
}

// The bonus sources that live in other managers (heroes, prestige, blessings, VIP offer, game
// speed bonus) join the formulas here; until the game has them each gives its neutral value.
float HeroNodeBonus(int effect) {
    Managers::HeroManager* heroes = Managers::HeroManager::TryGetInstance();
    return heroes ? heroes->GetEquippedNodeBonus(effect) : 0.f;
}
float PrestigeDamagePercent() {
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    return prestige ? prestige->GetPrestigeDamageMultiplier() : 0.f;
}
float PrestigeCritDamagePercent() {
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    return prestige ? prestige->GetPrestigeCritDamageMultiplier() : 0.f;
}
float BlessingDamageFraction() {
    // The hook may be unset. Its result is a fraction, not a percent: 0.25 adds a quarter, and
    // GetDamage therefore adds it without dividing by 100.
    return LiveOps::LiveOpsHooks::BlessingDamageFraction ? LiveOps::LiveOpsHooks::BlessingDamageFraction() : 0.f;
}
float SkillFireRatePerTroopPercent() { return Managers::SkillManager::GetFireRatePerTroopBonusPercent(); }
float SkillDamagePerTroopPercent() { return Managers::SkillManager::GetDamagePerTroopBonusPercent(); }
float VipFireRateMultiplier() {
    const Managers::VIPOfferManager* vip = Managers::VIPOfferManager::TryGetInstance();
    return vip ? vip->GetFireRateMultiplier() : 1.f;
}
// With the VIP offer and the game-speed buff both on, the VIP stacking bonus stands in for the
// buff's own factor: the stacking multiplier then, else 0.
float VipStackingMultiplierWhenBuffAlsoActive() {
    const Managers::VIPOfferManager* vip = Managers::VIPOfferManager::TryGetInstance();
    // The 0 returned here also tells GetFireRate that nothing stacks, so the buff's own factor
    // applies there.
    if (!vip || !vip->IsOfferActive() || !Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi()) return 0.f;
    return vip->GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive();
}
float GameSpeedFireRateMultiplier() { return Managers::GameSpeedBonusModel::GetActiveFireRateMultiplier(); }
float PassiveGameSpeedFireRateMultiplier() {
    return Managers::SkillManager::GetPassiveGameSpeedBlendMultiplierForFireRate();
}

// Effect numbers handed to GetEquippedNodeBonus; they have to agree with the numbering used there.
constexpr int kHeroDamage = 0;
constexpr int kHeroCritDamage = 1;
constexpr int kHeroFireRate = 2;

float RunnerFireRatePercent() {
    DB_RunnerSettings* settings = DB_RunnerSettings::E_Default();
    return settings ? settings->FireRateMultiplier() : 0.f;
}

tasks::CancellationToken CancelledToken() {
    // The source is created and cancelled once, on first use, and later calls hand out its token
    // again.
    static tasks::CancellationTokenSource& source = []() -> tasks::CancellationTokenSource& {
        auto& s = engine::ProcessState::Make<tasks::CancellationTokenSource>();
        s.Cancel();
        return s;
    }();
    return source.Token();
}

}  // namespace

DB_Weapons* WeaponController::WeaponRow() const { return dynamic_cast<DB_Weapons*>(Entity()); }

// Takes the first row whose stat is the same object, compared by pointer. A stat the weapon lacks
// gives 0, which makes the multiplied stats 0 but still lets the added chances grow from upgrades.
float WeaponController::WeaponStat(DB_StatParameters* _stat) const {
    DB_Weapons* weapon = WeaponRow();
    if (!weapon || !_stat) return 0.f;
    for (DB_WeaponStats* row : weapon->WeaponStats())
        if (row && row->Stat() == _stat) return row->Value();
    return 0.f;
}

float WeaponController::GetFireRate() const {
    // These bonuses are percent points that add up before they multiply, while the factors further
    // down multiply one another. With a base of 2, 50 points in all, a VIP factor of 1.5 and a
    // runner bonus of 20, the rate is 2 * 1.5 * 1.5 * 1.2 = 5.4 before the remaining factors.
    DB_StatParameters* kind = DB_StatParameters::E_FireRate();
    const float p = UpgradeStat(kind) + InRunStat(kind) + GearStatAggregator::GetFireRateBonusPercent() +
                    HeroNodeBonus(kHeroFireRate) + SkillFireRatePerTroopPercent();
    float r = WeaponStat(kind) * (1.f + p / 100.f);
    float v = VipFireRateMultiplier();
    const float stacking = VipStackingMultiplierWhenBuffAlsoActive();
    const bool stacked = stacking > 0.f;
    if (stacked) v *= stacking;
    r = r * v * (1.f + RunnerFireRatePercent() / 100.f);
    // The buff's factor is left out when the stacking bonus has replaced it, otherwise the buff
    // would count twice.
    if (!stacked) r *= GameSpeedFireRateMultiplier();
    r *= PassiveGameSpeedFireRateMultiplier();
    return GearStatAggregator::ApplyKingGiantTroopFireRateMultiplier(r);
}

float WeaponController::GetDamage() const {
    DB_StatParameters* kind = DB_StatParameters::E_Damage();
    const float p = UpgradeStat(kind) + InRunStat(kind) + PrestigeDamagePercent() +
                    GearStatAggregator::GetDamageBonusPercent() + HeroNodeBonus(kHeroDamage) +
                    SkillDamagePerTroopPercent();
    // The blessing fraction joins the percent sum instead of multiplying it: base 11, blessing
    // 0.25 and 25 points give 11 * 1.5 = 16.5. Rounding up comes last, after the troop multiplier,
    // so if that leaves 16.5 unchanged the damage is 17.
    const float raw = WeaponStat(kind) * (1.f + BlessingDamageFraction() + p / 100.f);
    return std::ceil(GearStatAggregator::ApplyKingGiantTroopDamageMultiplier(raw));
}

float WeaponController::GetRange() const {
    return WeaponStat(DB_StatParameters::E_ShootingRange()) *
           (1.f + GearStatAggregator::GetRangeBonusPercent() / 100.f);
}

// The three parts are added as points, not used as factors: 5 + 10 + 5 gives 20.
float WeaponController::GetCriticalChance() const {
    DB_StatParameters* kind = DB_StatParameters::E_CriticalChance();
    return WeaponStat(kind) + UpgradeStat(kind) + InRunStat(kind);
}

// The base comes from the scene value, not from the weapon's row. With the default base of 2 and
// 50 points of bonus the multiplier is 3.
float WeaponController::GetCriticalMultiplier() const {
    DB_StatParameters* kind = DB_StatParameters::E_CriticalDamage();
    const float p = UpgradeStat(kind) + PrestigeCritDamagePercent() + InRunStat(kind) +
                    GearStatAggregator::GetCriticalDamageBonusPercent() + HeroNodeBonus(kHeroCritDamage);
    return CriticalDamageMultiplierBase * (1.f + p / 100.f);
}

float WeaponController::GetMultiShotChance() const {
    DB_StatParameters* kind = DB_StatParameters::E_MultiShotChance();
    // The clamp keeps the sum a valid percent for the roll in Fire, however far the upgrades go.
    return std::clamp(WeaponStat(kind) + UpgradeStat(kind) + InRunStat(kind), 0.f, 100.f);
}

float WeaponController::GetPierceChance() const {
    DB_StatParameters* kind = DB_StatParameters::E_PierceShotChance();
    return std::clamp(WeaponStat(kind) + UpgradeStat(kind) + InRunStat(kind), 0.f, 100.f);
}

bool WeaponController::IsSkillActive(std::string_view _skillName) { return SkillTests::IsSkillActive(_skillName); }

BulletWeaponData WeaponController::BuildBulletWeaponData() const {
    BulletWeaponData data;
    const float pierce = GetPierceChance();
    // FireOne builds this record for each bullet, so every extra bullet gets its own pierce roll.
    // The tests before RollPercent spare the roll when the PiercingShot skill is active or the
    // chance is 0; the flag is then false.
    data.PierceThisShot = !IsSkillActive("PiercingShot") && pierce > 0.f && SkillTests::RollPercent(pierce);
    data.Damage = GetDamage();
    data.Range = GetRange();
    data.CriticalMultiplier = GetCriticalMultiplier();
    data.CriticalChance = GetCriticalChance();
    data.ApplyCharacterSkills = true;
    return data;
}

void WeaponController::Spawn() {
    if (ZelvoPlayer* fb = fbSpawn.get()) fb->PlayAnimation();
}

void WeaponController::Evolve(DB_Weapons* _weapon) {
    if (ZelvoPlayer* fb = fbEvolve.get()) fb->PlayAnimation();
    // From here on the getters, the bullet pool and the fire mode follow the new row, since they
    // read it through WeaponRow on each call.
    SetEntity(_weapon);
}

void WeaponController::Equip() {
    equipped = true;
    if (Characters::CharacterManager* character = CharacterManager())
        if (WeaponInteraction* interaction = character->weaponInteraction.get()) interaction->ToggleInteraction(true);
}

void WeaponController::Unequip() {
    if (Characters::CharacterManager* character = CharacterManager())
        if (WeaponInteraction* interaction = character->weaponInteraction.get()) interaction->ToggleInteraction(false);
    equipped = false;
}

void WeaponController::StartShooting() {
    canShoot = true;
    // A source that is still live is kept, so starting again after PauseShooting does not drop
    // extra shots that are already waiting.
    if (!ctsShooting || ctsShooting->IsCancellationRequested()) {
        CancellationTokenSourceExtensions::CancelAndDispose(ctsShooting);
        ctsShooting.emplace();
    }
}

void WeaponController::ResumeShooting() { StartShooting(); }

// Unlike PauseShooting, which only clears the flag, this also cancels the extra shots still
// waiting.
void WeaponController::StopShooting() {
    canShoot = false;
    CancellationTokenSourceExtensions::CancelAndDispose(ctsShooting);
}

Characters::CharacterManager* WeaponController::CharacterManager() const {
    // A failed search leaves the ref empty, so the next call looks again; this matters when the
    // weapon is asked before it has been parented to a character.
    if (!_characterManager) _characterManager = GetComponentInParent<Characters::CharacterManager>();
    return _characterManager.get();
}

// The character's own spawn point wins over the weapon's firePoint. The result is null when
// neither is set, so callers test it before firing.
engine::Transform* WeaponController::BulletSpawnPoint() const {
    if (Characters::CharacterManager* character = CharacterManager())
        if (engine::Transform* spawn = character->bulletSpawnPoint.get()) return spawn;
    return firePoint.get();
}

eBulletMovementType WeaponController::bulletMovement() const {
    DB_Weapons* weapon = WeaponRow();
    DB_WeaponBullet* bullet = weapon ? weapon->Bullet() : nullptr;
    return bullet ? bullet->MovementType() : eBulletMovementType::Straight;
}

engine::Transform* WeaponController::Transform() const { return transform(); }

tasks::CancellationToken WeaponController::ShootingToken() const {
    // Without a source the caller gets a token that is already cancelled, so a delayed shot ends
    // instead of running with nothing able to stop it.
    return ctsShooting ? ctsShooting->Token() : CancelledToken();
}

std::string WeaponController::BulletPoolId() const {
    DB_Weapons* weapon = WeaponRow();
    DB_WeaponBullet* bullet = weapon ? weapon->Bullet() : nullptr;
    return bullet ? bullet->Id().ToString() : std::string();
}

void WeaponController::FireFromAnimation() {
    if (!canShoot || !equipped) return;
    engine::Transform* spawn = BulletSpawnPoint();
    if (!spawn) return;
    const int frame = engine::Time::frameCount();
    // Several animation events in one frame produce a single shot. The frame is stored only after
    // the checks above pass, so a refused call does not use it up, and the starting value of -1
    // matches no real frame.
    if (frame == lastFireFromAnimationFrame) return;
    lastFireFromAnimationFrame = frame;
    Fire(spawn->position());
    Player::PlayerShooting::NotifyPlayerFiredFromAnimation();
}

void WeaponController::Fire(const glm::vec3& _position) {
    engine::Transform* spawn = BulletSpawnPoint();
    if (!spawn) return;
    glm::vec3 forward = spawn->forward();
    const eBulletMovementType movement = bulletMovement();
    // Lobbed bullets start tilted by throwAngle degrees around the right axis. With forward (0, 0,
    // 1), right (1, 0, 0) and an angle of 30, the negative sign gives about (0, 0.5, 0.87), so the
    // shot rises.
    if (movement == eBulletMovementType::Physics || movement == eBulletMovementType::Arc)
        forward = glm::angleAxis(glm::radians(-throwAngle), spawn->right()) * forward;
    Fire(_position, Bullets::LookRotation(forward, spawn->up()));
}

// Returns false when no bullet could be had, which lets Fire skip the extras. The stats are built
// only once a bullet is in hand, and the source weapon is set before the bullet starts.
bool WeaponController::FireOne(const std::string& _poolId, const glm::vec3& _position, const glm::quat& _direction) {
    BulletPoolManager* pools = BulletPoolManager::Instance();
    if (!pools) return false;
    auto* bullet = pools->Get<Bullets::BulletController>(_poolId, _position, _direction);
    if (!bullet) return false;
    const BulletWeaponData data = BuildBulletWeaponData();
    bullet->SetSourceWeapon(this);
    bullet->Fire(data, _position, _direction);
    return true;
}

void WeaponController::Fire(const glm::vec3& _position, const glm::quat& _direction) {
    if (!BulletSpawnPoint()) return;
    if (!FireOne(BulletPoolId(), _position, _direction)) return;
    // These extras come on top of the skill shots below: 2 of them leave after 0.05 and 0.1
    // seconds.
    const int extra = SkillTests::ExtraBulletsPerShot();
    for (int i = 1; i <= extra; ++i) FireMultiShotDelayed(_position, _direction, 0.05f * static_cast<float>(i));
    // TripleShot takes precedence over DoubleShot, and the multishot chance is rolled only when
    // neither is active. With TripleShot and one extra from above, four bullets leave at 0, 0.05,
    // 0.1 and 0.2 seconds.
    if (IsSkillActive("TripleShot")) {
        FireMultiShotDelayed(_position, _direction, 0.1f);
        FireMultiShotDelayed(_position, _direction, 0.2f);
    } else if (IsSkillActive("DoubleShot")) {
        FireMultiShotDelayed(_position, _direction, 0.1f);
    } else {
        const float chance = GetMultiShotChance();
        if (chance > 0.f && SkillTests::RollPercent(chance)) FireMultiShotDelayed(_position, _direction, 0.1f);
    }
}

// Position and direction are taken by value because the coroutine outlives the caller's
// references. The token is fetched now, so a later stop reaches this shot even if shooting has
// restarted by then.
void WeaponController::FireMultiShotDelayed(glm::vec3 _position, glm::quat _direction, float _delay) {
    DOFireMultiShotDelayed(_position, _direction, _delay, ShootingToken()).Forget();
}

tasks::Task<> WeaponController::DOFireMultiShotDelayed(glm::vec3 _position, glm::quat _direction, float _delay,
                                                       tasks::CancellationToken _token) {
    // The weapon can be destroyed during the wait; the ref shows that, where a bare this pointer
    // could not.
    engine::Ref<WeaponController> self(this);
    try {
        // Rounding keeps a float product just under a whole millisecond from losing one: 0.05
        // seconds becomes 50.
        co_await tasks::Delay(static_cast<int>(std::lround(_delay * 1000.f)), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, _token);
    } catch (const tasks::OperationCanceled&) {
        co_return;
    }
    if (!self || _token.IsCancellationRequested() || !BulletSpawnPoint()) co_return;
    // The bullet leaves from the spot and direction of the first shot, but its pool and stats are
    // read now, so an evolution during the wait already counts.
    FireOne(BulletPoolId(), _position, _direction);
}

void WeaponController::TriggerFire() { DOFire(ShootingToken()).Forget(); }

tasks::Task<> WeaponController::DOFire(tasks::CancellationToken _token) {
    engine::Ref<WeaponController> self(this);
    if (ZelvoPlayer* fb = fbFire.get()) fb->PlayAnimation();
    DB_Weapons* weapon = WeaponRow();
    // The mode is read once at the start; without a row the shot is instant.
    const eWeaponFireMode mode = weapon ? weapon->FireMode() : eWeaponFireMode::Instant;
    try {
        switch (mode) {
            case eWeaponFireMode::Charged: co_await DOFireCharged(_token); break;
            case eWeaponFireMode::Thrown: co_await DOFireThrown(_token); break;
            case eWeaponFireMode::Arrow: co_await DOFireArrow(_token); break;
            default: co_await DOFireInstant(_token); break;
        }
        // The weapon may have gone during the awaited shot, so it is tested before going on.
        if (!self) co_return;
        co_await tasks::NextFrame(_token);
    } catch (const tasks::OperationCanceled&) {}
}

tasks::Task<> WeaponController::DOFireInstant(tasks::CancellationToken _token) {
    engine::Ref<WeaponController> self(this);
    // The shot comes before the only wait, so a cancelled token cannot hold it back.
    if (engine::Transform* spawn = BulletSpawnPoint()) Fire(spawn->position());
    co_await tasks::NextFrame(_token);
}

tasks::Task<> WeaponController::DOFireCharged(tasks::CancellationToken _token) { co_await DOFireTimed(_token); }
tasks::Task<> WeaponController::DOFireThrown(tasks::CancellationToken _token) { co_await DOFireTimed(_token); }
tasks::Task<> WeaponController::DOFireArrow(tasks::CancellationToken _token) { co_await DOFireTimed(_token); }

// Charged, thrown and arrow shots leave when the fire feedback reaches fireTime, or when it ended
// first (a frame longer than its rest ends it and puts its time back to 0).
tasks::Task<> WeaponController::DOFireTimed(tasks::CancellationToken _token) {
    engine::Ref<WeaponController> self(this);
    // The ref is tested first because each pass resumes a frame later and then reads members.
    // Without a feedback, or with a fireTime of 0, the loop is skipped and the shot leaves at
    // once. A cancellation during the wait throws out of the loop, so no bullet is fired.
    while (self && fbFire && fbFire->IsPlayingRequested() && fbFire->ElapsedTime() < fireTime)
        co_await tasks::NextFrame(_token);
    if (!self) co_return;
    if (engine::Transform* spawn = BulletSpawnPoint()) Fire(spawn->position());
    co_await tasks::NextFrame(_token);
}

void WeaponController::Awake() {
    // Paths are resolved from this object's own root, so a copy refers to its own children and not
    // to those of its source. They are used once and then dropped; without pending paths the refs
    // stay as they are.
    if (pendingParts) {
        engine::Transform* root = transform();
        auto find = [root](const std::optional<std::string>& path) { return ChildPath::Resolve(root, path); };
        // The unused pointer argument only carries the type, so that T can be deduced at the call.
        // A path that leads nowhere gives null.
        auto component = [&]<typename T>(const std::optional<std::string>& path, T*) -> T* {
            engine::Transform* t = find(path);
            return t ? t->gameObject()->GetComponent<T>() : nullptr;
        };
        container = find(pendingParts->container);
        modelContainer = find(pendingParts->modelContainer);
        firePoint = find(pendingParts->firePoint);
        meshFilter = component(pendingParts->meshFilter, static_cast<engine::MeshFilter*>(nullptr));
        meshRenderer = component(pendingParts->meshRenderer, static_cast<engine::MeshRenderer*>(nullptr));
        fbSpawn = component(pendingParts->fbSpawn, static_cast<ZelvoPlayer*>(nullptr));
        fbEvolve = component(pendingParts->fbEvolve, static_cast<ZelvoPlayer*>(nullptr));
        fbDestroy = component(pendingParts->fbDestroy, static_cast<ZelvoPlayer*>(nullptr));
        fbFire = component(pendingParts->fbFire, static_cast<ZelvoPlayer*>(nullptr));
        pendingParts.reset();
    }
}

void WeaponController::OnEnable() {
    // Ends whatever an earlier source still controlled, then starts with a live one so delayed
    // shots can run.
    CancellationTokenSourceExtensions::CancelAndDispose(ctsShooting);
    ctsShooting.emplace();
    if (ZelvoPlayer* fb = fbSpawn.get())
        if (auto* events = fb->GetZelvoPlayerEvents()) {
            // The callback holds a ref, not this, so a completion that arrives after the weapon is
            // gone does nothing.
            engine::Ref<WeaponController> self(this);
            spawnCompleteHook = events->AddOnCompletePlayingScoped([self] {
                if (self) self->OnSpawnComplete();
            });
        }
}

void WeaponController::OnDisable() {
    CancellationTokenSourceExtensions::CancelAndDispose(ctsShooting);
    // Dropping the subscription here pairs with OnEnable, which subscribes anew each time; a
    // disabled weapon no longer hears its spawn feedback finish.
    spawnCompleteHook.Reset();
}

void WeaponController::OnDestroy() { CancellationTokenSourceExtensions::CancelAndDispose(ctsShooting); }

void WeaponController::EntityChanged() { MB_Weapons::EntityChanged(); }

}  // namespace Vexa::Game::Components::Weapons
