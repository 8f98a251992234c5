/*
 * Carries the cleaning zone from spraying to reward. While the squad is in the zone, the active
 * cleaner erases the alpha channel of paint along a line in front of it, and the selector decides
 * which water jet's cleaner is the active one. Dirty weapons and diamonds do not hear from the
 * cleaner directly: they poll a channel counter and react once its ratio has dropped far enough. A
 * cleaned weapon then flies to a free point of the squad's spawner, and a diamond jumps to the XP
 * bar and pays its XP on landing. Flights and spread-out work run across frames, so they check
 * that their objects still exist before using them.
 */
#include "game/track/WeaponCleaning.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_WaterJets.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/track/TrackPlayer.h"
#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PoolPreloadSpreader.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/finish/SkillManager.h"
#include "game/level/LevelManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/paint/ChannelCounter.h"
#include "platform/render/paint/PaintBrush.h"
#include "platform/render/paint/PaintableMesh.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::Components::Weapons {

using Core::Utilities::LogSystem;
using Managers::SoundType;

// WeaponCleanerController

void WeaponCleanerController::Awake() {
    // The events belong to PlayerController as a class, not to one squad, so the handlers hold a
    // Ref and do nothing once this cleaner is gone. OnDestroy drops both subscriptions.
    engine::Ref<WeaponCleanerController> self(this);
    enterHook = Player::PlayerController::OnEnterCleaningZone.SubscribeScoped([self] {
        if (!self) return;
        self->inCleaningZone = true;
        if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::PressureWater);
        if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::PressureWater);
    });
    exitHook = Player::PlayerController::OnExitCleaningZone.SubscribeScoped([self] {
        if (!self) return;
        self->inCleaningZone = false;
        if (auto* sound = Managers::SoundManager::Instance()) sound->StopSound(SoundType::PressureWater);
    });
}

void WeaponCleanerController::OnDestroy() {
    enterHook.Reset();
    exitHook.Reset();
}

void WeaponCleanerController::Update() {
    if (!inCleaningZone) return;
    const engine::Transform* from = cleanerParticleSpawnPoint ? cleanerParticleSpawnPoint.get() : transform();
    engine::PaintBrush brush;
    brush.channel = engine::PaintChannel::Alpha;
    brush.mode = engine::PaintBrush::Mode::Erase;
    brush.radius = sprayRadius;
    const glm::vec3 start = from->position();
    const glm::vec3 forward = from->forward();
    const float length = std::max(0.f, cleaningAreaLength);
    // Stamps are laid about one radius apart so that neighbouring ones overlap. A length of 3 with
    // a radius of 0.5 gives 6 steps and 7 stamps, both ends included. A radius under 0.1 is spaced
    // as 0.1, which bounds the count, and the minimum of 1 step keeps the division below from
    // being by zero when the length is 0.
    const int steps = std::max(1, static_cast<int>(length / std::max(0.1f, sprayRadius)));
    for (int i = 0; i <= steps; ++i)
        brush.PaintAt(start + forward * (length * static_cast<float>(i) / static_cast<float>(steps)));
}

// Update reads cleaningAreaLength directly, but the water mesh takes a new length only through
// this call. Just the x scale changes; y and z keep their scene values.
void WeaponCleanerController::UpdateCleaningAreaLength() {
    if (engine::Transform* mesh = meshWater.get()) {
        glm::vec3 scale = mesh->localScale();
        scale.x = cleaningAreaLength;
        mesh->SetLocalScale(scale);
    }
}

// WeaponCleanerInteraction

void WeaponCleanerInteraction::ToggleInteraction(bool _enable) {
    // The flag is kept beside the collider's own state because col may be null; OnTriggerEnter
    // tests the flag, so switching off works in that case too.
    isInteractionActive = _enable;
    if (auto* c = col.get()) c->SetEnabled(_enable);
}

void WeaponCleanerInteraction::Awake() {
    // References set in the scene win; the lookup only fills the empty ones.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!col) col = GetComponent<engine::BoxCollider>();
}

void WeaponCleanerInteraction::Start() {
    WeaponCleanerController* found = GetComponent<WeaponCleanerController>();
    if (!found) found = GetComponentInParent<WeaponCleanerController>();
    weaponCleanerController = found;
    if (!found) engine::Debug::LogError("WeaponCleanerController not found in parent.", this);
}

void WeaponCleanerInteraction::OnTriggerEnter(engine::Collider* _other) {
    if (!_other || !isInteractionActive) return;
    if (auto* detector = _other->GetComponent<Detectors::WeaponCleanerInteractionDetector>())
        detector->OnInteraction(this);
}

// WeaponCleanerSelector

WeaponCleanerSelector* WeaponCleanerSelector::OfSquad() {
    Player::PlayerController* player = Track::CurrentPlayer();
    return player ? player->gameObject()->GetComponentInChildren<WeaponCleanerSelector>(true) : nullptr;
}

// Makes the instance set match one era, the current one if null is passed. The jet list and the
// instance map are replaced together, because the map's keys are positions in that list.
void WeaponCleanerSelector::InitializeCleanersForEra(DB_Era* _era) {
    DB_Era* era = _era;
    if (!era) {
        era = Vexa::Data::EraTracks::CurrentEra();
    }
    if (!era) {
        engine::Debug::LogError("WeaponCleanerSelector: Target era is null.", this);
        return;
    }
    // SetCleaner comes through here on each call, so an era that is already built must cost
    // nothing. If no instance exists yet, the same era is built again.
    if (era == cachedEra && !cleanerInstances.empty()) return;
    cachedEra = era;
    currentEraWaterJets.clear();
    era->FillWaterJets(currentEraWaterJets);
    if (currentEraWaterJets.empty()) {
        engine::Debug::LogWarning("WeaponCleanerSelector: No WaterJets found for target Era.", this);
        return;
    }
    cleanerInstances.clear();
    engine::Transform* self = transform();
    // Counting down keeps the remaining indices valid if a destroyed child leaves the list.
    // Children without a cleaner component are left alone.
    for (int i = self->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = self->GetChild(i)->gameObject();
        if (child->GetComponent<WeaponCleanerController>()) engine::Destroy(child);
    }
    // Retires a spread still running for the previous list: one started as version 3 stops at its
    // next loop test once this reads 4.
    ++spawnSpreadVersion;
    if (engine::Application::isPlaying() && isActiveAndEnabled()) {
        DOSpawnCleanersSpread(spawnSpreadVersion).Forget();
    } else {
        for (int i = 0; i < static_cast<int>(currentEraWaterJets.size()); ++i) EnsureCleanerInstance(i);
    }
}

tasks::Task<> WeaponCleanerSelector::DOSpawnCleanersSpread(int _version) {
    engine::Ref<WeaponCleanerSelector> self(this);
    tasks::CancellationToken token = lifetime.Token();
    // In the pools' slices, on their clock.
    using Pooling::PoolPreloadSpreader;
    double start = PoolPreloadSpreader::Now();
    // The whole condition is tested again after each suspended frame, since meanwhile the selector
    // may be gone, the list replaced or a newer spread started.
    for (int i = 0; self && i < static_cast<int>(currentEraWaterJets.size()) && spawnSpreadVersion == _version; ++i) {
        EnsureCleanerInstance(i);
        if (PoolPreloadSpreader::Now() - start > PoolPreloadSpreader::FrameBudgetMs) {
            co_await tasks::NextFrame(token);
            start = PoolPreloadSpreader::Now();
        }
    }
}

// Returns the live instance for an index or builds it on demand. SetCleaner can therefore ask for
// a jet the spread has not reached yet, and the spread later finds it in the map and makes no
// second one. An entry whose object has been destroyed is built anew. Null means a bad index, no
// prefab, or a prefab without the controller.
WeaponCleanerController* WeaponCleanerSelector::EnsureCleanerInstance(int _index) {
    if (auto it = cleanerInstances.find(_index); it != cleanerInstances.end() && it->second) return it->second.get();
    if (_index < 0 || _index >= static_cast<int>(currentEraWaterJets.size())) return nullptr;
    DB_WaterJets* jet = currentEraWaterJets[static_cast<std::size_t>(_index)];
    engine::GameObject* prefab = jet ? jet->Prefab() : nullptr;
    if (!prefab) return nullptr;
    engine::GameObject* made = engine::Instantiate(prefab, transform());
    made->transform()->SetLocalPosition(glm::vec3(0.f));
    // Instances wait hidden; SetCleaner shows the one that is chosen.
    made->SetActive(false);
    auto* cleaner = made->GetComponent<WeaponCleanerController>();
    if (!cleaner) {
        engine::Debug::LogWarning(
            fmt::format(
                "WeaponCleanerSelector: WaterJet at era index {} does not have WeaponCleanerController component.",
                _index),
            this);
        engine::Destroy(made);
        return nullptr;
    }
    cleanerInstances[_index] = cleaner;
    return cleaner;
}

void WeaponCleanerSelector::SetCleaner(DB_WaterJets* _cleaner) {
    if (!_cleaner) {
        LogSystem::LogError(this, "WeaponCleanerSelector: Cannot set cleaner - _cleaner is null.");
        return;
    }
    currentWaterJet = _cleaner;
    DB_Era* era = _cleaner->Era();
    if (!era) {
        LogSystem::LogError(this, "WeaponCleanerSelector: Cleaner's era is null.");
        return;
    }
    // Must come before the search below, which needs the list of this jet's own era rather than
    // that of the era shown before.
    InitializeCleanersForEra(era);
    // The old cleaner is hidden before the new one is looked up, so two are never left showing
    // together. Choosing the same jet again just turns its cleaner off and on.
    if (auto* shown = currentCleaner.get()) shown->gameObject()->SetActive(false);
    const auto it = std::find(currentEraWaterJets.begin(), currentEraWaterJets.end(), _cleaner);
    if (it == currentEraWaterJets.end()) {
        LogSystem::LogError(
            this, "WeaponCleanerSelector: WaterJet " + _cleaner->RowName() + " not found in era's WaterJets list.");
        return;
    }
    const int index = static_cast<int>(it - currentEraWaterJets.begin());
    if (WeaponCleanerController* cleaner = EnsureCleanerInstance(index)) {
        cleaner->gameObject()->SetActive(true);
        currentCleaner = cleaner;
    } else {
        LogSystem::LogError(this,
                            fmt::format("WeaponCleanerSelector: Cleaner at era index {} could not be created.", index));
    }
}

void WeaponCleanerSelector::DeactivateCleaner() {
    if (auto* shown = currentCleaner.get()) shown->gameObject()->SetActive(false);
    currentCleaner = nullptr;
}

// DirtyWeaponController

float DirtyWeaponController::CurrentCleanRatio() const {
    if (auto* counter = channelCounter.get()) return counter->RatioA();
    engine::Debug::LogWarning("ChannelCounter is not assigned.", this);
    return 0.f;
}

void DirtyWeaponController::OnEnable() {
    // A weapon that is already clean does not start a second check, and so no second transfer,
    // when its object is enabled again.
    if (enableCleaningOnEnable && !cleaned) EnableCleaning();
}

void DirtyWeaponController::CancelCheck() {
    if (cts) cts->Cancel();
    cts.reset();
}

void DirtyWeaponController::EnableCleaning() {
    if (auto* mesh = paintableMesh.get()) mesh->Activate();
    // Any earlier check is cancelled before a new source is made, so repeated calls do not leave
    // two checks racing to report the same weapon.
    CancelCheck();
    cts.emplace();
    DOCheckIsWeaponCleaned(cts->Token()).Forget();
}

void DirtyWeaponController::DisableCleaning() {
    if (auto* mesh = paintableMesh.get()) mesh->Deactivate();
    CancelCheck();
}

tasks::Task<> DirtyWeaponController::DOCheckIsWeaponCleaned(tasks::CancellationToken _token) {
    engine::Ref<DirtyWeaponController> self(this);
    co_await tasks::Delay(1000, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, _token);
    // The ratio counts down as dirt is removed, and reaching the limit is enough: with a limit of
    // 0.1, a reading of 0.35 keeps waiting and 0.1 ends it. The wait also ends when the weapon is
    // destroyed, which the check after it catches.
    if (self && CurrentCleanRatio() > cleanSuccessRatio)
        co_await tasks::NextFrameUntil(
            [&self] { return !self || self->CurrentCleanRatio() <= self->cleanSuccessRatio; }, _token);
    if (!self) co_return;
    engine::Debug::Log("Weapon is cleaned.", this);
    // Runs ahead of the event, so listeners find the weapon already marked cleaned and its clean
    // model switched on.
    OnWeaponCleaned();
    ActionOnWeaponCleaned.Invoke();
}

void DirtyWeaponController::OnWeaponCleaned() {
    cleaned = true;
    if (auto* look = meshRenderer.get()) look->gameObject()->SetActive(false);
    if (auto* weapon = cleanWeaponController.get()) weapon->gameObject()->SetActive(true);
    DOTransferWeaponAsync().Forget();
}

tasks::Task<> DirtyWeaponController::DOTransferWeaponAsync() {
    Player::PlayerController* player = Track::CurrentPlayer();
    Player::PlayerWeaponSpawner* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
    std::shared_ptr<Player::PlayerWeaponSpawner::WeaponPoint> point = spawner ? spawner->GetFreeWeaponPoint() : nullptr;
    WeaponController* weapon = cleanWeaponController.get();
    if (!point || !weapon) {
        engine::Debug::LogWarning("No free weapon point available in PlayerWeaponSpawner.", this);
        co_return;
    }
    point->weaponController = weapon;
    // Refs are taken because the squad, the weapon or this object can disappear between frames;
    // the loop tests all three before each move and the handover tests them again.
    engine::Ref<DirtyWeaponController> self(this);
    engine::Ref<WeaponController> weaponRef(weapon);
    engine::Ref<Player::PlayerWeaponSpawner> spawnerRef(spawner);
    engine::Transform* t = weapon->transform();
    const glm::vec3 start = t->position();
    const glm::vec3 startAngles = t->eulerAngles();
    constexpr float duration = 0.5f;
    constexpr float height = 1.f;
    float elapsed = 0.f;
    // The flight shares the token of the cleaning check, so DisableCleaning cancels its waits as
    // well. Without a source it gets an empty token.
    tasks::CancellationToken token = cts ? cts->Token() : tasks::CancellationToken{};
    while (elapsed < duration) {
        if (!self || !weaponRef || !spawnerRef) co_return;
        elapsed += engine::Time::deltaTime();
        // The landing point is worked out anew each frame because the squad can move during the
        // flight.
        const glm::vec3 target = spawnerRef->transform()->TransformPoint(point->Position);
        const float k = std::clamp(elapsed / duration, 0.f, 1.f);
        // A straight line plus a parabola that is zero at both ends: with a height of 1, the lift
        // is 0.75 at k = 0.25, 1 at k = 0.5 and 0 at k = 1. The last pass clamps k to 1, so the
        // weapon ends exactly on the target.
        weaponRef->transform()->SetPosition(start + (target - start) * k +
                                            glm::vec3(0.f, 1.f, 0.f) * (4.f * height * k * (1.f - k)));
        // The angles shrink in step with the flight, so the weapon arrives with zero world
        // rotation.
        weaponRef->transform()->SetEulerAngles(startAngles * (1.f - k));
        co_await tasks::NextFrame(token);
    }
    if (self && weaponRef && spawnerRef) spawnerRef->TransferWeapon(point, weaponRef.get());
}

// DiamondController

void DiamondController::Update() {
    if (!isMonitoring || isCollected) return;
    const engine::ChannelCounter* counter = channelCounter.get();
    if (counter == nullptr) return;
    const int index = static_cast<int>(channel);
    // A channel outside 0 to 3 reads as full, so it does not trigger collection for limits up to
    // 1. The limit itself does not count: with 0.2, a ratio of 0.2 keeps waiting and 0.19
    // collects.
    const float ratio = index >= 0 && index <= 3 ? counter->Ratio(channel) : 1.f;
    if (!(ratio < completeFillValue)) return;
    static constexpr const char* kChannelNames[] = {"Red", "Green", "Blue", "Alpha"};
    LogSystem::Log("DiamondController",
                   fmt::format("Fill amount ({:.2f}) dropped below threshold ({:.2f}) for channel: {}", ratio,
                               completeFillValue, index >= 0 && index <= 3 ? kChannelNames[index] : "Unknown"));
    isMonitoring = false;
    Collect();
}

void DiamondController::Collect() {
    if (isCollected) return;
    // Set before anything else happens, so a second call cannot repeat the sound, the splash or
    // the XP.
    isCollected = true;
    if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::CollectCoin);
    if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::CollectCoin);
    if (auto* pool = Pooling::PoolManager::Instance(); pool != nullptr && !splashParticleEffectPoolId.empty()) {
        // The splash is decoration: an id the pool does not know is logged, and the collection
        // carries on.
        try {
            if (auto* splash = pool->Get<Pooling::PoolableParticleEffect>(
                    splashParticleEffectPoolId, transform()->position(), glm::quat(1.f, 0.f, 0.f, 0.f)))
                splash->gameObject()->SetActive(true);
        } catch (const std::out_of_range&) {
            engine::Debug::LogWarning("DiamondController: no pool '" + splashParticleEffectPoolId + "' for the splash.",
                                      this);
        }
    }
    const auto& trackerHook = ScreenHooks::CleaningZoneXpBarTracker();
    engine::Transform* tracker = trackerHook ? trackerHook() : nullptr;
    if (tracker == nullptr) {
        engine::Debug::LogWarning(
            "DiamondController: UIScreenGame.Instance or cleaningZoneXPBarTracker is null. Cannot collect diamond.",
            this);
        return;
    }
    if (auto* feedback = fbOnCollect.get()) feedback->PlayAnimation();
    // Keeps the world position, so the diamond does not snap to the bar; its local offset from the
    // tracker is what the jump then brings to zero.
    transform()->SetParent(tracker, true);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // Physics has to let go of the body, or gravity would pull against the tween that moves
        // the transform.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    // The XP is the run's: a diamond collected after its level finished, or whose level finishes
    // while it flies, lands without it.
    const auto* level = RunnerLevel::LevelManager::TryGetInstance();
    // Shared by the finish listener and the landing, both of which run after this method has
    // returned.
    auto pays = std::make_shared<bool>(!(level && level->HasFinishedLevel()));
    if (DB_EventBus* finish = DB_EventBus::E_OnLevelFinish(); finish && Core::Managers::EventManager::HasInstance())
        levelFinishListening =
            Core::Managers::EventManager::Listen(finish, [pays](const Core::EventPayload*) { *pays = false; });
    engine::Ref<DiamondController> self(this);
    // A jump cut short (the run screen hidden with its level, the diamond disabled) lands at once:
    // left where it stopped, the diamond would stay on the run screen in every later level.
    auto land = [self, pays, landed = std::make_shared<bool>(false)] {
        // The tween holds this callback twice, for completion and for kill, and a completed tween
        // is normally killed as well. The copies share one flag, so whichever comes first pays the
        // XP and the other does nothing.
        if (*landed || !self) return;
        *landed = true;
        self->levelFinishListening.Reset();
        // The XP goes out before the object is switched off, while its transform still marks where
        // the particles start.
        if (*pays) self->AddCleaningZoneXP(self->diamondXp);
        self->gameObject()->SetActive(false);
    };
    // The target is the tracker's local origin, so the diamond still lands on the bar if the bar
    // moves during the jump.
    tween::DOLocalJump(transform(), glm::vec3(0.f), jumpPower, numJumps, jumpDuration)
        .SetEase(tween::Ease::Linear)
        .SetLink(gameObject())
        .OnComplete(land)
        .OnKill(land);
}

void DiamondController::AddCleaningZoneXP(float _xp) {
    auto* skills = Managers::SkillManager::Instance();
    if (skills == nullptr) {
        engine::Debug::LogWarning("DiamondController: SkillManager.Instance is null. Cannot add XP.", this);
        return;
    }
    // Passes its own transform although the rule passes no spawn point: the rarity bar flies no
    // particles without one, so the diamond's 5 would never show. The diamond has landed on the
    // XP bar's tracker; its particles start there and fly on to the rarity bar's handle.
    skills->AddCleaningZoneXP(_xp, transform(), 5);
}

void DiamondController::Release() {
    // Killing a jump still in flight fires its OnKill callback, so the diamond lands at once, with
    // its XP if that is still due.
    tween::DOKill(transform());
    if (auto* paint = paintableMeshTexture.get()) paint->SetEnabled(false);
}

}  // namespace Vexa::Game::Components::Weapons
