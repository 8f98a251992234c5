/*
 * Runs a giant that walks ahead, takes damage and lets go of the troops in its hands as its health
 * falls. InitLevelSettings resets state and fills the hands, OnLevelStart sets it moving, and
 * Update moves it each frame. OnDamage lowers the health, and each drop threshold crossed sends
 * one hand troop through DropNextTroop, SetupDroppedTroopPickup and finally CollectDroppedTroop.
 * Die flags the giant as defeated, and Update deactivates it after the death animation. Enabled
 * giants share the activeGiants list, which the calls addressing all giants walk.
 */
#include "game/track/GiantController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/EraTracks.h"
#include "data/weapons/EraWeapons.h"
#include "data/world/DB_Era.h"
#include "events/common/LiveOpsHooks.h"
#include "data/world/DB_RunnerSettings.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponInteraction.h"
#include "game/runner/CharacterManager.h"
#include "game/track/GiantDroppedTroopPickup.h"
#include "game/track/ObstacleHealthLabel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TransformTweens.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/animator/Animator.h"

namespace Vexa::Game::Components::Giant {

namespace {

// These names are the keys in saved level data: SerializeParameters writes them and
// DeserializeParameters looks them up, so a renamed key no longer finds values saved earlier.
constexpr const char* MAX_HEALTH = "MaxHealth";
constexpr const char* MOVE_SPEED = "MoveSpeed";

float RunnerMoveSpeed() {
    const DB_RunnerSettings* settings = DB_RunnerSettings::E_Default();
    return settings ? settings->MoveSpeed() : GiantController::DefaultMoveSpeed;
}

// The field changes only if the whole text is a number. A missing or empty value, or one such as
// "12x", where parsing stops before the end, leaves the field as it was.
void ReadFloat(const ObjectParameters& parameters, const char* name, float& field) {
    const auto text = parameters.GetParameterValue(name);
    if (!text || text->empty()) return;
    float value = 0.f;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec == std::errc() && ptr == end) field = value;
}

// The weapon a hand troop carries when none is set for its slot.
DB_Weapons* GetFallbackWeapon() {
    // The count is checked first so that entity 0 is requested only when there is one. If that
    // entry has no weapon, the current era's starting weapon is used.
    if (DB_PlayerWeaponInventory* first =
            DB_PlayerWeaponInventory::CountEntities() > 0 ? DB_PlayerWeaponInventory::GetEntity(0) : nullptr) {
        if (first->Weapon()) return first->Weapon();
    }
    return Vexa::Data::EraStartingWeapon(Vexa::Data::EraTracks::CurrentEra());
}

}  // namespace

// Rules.

glm::vec3 GiantController::DropLandingPoint(const glm::vec3& _giantPosition, const glm::vec3& _dropWorldOffset,
                                            int _slot, int _count, float _spacing) {
    // Centres the row of landing points on the offset: 3 troops at spacing 2 land at x -2, 0 and
    // 2, and 4 troops at -3, -1, 1 and 3.
    const float x = (static_cast<float>(_slot) - static_cast<float>(_count - 1) * 0.5f) * _spacing;
    return _giantPosition + _dropWorldOffset + glm::vec3(x, 0.f, 0.f);
}

int GiantController::CrossedDropThresholds(const std::vector<float>& _thresholds, int _fromIndex, float _previous,
                                           float _current) {
    int crossed = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(0, _fromIndex)); i < _thresholds.size(); ++i) {
        const float t = _thresholds[i];
        // Strict on one side only: a hit that ends exactly on 0.5 counts that threshold, and the
        // next hit, starting at 0.5, does not count it again.
        if (_previous > t && _current <= t) {
            ++crossed;
        } else if (_current > t) {
            break;
        }
    }
    return crossed;
}

// Giant hunt.

void GiantController::ApplyGiantHuntHealthFromDatabase() {
    float hp = 0.f;
    // The hook can be unset, so it is tested before the call. The level's own maxHealth stays when
    // the hook is unset, no hunt is active or the hook returns false.
    if (LiveOps::LiveOpsHooks::GiantHuntActive() && LiveOps::LiveOpsHooks::TryGetGiantMaxHp &&
        LiveOps::LiveOpsHooks::TryGetGiantMaxHp(giantIndex, hp))
        maxHealth = hp;
    // Refills the giant in either case, so calling this in the middle of a fight undoes the damage
    // taken.
    currentHealth = maxHealth;
}

void GiantController::RefreshAllGiantHuntHealth() {
    for (const engine::Ref<GiantController>& ref : activeGiants) {
        GiantController* giant = ref.get();
        // Defeated giants are skipped, as a refill would give them health again while they are
        // still flagged as defeated.
        if (giant == nullptr || giant->isDefeated) continue;
        giant->ApplyGiantHuntHealthFromDatabase();
        giant->RefreshHealthUI();
    }
}

// Level object.

std::unique_ptr<ObjectParameters> GiantController::SerializeParameters() {
    auto parameters = std::make_unique<ObjectParameters>();
    // The default float format writes the shortest text that reads back as the same value, so
    // saving and loading does not alter the number.
    parameters->Params.push_back({MAX_HEALTH, fmt::format("{}", maxHealth)});
    parameters->Params.push_back({MOVE_SPEED, fmt::format("{}", moveSpeed)});
    return parameters;
}

void GiantController::DeserializeParameters(const ObjectParameters* _parameters) {
    // Null parameters keep the current values, but the base class is still called.
    if (_parameters) {
        ReadFloat(*_parameters, MAX_HEALTH, maxHealth);
        ReadFloat(*_parameters, MOVE_SPEED, moveSpeed);
    }
    RunnerObject::DeserializeParameters(_parameters);
}

void GiantController::InitLevelSettings() {
    // The death flag has to be cleared before the idle animation below, because PlayAnimationState
    // does nothing while it is set.
    canMove = isDefeated = isInjured = isPlayingDieAnimation = false;
    SetDamageDetectionActive(true);
    hasSyncedRunnerMoveSpeed = false;
    syncedRunnerBoostMultiplier = 1.f;
    // Counts hand troops already dropped, so it returns to 0 together with the rebuild of
    // handTroopVisuals below.
    nextDropIndex = 0;
    ApplyGiantHuntHealthFromDatabase();
    ClearHandTroops();
    ClearDroppedTroops();
    InitHandTroops();
    RefreshHealthUI();
    PlayAnimationState(AnimIdle);
}

void GiantController::InitHandTroops() {
    if (!characterPrefab || handSockets.empty()) return;
    // Without a weapon list, the drop thresholds give the number of troops: 4 sockets with no
    // weapons and 3 thresholds make 3 troops.
    const int weapons =
        !dropWeapons.empty() ? static_cast<int>(dropWeapons.size()) : static_cast<int>(healthDropThresholds.size());
    const int count = std::min(static_cast<int>(handSockets.size()), weapons);
    for (int i = 0; i < count; ++i) {
        engine::Transform* socket = handSockets[static_cast<std::size_t>(i)].get();
        // A missing socket adds no entry, so a drop slot is a position in handTroopVisuals and not
        // a socket index. If socket 1 is missing, the troop at socket 2 becomes slot 1, which is
        // why the weapon is stored beside its troop.
        if (!socket) continue;
        DB_Weapons* weapon = i < static_cast<int>(dropWeapons.size()) && dropWeapons[static_cast<std::size_t>(i)]
                                 ? dropWeapons[static_cast<std::size_t>(i)]
                                 : GetFallbackWeapon();
        engine::GameObject* troop = engine::Instantiate(characterPrefab, socket);
        if (!troop) continue;
        troop->transform()->SetLocalPosition(glm::vec3(0.f));
        troop->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        troop->transform()->SetLocalScale(glm::vec3(1.f));
        ConfigureHandVisual(troop, weapon);
        handTroopVisuals.push_back({troop, weapon});
    }
}

namespace {

void DisableColliders(engine::GameObject* root) {
    // The argument true includes inactive children, whose colliders would otherwise come alive
    // once those children are activated.
    for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(false);
}

}  // namespace

// Makes a troop that is only for show while it hangs in the hand: its interaction, its weapon's
// controller and the colliders are switched off. SetupDroppedTroopPickup later gives it a single
// trigger box.
void GiantController::ConfigureHandVisual(engine::GameObject* _troop, DB_Weapons* _weapon) {
    auto* character = _troop->GetComponent<Characters::CharacterManager>();
    if (!character) return;
    if (auto* interaction = _troop->GetComponentInChildren<Weapons::WeaponInteraction>(true))
        interaction->ToggleInteraction(false);
    engine::Transform* hand = character->rightHandTransform.get();
    if (_weapon && _weapon->Prefab() && hand) {
        if (engine::GameObject* held = engine::Instantiate(_weapon->Prefab(), hand)) {
            held->transform()->SetLocalPosition(glm::vec3(0.f));
            held->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            if (auto* controller = held->GetComponent<Weapons::WeaponController>()) controller->SetEnabled(false);
            DisableColliders(held);
        }
    }
    DisableColliders(_troop);
    character->PlayGiantHandFallingAnimation();
}

void GiantController::ClearHandTroops() {
    for (const HandTroopVisual& troop : handTroopVisuals) {
        // The reference is empty if the troop has already been destroyed, so it is checked first.
        if (engine::GameObject* root = troop.Root.get()) engine::Destroy(root);
    }
    handTroopVisuals.clear();
}

void GiantController::ClearDroppedTroops() {
    for (auto it = activeDroppedTroops.rbegin(); it != activeDroppedTroops.rend(); ++it) {
        if (engine::GameObject* root = it->get()) {
            // Troops are listed from the moment they start to fall, so their tweens may still be
            // running and are stopped before the target goes.
            tween::DOKill(root->transform());
            engine::Destroy(root);
        }
    }
    activeDroppedTroops.clear();
}

void GiantController::DestroyAllDroppedTroops() {
    for (int i = static_cast<int>(activeGiants.size()) - 1; i >= 0; --i) {
        if (GiantController* giant = activeGiants[static_cast<std::size_t>(i)].get()) giant->ClearDroppedTroops();
    }
    // The first pass reaches enabled giants only. A giant leaves activeGiants when it is disabled,
    // for instance after its death, while its troops can still lie on the track; this search finds
    // their pickups.
    for (GiantDroppedTroopPickup* pickup : engine::SceneManager::FindObjectsByType<GiantDroppedTroopPickup>())
        engine::Destroy(pickup->gameObject());
}

void GiantController::RemoveDroppedTroopHandle(GiantDroppedTroopPickup* _pickup) {
    std::erase_if(activeDroppedTroops, [_pickup](const engine::Ref<engine::GameObject>& root) {
        // References to troops that no longer exist are removed in the same pass.
        return !root || root->GetComponent<GiantDroppedTroopPickup>() == _pickup;
    });
}

void GiantController::CollectDroppedTroop(GiantDroppedTroopPickup* _pickup, DB_Weapons* _weapon,
                                          Weapons::WeaponInteraction* _weaponInteraction) {
    if (!_pickup || _pickup->IsCollected()) return;
    // Marked before the adoption is tried, so a second contact in the meantime returns at the
    // check above. If the adoption fails, the mark is taken back at the end and the troop can be
    // touched again.
    _pickup->MarkCollected();
    engine::Debug::Log(fmt::format("[GiantController] Dropped troop #{} touched by '{}'. Weapon={}, clone={}",
                                   _pickup->DropSlot(), _weaponInteraction ? _weaponInteraction->name() : "null",
                                   _weapon ? _weapon->RowName() : "null", _pickup->name()),
                       this);
    auto* player = Player::PlayerController::Instance();
    Player::PlayerWeaponSpawner* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
    bool added = false;
    if (!spawner) {
        engine::Debug::LogWarning("[GiantController] Pickup failed: PlayerWeaponSpawner unavailable.", this);
    } else if (!_weapon) {
        engine::Debug::LogWarning("[GiantController] Pickup failed: weapon reference is null.", this);
    } else if (auto* character = _pickup->GetComponent<Characters::CharacterManager>(); !character) {
        engine::Debug::LogWarning("[GiantController] Pickup failed: CharacterManager not found on dropped troop.",
                                  this);
    } else {
        added = spawner->TryAdoptTemporaryTroop(character, _weapon);
    }
    engine::Debug::Log(fmt::format("[GiantController] Pickup result added={}, tempTroops={}", added ? "True" : "False",
                                   spawner ? spawner->TemporaryTroopCount() : 0),
                       this);
    // An adopted troop must leave this giant's list, or ClearDroppedTroops would later destroy it
    // while it belongs to the player.
    if (added) RemoveDroppedTroopHandle(_pickup);
    else _pickup->ResetCollected();
}

// Run.

void GiantController::OnLevelStart(const Core::EventPayload*) {
    if (isDefeated) return;
    if (syncMoveSpeedWithPlayerOnLevelStart) {
        // The multiplier is kept together with the speed it produced; ApplyRunnerBoostMultiplier
        // needs the pair to work out later speeds.
        syncedRunnerBoostMultiplier = Player::PlayerController::GetRunnerGameSpeedMultiplier();
        const float speed = RunnerMoveSpeed() * syncedRunnerBoostMultiplier;
        syncedRunnerMoveSpeed = moveSpeed = speed;
        hasSyncedRunnerMoveSpeed = speed > 0.f;
    } else if (moveSpeed <= 0.f) {
        moveSpeed = RunnerMoveSpeed();
    }
    canMove = true;
    // Giants with an odd index set off to the left and the others to the right, so neighbouring
    // indexes sway in opposite directions.
    zigzagDirection = giantIndex % 2 != 0 ? -1 : 1;
    // The centre of the sway is held inside the track limits, even if the giant was placed outside
    // them.
    startX = std::clamp(transform()->position().x, minX, maxX);
    RefreshMovementAnimation();
}

void GiantController::Update() {
    // A dying giant no longer moves; it only waits for the animation to end.
    if (awaitingDieEnd) {
        if (DieAnimationComplete()) {
            awaitingDieEnd = false;
            gameObject()->SetActive(false);
        }
        return;
    }
    if (!canMove || isDefeated) return;
    const float dt = engine::Time::deltaTime();
    glm::vec3 p = transform()->position();
    if (zigzagAmplitude > 0.f && zigzagSpeedRatio > 0.f) {
        // The sideways step is a share of the forward one: speed 4, ratio 0.5 and a frame of 0.1 s
        // give 0.2 sideways and 0.4 forward.
        p.x += zigzagSpeedRatio * (moveSpeed * dt * static_cast<float>(zigzagDirection));
        // The nearer of track limit and amplitude turns the giant: from startX 2 with amplitude 2
        // and maxX 3 it turns at 3, not at 4.
        const float right = std::min(maxX, startX + zigzagAmplitude);
        if (p.x >= right) {
            p.x = right;
            zigzagDirection = -1;
        } else {
            const float left = std::max(minX, startX - zigzagAmplitude);
            if (p.x <= left) {
                p.x = left;
                zigzagDirection = 1;
            }
        }
    }
    // The clamp also holds a giant that does not sway within the track limits.
    transform()->SetPosition(glm::vec3(std::clamp(p.x, minX, maxX), p.y, p.z + moveSpeed * dt));
}

void GiantController::ApplyRunnerBoostMultiplier() {
    if (!hasSyncedRunnerMoveSpeed || !syncMoveSpeedWithPlayerOnLevelStart || isDefeated) return;
    // The saved multiplier is the divisor below, so zero must not get past this point; the negated
    // test stops NaN too.
    if (!(syncedRunnerBoostMultiplier > 0.f)) return;
    // Calculated from the saved pair and not from moveSpeed, so repeated calls do not compound. A
    // speed of 5 saved at multiplier 1.25 becomes 2 / 1.25 * 5 = 8 when the multiplier is 2.
    moveSpeed =
        Player::PlayerController::GetRunnerGameSpeedMultiplier() / syncedRunnerBoostMultiplier * syncedRunnerMoveSpeed;
}

void GiantController::ApplyRunnerBoostMultiplierToAllSyncedGiants() {
    // Walks backwards because entries are erased on the way, which leaves the indexes still to be
    // visited unchanged.
    for (int i = static_cast<int>(activeGiants.size()) - 1; i >= 0; --i) {
        GiantController* giant = activeGiants[static_cast<std::size_t>(i)].get();
        if (!giant) {
            activeGiants.erase(activeGiants.begin() + i);
            continue;
        }
        giant->ApplyRunnerBoostMultiplier();
    }
}

// Damage.

void GiantController::OnDamage(const Data::Local::DamageData& _damageData) {
    if (isDefeated || currentHealth <= 0.f) return;
    // NaN would spoil the health for good and a negative amount would heal, so only finite
    // positive damage passes.
    if (!std::isfinite(_damageData.Damage) || !(_damageData.Damage > 0.f)) return;
    const float previous = currentHealth;
    currentHealth = std::max(0.f, previous - _damageData.Damage);
    if (auto* feedback = fbGetDamage.get()) feedback->PlayAnimation();
    TryEnterInjuredState();
    if (maxHealth > 0.f) {
        // Thresholds are fractions of the maximum: with 200 health, a hit from 120 to 80 goes from
        // 0.6 to 0.4 and crosses 0.5. This runs before Die, so a killing hit still releases the
        // troops whose thresholds it crosses.
        const int drops =
            CrossedDropThresholds(healthDropThresholds, nextDropIndex, previous / maxHealth, currentHealth / maxHealth);
        for (int i = 0; i < drops; ++i) DropNextTroop();
    }
    RefreshHealthUI();
    if (currentHealth <= 0.f) Die();
}

void GiantController::TryEnterInjuredState() {
    // The threshold is a percentage: at 30 with 200 health, the giant is injured below 60 and not
    // yet at exactly 60. The state stays until InitLevelSettings clears it.
    if (isInjured || !(maxHealth > 0.f) || !(currentHealth / maxHealth < injureThreshold / 100.f)) return;
    isInjured = true;
    PlayAnimationState(AnimInjured);
}

void GiantController::DropNextTroop() {
    // There can be more thresholds than troops; once the hands are empty, further crossings drop
    // nothing.
    if (nextDropIndex >= static_cast<int>(handTroopVisuals.size())) return;
    // Moves on even if the troop turns out to be gone, which keeps threshold and troop indexes in
    // step. The entry itself stays in the list, so the count used for the landing row does not
    // change between drops.
    const int slot = nextDropIndex++;
    engine::GameObject* troop = handTroopVisuals[static_cast<std::size_t>(slot)].Root.get();
    if (!troop) return;
    // Detached with its world position kept, so the fall starts at the hand and no longer follows
    // the walking giant.
    troop->transform()->SetParent(nullptr, true);
    // A zero or negative duration from the settings becomes a short fall of 0.05 s.
    const float duration = std::max(dropFallDuration, 0.05f);
    auto* character = troop->GetComponent<Characters::CharacterManager>();
    if (character) character->ReleaseGiantHandFallingAnimation(duration);
    // Worked out once from where the giant stands now, so the landing point stays put while the
    // giant walks on.
    const glm::vec3 landing = DropLandingPoint(transform()->position(), dropWorldOffset, slot,
                                               static_cast<int>(handTroopVisuals.size()), dropHorizontalSpacing);
    DB_Weapons* weapon = handTroopVisuals[static_cast<std::size_t>(slot)].Weapon;
    if (!weapon) weapon = GetFallbackWeapon();
    activeDroppedTroops.emplace_back(troop);
    // The completion callback runs later, when giant or troop may have been destroyed, so it holds
    // references it can test instead of raw pointers.
    engine::Ref<GiantController> self(this);
    engine::Ref<engine::GameObject> fallen(troop);
    tween::DOMove(troop->transform(), landing, duration)
        .SetEase(dropFallEase)
        .SetLink(troop)
        .OnComplete([self, fallen, weapon, slot] {
            engine::GameObject* t = fallen.get();
            if (!t) return;
            // Sets the upright pose directly, so the pickup does not depend on the rotation tween
            // having written its last value.
            t->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            if (GiantController* giant = self.get()) giant->SetupDroppedTroopPickup(t, weapon, slot);
        });
    tween::DORotate(troop->transform(), glm::vec3(0.f), duration).SetEase(dropFallEase).SetLink(troop);
}

void GiantController::SetupDroppedTroopPickup(engine::GameObject* _troop, DB_Weapons* _weapon, int _slot) {
    // The layer number is kept after the first successful lookup; while the layer is unknown, each
    // call looks again and the troop keeps its layers.
    static int collectibleLayer = -1;
    if (collectibleLayer < 0) collectibleLayer = engine::LayerMask::NameToLayer("Collectible");
    if (collectibleLayer >= 0)
        for (engine::Transform* t : _troop->GetComponentsInChildren<engine::Transform>(true))
            t->gameObject()->SetLayer(collectibleLayer);
    // Contacts with the pickup box reach the troop root through its body.
    auto* body = _troop->GetComponent<engine::Rigidbody>();
    if (!body) {
        body = _troop->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
    }
    // A kinematic body is not moved by gravity or collisions, so the troop stays where it landed
    // and the trigger still gets its contacts.
    body->SetIsKinematic(true);
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
    // Has to run before the pickup box is set up, as it would switch that box off as well.
    DisableColliders(_troop);

    // Looked up by name first, so a second setup of the same troop reuses its box.
    engine::Transform* boxAt = _troop->transform()->Find(PickupColliderName);
    if (!boxAt) {
        boxAt = engine::GameObject::Create(PickupColliderName, _troop->transform())->transform();
        boxAt->SetLocalPosition({0.f, 1.f, 0.f});
        boxAt->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    // A newly created child did not exist when the layers were set above, so it takes the root's
    // layer here.
    boxAt->gameObject()->SetLayer(_troop->layer());
    auto* box = boxAt->gameObject()->GetComponent<engine::BoxCollider>();
    if (!box) box = boxAt->gameObject()->AddComponent<engine::BoxCollider>();
    // A box found on the troop was just switched off with the other colliders and has to be
    // enabled again.
    box->SetEnabled(true);
    box->SetIsTrigger(true);
    box->SetSize({PickupColliderSize, PickupColliderHeight, PickupColliderSize});
    box->SetCenter(glm::vec3(0.f));

    auto* pickup = _troop->GetComponent<GiantDroppedTroopPickup>();
    if (!pickup) pickup = _troop->AddComponent<GiantDroppedTroopPickup>();
    pickup->Initialize(this, _weapon, _slot);
    // DropNextTroop has normally listed the troop already; the check prevents a second entry.
    const bool handled = std::any_of(activeDroppedTroops.begin(), activeDroppedTroops.end(),
                                     [_troop](const engine::Ref<engine::GameObject>& r) { return r.get() == _troop; });
    if (!handled) activeDroppedTroops.emplace_back(_troop);
}

void GiantController::Die() {
    if (isDefeated) return;
    canMove = false;
    // Set before the event goes out, so a listener that causes more damage or another Die finds
    // the giant already defeated.
    isDefeated = true;
    OnAnyGiantDefeated.Invoke(this);
    SetDamageDetectionActive(false);
    // The hunt is won when the last live giant falls.
    if (LiveOps::LiveOpsHooks::GiantHuntActive() && LiveOps::LiveOpsHooks::TryResolveGiantHuntOutcome &&
        std::none_of(activeGiants.begin(), activeGiants.end(), [this](const engine::Ref<GiantController>& g) {
            // Giants that are gone, already defeated or inactive in the scene do not hold back the
            // win.
            return g && g.get() != this && !g->isDefeated && g->gameObject()->activeInHierarchy();
        }))
        LiveOps::LiveOpsHooks::TryResolveGiantHuntOutcome(1);
    if (!animator) {
        gameObject()->SetActive(false);
        return;
    }
    // From here PlayAnimationState refuses further changes, so nothing replaces the death
    // animation; for the same reason the cross-fade below goes straight to the animator.
    isPlayingDieAnimation = true;
    animator->CrossFade(AnimDie, AnimationCrossFadeDuration);
    // Update deactivates the giant once "Die" has played through; disabling it first ends the wait.
    awaitingDieEnd = true;
}

bool GiantController::DieAnimationComplete() const {
    const engine::Animator* anim = animator.get();
    // Without an animator there is nothing to wait for, and answering false would keep the giant
    // in the scene.
    if (!anim) return true;
    // During the cross-fade the current state is still the previous one, so its progress says
    // nothing about the death animation.
    if (anim->IsInTransition(0)) return false;
    const engine::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    return state.IsName(AnimDie) && state.normalizedTime >= 1.f;
}

void GiantController::DisableDamageDetection() { SetDamageDetectionActive(false); }

void GiantController::SetDamageDetectionActive(bool _active) {
    if (auto* detector = damageDetector.get()) detector->ToggleActivation(_active);
}

void GiantController::RefreshHealthUI() {
    engine::Text* label = txtHealth.get();
    if (!label) return;
    if (currentHealth <= 0.f) {
        // The label is hidden at zero health and shown again below once a reset has refilled the
        // giant.
        label->gameObject()->SetActive(false);
        return;
    }
    if (!label->gameObject()->activeSelf()) label->gameObject()->SetActive(true);
    label->SetText(Obstacles::WholeHealthText(currentHealth));
}

void GiantController::RefreshMovementAnimation() {
    if (!animator || isDefeated || isPlayingDieAnimation) return;
    // Injured wins over walking, so a hurt giant keeps that animation when the level starts or it
    // moves.
    PlayAnimationState(isInjured ? AnimInjured : canMove ? AnimWalking : AnimIdle);
}

void GiantController::PlayAnimationState(const char* stateName) {
    engine::Animator* anim = animator.get();
    if (!anim || isPlayingDieAnimation || !stateName || !*stateName) return;
    anim->CrossFade(stateName, AnimationCrossFadeDuration);
}

// Lifecycle.

void GiantController::OnEnable() {
    RunnerObject::OnEnable();
    // Paired with the removal in OnDisable, so the list holds enabled giants only.
    activeGiants.emplace_back(this);
    if (auto* detector = damageDetector.get()) {
        damageSubscription = detector->ActionOnDamage.SubscribeScoped([this](const auto& data) { OnDamage(data); });
    }
    if (DB_EventBus* levelStart = DB_EventBus::E_OnLevelStart())
        levelStartListening =
            Core::Managers::EventManager::Listen(levelStart, [this](const Core::EventPayload* p) { OnLevelStart(p); });
}

void GiantController::OnDisable() {
    // Stops the wait for the death animation, so a giant enabled again later is not switched off
    // by a leftover flag.
    awaitingDieEnd = false;
    // Clears out references to destroyed giants along with this one.
    std::erase_if(activeGiants, [this](const engine::Ref<GiantController>& g) { return !g || g.get() == this; });
    RunnerObject::OnDisable();
    // Both callbacks capture this giant, so they are released here and made anew in OnEnable.
    damageSubscription.Reset();
    levelStartListening.Reset();
}

}  // namespace Vexa::Game::Components::Giant
