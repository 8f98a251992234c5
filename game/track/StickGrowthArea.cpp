/*
 * Turns the squad's Water balance into stick pieces when it enters the area. OnPlayerInteraction
 * slows the squad, sizes the rail zone from the balance and then starts the spending; the whole
 * balance is taken at once, and a task afterwards plays it out as one piece per unit, placing the
 * rest instantly when time runs out. Every way out leads to CompleteGrowth, which announces the
 * result and calls Deactivate. Its flag tells a finished growth (true) from one that had nothing
 * to spend (false). The piece manager and controller may be swapped for the era's own stick first.
 */
#include "game/track/StickGrowthArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_RunnerSettings.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/finish/RunScreenSkillHooks.h"
#include "game/level/LevelCreator.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailPassableCalculator.h"
#include "game/runner/RailSlideController.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/track/PlayerWaterCounter.h"
#include "game/track/RunHudHooks.h"
#include "game/track/StickPieceManager.h"
#include "game/track/TrackPlayer.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Sticks {

using Managers::SoundType;

namespace {

constexpr const char* RESET_SOURCE = "StickGrowthArea_Reset";

// The level builder when the level scene has one (quietly none otherwise).
RunnerLevel::LevelCreation::LevelCreator* LevelBuilder() {
    return engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>();
}

}  // namespace

// StickGrowthController

void StickGrowthController::ToggleTrailFxs(bool _isActive) {
    for (const auto& fx : trailFxs)
        if (auto* object = fx.get()) object->SetActive(_isActive);
}

// StickGrowthArea

int StickGrowthArea::CollectedStickPieceCount() const {
    return stickPieceManager ? stickPieceManager->PieceCount() : 0;
}

void StickGrowthArea::Awake() { ApplyEraStickRoot(); }

void StickGrowthArea::ApplyEraStickRoot() {
    // Called from both Awake and OnEnable, whichever comes first. The flag is set before the
    // checks, so there is one attempt even when the era has no stick, and the stick placed in the
    // scene then stays.
    if (_didApplyEraStickRoot) return;
    _didApplyEraStickRoot = true;
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    engine::GameObject* stickTemplate = era ? era->Stick() : nullptr;
    if (!stickTemplate) return;
    // The piece manager's object is taken as the old root, with the growth controller's as the
    // second choice; without a parent to hang the new stick under, nothing is replaced.
    engine::Transform* oldRoot = stickPieceManager       ? stickPieceManager->transform()
                                 : stickGrowthController ? stickGrowthController->transform()
                                                         : nullptr;
    if (!oldRoot || !oldRoot->parent()) return;
    engine::GameObject* stick = engine::Instantiate(stickTemplate, oldRoot->parent());
    stick->SetActive(true);
    stick->transform()->SetLocalPosition(oldRoot->localPosition());
    stick->transform()->SetLocalRotation(oldRoot->localRotation());
    stick->transform()->SetLocalScale(oldRoot->localScale());
    // Has to be worked out before the old root is destroyed, since it walks that root's hierarchy.
    const bool detectorInOldStick =
        playerInteractionDetector && playerInteractionDetector->transform()->IsChildOf(oldRoot);
    engine::DestroyImmediate(oldRoot->gameObject());
    stickPieceManager = stick->GetComponentInChildren<StickPieceManager>(true);
    stickGrowthController = stick->GetComponentInChildren<StickGrowthController>(true);
    auto* detector = stick->GetComponentInChildren<Detectors::PlayerInteractionDetector>(true);
    // A detector outside the old stick is kept when the new stick brings none. One inside it has
    // just been destroyed, so the reference is overwritten even with null.
    if (detector || detectorInOldStick) playerInteractionDetector = detector;
}

void StickGrowthArea::OnEnable() {
    // The class's static events outlive an engine reset; their listeners do not.
    static const bool resetHooked = [] {
        // The function-local static makes the first enabled area register this hook, and later
        // areas skip it; the hook is not tied to one instance.
        engine::App::AddResetHook([] { OnAnyGrowthCompleted.Clear(); });
        return true;
    }();
    (void)resetHooked;
    // The swap comes before the base's OnEnable, so the base starts with the new stick's
    // references and not with ones about to be destroyed.
    ApplyEraStickRoot();
    WaterSpendArea::OnEnable();
}

void StickGrowthArea::OnPlayerInteraction(Weapons::WeaponInteraction*) {
    // Several squad members can touch the area; the first contact sets isActive and switches the
    // detector off, and the others end here.
    if (isActive) return;
    if (auto* detector = playerInteractionDetector.get()) detector->ToggleActivation(false);
    // The run screen's evolver slider, equipment bar and skill cards make way for the stick.
    ScreenHooks::TryHideRunHudWidgets();
    if (Player::PlayerController* player = Track::CurrentPlayer()) {
        if (auto* movement = player->GetPlayerMovement()) movement->SetSpeed(AREA_SPEED, AREA_SPEED);
        if (auto* shooting = player->GetPlayerShooting()) shooting->PauseShooting();
    }
    // Set before the spending starts: with no water StartCurrencyConsumption completes on the
    // spot, and Deactivate clears the flag again. Setting it afterwards would leave the area
    // active for good.
    isActive = true;
    // Must run before StartCurrencyConsumption, because it reads the balance that the spending
    // empties.
    TryUpdateCurrentRailZoneFromWater();
    if (GetComponentInParent<RailSlideZones::RailSlideController>() && LevelBuilder())
        SyncRailZoneSpanAfterTwoFrames().Forget();
    if (auto* growth = stickGrowthController.get()) growth->SpawnStick();
    StartCurrencyConsumption();
}

tasks::Task<> StickGrowthArea::SyncRailZoneSpanAfterTwoFrames() {
    engine::Ref<StickGrowthArea> self(this);
    co_await tasks::DelayFrame(2, tasks::ePlayerLoopTiming::Update, lifetime.Token());
    // The area may be destroyed during the two frames, so the Ref is checked before this is used,
    // and the level builder is looked up again after the wait.
    if (!self) co_return;
    if (auto* creator = LevelBuilder()) creator->NotifyStickGrowthRailZSpanSyncFromWater(this);
}

// Estimates how many rails the stick will be able to pass with the pieces it has plus the water
// still to be added, and regenerates the zone when its size no longer fits. Without a zone, a
// balance or a generator the rails stay as they are.
void StickGrowthArea::TryUpdateCurrentRailZoneFromWater() {
    auto* zone = GetComponentInParent<RailSlideZones::RailSlideController>();
    auto* wallet = Managers::WalletManager::Instance();
    DB_Currency* water = DB_Currency::E_Water();
    DB_CurrencyBalance* balance = wallet && water ? wallet->GetBalance(water) : nullptr;
    RailSlideZones::RailGenerator* generator = zone ? zone->GetRailGenerator() : nullptr;
    if (!zone || !balance || !generator) return;
    StickPieceManager* stick = nullptr;
    if (Player::PlayerController* player = Track::CurrentPlayer())
        stick = player->gameObject()->GetComponentInChildren<StickPieceManager>(true);
    // A stick already under the player is measured in preference to the area's own; with neither,
    // the calculator gets an empty measure.
    if (!stick) stick = stickPieceManager.get();
    std::optional<RailSlideZones::StickMeasure> measure;
    if (stick) measure = RailSlideZones::StickMeasure{stick->PieceLength(), stick->PieceCount()};
    // The 64-bit balance is clamped before the cast so that it cannot wrap: 3,000,000,000 becomes
    // 2,147,483,647.
    const auto waterUnits = static_cast<int>(
        std::clamp<std::int64_t>(balance->Amount(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    int passable = RailSlideZones::RailPassableCalculator::ResolveGuaranteedPassableRails(
        generator, measure, waterUnits, railStickFailThreshold);
    const int loopMax = RailSlideZones::RailPassableCalculator::GetMaxGeneratedRailCountForLoop(generator);
    if (loopMax >= 1) passable = std::min(passable, loopMax);
    // Two rails more than can be passed, but at least the generator's minimum; the loop limit,
    // where there is one, has the last word. With 6 passable, a minimum of 5 and a limit of 7, the
    // sum gives 8 and the limit brings it to 7. With no limit it stays 8.
    int railCount = std::max(passable + 2, generator->MinimumRailCount());
    if (loopMax >= 1) railCount = std::min(railCount, loopMax);
    // Regenerating also makes the level builder redo what depends on the zone, so it is skipped
    // when both counts already match.
    if (railCount > 0 &&
        (railCount != generator->RailCount() || passable != generator->GroundSegmentPassableRailCount())) {
        generator->RegenerateWithRailCount(railCount, passable);
        if (auto* creator = LevelBuilder()) creator->RegenerateAfterRailZoneChange();
    }
}

void StickGrowthArea::StartCurrencyConsumption() {
    if (isConsumingCurrency) return;
    auto* wallet = Managers::WalletManager::Instance();
    DB_Currency* water = DB_Currency::E_Water();
    if (!wallet || !water) {
        engine::Debug::LogWarning("StickGrowthArea: WalletManager or Water currency is null.", this);
        CompleteGrowth(false);
        return;
    }
    DB_CurrencyBalance* balance = wallet->GetBalance(water);
    if (!balance) {
        engine::Debug::LogWarning("StickGrowthArea: Water balance is null.", this);
        CompleteGrowth(false);
        return;
    }
    const std::int64_t amount = balance->Amount();
    if (amount <= 0) {
        CompleteGrowth(false);
        return;
    }
    // Remembered for CompleteGrowth: an odd number of pieces leaves one side of the stick a piece
    // longer.
    wasTotalCurrencyOdd = amount % 2 != 0;
    if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->ShowWaterCounter(amount);
    // The full amount leaves the wallet before the first piece flies. From here on the pieces only
    // show a spending that is already done, so cutting the show short does not change the balance.
    wallet->SpendBalance(water, amount, RESET_SOURCE, RESET_SOURCE, nullptr);
    completedParticles = 0;
    totalParticlesToSpawn = amount;
    // The totals and this flag are in place before the task starts, as it counts its pieces
    // against them from the first one.
    isConsumingCurrency = true;
    // The run screen's VIP runner boost waits for the next skill claim.
    if (const auto& suppress = ScreenHooks::SuppressVipRunnerBoostUntilSkillClaim()) suppress(true);
    SpawnAndAnimateCurrencyParticles(amount, SpawnDelay(amount)).Forget();
}

tasks::Task<> StickGrowthArea::SpawnAndAnimateCurrencyParticles(std::int64_t _amount, float _delay) {
    if (_amount <= 0) {
        isConsumingCurrency = false;
        CompleteGrowth(false);
        co_return;
    }
    engine::Ref<StickGrowthArea> self(this);
    tasks::CancellationToken token = lifetime.Token();
    const float start = engine::Time::realtimeSinceStartup();
    for (std::int64_t i = 0; i < _amount; ++i) {
        // The first piece leaves at once, and the delay falls between pieces: 5 pieces take 4
        // waits.
        if (i > 0)
            co_await tasks::Delay(Milliseconds(_delay), tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                                  token);
        if (!self) co_return;
        // The waits run on game time but the limit on real time, so slow frames or a slowed game
        // cannot stretch the growth beyond it by more than the wait in progress.
        if (engine::Time::realtimeSinceStartup() - start >= maxTotalTime) {
            // Units 0 to i - 1 have been handled, so _amount - i are left: of 500 units with 120
            // handled, 380 are placed instantly.
            FastForwardRemainingCurrency(_amount - i);
            co_await CompleteWithRemainingParticlesInFlight(i);
            co_return;
        }
        if (Player::PlayerController* player = Track::CurrentPlayer()) {
            if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::SendWater);
            if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::SendWater);
            if (auto* stick = stickPieceManager.get())
                stick->AddSingleAlternatingPieceFromWorldPosition(player->transform()->position());
            if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->DecrementWaterCounter();
            // Counts launches, not landings. The last pieces are still in the air when the total
            // is reached, which is why the completion goes through CompleteWithDelay.
            ++completedParticles;
            if (completedParticles >= totalParticlesToSpawn) {
                isConsumingCurrency = false;
                CompleteWithDelay().Forget();
            }
        } else {
            ++completedParticles;
        }
    }
    co_await tasks::NextFrame(token);
}

void StickGrowthArea::FastForwardRemainingCurrency(std::int64_t _remaining) {
    if (_remaining <= 0) return;
    if (auto* stick = stickPieceManager.get()) {
        // TakeNextSide carries on the alternation where the flown pieces left it, so both sides
        // stay level across the switch.
        for (std::int64_t i = 0; i < _remaining; ++i) stick->AddSinglePieceInstant(stick->TakeNextSide());
        stick->UpdateEndCaps();
    }
    if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->SetWaterCounterAmount(0);
}

// With _hideCounter true the growth really took place: the counter closes, the squad is detached,
// the other troops shrink and the trails light up. With false only the stick's holder is released
// and the camera gets its default blend back. Both then raise the events and deactivate the area.
void StickGrowthArea::CompleteGrowth(bool _hideCounter) {
    if (_hideCounter)
        if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->HideWaterCounter();
    StickPieceManager* stick = stickPieceManager.get();
    // The half-piece shift brings a stick with one extra piece back to the middle.
    if (wasTotalCurrencyOdd && stick) stick->NudgeStickLeftByHalfPiece(0.4f, tween::Ease::InOutQuad);
    Player::PlayerController* player = Track::CurrentPlayer();
    if (_hideCounter) {
        if (player) {
            player->DetachAllCharacterManagersFromPlayerController();
            ScaleDownExtraTroopsAfterGrowthComplete();
        }
        if (auto* growth = stickGrowthController.get()) growth->ToggleTrailFxs(true);
        if (stick) stick->FixPoleParents();
    } else {
        if (stick) stick->FixPoleParents();
        if (player)
            if (auto* camera = player->CameraController())
                camera->RestoreStickGrowthMainBrainDefaultBlendIfOverridden();
    }
    // Listeners of this area hear it first, then those of any area. Both run while isActive still
    // holds and before the normal speeds return in Deactivate.
    OnGrowthCompleted.Invoke(this);
    OnAnyGrowthCompleted.Invoke(this);
    Deactivate();
}

void StickGrowthArea::Deactivate() {
    isActive = false;
    if (auto* sound = Managers::SoundManager::Instance()) sound->ResetRapidPlayTracking();
    const DB_RunnerSettings* settings = DB_RunnerSettings::E_Default();
    if (Player::PlayerController* player = Track::CurrentPlayer())
        if (auto* movement = player->GetPlayerMovement(); movement && settings)
            movement->SetSpeed(settings->MoveSpeed(), settings->SlideSpeed());
}

void StickGrowthArea::ScaleDownExtraTroopsAfterGrowthComplete() {
    Player::PlayerController* player = Track::CurrentPlayer();
    Player::PlayerWeaponSpawner* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
    if (!spawner) return;
    engine::GameObject* lead = nullptr;
    // The first weapon point that holds a character gives the lead, who keeps full size.
    for (const auto& point : spawner->WeaponPoints())
        if (point && point->character) {
            lead = point->character.get();
            break;
        }
    for (const auto& point : spawner->WeaponPoints()) {
        engine::GameObject* character = point ? point->character.get() : nullptr;
        if (!character || character == lead) continue;
        // Main characters are spared as well. With points holding nobody, A, B (main) and C, A is
        // the lead, B is skipped and only C shrinks.
        if (point->characterManager && point->characterManager->IsMainCharacter()) continue;
        // A tween still running on the character could fight the shrinking over its scale, so it
        // is stopped first.
        tween::Kill(character->transform());
        tween::DOScale(character->transform(), 0.f, extraTroopScaleDownDuration)
            .SetEase(extraTroopScaleDownEase)
            .SetLink(character);
    }
    if (Pet::PetController* pet = Pet::PetController::TryFindInstance())
        pet->TweenPetContainerStickGrowthScaleDown(extraTroopScaleDownDuration, extraTroopScaleDownEase);
}

}  // namespace Vexa::Game::Components::Sticks
