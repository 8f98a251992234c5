/*
 * Moves the squad between its level states by switching movement, shooting, cameras and troop
 * visibility together. Init puts the squad back at the start, the level-start event sets it
 * running and begins shooting once the container has turned, and the level-finish event stops
 * both. The zone flags are the shared state: GatherSpeedInputs reads them with the settings and
 * bonuses, RunnerSpeedRule turns them into speeds, and WriteSpeeds hands the result to
 * PlayerMovement. A flag therefore has to change before the speeds are recomputed. Steps that wait
 * hold engine references and check them again after the wait.
 */
#include "game/runner/PlayerController.h"

#include "data/weapons/EraTracks.h"
#include "game/track/WeaponCleaning.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_RunnerSettings.h"
#include "data/world/DB_WaterJets.h"
#include "game/combat/BulletController.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndSkillControlLine.h"
#include "game/finish/LevelFinishLine.h"
#include "game/finish/SkillManager.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/CharacterManager.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/camera/VirtualCamera.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tasks/Task.h"

namespace Vexa::Game::Components::Player {

using Camera = PlayerCameraController::eCameraType;
using Core::Utilities::LogSystem;

namespace {
using Characters::CharacterManager;

// The troop characters on the squad's formation points, in point order.
std::vector<CharacterManager*> Troops(PlayerWeaponSpawner* spawner) {
    // Points without a troop are skipped and a null spawner gives an empty list, so callers can
    // loop over the result without checks of their own.
    std::vector<CharacterManager*> troops;
    if (spawner == nullptr) return troops;
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->characterManager) troops.push_back(point->characterManager.get());
    return troops;
}

// Callers test the result for null and then leave the speeds as they are.
const DB_RunnerSettings* RunnerSettings() { return DB_RunnerSettings::GetEntity(std::string_view("Default")); }

bool HasCurrentEra() { return Vexa::Data::EraTracks::CurrentEra() != nullptr; }

// Turns the container to its identity rotation over the duration, then calls start. The caller
// must pass a live container, because its rotation is read before the first check.
tasks::Task<> DOTurnContainerThenStart(engine::Ref<PlayerController> self, engine::Ref<engine::Transform> container,
                                       float duration, std::function<void()> start) {
    const glm::quat from = container->localRotation();
    // glm takes w first, so this is the identity rotation, not a half turn.
    const glm::quat to(1.f, 0.f, 0.f, 0.f);
    float elapsed = 0.f;
    while (elapsed < duration) {
        // Either object may be destroyed while the task waits for a frame, so both are checked on
        // each pass; start is then not called.
        if (!container || !self) co_return;
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // The smoothstep curve eases the turn in and out: at t = 0.25 the blend is 0.0625 * 2.5,
        // about 0.16, and at t = 0.5 it is exactly 0.5.
        container->SetLocalRotation(glm::slerp(from, to, t * t * (3.f - 2.f * t)));
        co_await tasks::NextFrame();
    }
    if (!container || !self) co_return;
    container->SetLocalRotation(to);
    start();
}

// Holds a reference, not a raw pointer, so a player destroyed during the delay is simply skipped.
tasks::Task<> DOTriggerFinishSequenceAfterDelay(engine::Ref<PlayerController> self, int milliseconds) {
    co_await tasks::Delay(milliseconds);
    if (PlayerController* player = self.get()) player->OnFinishGameAnimationComplete();
}
}  // namespace

PlayerController* PlayerController::TryGetInstance() {
    // The scene search runs only while no live instance is cached; its result is kept for later
    // calls.
    if (!s_protectedInstance) s_protectedInstance = engine::SceneManager::FindFirstObjectByType<PlayerController>();
    return s_protectedInstance.get();
}

PlayerWeaponSpawner* PlayerController::GetPlayerWeaponSpawner() const {
    return playerWeaponSpawner ? playerWeaponSpawner.get() : PlayerWeaponSpawner::Current();
}

PlayerShooting* PlayerController::GetPlayerShooting() const {
    return playerShooting ? playerShooting.get() : PlayerShooting::Current();
}

void PlayerController::OnEnable() {
    SingletonComponent::OnEnable();
    // The class's static events outlive an engine reset; their listeners do not.
    static const bool resetHooked = [] {
        // A function-local static is initialised once, so the hook is added a single time however
        // often a controller is enabled.
        engine::App::AddResetHook([] {
            OnEnterRailSlideZone.Clear();
            OnExitRailSlideZone.Clear();
            OnEnterCleaningZone.Clear();
            OnExitCleaningZone.Clear();
            OnReachedFinishLineEvent.Clear();
            OnFinishGameScaleDownStarted.Clear();
        });
        return true;
    }();
    (void)resetHooked;
    // The listeners are built on the first enable and kept. OnDisable drops just the
    // subscriptions, so a later enable subscribes the same listener objects again.
    if (!_onLevelStart) _onLevelStart = Core::EventListener([this](const Core::EventPayload* p) { OnLevelStart(p); });
    if (!_onLevelFinish)
        _onLevelFinish = Core::EventListener([this](const Core::EventPayload* p) { OnLevelFinish(p); });
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart())
        _levelStartListening = Core::Managers::EventManager::Listen(key, _onLevelStart);
    if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish())
        _levelFinishListening = Core::Managers::EventManager::Listen(key, _onLevelFinish);
}

void PlayerController::OnDisable() {
    _levelStartListening.Reset();
    _levelFinishListening.Reset();
}

void PlayerController::ChangeCamera(int cameraType) {
    if (PlayerCameraController* camera = cameraController.get()) camera->ChangeCamera(static_cast<Camera>(cameraType));
}

void PlayerController::StopMovement() {
    if (PlayerMovement* movement = playerMovement.get()) {
        // Both halves are needed: canMove halts the position updates, while the bottom layer
        // weight of 0 takes the troops out of their moving pose.
        movement->canMove = false;
        movement->UpdateCharacterBottomLayers(false);
    }
}

// Level cycle.

void PlayerController::Init() {
    // A new level's colliders may reuse the old level's addresses.
    Bullets::BulletController::ClearColliderDetectorCache();
    // A slide or a cleaning zone the last level ended in goes with it, before the squad is put at
    // the start: the zone's exit runs, so its looping spray sound stops and its troops show.
    if (auto* slide = GetComponent<PlayerRailSlideController>()) slide->EndSlideWithItsLevel();
    // Has to come before the flags are cleared below: ExitCleaningZone switches the VIP
    // suppression on, and it must not carry over into the new level.
    if (isInCleaningZone) ExitCleaningZone();
    // So do troops that a grown stick let go of before the slide began: the next growth lets its
    // own troops go again.
    RestoreAllCharacterManagersOriginalParents();
    transform()->SetPosition({0.f, 0.f, 1.f});
    if (engine::Transform* root = container.get()) {
        root->SetLocalScale(glm::vec3(1.f));
        // Sets the pose that the level-start turn begins from. With the default of 180 degrees
        // about y, the squad makes a half turn when the level starts.
        root->SetLocalEulerAngles(levelStartContainerEuler);
    }
    isWaitingForFinishAnimation = false;
    isInCleaningZone = false;
    suppressRunnerVIPMovementUntilShootingResumes = false;
    isInWaterJetSelectorArea = false;
    if (auto* cleaners = Weapons::WeaponCleanerSelector::OfSquad()) cleaners->DestroyCleaner();
    // Comes after the parents are restored and before StopMovement and the layer reset, so those
    // two act on the troops that InitWeapons leaves on the points.
    if (PlayerWeaponSpawner* spawner = GetPlayerWeaponSpawner()) spawner->InitWeapons();
    StopMovement();
    if (PlayerShooting* shooting = GetPlayerShooting()) shooting->StopShooting();
    ChangeCamera(static_cast<int>(Camera::LevelStart));
    ResetAllCharacterLayerWeights();
}

void PlayerController::OnLevelStart(const Core::EventPayload*) {
    // The three flags are cleared first because the speed calculation on the next lines reads
    // them; a leftover flag would start the run at zone speed.
    isInWaterJetSelectorArea = false;
    isInCleaningZone = false;
    suppressRunnerVIPMovementUntilShootingResumes = false;
    ApplyRunnerMovementWithVIPBoost();
    if (PlayerMovement* movement = playerMovement.get()) {
        // The squad moves at once, while the container is still turning; only the shooting waits
        // for the turn.
        movement->canMove = true;
        movement->UpdateCharacterBottomLayers(true);
    }
    ChangeCamera(static_cast<int>(Camera::Runner));
    if (!container) {
        StartShootingAfterRotation();
        return;
    }
    engine::Ref<PlayerController> self(this);
    // The lower bound keeps the duration above zero. With a duration of 0 and a frame of 0.016 s,
    // the first step already clamps t to 1, and shooting starts one frame later.
    DOTurnContainerThenStart(self, container, std::max(levelStartRotationDuration, 0.001f), [self] {
        // The level can finish during the turn, and starting to shoot then would undo the stop
        // made by OnLevelFinish.
        if (self && IsLevelInPlay()) self.get()->StartShootingAfterRotation();
    }).Forget();
}

void PlayerController::StartShootingAfterRotation() {
    if (PlayerShooting* shooting = GetPlayerShooting()) {
        shooting->StartShooting();
        shooting->UpdateAllAnimatorSpeeds();
    }
}

void PlayerController::OnLevelFinish(const Core::EventPayload*) {
    StopMovement();
    if (PlayerShooting* shooting = GetPlayerShooting()) shooting->StopShooting();
    // The level-end progress camera is left in place; from any other camera the view goes back to
    // the runner camera.
    if (cameraController && cameraController->CurrentCameraType() != Camera::LevelEndProgress)
        ChangeCamera(static_cast<int>(Camera::Runner));
}

bool PlayerController::IsLevelInPlay() {
    const RunnerLevel::LevelManager* level = RunnerLevel::LevelManager::Instance();
    // A scene without a level manager counts as in play, so the delayed steps still run there.
    return level == nullptr || !level->HasFinishedLevel();
}

void PlayerController::ResetAllCharacterLayerWeights() {
    for (CharacterManager* troop : Troops(GetPlayerWeaponSpawner())) troop->ResetAllLayerWeights();
}

// Runner speed.

RunnerSpeedInputs PlayerController::GatherSpeedInputs() const {
    // Collects a snapshot for RunnerSpeedRule without changing anything. Where the settings or the
    // VIP manager are absent, the matching fields keep the defaults of RunnerSpeedInputs.
    RunnerSpeedInputs in;
    in.inCleaningZone = isInCleaningZone;
    in.inWaterJetSelectorArea = isInWaterJetSelectorArea;
    in.suppressVipUntilShootingResumes = suppressRunnerVIPMovementUntilShootingResumes;
    if (const DB_RunnerSettings* r = RunnerSettings()) {
        in.moveSpeed = r->MoveSpeed();
        in.slideSpeed = r->SlideSpeed();
        in.moveSpeedOnCleaning = r->MoveSpeedOnCleaning();
        in.slideSpeedOnCleaning = r->SlideSpeedOnCleaning();
    }
    in.passiveBlend = Managers::SkillManager::GetPassiveGameSpeedBlendMultiplier();
    if (const auto* vip = Managers::VIPOfferManager::TryGetInstance()) {
        in.vipPresent = true;
        in.vipOfferActive = vip->IsOfferActive();
        in.vipMoveSpeedMultiplier = vip->GetMoveSpeedMultiplier();
        in.vipStackingMultiplier = vip->GetVipStackingMultiplierWhenGameSpeedBuffAlsoActive();
    }
    in.gameSpeedBuffActive = Managers::GameSpeedBonusModel::IsBuffActiveForRunnerUi();
    in.gameSpeedMultiplier = Managers::GameSpeedBonusModel::GetActiveMoveSpeedMultiplier();
    in.boostMultiplier = GetActiveSpeedBoostMultiplier();
    return in;
}

void PlayerController::WriteSpeeds(float move, float slide) {
    if (PlayerMovement* movement = playerMovement.get()) {
        movement->moveSpeed = move;
        movement->slideSpeed = slide;
    }
}

// Recomputes the speeds from the current state; call it after a change to a flag or a platform. In
// a cleaning zone or the selector area the rule's result is written directly, otherwise it goes
// through SetRunnerMoveSpeed.
void PlayerController::ApplyRunnerMovementWithVIPBoost() {
    RunnerSpeedInputs in = GatherSpeedInputs();
    if (isInCleaningZone || isInWaterJetSelectorArea) {
        const RunnerSpeeds speeds = RunnerSpeedRule::Compute(in);
        WriteSpeeds(speeds.move, speeds.slide);
        return;
    }
    // Setting the boost to 1 here keeps it from being counted twice. With a boost of 1.5, a
    // computed move speed of 10 is then written as 15.
    in.boostMultiplier = 1.f;  // SetRunnerMoveSpeed applies the platforms
    const RunnerSpeeds speeds = RunnerSpeedRule::Compute(in);
    SetRunnerMoveSpeed(speeds.move, speeds.slide);
}

// Takes speeds without the platform boost and applies it here, to the forward speed alone; the
// slide speed passes through unchanged. In a cleaning zone or the selector area no boost is added.
void PlayerController::SetRunnerMoveSpeed(float moveSpeed, float slideSpeed) {
    if (!isInCleaningZone && !isInWaterJetSelectorArea) moveSpeed *= GetActiveSpeedBoostMultiplier();
    WriteSpeeds(moveSpeed, slideSpeed);
}

float PlayerController::ComputeRunnerGameSpeedMultiplier() const {
    return RunnerSpeedRule::GameSpeedMultiplier(GatherSpeedInputs());
}

float PlayerController::GetRunnerGameSpeedMultiplier() {
    // Uses the cached instance without searching the scene, and gives the neutral multiplier 1
    // when there is none.
    PlayerController* player = s_protectedInstance.get();
    return player != nullptr ? player->ComputeRunnerGameSpeedMultiplier() : 1.f;
}

void PlayerController::RegisterActiveSpeedBoostPlatform(SpeedBoost::SpeedBoostPlatform* platform) {
    if (platform == nullptr) return;
    // Platforms that are gone are dropped first, so the list does not grow with dead references
    // from level to level.
    std::erase_if(activeSpeedBoostPlatforms, [](const auto& held) { return !held; });
    // A platform already held is not added twice, which would count its multiplier twice; the
    // speeds are then left alone too.
    for (const auto& held : activeSpeedBoostPlatforms)
        if (held.get() == platform) return;
    activeSpeedBoostPlatforms.emplace_back(platform);
    ApplyRunnerMovementWithVIPBoost();
}

void PlayerController::UnregisterActiveSpeedBoostPlatform(SpeedBoost::SpeedBoostPlatform* platform) {
    if (platform == nullptr) return;
    // Dead references leave together with the given platform. The speeds are recomputed if
    // anything was removed, even when the platform itself was not in the list.
    if (std::erase_if(activeSpeedBoostPlatforms,
                      [platform](const auto& held) { return !held || held.get() == platform; }) > 0)
        ApplyRunnerMovementWithVIPBoost();
}

// Passes the multipliers of the live platforms to the rule, which decides how several of them
// combine.
float PlayerController::GetActiveSpeedBoostMultiplier() const {
    std::vector<float> multipliers;
    for (const auto& held : activeSpeedBoostPlatforms)
        if (SpeedBoost::SpeedBoostPlatform* platform = held.get()) multipliers.push_back(platform->SpeedMultiplier());
    return RunnerSpeedRule::BoostMultiplier(multipliers);
}

void PlayerController::SetWaterJetSelectorAreaActive(bool active) {
    // Set before the branches below, since ApplyRunnerMovementWithVIPBoost reads it. If the squad
    // is still in a cleaning zone on leaving, that call picks the cleaning branch.
    isInWaterJetSelectorArea = active;
    if (active) LookUpRoadEnd();
    if (active) WriteSpeeds(RunnerSpeedRule::selectorAreaSpeed, RunnerSpeedRule::selectorAreaSpeed);
    else ApplyRunnerMovementWithVIPBoost();
}

// Zones and troops.

void PlayerController::EnterRailSlideZone(bool hideCharacter) {
    // Remembered so that ExitRailSlideZone shows the troops again only if this zone hid them.
    _didHideCharactersForRailOrCleaningZone = hideCharacter;
    if (hideCharacter) HideWeapons();
    if (const DB_RunnerSettings* r = RunnerSettings()) WriteSpeeds(r->MoveSpeedOnCleaning(), r->SlideSpeedOnCleaning());
    // A missing era holds back just the event; the troops and speeds have been changed by now, and
    // ExitRailSlideZone puts them back.
    if (!HasCurrentEra()) {
        LogSystem::LogError(this, "PlayerController: Current era is null. Cannot enter rail slide zone.");
        return;
    }
    OnEnterRailSlideZone.Invoke();
}

void PlayerController::ExitRailSlideZone() {
    // Writes the plain settings speeds. VIP, game speed and platform multipliers come back with
    // the next recompute.
    if (const DB_RunnerSettings* r = RunnerSettings()) WriteSpeeds(r->MoveSpeed(), r->SlideSpeed());
    ChangeCamera(static_cast<int>(Camera::Runner));
    if (_didHideCharactersForRailOrCleaningZone) ShowWeapons();
    _didHideCharactersForRailOrCleaningZone = false;
    OnExitRailSlideZone.Invoke();
}

void PlayerController::EnterCleaningZone() {
    isInCleaningZone = true;
    // Looked up once on entry, so Update can compare positions each frame without searching the
    // scene.
    LookUpRoadEnd();
    HideWeapons();
    if (PlayerShooting* shooting = GetPlayerShooting()) shooting->StopShooting();
    if (const DB_RunnerSettings* r = RunnerSettings()) WriteSpeeds(r->MoveSpeedOnCleaning(), r->SlideSpeedOnCleaning());
    ChangeCamera(static_cast<int>(Camera::Cleaning));
    if (!HasCurrentEra()) {
        LogSystem::LogError(this, "PlayerController: Current era is null. Cannot enter cleaning zone.");
        return;
    }
    OnEnterCleaningZone.Invoke();
}

void PlayerController::ExitCleaningZone() {
    isInCleaningZone = false;
    // Marks the VIP boost as held back until ClearRunnerVIPMovementSuppressionAfterCleaning,
    // OnLevelStart or Init clears the flag.
    suppressRunnerVIPMovementUntilShootingResumes = true;
    if (const DB_RunnerSettings* r = RunnerSettings()) WriteSpeeds(r->MoveSpeed(), r->SlideSpeed());
    ChangeCamera(static_cast<int>(Camera::Runner));
    ShowWeapons();
    if (auto* cleaners = Weapons::WeaponCleanerSelector::OfSquad()) cleaners->DestroyCleaner();
    // Raised last, so listeners find the troops shown, the cleaner removed and the runner speeds
    // written.
    OnExitCleaningZone.Invoke();
}

// Takes the smallest z among the level end and its lines. With the level end at 200 and lines at
// 190 and 195, the result is 190. On false, z is left untouched.
bool PlayerController::TryGetRoadEndZ(float& z) {
    auto* levelEnd = engine::SceneManager::FindFirstObjectByType<LevelEnd::LevelEndController>();
    if (levelEnd == nullptr) return false;
    z = levelEnd->transform()->position().z;
    for (auto* line : levelEnd->GetComponentsInChildren<LevelEnd::LevelEndSkillControlLine>(true))
        z = std::min(z, line->transform()->position().z);
    for (auto* line : levelEnd->GetComponentsInChildren<LevelEnd::LevelFinishLine>(true))
        z = std::min(z, line->transform()->position().z);
    return true;
}

void PlayerController::LookUpRoadEnd() {
    float z = 0.f;
    // The huge fallback keeps the check in Update from firing when there is no level end.
    _roadEndZ = TryGetRoadEndZ(z) ? z : 1e30f;
}

void PlayerController::Update() {
    if (!isInCleaningZone && !isInWaterJetSelectorArea) return;
    // A little before the first line, so the shown troops still cross it.
    constexpr float kLeadZ = 2.f;
    // With the road end at 190, a mode still active is ended from z = 188 on. Leaving it clears
    // its flag, so the next frame returns at the top.
    if (transform()->position().z < _roadEndZ - kLeadZ) return;
    // If both modes are on, the selector area goes first; its recompute still sees the cleaning
    // flag, and ExitCleaningZone then writes the final speeds.
    if (isInWaterJetSelectorArea) {
        LogSystem::LogWarning(this, "PlayerController: the road ended in the water-jet selector area; leaving it.");
        SetWaterJetSelectorAreaActive(false);
    }
    if (isInCleaningZone) {
        LogSystem::LogWarning(this, "PlayerController: the road ended in the cleaning zone; leaving it.");
        ExitCleaningZone();
    }
}

void PlayerController::HideWeapons() {
    for (CharacterManager* troop : Troops(GetPlayerWeaponSpawner())) troop->gameObject()->SetActive(false);
}

void PlayerController::ShowWeapons() {
    PlayerMovement* movement = playerMovement.get();
    for (CharacterManager* troop : Troops(GetPlayerWeaponSpawner())) {
        troop->gameObject()->SetActive(true);
        troop->DisableWeaponLayers();
        // The moving pose returns only if the squad may move, so troops shown while it stands
        // still do not run on the spot.
        if (movement != nullptr && movement->CanMove()) troop->SetBottomLayerWeight(1.f);
    }
}

void PlayerController::SyncToCharacter(const glm::vec3& worldPosition) { transform()->SetPosition(worldPosition); }

void PlayerController::DetachAllCharacterManagersFromPlayerController() {
    // A repeated call does nothing until the parents have been restored, so the saved parents stay
    // those from before the first detach.
    if (_characterManagersDetachedForSpecialState) return;
    PlayerWeaponSpawner* spawner = GetPlayerWeaponSpawner();
    if (spawner == nullptr) return;
    for (CharacterManager* troop : Troops(spawner)) {
        engine::Transform* character = troop->transform();
        auto& saved = _characterManagersOriginalParents[character];
        // An entry whose reference is dead counts as empty, so a new troop at a reused address
        // saves its own parent.
        if (!saved.first) saved = {character, character->parent()};
        character->SetParent(nullptr, true);
    }
    _characterManagersDetachedForSpecialState = true;
}

void PlayerController::RestoreAllCharacterManagersOriginalParents() {
    if (!_characterManagersDetachedForSpecialState) return;
    for (auto& [key, saved] : _characterManagersOriginalParents)
        if (engine::Transform* character = saved.first.get()) character->SetParent(saved.second.get(), true);
    _characterManagersOriginalParents.clear();
    _characterManagersDetachedForSpecialState = false;
}

// Level end.

void PlayerController::OnReachedFinishLine() {
    LogSystem::Log(this, "Player reached the finish line!");
    if (auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>()) {
        // The end camera is switched on before the runner camera goes off, so there is no moment
        // between the two with both inactive.
        if (engine::VirtualCamera* end = creator->VCamLevelEnd()) end->gameObject()->SetActive(true);
        if (engine::VirtualCamera* runner = creator->VCamRunner()) runner->gameObject()->SetActive(false);
    }
    ChangeCamera(static_cast<int>(Camera::LevelEnd));
    OnReachedFinishLineEvent.Invoke();
}

void PlayerController::OnColumnInteraction() {
    // Several troops or columns may report a hit; the first one starts the sequence and the rest
    // are ignored until the flag is cleared.
    if (isWaitingForFinishAnimation) return;
    isWaitingForFinishAnimation = true;
    StopMovement();
    if (PlayerShooting* shooting = GetPlayerShooting()) shooting->StopShooting();
    PlayDieAnimationOnAllCharacters();
    if (fbOnFinishGame) fbOnFinishGame->PlayAnimation();
    DOTriggerFinishSequenceAfterDelay(engine::Ref<PlayerController>(this),
                                      static_cast<int>(finishAnimationDelay * 1000.f))
        .Forget();
}

void PlayerController::PlayDieAnimationOnAllCharacters() {
    for (CharacterManager* troop : Troops(GetPlayerWeaponSpawner())) troop->PlayDieAnimation();
}

void PlayerController::OnFinishGameAnimationComplete() {
    if (!isWaitingForFinishAnimation) return;
    // Cleared before anything else, so a second call during the same wait returns above and the
    // level end is told once.
    isWaitingForFinishAnimation = false;
    if (!IsLevelInPlay()) return;  // ended meanwhile: its level end shows no finish sequence
    if (auto* levelEnd = LevelEnd::LevelEndController::Instance()) levelEnd->OnPlayerFinishAnimationComplete();
}

void PlayerController::RotateAllCharactersTowardsPortalAndJump(const glm::vec3& portalPosition) {
    for (CharacterManager* troop : Troops(GetPlayerWeaponSpawner())) troop->RotateTowardsPortalAndJump(portalPosition);
}

// Picks the dearest jet that the currency covers. With costs of 50, 120 and 300 and a currency of
// 200, the jet at 120 wins.
DB_WaterJets* PlayerController::FindWaterJetByEraAndWaterCurrency(DB_Era* era, std::int64_t waterCurrency) {
    if (era == nullptr) {
        LogSystem::LogError("PlayerController", "PlayerController: Era is null.");
        return nullptr;
    }
    std::vector<DB_WaterJets*> jets;
    era->FillWaterJets(jets);
    if (jets.empty()) {
        LogSystem::LogWarning("PlayerController", "PlayerController: No WaterJets found for era " + era->name() + ".");
        return nullptr;
    }
    DB_WaterJets* best = nullptr;
    for (DB_WaterJets* jet : jets) {
        // A cost equal to the currency is still affordable, and null entries are passed over.
        // Between equal costs the earlier jet stays, because the next line asks for a strictly
        // higher one.
        if (jet == nullptr || jet->WaterCost() > waterCurrency) continue;
        if (best == nullptr || jet->WaterCost() > best->WaterCost()) best = jet;
    }
    if (best == nullptr)
        LogSystem::LogWarning(
            "PlayerController",
            fmt::format("PlayerController: No affordable WaterJets found for era {0} with water currency {1}.",
                        era->name(), waterCurrency));
    return best;
}

}  // namespace Vexa::Game::Components::Player
