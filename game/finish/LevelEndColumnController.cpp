/*
 * Runs one level-end column from set-up to payout. Init works out its health, OnDamage lowers it,
 * and at zero Destroy closes the column and puts it in the death queue. The queue later calls
 * ProcessDeferredDestruction, which pays the rewards and then tells the platform. A troop touching
 * the column takes the other path, OnPlayerInteraction, which ends the level without paying for
 * the column. baseHealth is kept without the prestige factor, which is multiplied in each time the
 * health cap is worked out.
 */
#include "game/finish/LevelEndColumnController.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "animation/ZelvoPlayer.h"
#include "core/FloatExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/events/eEventPassTrackerType.h"
#include "data/weapons/EraTracks.h"
#include "events/common/LiveOpsHooks.h"
#include "events/common/RewardTotals.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/world/CurrencyStackPayout.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelEndColumn.h"
#include "data/world/LoopThresholds.h"
#include "game/boot/HapticManager.h"
#include "game/boot/HitFeedbackFrameGate.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerStatEntityCache.h"
#include "game/combat/StatusFx.h"
#include "game/finish/LevelEndColumnDeathScheduler.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "game/meta/gear/GearManager.h"
#include "game/level/LevelManager.h"
#include "game/combat/PlayerBarrierController.h"
#include "game/runner/PlayerController.h"
#include "game/track/HitVisuals.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "platform/engine/SceneManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Tasks.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Components::LevelEnd {

using Managers::WalletManager;

namespace {

// Passed with each payment made through Grant; GivePrestigeCurrency spells out the same text
// itself.
constexpr const char* RewardSource = "LevelEndColumn";

// Nearest whole number, halves to even.
double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, so the mode is set first and put back
    // afterwards, leaving other floating-point code unaffected. 2.5 gives 2 and 3.5 gives 4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

std::int64_t SaturatingInt64(double value) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 instead of
    // reaching the cast.
    if (!(value > 0.0)) return 0;
    // The limit lies just under 2^63 (about 9.223e18), so whatever passes it fits the cast;
    // casting a double outside the range is undefined behaviour.
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

// Pays one grant when the wallet holds the currency's row (a missing row is logged) and tells
// whether it paid; the level's tallies count only what was paid.
bool Grant(DB_Currency* currency, std::int64_t amount, engine::GameObject* sender) {
    // Zero and negative amounts count as not paid, so callers that test the result skip their
    // tallies.
    if (amount <= 0) return false;
    return LiveOps::TryPayReward(WalletManager::Instance(), currency, amount, "LevelEndColumnController", RewardSource,
                                 sender, 1, false);
}

// The settings pointer is used unchecked, so callers must first make sure the default settings
// exist; Init and ApplyLoopThresholdMultiplierIfNeeded both do.
float LoopedHealth(float health) {
    DB_GameSettings* settings = DB_GameSettings::E_Default();
    return World::Data::LoopScaledHealth(health, settings->LoopThresholdMultiplier());
}

}  // namespace

// Read anew on each call and not stored in the column, so a changed factor takes effect the next
// time a cap is worked out.
float ObstacleHealthMultiplier() {
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    return prestige ? prestige->GetObstacleHealthMultiplier() : 1.f;
}

// Halves go away from zero, so 2.5 gives 3, unlike the half-to-even rounding used for Cash.
float LevelEndColumnController::RoundHealthStandard(float value) {
    return static_cast<float>(std::round(static_cast<double>(value)));
}

// The visuals receive the addresses of the anchor fields, not their contents, because the fields
// are only default-constructed at this point and get their values later.
LevelEndColumnController::LevelEndColumnController()
    : visuals(std::make_unique<Track::HitVisuals>(Track::HitVisuals::Anchors{
          &flameFxAnchor, &electricFxAnchor, &freezeFxAnchor, &toxicFxAnchor, &explosionFxAnchor})) {}
// Defined here because the unique_ptr needs the full HitVisuals type to delete it, and the header
// only declares that type.
LevelEndColumnController::~LevelEndColumnController() = default;

Pooling::StatusFx* LevelEndColumnController::FlameFx() { return visuals->FlameFx(); }
Pooling::StatusFx* LevelEndColumnController::ElectricFx() { return visuals->ElectricFx(); }
Pooling::StatusFx* LevelEndColumnController::FreezeFx() { return visuals->FreezeFx(); }
Pooling::StatusFx* LevelEndColumnController::ToxicFx() { return visuals->ToxicFx(); }
Pooling::StatusFx* LevelEndColumnController::ExplosionFx() { return visuals->ExplosionFx(); }

// Held as a Ref, so each use has to test it again in case the platform is gone.
void LevelEndColumnController::SetPlatformController(LevelEndPlatformController* platform) {
    platformController = platform;
}

// Fills only the references left empty, so values set in the editor win. What it subscribes here,
// OnDisable releases again.
void LevelEndColumnController::OnEnable() {
    if (!damageDetector) damageDetector = gameObject()->GetComponentInChildren<Detectors::DamageDetector>(true);
    if (!txtHealth) txtHealth = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (!playerInteractionDetector)
        playerInteractionDetector = gameObject()->GetComponentInChildren<Detectors::PlayerInteractionDetector>(true);
    // The handlers capture this, so the subscriptions are kept in members and end with OnDisable
    // or with the column itself.
    if (Detectors::DamageDetector* detector = damageDetector.get())
        damageSubscription =
            detector->ActionOnDamage.SubscribeScoped([this](const Game::Data::Local::DamageData& d) { OnDamage(d); });
    if (Detectors::PlayerInteractionDetector* detector = playerInteractionDetector.get())
        interactionSubscription = detector->ActionOnInteraction.SubscribeScoped(
            [this](Weapons::WeaponInteraction* troop) { OnPlayerInteraction(troop); });
    // The effects already on the column and those put on it later show their visuals.
    visuals->Enable(damageDetector.get());
    // The listener is built once and survives disabling; only its registration is dropped and made
    // again.
    if (!onLevelFinish) onLevelFinish = Core::EventListener([this](const Core::EventPayload*) { StopAllEffects(); });
    if (DB_EventBus* key = DB_EventBus::E_OnLevelFinish(); key && Core::Managers::EventManager::Instance())
        levelFinishListening = Core::Managers::EventManager::Listen(key, onLevelFinish);
}

// Subscriptions go first, so no hit can reach the visuals once they are disabled. Detector
// references and the finish listener stay for the next OnEnable.
void LevelEndColumnController::OnDisable() {
    damageSubscription.Reset();
    interactionSubscription.Reset();
    levelFinishListening.Reset();
    visuals->Disable();
}

void LevelEndColumnController::Init(float healthMultiplier, DB_LevelEndColumn* entity, int _rowIndex,
                                    int _columnPosition, bool _isGemReward, float savedHealth) {
    levelEndEntity = entity;
    // With a table health of 100 and a multiplier of 1.5 the base is 150; outside the level loop,
    // a prestige factor of 0.9 then starts the column at 135. Without an entity the base is 0.
    baseHealth = (entity ? static_cast<float>(entity->Health()) : 0.f) * healthMultiplier;
    DB_GameSettings* settings = DB_GameSettings::E_Default();
    // Records whether the loop scaling is already in baseHealth, so that
    // ApplyLoopThresholdMultiplierIfNeeded cannot apply it a second time.
    loopThresholdMultiplierApplied = settings && settings->IsLevelLooped();
    if (loopThresholdMultiplierApplied) baseHealth = LoopedHealth(baseHealth);
    // Saved health is taken as it stands, with no factor applied again. Zero or less means nothing
    // usable was saved, and the column starts full.
    if (settings && settings->LevelEndSaveWithHealth() && savedHealth > 0.f) currentHealth = savedHealth;
    else currentHealth = std::floor(ObstacleHealthMultiplier() * baseHealth);
    isDestroyed = false;
    isGemReward = _isGemReward;
    columnPosition = _columnPosition;
    rowIndex = _rowIndex;
    // Exactly one of the two reward objects is shown, matching the branch GiveReward will take.
    if (engine::GameObject* money = moneyGO.get()) money->SetActive(!isGemReward);
    if (engine::GameObject* gem = gemGO.get()) gem->SetActive(isGemReward);
    UpdateText();
    HideMeteorShowerFloatingFeedback();
}

// Only the shown number stops at 0: a hit of 8 on 5 health leaves currentHealth at -3 and the text
// at 0. The get() gives std::max two plain floats to compare.
void LevelEndColumnController::UpdateText() {
    if (engine::Text* text = txtHealth.get())
        text->SetText(Core::Utilities::FloatExtensions::GetPrettyValue(std::max(currentHealth.get(), 0.f)));
}

void LevelEndColumnController::HideMeteorShowerFloatingFeedback() {
    if (engine::Text* text = txt_FloatingText.get()) text->gameObject()->SetActive(false);
}

// Only lowers health, never heals. With a base of 100 and a factor falling from 1 to 0.8, a column
// at 90 drops to 80 while one at 50 stays at 50.
void LevelEndColumnController::RecalculateHealth() {
    if (isDestroyed) return;
    const float cap = std::floor(ObstacleHealthMultiplier() * baseHealth);
    if (currentHealth > cap) currentHealth = cap;
    UpdateText();
}

// Covers a column set up before the game entered the level loop. Since RecalculateHealth only
// trims, a larger base leaves the current health as it was.
void LevelEndColumnController::ApplyLoopThresholdMultiplierIfNeeded() {
    DB_GameSettings* settings = DB_GameSettings::E_Default();
    if (isDestroyed || loopThresholdMultiplierApplied || !settings || !settings->IsLevelLooped()) return;
    loopThresholdMultiplierApplied = true;
    baseHealth = LoopedHealth(baseHealth);
    RecalculateHealth();
}

// Cuts base and current health by the same share and returns true only if health really fell. At
// multiplier 0.7 and prestige factor 1, a column with 50 of 100 goes to 35 of 70 and shows a loss
// of 15.
bool LevelEndColumnController::ApplySkillHealthMultiplier(float multiplier) {
    if (isDestroyed) {
        HideMeteorShowerFloatingFeedback();
        return false;
    }
    // Clamping keeps a skill from raising health or turning it negative.
    const float m = std::clamp(multiplier, 0.f, 1.f);
    // A multiplier this close to 1 counts as no cut, and a number left from an earlier cut is
    // hidden.
    if (m >= 0.999f) {
        HideMeteorShowerFloatingFeedback();
        return false;
    }
    const float old = currentHealth;
    // The base never falls below 1, so even a multiplier of 0 leaves something to build the cap
    // from.
    baseHealth = std::max(RoundHealthStandard(m * baseHealth), 1.f);
    currentHealth = RoundHealthStandard(m * old);
    const float cap = RoundHealthStandard(ObstacleHealthMultiplier() * baseHealth);
    const float c = std::min(currentHealth.get(), cap);
    // While the cap is above zero the cut cannot finish the column: health that rounds to 0 is
    // lifted to 1, and the last point must come from damage.
    currentHealth = (cap > 0.f && c <= 0.f) ? 1.f : c;
    UpdateText();
    // Rounding can swallow a small cut: 1 health at multiplier 0.5 rounds back to 1, so nothing is
    // shown and the result is false.
    if (old > currentHealth) {
        if (engine::Text* text = txt_FloatingText.get()) {
            text->SetText("-" + Core::Utilities::FloatExtensions::GetPrettyValue(old - currentHealth));
            text->gameObject()->SetActive(true);
        }
        if (auto* fb = fbMeteorShower.get()) fb->PlayAnimation();
        return true;
    }
    HideMeteorShowerFloatingFeedback();
    return false;
}

void LevelEndColumnController::OnDamage(const Game::Data::Local::DamageData& damage) {
    // Further hits can still arrive after the fatal one; they must neither lower health nor play
    // feedback.
    if (isDestroyed) return;
    // The gate limits sound and haptics only; the damage below counts whether or not it lets this
    // hit through.
    if (Managers::HitFeedbackFrameGate::TryPass(Managers::SoundType::HitCollectible)) {
        if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(Managers::SoundType::HitCollectible);
        if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(Managers::SoundType::HitCollectible);
    }
    SpawnHitParticleEffect(damage);
    if (damage.IsExplosionShotActive) ExplosionFx()->PlayOneShot();
    currentHealth -= damage.Damage;
    UpdateText();
    if (currentHealth <= 0.f) Destroy();
}

void LevelEndColumnController::Destroy() {
    if (isDestroyed) return;
    // Set before the calls below, so a nested or repeated Destroy returns at once and the column
    // is queued, and paid, a single time.
    isDestroyed = true;
    if (Detectors::PlayerInteractionDetector* detector = playerInteractionDetector.get())
        detector->ToggleActivation(false);
    if (Detectors::DamageDetector* detector = damageDetector.get()) detector->ToggleActivation(false);
    if (auto* fb = fbDestroy.get()) fb->PlayAnimation();
    // The payout is left to the queue instead of running inside the damage callback, so columns
    // that fall together are not all paid within their hits.
    LevelEndColumnDeathScheduler::Schedule(this);
}

// Called by the death queue, not by Destroy. An early return in GiveReward skips only that reward;
// the prestige currency, the event step and the platform notice still follow.
void LevelEndColumnController::ProcessDeferredDestruction() {
    GiveReward();
    GivePrestigeCurrency();
    LiveOps::LiveOpsHooks::EventPassStep(static_cast<int>(eEventPassTrackerType::LevelEndObstacle), 1);
    if (LevelEndPlatformController* platform = platformController.get()) platform->OnColumnDestroyed(gameObject());
}

void LevelEndColumnController::GiveReward() {
    if (!levelEndEntity) {
        engine::Debug::LogWarning("[LevelEndColumnController] Cannot give reward: levelEndEntity or Entity is null");
        return;
    }
    // Tried before the branch, so gem and Cash columns alike can drop it.
    TryDropHeroUpgradeCurrency();
    auto* level = RunnerLevel::LevelManager::Instance();
    if (isGemReward) {
        std::int64_t amount = levelEndEntity->GemCurrencyAmount();
        // The optional income bonus comes before the gear bonus, so the gear percentage is worked
        // out on the raised amount.
        if (LiveOps::LiveOpsHooks::ApplyIncomeBonus)
            amount = LiveOps::LiveOpsHooks::ApplyIncomeBonus(amount, DB_Currency::E_Diamond());
        amount = ApplyGearDiamondBonus(amount);
        // A grant that was not paid must not show up in the level's gem tally.
        if (!Grant(DB_Currency::E_Diamond(), amount, gameObject())) return;
        if (level) level->AddLevelGainedGem(amount);
        return;
    }
    DB_IncrementalProperty* income = DB_IncrementalProperty::E_Income();
    // Worked in single precision, as the stacks do: 15 x 1.1 is 16.5, which pays 16.
    float value = (income ? income->CurrentValue() : 0.f) * GetIncomeMultiplier();
    // A running premium card adds its income bonus after every other multiplier.
    if (LiveOps::LiveOpsHooks::ApplyIncomeBonusValue && DB_Currency::E_Cash())
        value = LiveOps::LiveOpsHooks::ApplyIncomeBonusValue(value, DB_Currency::E_Cash());
    // The negated test also stops NaN. A value such as 0.4 passes, rounds to 0 and is then turned
    // down by Grant.
    if (!(value > 0.f)) return;
    // Large rewards are paid whole instead of wrapping at 32 bits.
    const std::int64_t amount = SaturatingInt64(RoundHalfEven(static_cast<double>(value)));
    // Without a wallet at all the level still counts the Cash; a wallet that refuses it, not.
    if (!Grant(DB_Currency::E_Cash(), amount, gameObject()) && WalletManager::Instance()) return;
    if (level) {
        // The same amount goes into both tallies.
        level->AddLevelGainedCash(amount);
        level->AddLevelGainedCoin(amount);
    }
}

void LevelEndColumnController::TryDropHeroUpgradeCurrency() {
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    // The chance must be above 0 before rolling, because a roll of exactly 0 would pass the <=
    // test against a chance of 0.
    if (!era || !(era->HeroUpgradeDropChance() > 0.f) || era->HeroUpgradeDropAmount() < 1 || !WalletManager::Instance())
        return;
    // With a chance of 0.25, a roll of 0.25 or lower pays.
    if (engine::Random::value() <= era->HeroUpgradeDropChance())
        Grant(DB_Currency::E_HeroUpgrade(), era->HeroUpgradeDropAmount(), gameObject());
}

// Gathers the four inputs of StackIncomeFactor. A missing stat or blessing hook is passed as 0,
// and a missing gear manager as a factor of 1.
float LevelEndColumnController::GetIncomeMultiplier() const {
    DB_StatParameters* incomeStat = DB_StatParameters::GetEntity(std::string("Income"));
    DB_StatsPlayerBase* base = Stats::PlayerStatEntityCache::GetBaseStat(incomeStat);
    const float b = base ? base->CurrentValue() : 0.f;
    DB_StatsPlayerInLevel* inLevel = Stats::PlayerStatEntityCache::GetInLevelStat(incomeStat);
    const float i = inLevel ? inLevel->Value() : 0.f;
    const auto* gear = Managers::GearManager::Instance();
    const float gearFactor = gear ? gear->GetCashSetBonusMultiplierFactor() : 1.f;
    const float blessing =
        LiveOps::LiveOpsHooks::BlessingIncomeFraction ? LiveOps::LiveOpsHooks::BlessingIncomeFraction() : 0.f;
    return World::Data::StackIncomeFactor(b, i, gearFactor, blessing);
}

std::int64_t LevelEndColumnController::ApplyGearDiamondBonus(std::int64_t amount) {
    // The Demon set pays more Diamond, rounded up; without the gear manager there is no bonus.
    const auto* gear = Managers::GearManager::Instance();
    return World::Data::GearDiamondBonus(amount, gear ? gear->GetIncomeAndDiamondBonusPercent() : 0.f);
}

// One unit for each processed column, whatever its reward type and even if GiveReward paid
// nothing.
void LevelEndColumnController::GivePrestigeCurrency() {
    if (Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance())
        prestige->AddPrestigeCurrency(1, "LevelEndColumn", gameObject());
}

void LevelEndColumnController::OnPlayerInteraction(Weapons::WeaponInteraction*) {
    // The squad's barrier takes the hit when it is up.
    if (Player::PlayerBarrierController::TryHandleSquadLevelEndObstacleHit()) return;
    // The controller gets the platform and the level manager the column's data before the finish
    // starts below, so the finish can already read them.
    if (LevelEndController* controller = LevelEndController::Instance()) {
        controller->DeactivatePortalPlayerInteractionDetector();
        controller->RegisterNextEraPreviewEligibilityFromObstacleFinish(platformController.get());
    }
    if (auto* level = RunnerLevel::LevelManager::Instance()) {
        // The base is reported, so neither the damage taken nor the prestige factor is in this
        // number.
        level->SetLastObstacleInitialHealth(baseHealth);
        level->SetLastObstacleRowIndex(rowIndex);
    }
    StopAllEffects();
    // The player controller stops the squad and runs the finish sequence, which reports the win
    // once; without a player the level is won at once (the level manager ignores a repeat).
    if (auto* player = engine::SceneManager::FindFirstObjectByType<Player::PlayerController>())
        player->OnColumnInteraction();
    else if (auto* level = RunnerLevel::LevelManager::Instance())
        level->FinishLevel(RunnerLevel::LevelManager::eFinishState::Win);
}

tasks::Task<> LevelEndColumnController::PlaySpawnAnimation(float duration, float delay, tween::Ease ease,
                                                           tasks::CancellationToken token) {
    // The column may be destroyed while the coroutine waits, so everything after the delay goes
    // through this reference and not through this.
    engine::Ref<engine::GameObject> self(gameObject());
    // Shrunk before the delay, so the column does not show at full size while it waits its turn.
    self->transform()->SetLocalScale(glm::vec3(0.f));
    // The delay is in seconds and the task wants milliseconds: 0.25 becomes 250.
    if (delay > 0.f)
        co_await tasks::Delay(static_cast<int>(delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, token);
    if (!self) co_return;
    // The token covers only the delay; the tween is tied to the object's life by SetLink.
    co_await tween::AwaitCompletion(tween::DOScale(self->transform(), 1.f, duration).SetEase(ease).SetLink(self.get()));
}

void LevelEndColumnController::SpawnHitParticleEffect(const Game::Data::Local::DamageData& damage) {
    // An explosion shot without a status flashes as a burn hit.
    const std::string plain = damage.IsExplosionShotActive ? std::string("BurnHitParticle") : hitParticleEffectPoolId;
    // Works on a copy with the explosion flag cleared, because OnDamage already plays the
    // explosion visual itself.
    Game::Data::Local::DamageData particleOnly = damage;
    particleOnly.IsExplosionShotActive = false;
    visuals->SpawnHit(particleOnly, plain, this);
}

// Runs on player contact and on the level-finish event, so one finish can reach it twice.
void LevelEndColumnController::StopAllEffects() { visuals->StopAllEffects(); }

}  // namespace Vexa::Game::Components::LevelEnd
