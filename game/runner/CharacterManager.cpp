/*
 * Drives a character's one or two animators in step: weapon layer weights, the shoot, fall and
 * death animations, and the turn and jump into a portal. Timed work runs as tasks tied to a
 * cancellation source, and RenewSource ends the previous task of a kind before the next begins, so
 * two layer fades on one source do not fight over the weights. While _forceResetAllLayers is set,
 * LateUpdate holds the layers at zero and the weapon layer calls do not raise them. The last part
 * decides which single squad member shows the player's gear.
 */
#include "game/runner/CharacterManager.h"

#include "game/combat/WeaponInteraction.h"
#include "platform/engine/SceneManager.h"
#include "game/level/LevelCreator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/CharacterClothManager.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/animator/Animator.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Characters {

namespace {
// Parameter and state names, hashed once for the class.
struct Hashes {
    int die = engine::Animator::StringToHash("Die");
    int jump = engine::Animator::StringToHash("Jump");
    int falling = engine::Animator::StringToHash(CharacterManager::GiantHandFallingStateName);
};
// The hashes are computed on the first call and kept for all characters.
const Hashes& H() {
    static const Hashes hashes;
    return hashes;
}
int SpeedId() {
    static const int id = engine::Animator::StringToHash("Speed");
    return id;
}
int ShootId() {
    static const int id = engine::Animator::StringToHash("Shoot");
    return id;
}
}  // namespace

// Maps a weapon's fire mode to the layer that animates it; an unknown mode gives -1, which each
// caller has to handle.
int CharacterManager::GetTargetLayerIndex(int fireMode) {
    switch (fireMode) {
        case 0:  // Instant
        case 1:  // Charged
            return RIFLE_LAYER_INDEX;
        case 2:  // Thrown
            return THROW_LAYER_INDEX;
        case 3:  // Arrow
            return ARROW_LAYER_INDEX;
        default: return -1;
    }
}

// Lists the animators that exist, the character's own first and the gear inventory one second.
// DOFadeLayers relies on this order, because it matches start weights to animators by position.
std::vector<engine::Animator*> CharacterManager::Animators() const {
    std::vector<engine::Animator*> result;
    if (engine::Animator* a = animator.get()) result.push_back(a);
    if (engine::Animator* a = gearInventoryAnimator.get()) result.push_back(a);
    return result;
}

bool CharacterManager::HasAnyAnimator() const { return animator || gearInventoryAnimator; }

// A cancelled source stays cancelled, so a fresh one is put in its place. Cancelling before
// disposing lets tasks that hold the old token see the stop.
void CharacterManager::RenewSource(tasks::CancellationTokenSource& source) {
    if (!source.IsCancellationRequested()) source.Cancel();
    source.Dispose();
    source = tasks::CancellationTokenSource();
}

void CharacterManager::Awake() {
    // On a copied character the stored references are resolved below its own root and then written
    // to the fields. This comes first because the layer reset further down already needs the
    // animators.
    if (_copiedRefs) {
        const engine::Transform* root = transform();
        CopiedRefs& c = *_copiedRefs;
        auto take = [root](auto& slot, auto& field) {
            slot.Resolve(root);
            field = slot.ref;
        };
        take(c.animator, animator);
        take(c.gearInventoryAnimator, gearInventoryAnimator);
        take(c.rightHand, rightHandTransform);
        take(c.leftHand, leftHandTransform);
        take(c.bulletSpawnPoint, bulletSpawnPoint);
        take(c.visualRoot, visualRoot);
        take(c.upgradeText, upgradeText);
        take(c.fbOnLevelUp, fbOnLevelUp);
        take(c.fbAddTroop, fbAddTroop);
        take(c.fbOnUpgrade, fbOnUpgrade);
        take(c.fallParticle, fallParticle);
        take(c.railSlideParticleA, railSlideParticleA);
        take(c.railSlideParticleB, railSlideParticleB);
        _copiedRefs.reset();
    }
    ResetAllLayerWeights();
    if (!weaponInteraction) weaponInteraction = GetComponent<Weapons::WeaponInteraction>();
    if (!characterClothManager) characterClothManager = GetComponentInParent<CharacterClothManager>();
    // Without a separate visual root, the character's own transform serves as one.
    if (!visualRoot) visualRoot = transform();
}

void CharacterManager::Start() {
    CharacterClothManager* cloth = characterClothManager.get();
    // An active subscription is kept, so the level-up animation plays once per outfit change.
    if (cloth == nullptr || _clothSubscription.Active()) return;
    engine::Ref<CharacterManager> self(this);
    _clothSubscription = cloth->onClothChanged.SubscribeScoped([self] {
        if (self) self.get()->HandleOnClothChanged();
    });
}

void CharacterManager::HandleOnClothChanged() {
    if (fbOnLevelUp) fbOnLevelUp->PlayAnimation();
}

void CharacterManager::UnsubscribeCloth() { _clothSubscription.Reset(); }

void CharacterManager::OnDisable() { UnsubscribeCloth(); }

void CharacterManager::LateUpdate() {
    // Off the pass until the layers are forced down again.
    if (!_forceResetAllLayers) return RestFromLateUpdate();
    ResetAllLayerWeights();
}

void CharacterManager::OnDestroy() {
    UnsubscribeCloth();
    // Running tasks are cancelled before their sources are disposed, so none goes on fading or
    // jumping for a destroyed character.
    for (tasks::CancellationTokenSource* source : {&ctsLayerTransition, &ctsDieAnimation, &ctsPortalAnimation}) {
        if (!source->IsCancellationRequested()) source->Cancel();
        source->Dispose();
    }
    _animatorLandingRotationTween.Kill();
    _gearInventoryAnimatorLandingRotationTween.Kill();
}

// Animators and layers.

void CharacterManager::SetAnimatorSpeed(float speed) {
    // Zero and negative speeds are ignored, and the animators keep the last valid value.
    if (speed <= 0.f) return;
    for (engine::Animator* a : Animators()) a->SetFloat(SpeedId(), speed);
}

void CharacterManager::RebindAnimators() {
    for (engine::Animator* a : Animators()) {
        a->Rebind();
        // An update of zero seconds applies the rebound pose at once, without advancing the
        // animation.
        a->Update(0.f);
    }
}

void CharacterManager::SetShootTrigger() {
    for (engine::Animator* a : Animators()) a->SetTrigger(ShootId());
}

void CharacterManager::SetBottomLayerWeight(float weight) {
    if (_forceResetAllLayers) return;
    for (engine::Animator* a : Animators()) a->SetLayerWeight(BOTTOM_LAYER_INDEX, weight);
}

void CharacterManager::ResetAllLayerWeights() {
    // Runs from the base to the arrow layer inclusive, so a layer with an index outside that range
    // would not be reset.
    for (engine::Animator* a : Animators())
        for (int layer = BASE_LAYER_INDEX; layer <= ARROW_LAYER_INDEX; ++layer) a->SetLayerWeight(layer, 0.f);
}

void CharacterManager::SetForceResetAllLayers(bool enabled) {
    _forceResetAllLayers = enabled;
    // Turning the flag off restores no weights; the layers stay at zero until a later call raises
    // them.
    if (!enabled) return;
    // LateUpdate takes itself off the pass while the flag is clear, so it must be woken or the
    // weights would be zeroed just once.
    WakeForLateUpdate();
    ResetAllLayerWeights();
}

// Fades the given layers on all animators from their present weights to the goals. Entries of
// layers and goals belong together by index, so both need the same length. They are taken by value
// because the task outlives the caller's lists.
tasks::Task<> CharacterManager::DOFadeLayers(std::vector<int> layers, std::vector<float> goals, float duration,
                                             tasks::CancellationToken token) {
    engine::Ref<CharacterManager> self(this);
    std::vector<std::vector<float>> starts;
    for (engine::Animator* a : Animators()) {
        std::vector<float> weights;
        for (int layer : layers) weights.push_back(a->GetLayerWeight(layer));
        starts.push_back(std::move(weights));
    }
    float elapsed = 0.f;
    // A duration of zero or less skips the loop, which also avoids the division, and the goals are
    // set directly below.
    while (elapsed < duration && !token.IsCancellationRequested()) {
        if (!self) co_return;
        elapsed += engine::Time::deltaTime();
        // For a weight going from 0.2 to 1 over 0.4 seconds, after 0.1 seconds t is 0.25 and the
        // weight is 0.4.
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        const auto animators = Animators();
        // The animators are fetched anew each frame because one may have gone; one without
        // recorded start weights is left out.
        for (size_t i = 0; i < animators.size() && i < starts.size(); ++i)
            for (size_t k = 0; k < layers.size(); ++k)
                animators[i]->SetLayerWeight(layers[k], starts[i][k] + (goals[k] - starts[i][k]) * t);
        co_await tasks::NextFrame(token);
    }
    // A cancelled fade does not write its goals, so the fade that replaced it carries on from the
    // weights reached so far.
    if (!self || token.IsCancellationRequested() || !HasAnyAnimator()) co_return;
    for (engine::Animator* a : Animators())
        for (size_t k = 0; k < layers.size(); ++k) a->SetLayerWeight(layers[k], goals[k]);
}

void CharacterManager::EnableWeaponLayerForFireMode(int fireMode) {
    if (_forceResetAllLayers || !HasAnyAnimator()) return;
    // The running fade is stopped before the mode is checked, so an unknown mode leaves the layers
    // at the weights they had reached.
    RenewSource(ctsLayerTransition);
    const int target = GetTargetLayerIndex(fireMode);
    if (target < 0) return;
    const std::vector<int> layers = {RIFLE_LAYER_INDEX, THROW_LAYER_INDEX, ARROW_LAYER_INDEX};
    std::vector<float> goals;
    // One weapon layer goes to 1 and the others to 0: mode 2 gives the goals 0, 1, 0.
    for (int layer : layers) goals.push_back(layer == target ? 1.f : 0.f);
    DOFadeLayers(layers, goals, layerTransitionDuration, ctsLayerTransition.Token()).Forget();
}

void CharacterManager::EnableWeaponLayerImmediateForFireMode(int fireMode) {
    if (_forceResetAllLayers || !HasAnyAnimator()) return;
    // A fade still running would overwrite the weights set below on its next frame. Unlike the
    // fading version, an unknown mode here sets all three weapon layers to 0, since -1 matches
    // none of them.
    RenewSource(ctsLayerTransition);
    const int target = GetTargetLayerIndex(fireMode);
    for (engine::Animator* a : Animators()) {
        a->SetLayerWeight(RIFLE_LAYER_INDEX, target == RIFLE_LAYER_INDEX ? 1.f : 0.f);
        a->SetLayerWeight(THROW_LAYER_INDEX, target == THROW_LAYER_INDEX ? 1.f : 0.f);
        a->SetLayerWeight(ARROW_LAYER_INDEX, target == ARROW_LAYER_INDEX ? 1.f : 0.f);
    }
}

void CharacterManager::DisableWeaponLayers() {
    if (_forceResetAllLayers) {
        ResetAllLayerWeights();
        return;
    }
    if (!HasAnyAnimator()) return;
    RenewSource(ctsLayerTransition);
    // Fades out the three weapon layers and leaves the base and bottom layers alone; the forced
    // case above zeroes every layer at once instead.
    DOFadeLayers({RIFLE_LAYER_INDEX, THROW_LAYER_INDEX, ARROW_LAYER_INDEX}, {0.f, 0.f, 0.f}, layerTransitionDuration,
                 ctsLayerTransition.Token())
        .Forget();
}

// Feedback, giant hand, death, portal.

void CharacterManager::PlayAddTroopFeedback() {
    if (fbAddTroop) fbAddTroop->PlayAnimation();
}

std::string CharacterManager::JoinDistinctNames(const std::vector<std::string>& names) {
    std::unordered_set<std::string> seen;
    std::string text;
    for (const std::string& name : names) {
        // Keeps the first occurrence and the order: Damage, Range, Damage becomes Damage and Range
        // on two lines.
        if (!seen.insert(name).second) continue;
        if (!text.empty()) text += "\n";
        text += name;
    }
    return text;
}

void CharacterManager::PlayUpgradeFeedback(const std::vector<std::string>* upgradedPropertyNames) {
    // With no names, neither the text nor the animation is touched, so an old text is not shown
    // again.
    if (upgradedPropertyNames == nullptr || upgradedPropertyNames->empty()) return;
    if (upgradeText) upgradeText->SetText(JoinDistinctNames(*upgradedPropertyNames));
    if (fbOnUpgrade) fbOnUpgrade->PlayAnimation();
}

void CharacterManager::PlayGiantHandFallingAnimation() {
    const auto animators = Animators();
    const bool anyHasState = std::any_of(animators.begin(), animators.end(), [](engine::Animator* a) {
        return a->HasState(BASE_LAYER_INDEX, H().falling);
    });
    // Characters without the falling state return before any fade is stopped or any weight is
    // changed.
    if (!anyHasState) return;
    RenewSource(ctsLayerTransition);
    // All layers go to zero first and the base layer is then raised alone, so no weapon or bottom
    // layer covers the fall.
    ResetAllLayerWeights();
    for (engine::Animator* a : animators) {
        if (!a->HasState(BASE_LAYER_INDEX, H().falling)) continue;
        a->SetLayerWeight(BASE_LAYER_INDEX, 1.f);
        a->CrossFade(H().falling, layerTransitionDuration, BASE_LAYER_INDEX);
    }
}

// Leads back from the fall: idle states start on the base and bottom layers while the weights move
// from the base to the bottom layer and, if one is given, the weapon layer.
void CharacterManager::ReleaseGiantHandFallingAnimationForLayer(int weaponLayer, float crossFadeDuration) {
    const auto animators = Animators();
    const bool anyHasState = std::any_of(animators.begin(), animators.end(), [](engine::Animator* a) {
        return a->HasState(BASE_LAYER_INDEX, H().falling);
    });
    if (!anyHasState) return;
    RenewSource(ctsLayerTransition);
    // Keeps the blend at 0.05 seconds or more, even if the caller passes zero.
    const float duration = std::max(0.05f, crossFadeDuration);
    static const int idleA = engine::Animator::StringToHash("|Armature|Idle_Melee");
    static const int idleB = engine::Animator::StringToHash("Armature|Idle_Melee");
    for (engine::Animator* a : animators) {
        // The idle state can exist under either name, and the first one the animator has is
        // played. The two layers try the names in opposite order, which matters if a layer holds
        // both.
        for (int idle : {idleA, idleB})
            if (a->HasState(BASE_LAYER_INDEX, idle)) {
                a->CrossFade(idle, duration, BASE_LAYER_INDEX);
                break;
            }
        for (int idle : {idleB, idleA})
            if (a->HasState(BOTTOM_LAYER_INDEX, idle)) {
                a->CrossFade(idle, duration, BOTTOM_LAYER_INDEX);
                break;
            }
    }
    std::vector<int> layers = {BASE_LAYER_INDEX, BOTTOM_LAYER_INDEX};
    std::vector<float> goals = {0.f, 1.f};
    // A negative weapon layer means no weapon: the goals are then base 0 and bottom 1. With the
    // rifle layer they are 0, 1, 1.
    if (weaponLayer >= 0) {
        layers.push_back(weaponLayer);
        goals.push_back(1.f);
    }
    DOFadeLayers(layers, goals, duration, ctsLayerTransition.Token()).Forget();
}

void CharacterManager::PlayDieAnimation() {
    if (!HasAnyAnimator()) return;
    RenewSource(ctsDieAnimation);
    for (engine::Animator* a : Animators()) a->CrossFade(H().die, 0.2f);
    // The weapon and bottom layers fade out so that they do not cover the death animation. The
    // fade has its own source, so a later weapon layer change does not cancel it.
    DOFadeLayers({RIFLE_LAYER_INDEX, THROW_LAYER_INDEX, BOTTOM_LAYER_INDEX, ARROW_LAYER_INDEX}, {0.f, 0.f, 0.f, 0.f},
                 dieLayerTransitionDuration, ctsDieAnimation.Token())
        .Forget();
}

void CharacterManager::RotateTowardsPortalAndJump(const glm::vec3& portalPosition) {
    if (!HasAnyAnimator()) return;
    // A second call stops the turn or jump in progress and starts over towards the new position.
    RenewSource(ctsPortalAnimation);
    DORotateTowardsPortalAndJump(portalPosition, ctsPortalAnimation.Token()).Forget();
}

// Works in stages: turn, optional wait, jump animation, optional wait, jump movement. After each
// wait the character may be gone or the task cancelled, so both are checked before members are
// used again. The portal position is a copy, so a portal that moves later is not followed.
tasks::Task<> CharacterManager::DORotateTowardsPortalAndJump(glm::vec3 portalPosition, tasks::CancellationToken token) {
    engine::Ref<CharacterManager> self(this);
    if (!HasAnyAnimator()) co_return;
    engine::Transform* t = transform();
    glm::vec3 direction = portalPosition - t->position();
    const float length = glm::length(direction);
    // A distance near zero would make the division meaningless, so it gives a zero direction,
    // which ends the task just below.
    direction = length > 0.00001f ? direction / length : glm::vec3(0.f);
    direction.y = 0.f;
    // Once the height is dropped, a portal straight above or below leaves no direction to face,
    // and the task ends without a turn or a jump.
    if (glm::dot(direction, direction) < 1e-10f) co_return;

    const glm::quat start = t->rotation();
    // The angle around the vertical axis is measured from +z towards +x: a portal along +z gives 0
    // degrees and one along +x gives 90.
    const glm::quat goal = glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0.f, 1.f, 0.f));
    float elapsed = 0.f;
    while (elapsed < portalRotationDuration && !token.IsCancellationRequested()) {
        elapsed += engine::Time::deltaTime();
        t->SetRotation(glm::slerp(start, goal, std::clamp(elapsed / portalRotationDuration, 0.f, 1.f)));
        co_await tasks::NextFrame(token);
        // The transform pointer was taken before the wait, so the loop must not touch it once the
        // character is destroyed.
        if (!self) co_return;
    }
    if (token.IsCancellationRequested()) co_return;
    // Sets the exact goal, which also covers a rotation duration of zero, where the loop does not
    // run.
    t->SetRotation(goal);

    if (portalJumpDelay > 0.f)
        co_await tasks::Delay(static_cast<int>(portalJumpDelay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
    if (!self || token.IsCancellationRequested()) co_return;
    const glm::vec3 target = portalPosition + portalJumpOffset;
    // The jump animation starts before the second delay, so its opening can play before the
    // character leaves the ground.
    for (engine::Animator* a : Animators()) a->CrossFade(H().jump, 0.2f);
    if (doJumpDelay > 0.f)
        co_await tasks::Delay(static_cast<int>(doJumpDelay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
    if (!self || token.IsCancellationRequested()) co_return;
    tween::Tween jump = tween::DOJump(transform(), target, jumpPower, numJumps, jumpDuration);
    // Linking the tween to the game object ends it when that object is destroyed.
    jump.SetEase(doJumpEase).SetLink(gameObject());
    co_await tween::AwaitCompletion(jump, token);
}

// Who holds the stick, who wears gear.

// The level builder's sliding camera follows the main character (the builder checks which one).
void CharacterManager::SetIsMainCharacter(bool isMain) {
    // The flag is stored before the builder is called, so its check sees the new value. The call
    // is made when the role is taken away as well.
    isMainCharacter = isMain;
    using RunnerLevel::LevelCreation::LevelCreator;
    if (auto* creator = engine::SceneManager::FindFirstObjectByType<LevelCreator>()) creator->SetSlidingFollow(this);
}

// One troop wears gear: the stick holder, else the troop at the first formation point; a
// character that no squad point holds (the gear page's display character) always does.
bool CharacterManager::ShouldShowGearVisuals() const {
    Player::PlayerController* player = Player::PlayerController::Instance();
    Player::PlayerWeaponSpawner* spawner = player != nullptr ? player->GetPlayerWeaponSpawner() : nullptr;
    // Without a player or a spawner there is no squad to compare with, so the character shows
    // gear.
    if (spawner == nullptr || isMainCharacter) return true;
    const auto& points = spawner->WeaponPoints();
    const bool onSquad = std::any_of(points.begin(), points.end(), [this](const auto& point) {
        return point && point->characterManager.get() == this;
    });
    if (!onSquad) return true;
    // This character is not the main one at this point, so any main character found on the squad
    // is another troop and takes the gear.
    for (const auto& point : points)
        if (point && point->characterManager && point->characterManager->isMainCharacter) return false;
    // For troops A, B and C in formation order, B as main character makes B the one that shows
    // gear; with no main character it is A. If the first point is empty and nobody is main, no
    // squad member shows gear.
    return !points.empty() && points.front() && points.front()->characterManager.get() == this;
}

}  // namespace Vexa::Game::Components::Characters
