/*
 * Switches the squad's fire by walking the formation points and telling each weapon and character
 * what to do. The four public switches funnel into Start and Stop, which differ by one flag, while
 * the restart after a skill works in separate passes over the squad. The started and stopped
 * events are raised after the walk and after isShooting has changed, so subscribers see the
 * finished state. The events, the per-frame shot filter and the fallback switch are process-wide
 * and are reset together.
 */
#include "game/combat/PlayerShooting.h"

#include "platform/engine/Debug.h"

#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"

#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/WeaponController.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerMovement.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::Components::Player {

namespace {

struct Statics {
    engine::Event<> started, stopped, fired;
    // Starts at -1 so that a shot in frame 0 still notifies.
    int lastCompanionFireNotifyFrame = -1;
    engine::Ref<PlayerShooting> current;
};

Statics& S() {
    static Statics& statics = engine::ProcessState::Make<Statics>();
    static const bool hooked = [] {
        // Assigning a fresh Statics drops subscribers, the frame mark and the cached switch in one
        // step. The static flag around it registers the hook once, however often S() is called.
        engine::App::AddResetHook([] { statics = Statics{}; });
        return true;
    }();
    (void)hooked;
    return statics;
}

}  // namespace

engine::Event<>& PlayerShooting::OnShootingStarted() { return S().started; }
engine::Event<>& PlayerShooting::OnShootingStopped() { return S().stopped; }
engine::Event<>& PlayerShooting::OnPlayerFiredFromAnimation() { return S().fired; }

PlayerShooting* PlayerShooting::Current() {
    // The player controller's switch, else the first in the scene.
    if (PlayerController* player = PlayerController::TryGetInstance())
        if (PlayerShooting* held = player->playerShooting.get()) return held;
    Statics& s = S();
    // Searched again when the cached reference is empty, so a scene change costs one new lookup.
    if (!s.current) s.current = engine::SceneManager::FindFirstObjectByType<PlayerShooting>();
    return s.current.get();
}

PlayerWeaponSpawner* PlayerShooting::Squad() const { return GetComponent<PlayerWeaponSpawner>(); }

void PlayerShooting::NotifyPlayerFiredFromAnimation() {
    Statics& s = S();
    const int frame = engine::Time::frameCount();
    // If five troops fire in frame 100, the first call stores 100 and raises the event; the other
    // four return here.
    if (frame == s.lastCompanionFireNotifyFrame) return;
    s.lastCompanionFireNotifyFrame = frame;
    s.fired.Invoke();
}

void PlayerShooting::Start(bool _resume) {
    const bool wasShooting = isShooting;
    if (PlayerWeaponSpawner* squad = Squad())
        for (const auto& point : squad->WeaponPoints()) {
            Weapons::WeaponController* weapon = point ? point->weaponController.get() : nullptr;
            if (!weapon) continue;
            // Weapons are told to start even when the squad already shoots, which brings in a
            // weapon added since. The wasShooting test below limits only the event and the camera
            // blend.
            if (_resume) weapon->ResumeShooting();
            else weapon->StartShooting();
            if (Characters::CharacterManager* character = point->characterManager.get()) {
                character->UpdateAnimatorSpeedFromWeapon(weapon);
                character->EnableWeaponLayer(weapon);
            }
        }
    isShooting = true;
    if (!wasShooting) {
        S().started.Invoke();
        RestoreCameraBlend();
    }
}

void PlayerShooting::Stop(bool _pause) {
    const bool wasShooting = isShooting;
    if (PlayerWeaponSpawner* squad = Squad())
        for (const auto& point : squad->WeaponPoints()) {
            // Weapon and character are handled apart here, so a character without a weapon still
            // has its weapon layers switched off.
            if (!point) continue;
            if (Weapons::WeaponController* weapon = point->weaponController.get()) {
                if (_pause) weapon->PauseShooting();
                else weapon->StopShooting();
            }
            if (Characters::CharacterManager* character = point->characterManager.get())
                character->DisableWeaponLayers();
        }
    isShooting = false;
    if (wasShooting) S().stopped.Invoke();
}

void PlayerShooting::RestoreCameraBlend() {
    // The camera controller on this object is preferred; the player controller's one is the
    // fallback.
    auto* camera = GetComponent<PlayerCameraController>();
    if (camera == nullptr)
        if (PlayerController* player = PlayerController::TryGetInstance()) camera = player->CameraController();
    if (camera != nullptr) camera->RestoreStickGrowthMainBrainDefaultBlendIfOverridden();
}

void PlayerShooting::StartShooting() { Start(false); }
void PlayerShooting::ResumeShooting() { Start(true); }
void PlayerShooting::StopShooting() { Stop(false); }
void PlayerShooting::PauseShooting() { Stop(true); }

void PlayerShooting::ResetAndStartShooting() {
    const bool wasShooting = isShooting;
    int shooting = 0;
    if (PlayerWeaponSpawner* squad = Squad()) {
        const auto& points = squad->WeaponPoints();
        PlayerMovement* movement = GetComponent<PlayerMovement>();
        // Separate passes keep the troops in step: all animators are rebound before a weapon layer
        // is enabled, all layers and speeds are set before the first weapon fires. Doing
        // everything troop by troop would start the early weapons while later characters were
        // still being prepared.
        for (const auto& point : points)
            if (Characters::CharacterManager* character = point ? point->characterManager.get() : nullptr) {
                character->RebindAnimators();
                // Set again after the rebind, and only while the squad may move, so a standing
                // squad does not get its bottom layer raised.
                if (movement && movement->CanMove()) character->SetBottomLayerWeight(1.f);
            }
        for (const auto& point : points)
            if (point && point->characterManager && point->weaponController)
                point->characterManager->EnableWeaponLayerImmediate(point->weaponController.get());
        for (const auto& point : points)
            if (point && point->characterManager && point->weaponController)
                point->characterManager->UpdateAnimatorSpeedFromWeapon(point->weaponController.get());
        for (const auto& point : points)
            if (Weapons::WeaponController* weapon = point ? point->weaponController.get() : nullptr) {
                weapon->StartShooting();
                ++shooting;
            }
    }
    isShooting = true;
    engine::Debug::Log("[PlayerShooting] ResetAndStartShooting called. " + std::to_string(shooting) +
                       " troops now shooting in sync.");
    // A restart during running fire raises no second started event, since for subscribers the
    // state did not change.
    if (!wasShooting) {
        S().started.Invoke();
        RestoreCameraBlend();
    }
}

void PlayerShooting::UpdateAllAnimatorSpeeds() {
    PlayerWeaponSpawner* squad = Squad();
    if (!squad) return;
    for (const auto& point : squad->WeaponPoints())
        if (point && point->weaponController)
            UpdateAnimatorSpeed(point->characterManager.get(), point->weaponController.get());
}

void PlayerShooting::UpdateAnimatorSpeed(Characters::CharacterManager* _characterManager,
                                         Weapons::WeaponController* _weaponController) {
    if (!_characterManager) return;
    _characterManager->UpdateAnimatorSpeedFromWeapon(_weaponController);
}

}  // namespace Vexa::Game::Components::Player
