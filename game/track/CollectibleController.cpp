/*
 * Turns hits on a pile into hidden shell children, feedback and XP-carrying shards. OnEnable wires
 * the detectors, the status effects and the shells; OnDamage then hides children, may close the
 * pile, plays the hit effects and starts a coroutine that sends pooled shards out one after
 * another. The shells are shared state: the hit and each finished shard both try to cycle them. A
 * separate path, SpawnPrefabsWithDelay and DOCollectPart, flies CollectiblePart objects to the
 * slider and pays their XP on landing. Disabling drops the subscriptions, but only destruction
 * cancels the delayed spawning.
 */
#include "game/track/CollectibleController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Collectibles.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/HapticManager.h"
#include "game/boot/HitFeedbackFrameGate.h"
#include "game/boot/SoundManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusEffectFxBinder.h"
#include "game/combat/StatusFx.h"
#include "game/inventory/IncrementalManager.h"
#include "game/level/LevelManager.h"
#include "game/track/TrackPlayer.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/CollectiblePileRules.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Collectibles {

using Managers::SoundType;

namespace {

// Pool id by shard template, shared by all piles. A template without a particle component is
// stored with an empty id, so the component lookup is not repeated for it.
std::unordered_map<const engine::GameObject*, std::string>& ShardPoolIds() {
    static auto& ids = engine::ProcessState::Make<std::unordered_map<const engine::GameObject*, std::string>>();
    return ids;
}

// Seconds to whole milliseconds, negatives counted as 0: 0.1 gives 100.
int Milliseconds(float seconds) { return static_cast<int>(std::lround(std::max(0.f, seconds) * 1000.f)); }

glm::quat LookAlong(const glm::vec3& direction) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length also ends in the identity rotation
    // instead of a division by it.
    if (!(len > 1e-5f)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::quatLookAtLH(direction / len, glm::vec3(0.f, 1.f, 0.f));
}

}  // namespace

// CollectiblePart

engine::Rigidbody* CollectiblePart::Body() {
    // Looked up on first use; while no body is found, every call searches again.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb.get();
}

// The body is held kinematic until Break hands it to physics. Health starts full at _maxHealth.
void CollectiblePart::Init(CollectibleController* _controller, float _maxHealth, float _xp) {
    controller = _controller;
    if (engine::Rigidbody* body = Body()) body->SetIsKinematic(true);
    maxHealth = _maxHealth;
    health = _maxHealth;
    xp = _xp;
    if (auto* feedback = fbInteraction.get()) feedback->PlayAnimation();
}

// Overkill is returned as a positive number: 10 health hit for 15 leaves -5, breaks the part and
// returns 5. A hit that takes health to exactly 0 also breaks it, with nothing left over.
float CollectiblePart::ApplyDamage(float _damage) {
    health -= _damage;
    if (health <= 0.f) {
        Break();
        return -health;
    }
    return 0.f;
}

void CollectiblePart::Break() {
    // Detached first, so the pile's own movement or deactivation no longer affects the flying
    // piece. A part without a body is only detached.
    transform()->SetParent(nullptr, true);
    engine::Rigidbody* body = Body();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    const float r = engine::Random::Range(0.75f, 1.5f);
    body->AddForce((transform()->forward() + glm::vec3(0.f, 3.f, 0.f)) * r, engine::ForceMode::Impulse);
    // Drawn into separate locals because the evaluation order of constructor arguments is
    // unspecified; this keeps the order of the random draws fixed.
    const float a = engine::Random::Range(-1.f, 1.f);
    const float b = engine::Random::Range(-1.f, 1.f);
    const float c = engine::Random::Range(-1.f, 1.f);
    const float s = engine::Random::Range(5.f, 15.f);
    body->AddTorque(glm::vec3(a, b, c) * s, engine::ForceMode::Impulse);
}

void CollectiblePart::Collect() {
    if (auto* feedback = fbAnyParticleFinished.get()) feedback->PlayAnimation();
    // Physics is taken off before the part goes back, so a pooled piece does not keep the motion
    // Break gave it.
    if (engine::Rigidbody* body = Body()) body->SetIsKinematic(true);
    Pooling::PoolManager::ReturnOrHide(this);
}

// CollectibleController

CollectibleController::CollectibleController() = default;
// Defined here rather than in the header, where StatusFx and StatusEffectFxBinder are only forward
// declared: unique_ptr needs the complete types to delete them.
CollectibleController::~CollectibleController() = default;

void CollectibleController::InitLevelSettings() {
    if (!engine::Application::isPlaying()) return;
    cachedEra = Vexa::Data::EraTracks::CurrentEra();
}

// A null era is not remembered, so a pile set up before the era is known asks again on the next
// hit.
DB_Era* CollectibleController::Era() {
    if (cachedEra) return cachedEra;
    cachedEra = Vexa::Data::EraTracks::CurrentEra();
    return cachedEra;
}

// The pool id and anchor count only on the first call for a slot. Later calls return the existing
// effect, even if the anchor has since been changed.
Pooling::StatusFx* CollectibleController::Fx(std::unique_ptr<Pooling::StatusFx>& _slot, const char* _poolId,
                                             const engine::Ref<engine::Transform>& _anchor) {
    if (!_slot) _slot = std::make_unique<Pooling::StatusFx>(_poolId, _anchor.get());
    return _slot.get();
}

// Also creates the four status effects when they do not exist yet, which OnEnable relies on before
// it builds the binder. The explosion effect is left out, as it is played as a one-shot.
void CollectibleController::StopStatusVisuals() {
    Fx(flameFx, "StatusFlameFX", flameFxAnchor)->Stop();
    Fx(electricFx, "StatusElectricFX", electricFxAnchor)->Stop();
    Fx(freezeFx, "StatusFreezeFX", freezeFxAnchor)->Stop();
    Fx(toxicFx, "StatusToxicFX", toxicFxAnchor)->Stop();
}

void CollectibleController::StopAllEffects() {
    if (binder) binder->StopAllEffects();
    StopStatusVisuals();
}

void CollectibleController::OnEnable() {
    RunnerObject::OnEnable();
    // The handlers hold a checked reference instead of a bare this, so a call that arrives after
    // the pile is gone does nothing.
    engine::Ref<CollectibleController> self(this);
    if (auto* contact = playerInteractionDetector.get()) {
        interactionHook = contact->ActionOnInteraction.SubscribeScoped([self](Weapons::WeaponInteraction* w) {
            if (self) self->OnPlayerInteraction(w);
        });
        interactionCompleteHook =
            contact->ActionOnInteractionComplete.SubscribeScoped([self](Weapons::WeaponInteraction* w) {
                if (self) self->OnPlayerInteractionComplete(w);
            });
    }
    if (auto* detector = damageDetector.get()) {
        damageHook = detector->ActionOnDamage.SubscribeScoped([self](const Data::Local::DamageData& d) {
            if (self) self->OnDamage(d);
        });
    }
    if (DB_EventBus* levelFinish = DB_EventBus::E_OnLevelFinish())
        levelFinishListening = Core::Managers::EventManager::Listen(levelFinish, [self](const Core::EventPayload*) {
            if (!self) return;
            ++self->levelFinishes;
            self->StopAllEffects();
        });
    // Must come before the binder is made: this call fills the four effect slots whose raw
    // pointers the binder receives.
    StopStatusVisuals();
    if (auto* detector = damageDetector.get()) {
        // Made once and kept over disable and enable, which only unbind and bind it. The effects
        // it points to must therefore not be replaced while it exists.
        if (!binder)
            binder = std::make_unique<Effects::StatusEffectFxBinder>(detector, flameFx.get(), electricFx.get(),
                                                                     freezeFx.get(), toxicFx.get());
        binder->Bind();
    }
    // A pile that is enabled again starts open, with its shells set up anew from the scene roots.
    closed = false;
    shells.layer1 = breakLayerRoot;
    shells.layer2 = breakLayerRootSecondary;
    shells.core = breakInnerCoreRoot;
    shells.cycle = breakLayerMaterialCycle;
    shells.Initialize(hideOneLayerChildPerHit);
    // Later turns are added to the angle the visual has now, so the first hit does not snap it to
    // another heading.
    if (auto* visualRoot = breakMainVisualRoot.get()) targetAngleY = visualRoot->eulerAngles().y;
}

// Subscriptions go first, then the effects and the turn. The lifetime token is left alone, so
// shards already queued by a closing hit can still be sent.
void CollectibleController::OnDisable() {
    RunnerObject::OnDisable();
    interactionHook.Reset();
    interactionCompleteHook.Reset();
    damageHook.Reset();
    levelFinishListening.Reset();
    if (binder) binder->Unbind();
    StopStatusVisuals();
    rotateTween.Kill();
    rotateTween = {};
}

// Cancelling the token ends the coroutines waiting between two spawns; tweens on this object and
// its transform are then killed.
void CollectibleController::OnDestroy() {
    lifetime.Cancel();
    tween::Kill(gameObject());
    tween::Kill(transform());
    RunnerObject::OnDestroy();
}

// The detector is switched off at the first contact, so the same pile does not report further ones
// while the interaction runs.
void CollectibleController::OnPlayerInteraction(Weapons::WeaponInteraction*) {
    StopAllEffects();
    if (auto* contact = playerInteractionDetector.get()) contact->ToggleActivation(false);
}

void CollectibleController::OnPlayerInteractionComplete(Weapons::WeaponInteraction*) { gameObject()->SetActive(false); }

// Asks the shells whether they are used up. The closed flag lets this deactivate the object only
// once until the next OnEnable.
void CollectibleController::TryCloseAfterAllBreakChildrenConsumed() {
    if (closed || !shells.ShouldClose()) return;
    closed = true;
    gameObject()->SetActive(false);
}

// Replaces the running turn with one to the absolute targetAngleY. Because the target, not the
// current angle, collects the steps, quick hits that interrupt each other lose no rotation.
void CollectibleController::RotateBreakMainVisual() {
    engine::Transform* visualRoot = breakMainVisualRoot.get();
    if (!visualRoot) return;
    rotateTween.Kill();
    const glm::vec3 angles = visualRoot->eulerAngles();
    rotateTween =
        tween::DORotate(visualRoot, glm::vec3(angles.x, targetAngleY, angles.z), std::fabs(breakMainVisualRotateSpeed))
            .SetEase(tween::Ease::Linear)
            .SetLink(gameObject());
    rotateTween.OnComplete([this] { rotateTween = {}; });
}

// Order matters here: hiding fills hiddenThisHit, which later gives the shards their starting
// places, and the cycle is tried last. Closing the pile does not end the method, so the hit that
// uses it up still sends its shards.
void CollectibleController::OnDamage(const Data::Local::DamageData& _damageData) {
    const int h = CollectiblePileRules::HiddenChildrenForDamage(_damageData.Damage);
    hiddenThisHit.clear();
    // Shard i spawns at hidden child min(i, size - 1) and a hit sends at most maxPrefabCount
    // shards: only those places are kept, as a strong hit can hide hundreds over the cycles.
    const std::size_t places = static_cast<std::size_t>(std::max(1, maxPrefabCount));
    if (h > 0) {
        const int hidden = shells.HideForHit(h, places, hiddenThisHit);
        TryCloseAfterAllBreakChildrenConsumed();
        if (hidden > 0) {
            // One step for each hidden child: with the default step, 3 children add about 41.5
            // degrees.
            targetAngleY += breakMainVisualRotateStepY * static_cast<float>(hidden);
            RotateBreakMainVisual();
        }
    } else {
        // A hit too weak to hide a child can still close a pile whose shells are already used up.
        TryCloseAfterAllBreakChildrenConsumed();
    }
    SpawnHitParticleEffect(_damageData);
    if (_damageData.IsExplosionShotActive) Fx(explosionFx, "ExplosiveShotFX", explosionFxAnchor)->PlayOneShot();
    // Sound and haptic pass or fail the gate together; the hit animation and the shards below do
    // not depend on it.
    if (Managers::HitFeedbackFrameGate::TryPass(SoundType::HitCollectible)) {
        if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::HitCollectible);
        if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::HitCollectible);
    }
    if (auto* feedback = fbGetDamage.get()) feedback->PlayAnimation();

    DB_Era* era = Era();
    // From here on, a missing era, template or pool id ends the hit without shards and without
    // trying a shell cycle.
    if (!era) return;
    std::vector<DB_Collectibles*> rows;
    era->FillCollectibles(rows);
    // Only the era's first collectible row supplies the shard template.
    engine::GameObject* shardTemplate = rows.empty() || !rows.front() ? nullptr : rows.front()->collectedPart();
    if (!shardTemplate) return;
    auto& ids = ShardPoolIds();
    auto it = ids.find(shardTemplate);
    if (it == ids.end()) {
        auto* particle = shardTemplate->GetComponent<CollectibleParticleController>();
        it = ids.emplace(shardTemplate, particle ? particle->PoolId() : std::string()).first;
    }
    if (it->second.empty()) return;

    float collectedPartXp = 0.f;
    std::vector<DB_LevelPrefab*> levels;
    era->FillLevelPrefab(levels);
    // Without level rows, or with a null row at the index, the XP stays 0 and is passed on as
    // such.
    if (!levels.empty()) {
        DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        const int index = CalculateLevelPrefabIndex(progress ? progress->CurrentLevelIndex() : 0, era,
                                                    static_cast<int>(levels.size()));
        if (DB_LevelPrefab* row = levels[static_cast<std::size_t>(index)]) collectedPartXp = row->CollectedPartXP();
    }
    const ShardBatch batch = CollectiblePileRules::Shards(_damageData.Damage, collectedPartXp, maxPrefabCount,
                                                          GetCollectedPartXpTroopMultiplier());
    // The list of hidden children is copied into the coroutine, because the next hit clears the
    // member while shards of this one may still be waiting.
    SpawnCollectibleParticles(it->second, batch.count, batch.xpEach, hiddenThisHit, lifetime.Token()).Forget();
    // Tried at once for the case where nothing is pending, and again as each shard finishes.
    shells.TryCycleWhenLayer1Processed();
}

// Picks one particle by the first matching flag, in the order burn, electric, freeze, toxic,
// explosion. If the matching status effect is already active, no particle is spawned at all, not
// even for a later flag or the default.
void CollectibleController::SpawnHitParticleEffect(const Data::Local::DamageData& _damageData) {
    auto* pool = Pooling::PoolManager::Instance();
    if (!pool) return;
    std::string id;
    if (_damageData.IsBurnShotActive) {
        if (Fx(flameFx, "StatusFlameFX", flameFxAnchor)->IsActive()) return;
        id = "BurnHitParticle";
    } else if (_damageData.IsElectricShotActive) {
        if (Fx(electricFx, "StatusElectricFX", electricFxAnchor)->IsActive()) return;
        id = "ElectricHitParticle";
    } else if (_damageData.IsFreezeShotActive) {
        if (Fx(freezeFx, "StatusFreezeFX", freezeFxAnchor)->IsActive()) return;
        id = "FreezeHitParticle";
    } else if (_damageData.IsToxicShotActive) {
        if (Fx(toxicFx, "StatusToxicFX", toxicFxAnchor)->IsActive()) return;
        id = "ToxicHitParticle";
    } else if (_damageData.IsExplosionShotActive) {
        // Explosions share the burn particle but have no active check, so each such hit can show
        // it.
        id = "BurnHitParticle";
    } else {
        id = hitParticleEffectPoolId;
    }
    if (id.empty()) return;
    try {
        auto* effect =
            pool->Get<Pooling::PoolableParticleEffect>(id, _damageData.HitPoint, LookAlong(_damageData.HitNormal));
        if (effect) effect->gameObject()->SetActive(true);
    } catch (const std::out_of_range&) {
        // No pool for that effect in this scene.
    }
}

// Sends _count shards, each carrying _xp, with spawnDelay between them. The id, list and token are
// taken by value since the coroutine outlives the call that started it.
tasks::Task<> CollectibleController::SpawnCollectibleParticles(std::string _poolId, int _count, float _xp,
                                                               std::vector<engine::Ref<engine::Transform>> _parts,
                                                               tasks::CancellationToken _token) {
    auto* pool = Pooling::PoolManager::Instance();
    if (!pool) co_return;
    engine::Ref<CollectibleController> self(this);
    for (int i = 0; i < _count; ++i) {
        // Checked on every round, as the pile may have been destroyed during the delay.
        if (!self) co_return;
        const engine::Transform* place =
            collectiblePartSpawnPosition ? collectiblePartSpawnPosition.get() : transform();
        engine::Transform* part = nullptr;
        if (!_parts.empty()) {
            // Shards beyond the list reuse its last child: with 3 children, shards 0 to 4 start at
            // children 0, 1, 2, 2, 2. A child that no longer exists falls back to the spawn
            // position, or to the pile itself.
            part = _parts[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(_parts.size()) - 1))].get();
            if (part) place = part;
        }
        CollectibleParticleController* particle = nullptr;
        try {
            particle = pool->Get<CollectibleParticleController>(_poolId, place->position(), place->rotation());
        } catch (const std::out_of_range&) {
            // A pool missing for the first shard is missing for the rest too, so the whole batch
            // stops.
            co_return;
        }
        if (!particle) continue;
        particle->PrepareForCollectibleSpawn(part);
        engine::Ref<CollectibleController> owner(this);
        // Pooled shards are reused, so a handler left from an earlier flight is removed before
        // this pile adds its own.
        particle->ActionOnAnimationComplete.Clear();
        particle->ActionOnAnimationComplete.Subscribe([owner](CollectibleParticleController* p) {
            if (owner) owner->HandleCollectibleParticleAnimationComplete(p);
        });
        // The amount and the handler are set before the animation starts, so that they are in
        // place whenever it completes.
        particle->xpAmount = _xp;
        particle->PlayAnimation();
        // No wait after the last shard: 5 shards at 0.1 s take 4 waits, 0.4 s in all.
        if (i < _count - 1)
            co_await tasks::Delay(Milliseconds(spawnDelay), tasks::DelayType::DeltaTime,
                                  tasks::ePlayerLoopTiming::Update, _token);
    }
}

// Unhooks the shard from this pile before its next use, then gives the shells another chance to
// cycle now that one more shard is done.
void CollectibleController::HandleCollectibleParticleAnimationComplete(CollectibleParticleController* _particle) {
    if (_particle) _particle->ActionOnAnimationComplete.Clear();
    shells.TryCycleWhenLayer1Processed();
}

void CollectibleController::DOCollectPart(CollectiblePart* _part) {
    // The part flies into the run screen's water-jet evolver slider and pays its XP there.
    if (!_part) return;
    const auto& trackerHook = ScreenHooks::WaterJetEvolverSliderTracker();
    engine::Transform* tracker = trackerHook ? trackerHook() : nullptr;
    // Without a run screen to fly to, the part is left untouched: not collected and not paid.
    if (!tracker) return;
    // Parented before the jump, whose goal is local zero: the part then lands on the tracker even
    // if the tracker moves meanwhile.
    _part->transform()->SetParent(tracker, true);
    if (engine::Rigidbody* body = _part->GetComponent<engine::Rigidbody>()) {
        // Keeps gravity and forces from working against the tween.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    const float xp = _part->Xp();
    // Zero, negative and NaN amounts skip the flight, and the part is collected at once.
    if (!(xp > 0.f)) {
        _part->Collect();
        return;
    }
    // The XP is the run's: a part of a run that has ended, or that ends while it flies, pays none.
    const auto* level = RunnerLevel::LevelManager::TryGetInstance();
    const bool ended = level && level->HasFinishedLevel();
    const int run = levelFinishes;
    engine::Ref<CollectibleController> self(this);
    engine::Ref<CollectiblePart> part(_part);
    // A jump cut short (the pile gone, the tween killed) lands at once: the part still goes home,
    // and pays when its pile can still tell that the run goes on.
    auto land = [self, part, xp, ended, run, landed = std::make_shared<bool>(false)] {
        // The callback is copied into both OnComplete and OnKill, so the flag is held by
        // shared_ptr: both copies see the same value and the part is paid and collected only once.
        if (*landed || !part) return;
        *landed = true;
        if (self && !ended && self->levelFinishes == run) self->AddEvolverCapacityXP(xp);
        part->Collect();
    };
    tween::DOLocalJump(_part->transform(), glm::vec3(0.f), jumpPower, numJumps, jumpDuration)
        .SetEase(tween::Ease::Linear)
        .SetLink(gameObject())
        .OnComplete(land)
        .OnKill(land);
}

// The amount is dropped when it is not positive, or when the XP row or the manager is missing.
void CollectibleController::AddEvolverCapacityXP(float _amount) {
    if (!(_amount > 0.f)) return;
    DB_IncrementalProperty* row = DB_IncrementalProperty::E_WaterJetXP();
    auto* incremental = StatsIncremental::IncrementalManager::Instance();
    if (row && incremental) incremental->AddTemporaryXP(row, _amount);
}

// Like the shard coroutine, but instantiates the template for each part instead of using a pool,
// and adds a CollectiblePart when the template has none. A failed instance is skipped without a
// delay.
tasks::Task<> CollectibleController::SpawnPrefabsWithDelay(engine::GameObject* _template, int _count,
                                                           float _collectedPartXp) {
    engine::Ref<CollectibleController> self(this);
    tasks::CancellationToken token = lifetime.Token();
    for (int i = 0; i < _count; ++i) {
        if (!self) co_return;
        engine::GameObject* made = _template ? engine::Instantiate(_template) : nullptr;
        if (!made) continue;
        made->transform()->SetPosition(transform()->position());
        made->transform()->SetRotation(transform()->rotation());
        made->SetActive(true);
        auto* part = made->GetComponent<CollectiblePart>();
        if (!part) part = made->AddComponent<CollectiblePart>();
        part->Init(this, 0.f, _collectedPartXp);
        DOCollectPart(part);
        if (i < _count - 1)
            co_await tasks::Delay(Milliseconds(spawnDelay), tasks::DelayType::DeltaTime,
                                  tasks::ePlayerLoopTiming::Update, token);
    }
}

// Without settings the factor is 1; without a player or spawner, one troop is assumed.
float CollectibleController::GetCollectedPartXpTroopMultiplier() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    if (!settings) return 1.f;
    int troops = 1;
    if (auto* player = Track::CurrentPlayer())
        if (auto* spawner = player->GetPlayerWeaponSpawner()) troops = spawner->GetActiveTroopCount();
    return CollectiblePileRules::TroopFactor(settings->CollectedPartXpTroopDivisor(), troops);
}

// Without an era the index is 0. The result must lie below _levelPrefabCount, as OnDamage uses it
// directly as a subscript.
int CollectibleController::CalculateLevelPrefabIndex(int _levelIndex, const DB_Era* _era, int _levelPrefabCount) {
    if (!_era) return 0;
    return CollectiblePileRules::LevelPrefabIndex(_levelIndex, _era->LevelLoopIndex(), _levelPrefabCount);
}

// The cache is keyed by raw addresses, so entries must go when their templates are unloaded; a new
// template at an old address would otherwise get the former one's id.
void CollectibleController::ResetParticlePoolIdCache() { ShardPoolIds().clear(); }

}  // namespace Vexa::Game::Components::Collectibles
