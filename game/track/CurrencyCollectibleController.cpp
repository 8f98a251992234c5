/*
 * Runs a currency stack that is shot down in steps, each of which hides some parts and pays a
 * reward. InitializeCurrencyCollectible stores the stack's row and currency, then loads the health
 * thresholds of the player's current era. While enabled, detector events reach OnDamage, which
 * lets the health object work out the steps crossed and calls GiveThresholdReward for each one
 * reported. The row name decides between money, gem and plain stacks, both for capacity and for
 * the reward. OnEnable and OnDisable pair up the subscriptions that drive all this.
 */
#include "game/track/CurrencyCollectibleController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/world/DB_Era.h"
#include "data/world/CurrencyStackPayout.h"
#include "data/world/DB_LevelObject.h"
#include "data/world/EraThresholds.h"
#include "game/boot/HapticManager.h"
#include "game/boot/HitFeedbackFrameGate.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerStatEntityCache.h"
#include "game/level/LevelManager.h"
#include "game/track/HitVisuals.h"
#include "game/meta/gear/GearManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "data/skills/DB_StatPrestige.h"
#include "events/common/LiveOpsHooks.h"
#include "events/common/RewardTotals.h"

namespace Vexa::Game::Components::Collectibles {

using Managers::SoundType;

namespace {

constexpr const char* SOURCE = "CurrencyCollectible";
constexpr const char* kLogKey = "CurrencyCollectibleController";

// Adds the class prefix, so the messages below need to name just the failing step.
void Warn(const char* message, const engine::Object* context) {
    engine::Debug::LogWarning(std::string("CurrencyCollectibleController: ") + message, context);
}

// The era at the progress row's timeline and era positions, with the warning of the first
// failing step.
DB_Era* ProgressEra(const engine::Object* context) {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // A missing progress row gives -1 for both positions, so it ends in the timeline range check
    // below.
    const int t = progress ? progress->CurrentTimelineIndex() : -1;
    const int e = progress ? progress->CurrentEraIndex() : -1;
    if (t < 0 || t >= DB_Timeline::CountEntities()) {
        Warn("Invalid timeline index!", context);
        return nullptr;
    }
    DB_Timeline* timeline = DB_Timeline::GetEntity(t);
    if (!timeline) {
        Warn("Timeline is null!", context);
        return nullptr;
    }
    // The era position counts within the eras of this timeline, in the order FindEntities returns
    // them, not within the whole table.
    const std::vector<DB_Era*> eras = DB_Era::FindEntities([&](DB_Era* era) { return era->Timeline() == timeline; });
    if (eras.empty()) {
        Warn("Era list is empty!", context);
        return nullptr;
    }
    if (e < 0 || e >= static_cast<int>(eras.size())) {
        Warn("Invalid era index!", context);
        return nullptr;
    }
    // A null entry is warned about and still returned as null, so the caller has one null check
    // for every failure.
    if (!eras[static_cast<size_t>(e)]) Warn("Current era is null!", context);
    return eras[static_cast<size_t>(e)];
}

}  // namespace

// The visuals receive the addresses of this object's anchor members, so those members must stay in
// place for as long as the visuals use them.
CurrencyCollectibleController::CurrencyCollectibleController()
    : visuals(std::make_unique<Track::HitVisuals>(Track::HitVisuals::Anchors{
          &flameFxAnchor, &electricFxAnchor, &freezeFxAnchor, &toxicFxAnchor, &explosionFxAnchor})) {}
// Defaulted here, where HitVisuals is a complete type, as unique_ptr needs for deleting it.
CurrencyCollectibleController::~CurrencyCollectibleController() = default;

Pooling::StatusFx* CurrencyCollectibleController::FlameFx() { return visuals->FlameFx(); }
Pooling::StatusFx* CurrencyCollectibleController::ExplosionFx() { return visuals->ExplosionFx(); }
void CurrencyCollectibleController::StopAllEffects() { visuals->StopAllEffects(); }
void CurrencyCollectibleController::OnLevelFinish(const Core::EventPayload*) { StopAllEffects(); }

void CurrencyCollectibleController::InitializeCurrencyCollectible(DB_LevelObject* _levelObjectPrefab,
                                                                  DB_Currency* _currencyType) {
    levelObjectPrefab = _levelObjectPrefab;
    currencyType = _currencyType;
    // Has to follow the two assignments, because the capacity multiplier depends on the row's
    // name.
    InitLevelSettings();
}

bool CurrencyCollectibleController::IsMoneyStack() const {
    return levelObjectPrefab && levelObjectPrefab->RowName() == "MoneyCollectible";
}

bool CurrencyCollectibleController::IsGemStack() const {
    return levelObjectPrefab && levelObjectPrefab->RowName() == "GemCollectible";
}

float CurrencyCollectibleController::CapacityMultiplier() const {
    // The prestige capacity stats ("Money Stack Capacity", "Diamond Ore Capacity") enlarge the stack.
    const Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    // 0 stands for no capacity bonus: it is returned without a prestige manager and for a stack
    // that is neither money nor gem.
    if (!prestige) return 0.f;
    if (IsMoneyStack()) return prestige->GetMoneyStackCapacityMultiplier();
    if (IsGemStack()) return prestige->GetDiamondOreCapacityMultiplier();
    return 0.f;
}

// Does nothing outside play mode. Without an era or thresholds it returns before touching health,
// so the previous values and part visibility stay.
void CurrencyCollectibleController::InitLevelSettings() {
    if (!engine::Application::isPlaying()) return;
    DB_Era* era = ProgressEra(this);
    if (!era) return;
    std::vector<float> base = World::Data::StackThresholdsFor(era);
    if (base.empty()) {
        engine::Debug::LogWarning(
            "CurrencyCollectibleController: No CurrencyCollectibleHpThreshold found for era: " + era->RowName(), this);
        return;
    }
    health.Initialize(std::move(base), CapacityMultiplier());
    // The loop multiplier works on the thresholds just loaded, so it cannot come before
    // Initialize.
    ApplyLoopThresholdMultiplierIfNeeded();
    // Parts hidden by earlier hits are shown again to match the fresh health.
    for (const auto& part : gameObjectList) {
        if (auto* object = part.get()) object->SetActive(true);
    }
}

void CurrencyCollectibleController::ApplyLoopThresholdMultiplierIfNeeded() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    // Both setup and the level-load event come through here, and LoopApplied keeps the multiplier
    // from being applied twice.
    if (health.LoopApplied() || !settings || !settings->IsLevelLooped()) return;
    health.ApplyLoop(settings->LoopThresholdMultiplier(), CapacityMultiplier());
}

// Picks up a level that is marked as looped only after this stack was set up; otherwise the call
// changes nothing.
void CurrencyCollectibleController::HandleOnLevelLoad(const Core::EventPayload*) {
    ApplyLoopThresholdMultiplierIfNeeded();
}

void CurrencyCollectibleController::OnPrestigeStatUpgraded(const DB_StatPrestige* _stat, int) {
    if (_stat == nullptr) return;
    const bool capacity = (IsMoneyStack() && _stat->name() == "Money Stack Capacity") ||
                          (IsGemStack() && _stat->name() == "Diamond Ore Capacity");
    // Only the stat that belongs to this kind of stack triggers the recalculation, so a money
    // upgrade leaves a gem stack alone.
    if (capacity) health.RecalculateCapacity(CapacityMultiplier());
}

// The checks run before health is touched, so a hit that could not be paid out, for lack of a
// currency or wallet, breaks no part. Zero, negative, NaN and infinite damage is dropped, as is a
// hit on a stack that is already used up.
void CurrencyCollectibleController::OnDamage(const Data::Local::DamageData& _damageData) {
    if (health.CurrentHealth() <= 0.f) return;
    if (!std::isfinite(_damageData.Damage) || !(_damageData.Damage > 0.f)) return;
    if (!currencyType) {
        Warn("Currency type is not set!", this);
        return;
    }
    if (!Managers::WalletManager::Instance()) {
        Warn("WalletManager.Instance is null!", this);
        return;
    }
    // Sound and haptic share one pass of the gate, so they play together or not at all; the hit
    // effect and feedback below are not gated.
    if (Managers::HitFeedbackFrameGate::TryPass(SoundType::HitCollectible)) {
        if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::HitCollectible);
        if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::HitCollectible);
    }
    visuals->SpawnHit(_damageData, hitParticleEffectPoolId, this);
    if (auto* feedback = fbGetDamage.get()) feedback->PlayAnimation();

    const int parts = static_cast<int>(gameObjectList.size());
    const float before = health.CurrentHealth();
    // The callback receives a half-open range of parts to hide: from 2 to 5 hides parts 2, 3 and
    // 4. The reward is paid once per callback, not once per part, and an empty range still pays.
    health.ApplyDamage(_damageData.Damage, parts, [this](int, int from, int to) {
        for (int i = from; i < to; ++i) {
            engine::GameObject* part = gameObjectList[static_cast<size_t>(i)].get();
            if (part && part->activeSelf()) part->SetActive(false);
        }
        GiveThresholdReward();
    });
    // Plays the final feedback just on the hit that brings health to 0, since later hits are
    // turned away at the top.
    if (before > 0.f && health.CurrentHealth() <= 0.f) {
        if (auto* feedback = fbInteraction.get()) feedback->PlayAnimation();
    }
}

void CurrencyCollectibleController::OnPlayerInteraction() {
    StopAllEffects();
    if (auto* feedback = fbInteraction.get()) feedback->PlayAnimation();
}

// Gathers the four income sources and leaves the formula to StackIncomeFactor. A missing source
// counts as neutral: 0 for the base stat, in-level stat and blessing, 1 for the gear factor.
float CurrencyCollectibleController::GetIncomeMultiplier() {
    DB_StatParameters* income = DB_StatParameters::E_Income();
    const DB_StatsPlayerBase* base = income ? Stats::PlayerStatEntityCache::GetBaseStat(income) : nullptr;
    const float basePercent = base ? base->CurrentValue() : 0.f;
    const DB_StatsPlayerInLevel* inLevel = income ? Stats::PlayerStatEntityCache::GetInLevelStat(income) : nullptr;
    const float inLevelPercent = inLevel ? inLevel->Value() : 0.f;
    const auto* gear = Managers::GearManager::Instance();
    const float gearFactor = gear ? gear->GetCashSetBonusMultiplierFactor() : 1.f;
    const float blessing =
        LiveOps::LiveOpsHooks::BlessingIncomeFraction ? LiveOps::LiveOpsHooks::BlessingIncomeFraction() : 0.f;
    return World::Data::StackIncomeFactor(basePercent, inLevelPercent, gearFactor, blessing);
}

std::int32_t CurrencyCollectibleController::RewardAmount(float _value) {
    return World::Data::StackRewardAmount(_value);
}

namespace {

constexpr std::int64_t kMaxGemParticles = 10;

// The prestige bonus on this break; asking for it rolls its chance to double.
std::optional<World::Data::StackBreakBonus> MoneyBreakBonus() {
    const Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    // No manager gives an empty optional, which tells the reward formula that there is no bonus at
    // all, rather than one with a value of zero.
    if (!prestige) return std::nullopt;
    return World::Data::StackBreakBonus{prestige->GetMoneyBreakRewardMultiplier(), prestige->ShouldApplyDoubleMoney()};
}

// A Diamond count held to the stack's 32-bit range.
std::int64_t ToInt32(std::int64_t n) {
    // The result stays a 64-bit value, so the next bonus can be worked out before the range is
    // applied again.
    return std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

// The double chance is asked for here as well, so call this once per break.
std::optional<World::Data::StackBreakBonus> DiamondBreakBonus() {
    const Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    if (!prestige) return std::nullopt;
    return World::Data::StackBreakBonus{prestige->GetDiamondBreakRewardMultiplier(),
                                        prestige->ShouldApplyDoubleDiamond()};
}

}  // namespace

// Pays one break by the kind of stack. Level totals are raised only after TryPayReward succeeds,
// so they do not count a refused payment. A missing level manager skips the totals but not the
// payment.
void CurrencyCollectibleController::GiveThresholdReward() {
    auto* wallet = Managers::WalletManager::Instance();
    if (!wallet) return;
    auto* levelManager = RunnerLevel::LevelManager::Instance();
    engine::GameObject* sender = gameObject();
    if (IsMoneyStack()) {
        const DB_IncrementalProperty* incomeRow = DB_IncrementalProperty::E_Income();
        float value = (incomeRow ? incomeRow->CurrentValue() : 0.f) * GetIncomeMultiplier();
        // A running premium card adds its income bonus before the prestige bonus and the rounding.
        if (LiveOps::LiveOpsHooks::ApplyIncomeBonusValue && currencyType)
            value = LiveOps::LiveOpsHooks::ApplyIncomeBonusValue(value, currencyType);
        // The value stays a float through the income factor and card bonus, and becomes a whole
        // amount only here. An amount of 0 is not sent to the wallet.
        const auto amount = static_cast<std::int64_t>(World::Data::StackMoneyReward(value, MoneyBreakBonus()));
        if (amount == 0 || !LiveOps::TryPayReward(wallet, currencyType, amount, kLogKey, SOURCE, sender, 2, false))
            return;
        // Only Cash counts towards the level's coins; a money stack of another currency pays the
        // wallet alone.
        if (currencyType == DB_Currency::E_Cash() && levelManager) levelManager->AddLevelGainedCoin(amount);
    } else if (IsGemStack()) {
        // The break's Diamond rounded up, the premium cards' bonus on it, the Demon set's last.
        std::int64_t n = World::Data::StackGemBreakAmount(currencyPerDeactivation, DiamondBreakBonus());
        if (LiveOps::LiveOpsHooks::ApplyIncomeBonus)
            n = ToInt32(LiveOps::LiveOpsHooks::ApplyIncomeBonus(n, DB_Currency::E_Diamond()));
        // Without a gear manager the bonus is 0 percent. The range is applied again because this
        // bonus can push the count past it.
        const auto* gear = Managers::GearManager::Instance();
        n = ToInt32(World::Data::GearDiamondBonus(n, gear ? gear->GetIncomeAndDiamondBonusPercent() : 0.f));
        // One particle a Diamond, at most ten, as the Diamond grants fly: a huge break pays at once.
        const int particles = static_cast<int>(std::clamp<std::int64_t>(n, 0, kMaxGemParticles));
        if (!LiveOps::TryPayReward(wallet, DB_Currency::E_Diamond(), n, kLogKey, SOURCE, sender, particles, false))
            return;
        if (levelManager) levelManager->AddLevelGainedGem(n);
    } else {
        // Other stacks pay the fixed amount per break without bonuses, and the same number serves
        // as the particle count.
        if (!LiveOps::TryPayReward(wallet, currencyType, currencyPerDeactivation, kLogKey, SOURCE, sender,
                                   currencyPerDeactivation, false))
            return;
        if (currencyType == DB_Currency::E_Cash() && levelManager)
            levelManager->AddLevelGainedCoin(currencyPerDeactivation);
    }
}

// A missing detector, event row or manager just leaves its subscription out, so the stack still
// works with the rest.
void CurrencyCollectibleController::OnEnable() {
    RunnerObject::OnEnable();
    if (auto* detector = damageDetector.get()) {
        damageSubscription = detector->ActionOnDamage.SubscribeScoped([this](const auto& data) { OnDamage(data); });
    }
    if (auto* detector = playerInteractionDetector.get()) {
        interactionSubscription =
            detector->ActionOnInteraction.SubscribeScoped([this](auto*) { OnPlayerInteraction(); });
    }
    if (DB_EventBus* levelLoad = DB_EventBus::E_OnLevelLoad())
        levelLoadListening = Core::Managers::EventManager::Listen(
            levelLoad, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
    if (DB_EventBus* levelFinish = DB_EventBus::E_OnLevelFinish())
        levelFinishListening = Core::Managers::EventManager::Listen(
            levelFinish, [this](const Core::EventPayload* p) { OnLevelFinish(p); });
    visuals->Enable(damageDetector.get());
    // Capacity upgrades bought while the stack is enabled reach its health through this
    // subscription.
    if (auto* prestige = Managers::PrestigeManager::Instance())
        prestigeStatSubscription = prestige->ActionStatUpgraded.SubscribeScoped(
            [this](DB_StatPrestige* stat, int level) { OnPrestigeStatUpgraded(stat, level); });
}

// The callbacks capture this object, so the subscriptions are ended here and a disabled stack no
// longer reacts to hits, interactions, level events or upgrades.
void CurrencyCollectibleController::OnDisable() {
    RunnerObject::OnDisable();
    damageSubscription.Reset();
    interactionSubscription.Reset();
    levelLoadListening.Reset();
    levelFinishListening.Reset();
    visuals->Disable();
    prestigeStatSubscription.Reset();
}

}  // namespace Vexa::Game::Components::Collectibles
