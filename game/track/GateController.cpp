/*
 * Turns damage on a gate into a counted value and pays that value out once, on the player's first
 * contact. InitializeGate finds the gate's row in the current era, which sets its kind and lets it
 * compute bar thresholds. Hits then only push the fill bar; Update steps it and raises the value
 * for the thresholds it crosses. Event handlers that change capacity, damage or troop count all
 * end in RecalculateModifiedThresholds, which does nothing while the power is unchanged. Bar
 * changes made outside Update go through MovingFill, because a gate with a settled bar stops
 * updating. Once isPlayerPassed is set, the bar and most handlers stand still until the gate is
 * enabled again.
 */
#include "game/track/GateController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "core/FloatExtensions.h"
#include "data/core/DB_Currency.h"
#include "events/common/RewardTotals.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_GateConfig.h"
#include "data/world/DB_GateHealth.h"
#include "data/world/DB_Gates.h"
#include "data/world/DB_LevelObject.h"
#include "data/world/EraThresholds.h"
#include "game/boot/GameManager.h"
#include "game/boot/HapticManager.h"
#include "game/boot/HitFeedbackFrameGate.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/GateHealthCalculator.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/track/HitVisuals.h"
#include "game/combat/RunnerDamageCalculator.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/MergeManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "game/combat/StatusFx.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::Components::Gates {

using Core::EventPayload;
using Core::Managers::EventManager;
using Helpers::GateHealthCalculator;
using Managers::SoundType;

namespace {

constexpr const char* WATER_GATE = "WaterGate";
constexpr const char* WEAPON_GATE = "WeaponGate";
constexpr float DEFAULT_EXPONENT = 0.5f;
constexpr float kMaxIconsPerBatch = 64.f;

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// Water is paid truncated; a value past the 64-bit range pays the range's end.
std::int64_t TruncToInt64(float value) {
    const float whole = std::trunc(value);
    // Casting a float outside the 64-bit range is undefined, so both ends are settled before the
    // cast. The negated test also catches NaN, which pays 0. The bound is the largest float below
    // 2^63, so whatever reaches the cast fits.
    if (!(whole > -9.2233715e18f)) return std::isnan(whole) ? 0 : std::numeric_limits<std::int64_t>::min();
    return whole >= 9.2233715e18f ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(whole);
}

// The tolerance is a millionth of the larger magnitude: 200 and 200.0001 count as equal (tolerance
// 0.0002), 200 and 201 do not. The tiny floor keeps the tolerance above zero, so that two zeros
// still pass the strict comparison.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.f);
    return std::fabs(a - b) < tolerance;
}

void PlayFeedback(const engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer>& player) {
    if (auto* p = player.get()) p->PlayAnimation();
}

void PlaySoundAndHaptic(SoundType type) {
    if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(type);
    if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(type);
}

}  // namespace

// The anchor refs are still empty at construction, so HitVisuals is given their addresses rather
// than their values. Those addresses point into this gate, which owns the visuals.
GateController::GateController()
    : visuals(std::make_unique<Track::HitVisuals>(Track::HitVisuals::Anchors{
          &flameFxAnchor, &electricFxAnchor, &freezeFxAnchor, &toxicFxAnchor, &explosionFxAnchor})) {}
// Defined here because the header only forward-declares HitVisuals and StatusFx, and deleting them
// through unique_ptr needs their full types.
GateController::~GateController() = default;

void GateController::InitializeGate(DB_LevelObject* _levelObjectPrefab, float _currentValue) {
    // Both fields must be set before InitLevelSettings, which shows the value at once and looks up
    // the gate row by the prefab's id.
    levelObjectPrefab = _levelObjectPrefab;
    currentValue = _currentValue;
    InitLevelSettings();
}

void GateController::InitLevelSettings() {
    ShowValue();
    DB_Era* era = CurrentEra();
    if (!era) {
        engine::Debug::LogError("Current era is null. Please ensure the player progress is initialized correctly.",
                                this);
        return;
    }
    // Comes first because it sets isWaterGate and isWeaponGate, which the steps below test.
    // Without a current era none of this runs and the gate only shows its value.
    InitializeFillBar(era);
    UpdateThresholdFromEvolver();
    if (isWeaponGate) {
        SpawnCurrentCraftIcon();
        SpawnWeaponIcons(currentValue);
    }
    ApplyGearSetBonusPreClaim();
}

// Rounds to the nearest whole icon, so 2.6 spawns 3. A count that rounds to zero or below spawns
// none.
void GateController::SpawnWeaponIcons(float _count) {
    for (int i = engine::Mathf::RoundToInt(_count); i > 0; --i) SpawnWeaponIcon();
}

// On a fresh gate, a return before hasFillBar is set leaves it without a bar, and OnDamage then
// adds damage straight to the value.
void GateController::InitializeFillBar(DB_Era* _era) {
    if (!fillBarSlider) {
        engine::Debug::LogWarning("FillBarSlider is not assigned in GateController.", this);
        return;
    }
    if (!levelObjectPrefab) {
        engine::Debug::LogWarning("LevelObjectPrefab is not assigned. Cannot initialize fill bar.", this);
        return;
    }
    if (!_era->Timeline()) {
        engine::Debug::LogWarning("Current timeline is null. Cannot initialize fill bar.", this);
        return;
    }
    currentGateEntity = nullptr;
    // The first row whose gate type has the prefab's id wins. Null rows and rows without a type
    // are skipped.
    for (DB_Gates* gate : _era->Gates()) {
        if (gate && gate->GateType() && gate->GateType()->Id() == levelObjectPrefab->Id()) {
            currentGateEntity = gate;
            break;
        }
    }
    if (!currentGateEntity) {
        engine::Debug::LogWarning("Gate entity not found for gate type '" + levelObjectPrefab->RowName() +
                                      "' in era '" + _era->RowName() + "'. Cannot initialize fill bar.",
                                  this);
        return;
    }
    // The kind must be known before the capacity and threshold steps below, since
    // RecalculateModifiedThresholds returns at once for a gate of neither kind.
    isWaterGate = levelObjectPrefab->RowName() == WATER_GATE;
    isWeaponGate = levelObjectPrefab->RowName() == WEAPON_GATE;
    hasFillBar = true;
    UpdateGateMaterials(_era);

    gateHealthList = currentGateEntity->GateHealths();
    // Computed power is at least 1, so -1 matches no real power and the next recalculation is sure
    // to run. The cached config is dropped with it because it came from the previous list.
    lastCachedBasePower = -1.f;
    gateHealthConfig = nullptr;
    MovingFill().SetVirtualSegmentIncrement(GateHealthCalculator::ResolveVirtualSegmentIncrement());
    // The kind flags are already set here, so later recalculations still run and use the default
    // curve. A water gate gets its one right away through UpdateThresholdFromEvolver.
    if (gateHealthList.empty()) {
        engine::Debug::LogWarning(
            "GateHealth list is empty for gate '" + currentGateEntity->RowName() + "'. Cannot initialize fill bar.",
            this);
        return;
    }
    // The capacity level is a factor of a water gate's power, so it has to be read before the
    // thresholds are computed.
    if (isWaterGate) currentCapacityLevel = GetWaterGateCapacityLevel();
    RecalculateModifiedThresholds();
    MovingFill().Reset();
    ShowBar();
    ApplyLoopThresholdMultiplierIfNeeded();
}

void GateController::UpdateThresholdFromEvolver() {
    if (!isWaterGate) return;
    currentCapacityLevel = GetWaterGateCapacityLevel();
    ShowThreshold(currentCapacityLevel);
    // Returns early when InitializeFillBar has just computed thresholds for this same power.
    RecalculateModifiedThresholds();
}

// Thresholds.

float GateController::ComputeCurrentBasePower() const {
    // Power is weapon damage times a factor: the capacity level for a water gate, the number of
    // armed troops for a weapon gate. Damage 40 with 5 troops gives 200. Each part counts as at
    // least 1, so a missing weapon or squad still gives a power of 1.
    if (!isWaterGate && !isWeaponGate) return 1.f;
    int damage = Helpers::RunnerDamageCalculator::GetEquippedWeaponDamageForGateHealth();
    if (damage < 2) damage = 1;
    int factor = isWaterGate ? currentCapacityLevel : GetTotalCharacterCount();
    if (factor < 2) factor = 1;
    // Wide enough that a strong weapon times the squad cannot wrap round to a weak power.
    return static_cast<float>(static_cast<std::int64_t>(damage) * factor);
}

// Counts only the spawn points that hold a weapon controller. Without a spawner it returns 0,
// which ComputeCurrentBasePower raises to 1.
int GateController::GetTotalCharacterCount() const {
    auto* spawner = Player::PlayerWeaponSpawner::Current();
    if (!spawner) return 0;
    int count = 0;
    for (const auto& point : spawner->WeaponPoints()) {
        if (point && point->weaponController) ++count;
    }
    return count;
}

// The chosen row is kept until InitializeFillBar loads a new list, so the warning about extra rows
// is not repeated on every recalculation.
DB_GateHealth* GateController::ResolveGateHealthConfig() {
    if (gateHealthConfig) return gateHealthConfig;
    if (gateHealthList.empty()) return nullptr;
    if (gateHealthList.size() > 1) {
        engine::Debug::LogWarning(
            fmt::format("GateController: Expected one GateHealth config row for '{}', found {}. "
                        "Using first row.",
                        currentGateEntity ? currentGateEntity->RowName() : std::string(), gateHealthList.size()),
            this);
    }
    gateHealthConfig = gateHealthList.front();
    return gateHealthConfig;
}

// The row's own curve is used when it has one. A missing row or an empty curve falls back to the
// default for the gate's kind.
std::vector<std::int32_t> GateController::ResolveCurve() {
    DB_GateHealth* config = ResolveGateHealthConfig();
    if (config && !config->Curve().empty()) return config->Curve();
    return GateHealthCalculator::GetDefaultCurve(isWaterGate);
}

float GateController::ResolveExponent() const {
    DB_Era* era = CurrentEra();
    if (!era) return DEFAULT_EXPONENT;
    // GateConfig rows line up with eras by position: the era at row 2 reads config row 2. An era
    // past the end of the table, or with a negative index, gets the default exponent.
    const int index = era->RowIndex();
    if (index < 0 || index >= DB_GateConfig::CountEntities()) {
        engine::Debug::LogWarning(
            fmt::format("GateController: No GateConfig row for era index {} ('{}').", index, era->RowName()), this);
        return DEFAULT_EXPONENT;
    }
    DB_GateConfig* config = DB_GateConfig::GetEntity(index);
    return config ? GateHealthCalculator::ResolveExponent(config->Exponent()) : DEFAULT_EXPONENT;
}

void GateController::RecalculateModifiedThresholds() {
    if (!currentGateEntity || (!isWaterGate && !isWeaponGate)) return;
    const float power = ComputeCurrentBasePower();
    // Cheap exit for events that leave the power as it was. With 5 troops, damage going from 40 to
    // 41 moves the power from 200 to 205 and recomputes, while an event that leaves it at 200
    // stops here.
    if (ApproximatelyEqual(power, lastCachedBasePower)) return;
    // Stored before the thresholds are computed, so a failed computation is not tried again until
    // the power changes or the cache is invalidated.
    lastCachedBasePower = power;
    MovingFill().SetVirtualSegmentIncrement(GateHealthCalculator::ResolveVirtualSegmentIncrement());
    const std::vector<std::int32_t> curve = ResolveCurve();
    MovingFill().SetThresholds(GateHealthCalculator::ComputeThresholds(power, ResolveExponent(), &curve));
    if (!fill.HasThresholds()) {
        engine::Debug::LogWarning(
            "GateController: Failed to compute thresholds for gate '" + currentGateEntity->RowName() + "'.", this);
        return;
    }
    UpdateFillBarAfterThresholdRecalc();
    // SetThresholds has just put in unscaled thresholds, so a looped level needs its multiplier
    // applied again, followed by a second resync against the scaled ones.
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    if (settings && settings->IsLevelLooped()) {
        MovingFill().RebuildLoopScaled(settings->LoopThresholdMultiplier());
        UpdateFillBarAfterThresholdRecalc();
    }
}

// The cache compares power alone. The curve, exponent, segment increment and loop multiplier are
// read again only when a recalculation really runs, so level start and finish force one.
void GateController::InvalidateThresholdCacheAndRecalculate() {
    lastCachedBasePower = -1.f;
    RecalculateModifiedThresholds();
}

void GateController::UpdateFillBarAfterThresholdRecalc() {
    if (!hasFillBar || !fillBarSlider || !fill.HasThresholds()) return;
    MovingFill().ResyncAfterRecalculation();
    ShowBar();
}

void GateController::ApplyLoopThresholdMultiplierIfNeeded() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    // This runs both at setup and on level load, and the LoopApplied check keeps it from
    // rebuilding thresholds that are already loop-scaled.
    if (fill.LoopApplied() || !settings || !settings->IsLevelLooped() || !fill.HasThresholds()) return;
    MovingFill().RebuildLoopScaled(settings->LoopThresholdMultiplier());
    MovingFill().Reset();
    ShowBar();
}

void GateController::ShowBar() {
    auto* slider = fillBarSlider.get();
    if (!slider) return;
    // The limits go in before the value, so that the value is set against the new range and not
    // the old one.
    const GateFillBar::Range& range = fill.Bar();
    slider->SetMinValue(range.min);
    slider->SetMaxValue(range.max);
    slider->SetValueWithoutNotify(range.value);
}

// Value.

void GateController::OnDamage(const Data::Local::DamageData& _damageData) {
    // Drops zero, negative, infinite and NaN damage. A single NaN added to the value would stay
    // there through every later addition.
    if (!std::isfinite(_damageData.Damage) || !(_damageData.Damage > 0.f)) return;
    // Only the sound and haptic depend on the frame gate. The hit animation and particle follow
    // every accepted hit.
    if (Managers::HitFeedbackFrameGate::TryPass(SoundType::HitGate)) PlaySoundAndHaptic(SoundType::HitGate);
    PlayFeedback(fbGetDamage);
    SpawnHitParticleEffect(_damageData);
    // With a working bar the hit changes no value here; the value rises later, when Update moves
    // the bar past a threshold. Without one, a hit of 3 adds 3 to the value at once.
    if (hasFillBar && fillBarSlider && fill.HasThresholds()) {
        MovingFill().AddDamage(_damageData.Damage);
    } else {
        IncrementValue(_damageData.Damage);
    }
}

void GateController::Update() {
    UpdateFillBarSmooth();
    UpdateWaterGateVisualRefresh();
    // A passed gate, or one whose bar rests, has nothing to do until a water-gate refresh is
    // scheduled or the bar changes (MovingFill).
    if (!pendingWaterGateVisualLevel && (isPlayerPassed || BarRests())) RestFromUpdate();
}

// Being settled is not enough. The slider check makes a bar that settled but was not yet shown, or
// whose slider was replaced, take one more step and be drawn.
bool GateController::BarRests() const {
    return hasFillBar && fillBarSlider && fill.HasThresholds() && fill.Settled() &&
           settledBarShownOn.get() == fillBarSlider.get();
}

// Waking and access go together because a resting gate gets no Update. A change made on fill
// directly could stay unseen until something else woke the gate.
GateFillBar& GateController::MovingFill() {
    WakeForUpdate();
    return fill;
}

// Water-gate level-up.

static bool InRun() {
    auto* game = Managers::GameManager::Instance();
    return game && game->GameState == Managers::GameManager::eGameState::Game;
}

void GateController::TryPlayWaterGateLevelUpFeedback() {
    if (fbOnLevelUp && InRun()) PlayFeedback(fbOnLevelUp);
}

void GateController::ScheduleWaterGateVisualRefresh(int _capacityLevel) {
    // Only the latest level is shown.
    pendingWaterGateVisualLevel = _capacityLevel;
    // A negative delay counts as zero. With a delay of 0.7, a level scheduled at 10.0 is due at
    // 10.7; another at 10.5 replaces it and moves the due time to 11.2.
    pendingWaterGateVisualAt = engine::Time::time() + std::max(0.f, waterGateVisualUpdateDelay);
    WakeForUpdate();
}

void GateController::UpdateWaterGateVisualRefresh() {
    if (!pendingWaterGateVisualLevel || engine::Time::time() < pendingWaterGateVisualAt) return;
    // The level is copied and the slot emptied before applying, so a refresh scheduled while this
    // one is applied would not be wiped.
    const int level = *pendingWaterGateVisualLevel;
    pendingWaterGateVisualLevel.reset();
    if (!isPlayerPassed && isWaterGate) ApplyWaterGateVisualsImmediate(level);
}

void GateController::ApplyWaterGateVisualsImmediate(int _capacityLevel) {
    if (!isWaterGate) return;
    ShowThreshold(_capacityLevel);
    // Calls this gate's handler directly. Raising the static OnWaterGateMaterialUpdate event
    // instead would change every enabled gate that listens to it.
    OnWaterGateMaterialUpdateEvent(_capacityLevel);
    if (InRun()) LevelUpFx()->PlayOneShot();
}

// Built on first use with the anchor as it is at that moment. The gate keeps ownership, so callers
// must not delete the result.
Pooling::StatusFx* GateController::LevelUpFx() {
    if (!levelUpFx)
        levelUpFx = std::make_unique<Pooling::StatusFx>(Pooling::StatusFxPoolIds::GateLevelUp, levelUpFxAnchor.get());
    return levelUpFx.get();
}

void GateController::UpdateFillBarSmooth() {
    if (isPlayerPassed || !hasFillBar || !fillBarSlider || !fill.HasThresholds()) return;
    // A settled bar already shows on this slider what a step would show.
    if (BarRests()) return;
    fill.Step(engine::Time::time(), fillBarDuration, [this](int levels) { HandleThresholdReached(levels); });
    ShowBar();
    // Recorded only after ShowBar, so BarRests cannot become true before the final position has
    // been drawn.
    settledBarShownOn = fill.Settled() ? fillBarSlider.get() : nullptr;
}

void GateController::HandleThresholdReached(int _levels) {
    PlayFeedback(fbReachThreshold);
    // The increment is paid once per level crossed. A water gate at capacity 4 that crosses 3
    // thresholds gains 12, a weapon gate gains 3. The value is not capped as the icons are: 100
    // levels at once add 100 to it but only 64 icons.
    const float increment = GetIncrementAmount();
    IncrementValue(increment * static_cast<float>(_levels));
    if (isWeaponGate) {
        if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::WeaponGateCraft);
        // One icon a level; the levels a huge hit pays at once add at most 64 icons.
        SpawnWeaponIcons(std::min(increment * static_cast<float>(_levels), kMaxIconsPerBatch));
    }
}

// The capacity is read when a threshold is crossed, so a later rise affects only the thresholds
// still to come and not the value already earned.
float GateController::GetIncrementAmount() const {
    if (levelObjectPrefab && levelObjectPrefab->RowName() == WATER_GATE && isWaterGate) {
        return static_cast<float>(currentCapacityLevel);
    }
    return 1.f;
}

void GateController::IncrementValue(float _increment) {
    currentValue += _increment;
    ShowValue();
}

void GateController::ShowValue() {
    if (auto* text = txtValue.get()) text->SetText(Core::Utilities::FloatExtensions::GetPrettyValue(currentValue));
}

void GateController::ShowThreshold(int _level) {
    if (auto* text = txtThreshold.get()) text->SetText("+" + std::to_string(_level));
}

// Passing.

void GateController::OnPlayerInteraction() {
    if (isPlayerPassed) return;
    // Set before any effect or event, so another troop's contact, or one caused by a listener of
    // OnAnyGatePassed, cannot pay a second time.
    isPlayerPassed = true;
    pendingWaterGateVisualLevel.reset();
    StopAllEffects();
    ApplyCanvasToFirstGateMaterialsRow();
    PlaySoundAndHaptic(SoundType::ClaimGate);
    // Listeners run before the payout below, and also for a gate without a prefab, which pays
    // nothing.
    OnAnyGatePassed.Invoke(this);
    if (!levelObjectPrefab) return;
    // The payout goes by the prefab's name and not by the kind flags, which stay false when the
    // bar setup ends early. Such a gate still pays.
    const std::string& kind = levelObjectPrefab->RowName();
    if (kind == WEAPON_GATE) {
        if (engine::Transform* icons = iconContainer.get()) icons->gameObject()->SetActive(false);
        // Weapons are rounded where Water is truncated: a value of 3.7 gives 4 weapons but 3
        // Water.
        const int count = engine::Mathf::RoundToInt(currentValue);
        auto* anvil = Anvil::AnvilManager::Instance();
        if (count > 0 && anvil) {
            anvil->GrantTemporaryWeaponsFromCurrentAnvil(count);
            engine::Debug::Log(fmt::format("GateController: Added {} weapons from WeaponGate.", count), this);
        } else {
            engine::Debug::LogWarning(fmt::format("GateController: Cannot add weapons. Count: {}, AnvilManager: {}",
                                                  count, anvil ? "AnvilManager" : "null"),
                                      this);
        }
    } else if (kind == WATER_GATE) {
        const std::int64_t amount = TruncToInt64(currentValue);
        auto* wallet = Managers::WalletManager::Instance();
        if (amount > 0 && wallet) {
            // The spawn transform is optional; without it the payment is made with a null source
            // object.
            engine::Transform* spawn = currencyParticleSpawnTransform.get();
            if (LiveOps::TryPayReward(wallet, DB_Currency::E_Water(), amount, "GateController", WATER_GATE,
                                      spawn ? spawn->gameObject() : nullptr, 5, false)) {
                engine::Debug::Log(fmt::format("[GateController] Added {} Water currency from WaterGate.", amount),
                                   this);
            }
        } else {
            engine::Debug::LogWarning(
                fmt::format("GateController: Cannot add Water currency. Amount: {}, WalletManager: {}", amount,
                            wallet ? "WalletManager" : "null"),
                this);
        }
    }
}

// Capacity.

int GateController::GetWaterGateCapacityLevel() const {
    // Without the manager the XP counts as 0, so the level is the one that CapacityLevelFor gives
    // for no XP.
    const auto* incremental = Components::StatsIncremental::IncrementalManager::Instance();
    const float xp = incremental ? incremental->TotalWaterJetXP() : 0.f;
    return World::Data::CapacityLevelFor(CurrentEra(), xp);
}

void GateController::OnEvolverCapacityXPUpdate(const EventPayload* _payload) {
    // The payload's xp entry is only checked for presence. The level comes from the manager's
    // running total, so that total must be up to date when the event is raised.
    if (!isWaterGate || isPlayerPassed || !_payload || !_payload->count("xp")) return;
    const int level = GetWaterGateCapacityLevel();
    if (level == currentCapacityLevel) return;
    // Compared before currentCapacityLevel is overwritten. A fall in level refreshes the visuals
    // and thresholds but plays no feedback.
    if (level > currentCapacityLevel) TryPlayWaterGateLevelUpFeedback();
    // The threshold text and material follow after the delayed visual refresh.
    currentCapacityLevel = level;
    ScheduleWaterGateVisualRefresh(level);
    RecalculateModifiedThresholds();
}

void GateController::OnEvolverCapacityUpdate(const EventPayload* _payload) {
    if (isPlayerPassed || !_payload) return;
    auto it = _payload->find("capacity");
    if (it == _payload->end()) return;
    int level = currentCapacityLevel;
    // any_cast matches the exact type, so int and float are each tried. A float is truncated, 4.9
    // becoming 4, and any other type leaves the level as it was.
    if (const int* value = std::any_cast<int>(&it->second)) {
        level = *value;
    } else if (const float* f = std::any_cast<float>(&it->second)) {
        level = static_cast<int>(*f);
    } else {
        return;
    }
    if (level == currentCapacityLevel) return;
    currentCapacityLevel = level;
    if (isWaterGate) {
        ScheduleWaterGateVisualRefresh(level);
        RecalculateModifiedThresholds();
    } else {
        // Other gates show the level without delay and need no new thresholds, because capacity is
        // not part of their power.
        ShowThreshold(level);
    }
}

// Power changes.

void GateController::OnActiveTroopCountChanged(const EventPayload*) {
    // Troop count enters only a weapon gate's power, so a water gate ignores this event.
    if (Responsive() && isWeaponGate) RecalculateModifiedThresholds();
}

void GateController::OnPlayerDamageUpdate(const EventPayload*) {
    if (Responsive()) RecalculateModifiedThresholds();
}

void GateController::OnLevelStart(const EventPayload*) {
    if (Responsive()) InvalidateThresholdCacheAndRecalculate();
}

void GateController::OnLevelFinish(const EventPayload*) {
    // Runs before the Responsive check, so passed gates and gates of other kinds have their status
    // effects stopped too.
    StopAllEffects();
    if (Responsive()) InvalidateThresholdCacheAndRecalculate();
}

void GateController::HandleOnLevelLoad(const EventPayload*) { ApplyLoopThresholdMultiplierIfNeeded(); }

void GateController::OnWeaponsMergedTemporary(DB_Weapons* _original, DB_Weapons* _upgraded, int,
                                              const std::vector<DB_PlayerWeaponInventoryTemporary*>& _mergedSlots) {
    if (!Responsive()) return;
    auto* merge = Managers::MergeManager::TryGetInstance();
    if (!merge || !merge->IsLevelStarted() || _mergedSlots.empty()) return;
    if (!_original || !_upgraded || _original == _upgraded) return;
    DB_PlayerWeaponInventoryTemporary* first = DB_PlayerWeaponInventoryTemporary::CountEntities() > 0
                                                   ? DB_PlayerWeaponInventoryTemporary::GetEntity(0)
                                                   : nullptr;
    // Only a merge that involves the first temporary inventory row leads to a recalculation;
    // merges among other slots are ignored.
    if (!first || std::find(_mergedSlots.begin(), _mergedSlots.end(), first) == _mergedSlots.end()) return;
    RecalculateModifiedThresholds();
}

// Visuals.

Pooling::StatusFx* GateController::FlameFx() { return visuals->FlameFx(); }
Pooling::StatusFx* GateController::ElectricFx() { return visuals->ElectricFx(); }
Pooling::StatusFx* GateController::FreezeFx() { return visuals->FreezeFx(); }
Pooling::StatusFx* GateController::ToxicFx() { return visuals->ToxicFx(); }
Pooling::StatusFx* GateController::ExplosionFx() { return visuals->ExplosionFx(); }
void GateController::StopAllEffects() { visuals->StopAllEffects(); }
void GateController::SpawnHitParticleEffect(const Data::Local::DamageData& _damageData) {
    visuals->SpawnHit(_damageData, hitParticleEffectPoolId, this);
}

// Lifecycle.

void GateController::OnEnable() {
    RunnerObject::OnEnable();
    // The class's static events outlive an engine reset; their listeners do not.
    static const bool resetHooked = [] {
        // The static initialiser runs once per process, so a single hook is added however many
        // gates are enabled.
        engine::App::AddResetHook([] {
            OnWaterGateMaterialUpdate.Clear();
            OnWeaponGateMaterialUpdate.Clear();
        });
        return true;
    }();
    (void)resetHooked;
    // The handlers capture a raw this. They are dropped in OnDisable, and as the last members
    // declared they are also destroyed before the state they use.
    if (auto* detector = damageDetector.get()) {
        damageSubscription = detector->ActionOnDamage.SubscribeScoped([this](const auto& data) { OnDamage(data); });
    }
    if (auto* detector = playerInteractionDetector.get()) {
        interactionSubscription =
            detector->ActionOnInteraction.SubscribeScoped([this](auto*) { OnPlayerInteraction(); });
    }
    // A gate enabled again can be passed and paid again. Its current value is not changed here.
    isPlayerPassed = false;
    auto listen = [this](DB_EventBus* key, void (GateController::*handler)(const EventPayload*)) {
        if (!key) return;
        listenings.push_back(
            EventManager::Listen(key, [this, handler](const EventPayload* payload) { (this->*handler)(payload); }));
    };
    listen(DB_EventBus::E_OnEvolverCapacityUpdate(), &GateController::OnEvolverCapacityUpdate);
    listen(DB_EventBus::E_OnEvolverCapacityXPUpdate(), &GateController::OnEvolverCapacityXPUpdate);
    listen(DB_EventBus::E_OnActiveTroopCountChanged(), &GateController::OnActiveTroopCountChanged);
    listen(DB_EventBus::E_OnPlayerDamageUpdate(), &GateController::OnPlayerDamageUpdate);
    // A manager that does not exist yet is skipped, and its events stay unbound until the gate is
    // next enabled.
    if (auto* merge = Managers::MergeManager::Instance()) {
        mergeSubscription = merge->ActionWeaponsMergedTemporary.SubscribeScoped(
            [this](DB_Weapons* a, DB_Weapons* b, int n, const auto& slots) {
                OnWeaponsMergedTemporary(a, b, n, slots);
            });
    }
    listen(DB_EventBus::E_OnLevelFinish(), &GateController::OnLevelFinish);
    listen(DB_EventBus::E_OnLevelStart(), &GateController::OnLevelStart);
    listen(DB_EventBus::E_OnLevelLoad(), &GateController::HandleOnLevelLoad);
    waterMaterialSubscription =
        OnWaterGateMaterialUpdate.SubscribeScoped([this](int c) { OnWaterGateMaterialUpdateEvent(c); });
    weaponMaterialSubscription =
        OnWeaponGateMaterialUpdate.SubscribeScoped([this](int a) { OnWeaponGateMaterialUpdateEvent(a); });
    if (auto* anvil = Anvil::AnvilManager::Instance())
        anvilSubscription = anvil->ActionAnvilLevelUp.SubscribeScoped([this](int level) { OnAnvilLevelUp(level); });
    SubscribeGearSetBonusEvents();
    visuals->Enable(damageDetector.get());
}

void GateController::OnDisable() {
    RunnerObject::OnDisable();
    damageSubscription.Reset();
    interactionSubscription.Reset();
    // Destroying the scoped subscriptions unbinds them. OnEnable only appends to this list, so
    // without the clear each new enable would add a second set of handlers.
    listenings.clear();
    mergeSubscription.Reset();
    waterMaterialSubscription.Reset();
    weaponMaterialSubscription.Reset();
    // A refresh left pending would already be overdue when the gate is enabled again, and would
    // then show an old capacity level.
    pendingWaterGateVisualLevel.reset();
    anvilSubscription.Reset();
    UnsubscribeGearSetBonusEvents();
    ClearCurrentCraftIcon();
    runtimeCanvasMaterialInstance.reset();
    visuals->Disable();
}

}  // namespace Vexa::Game::Components::Gates
