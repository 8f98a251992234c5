// The player root's scene singleton, through which the rest of the game reaches the squad:
// the per-level reset and the start and stop of the run, the zone protocol with its static
// actions, the runner speed rule (RunnerSpeedRule) with the boost platforms under the squad,
// the level end, and operations over all troop characters.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "core/EventListener.h"
#include "core/SingletonComponent.h"
#include "game/runner/RunnerSpeedRule.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Era;
class DB_WaterJets;

namespace engine {
class Transform;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::Game::Components::SpeedBoost {
class SpeedBoostPlatform;
}

namespace Vexa::Game::Components::Player {

class PlayerCameraController;
class PlayerMovement;
class PlayerShooting;
class PlayerWeaponSpawner;

class PlayerController final
    : public engine::Cloneable<PlayerController, Core::Utilities::SingletonComponent<PlayerController>> {
public:
    // The live instance, else the first in the loaded scenes; none, without an error, when the
    // scene has no player root.
    static PlayerController* TryGetInstance();

    // Components.
    engine::Transform* CharacterRoot() const { return container.get(); }
    PlayerMovement* GetPlayerMovement() const { return playerMovement.get(); }
    PlayerCameraController* CameraController() const { return cameraController.get(); }
    // The squad: the set reference, else the squad on the player root.
    PlayerWeaponSpawner* GetPlayerWeaponSpawner() const;
    PlayerShooting* GetPlayerShooting() const;
    bool IsVipRunnerBoostAllowedForCombat() const {
        return !isInCleaningZone && !suppressRunnerVIPMovementUntilShootingResumes && !isInWaterJetSelectorArea;
    }

    // Level cycle.
    void Init();
    void OnLevelStart(const Core::EventPayload* payload);
    void OnLevelFinish(const Core::EventPayload* payload);
    void ResetAllCharacterLayerWeights();
    // False once the level manager has finished the level: a step that waited (the level-start
    // turn, the stick pickup, the landing after a slide, the finish delay) then does nothing.
    static bool IsLevelInPlay();

    // Runner speed.
    void ApplyRunnerMovementWithVIPBoost();
    void SetRunnerMoveSpeed(float moveSpeed, float slideSpeed);
    float ComputeRunnerGameSpeedMultiplier() const;
    static float GetRunnerGameSpeedMultiplier();
    void RegisterActiveSpeedBoostPlatform(SpeedBoost::SpeedBoostPlatform* platform);
    void UnregisterActiveSpeedBoostPlatform(SpeedBoost::SpeedBoostPlatform* platform);
    void ClearActiveSpeedBoostPlatforms() { activeSpeedBoostPlatforms.clear(); }
    float GetActiveSpeedBoostMultiplier() const;
    void ClearRunnerVIPMovementSuppressionAfterCleaning() { suppressRunnerVIPMovementUntilShootingResumes = false; }
    void SetWaterJetSelectorAreaActive(bool active);

    // Zones and troops.
    void EnterRailSlideZone(bool hideCharacter);
    void ExitRailSlideZone();
    void EnterCleaningZone();
    void ExitCleaningZone();
    void HideWeapons();
    void ShowWeapons();
    void SyncToCharacter(const glm::vec3& worldPosition);
    void DetachAllCharacterManagersFromPlayerController();
    void RestoreAllCharacterManagersOriginalParents();

    // Level end.
    void OnReachedFinishLine();
    void OnColumnInteraction();
    void PlayDieAnimationOnAllCharacters();
    void OnFinishGameAnimationComplete();
    static void NotifyFinishGameScaleDownStarted() { OnFinishGameScaleDownStarted.Invoke(); }
    void NotifyFinishGameScaleDownStartedFromZelvo() { NotifyFinishGameScaleDownStarted(); }
    void RotateAllCharactersTowardsPortalAndJump(const glm::vec3& portalPosition);

    // The affordable water jet of the era with the highest cost; none with a logged reason.
    static DB_WaterJets* FindWaterJetByEraAndWaterCurrency(DB_Era* era, std::int64_t waterCurrency);

    // Static actions.
    inline static engine::Event<> OnEnterRailSlideZone;
    inline static engine::Event<> OnExitRailSlideZone;
    inline static engine::Event<> OnEnterCleaningZone;
    inline static engine::Event<> OnExitCleaningZone;
    inline static engine::Event<> OnReachedFinishLineEvent;
    inline static engine::Event<> OnFinishGameScaleDownStarted;

    // Where the road ends: the nearest of the level end's lines, else the level end itself; none
    // without a level end.
    static bool TryGetRoadEndZ(float& z);

    void OnEnable() override;
    void OnDisable() override;
    // Ends a mode the squad is still in when it reaches the road's end, so its troops show again
    // and cross the level end's lines.
    void Update() override;
    bool operator==(const PlayerController&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> container;
    engine::Ref<PlayerMovement> playerMovement;
    engine::Ref<PlayerCameraController> cameraController;
    engine::Ref<PlayerWeaponSpawner> playerWeaponSpawner;
    engine::Ref<PlayerShooting> playerShooting;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnFinishGame;
    float finishAnimationDelay = 0.5f;
    float levelStartRotationDuration = 0.3f;
    glm::vec3 levelStartContainerEuler{0.f, 180.f, 0.f};

    // Run state.
    engine::Transient<bool> isWaitingForFinishAnimation{false};
    engine::Transient<bool> isInCleaningZone{false};
    engine::Transient<bool> suppressRunnerVIPMovementUntilShootingResumes{false};
    engine::Transient<bool> isInWaterJetSelectorArea{false};
    // Held by reference: a platform destroyed with its level (no exit) reads as gone, even where a
    // later object takes its address.
    engine::Transient<std::vector<engine::Ref<SpeedBoost::SpeedBoostPlatform>>> activeSpeedBoostPlatforms;

private:
    RunnerSpeedInputs GatherSpeedInputs() const;
    void WriteSpeeds(float move, float slide);
    void ChangeCamera(int cameraType);
    void StartShootingAfterRotation();
    void StopMovement();
    void LookUpRoadEnd();

    engine::Transient<Core::EventListener> _onLevelStart;
    engine::Transient<Core::EventListener> _onLevelFinish;
    engine::Transient<bool> _didHideCharactersForRailOrCleaningZone{false};
    // The road's end, looked up as a mode starts; beyond reach without a level end.
    engine::Transient<float> _roadEndZ{1e30f};
    engine::Transient<bool> _characterManagersDetachedForSpecialState{false};
    // Troop transform -> (that transform, its parent before the detach); the key is only an
    // identity, a level reload may free the troop.
    engine::Transient<std::unordered_map<engine::Transform*,
                                         std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::Transform>>>>
        _characterManagersOriginalParents;
    // Last: the listeners use the members above.
    engine::ScopedSubscription _levelStartListening, _levelFinishListening;
};

}  // namespace Vexa::Game::Components::Player
