// The run's skills: zone experience that fills the rarity bar, the skill cards granted when the
// squad leaves a zone, passive and active skill effects, and the clear at level start and finish.
// Owns only run state; the run's stat bonuses live in the DB_StatsPlayerInLevel rows.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "data/skills/eSkillValueEffectType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/input/KeyCode.h"

class DB_Currency;
class DB_EventBus;
class DB_SkillRarity;
class DB_SkillsActive;
class DB_SkillsPassive;
class DB_StatParameters;
class DB_StatsPlayerInLevel;
class DB_ViewSkills;
class DB_Weapons;

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Components {
class UIRarityBar;
}

namespace Vexa::Game::Components::Player {
class PlayerWeaponSpawner;
}

namespace Vexa::Game::Managers {

class SkillManager final : public Core::Managers::SingletonManager<SkillManager> {
public:
    // Experience.
    void AddCleaningZoneXP(float xpAmount, engine::Transform* cleanerSpawnPoint, int particleAmount);
    void AddRailSlideSegmentProgress(int segmentIndex);
    float ConvertXPToVisualFill(float currentXP) const;
    static std::vector<float> GetRarityXPThresholds();
    static bool IsCleaningAreaConstantThresholdMode();
    void ResetCleaningZoneXPForNewCycle() { cleaningZoneXPOffset = currentCleaningZoneXP; }
    static DB_SkillRarity* GetRarityByIndex(int index);
    float CurrentXP() const { return currentCleaningZoneXP; }
    float CurrentCleaningZoneXP() const { return currentCleaningZoneXP; }
    engine::Event<float, engine::Transform*, int> ActionCleaningZoneXPAdded;

    // Passive skills and the clear.
    void ApplyPassiveSkill(DB_SkillsPassive* skill);
    void RemovePassiveSkill(DB_SkillsPassive* skill);
    void ApplyHeroPermaSkills();
    void ClearAllSkills();
    void ClearAllSkillsWithoutRemovingTroops() { ClearAllSkillsInternal(false); }
    void ClearAllSkillsInternal(bool shouldRemoveTroops);
    static bool HasPassiveGameSpeedSkill();
    static float GetPassiveGameSpeedBlendMultiplier();
    static float GetPassiveGameSpeedBlendMultiplierForCombat();
    static float GetPassiveGameSpeedBlendMultiplierForFireRate();
    static DB_EventBus* GetStatEventBus(DB_StatParameters* stat);
    static float CalculateModifier(float value, eSkillValueEffectType effectType);
    float PassiveModifier(DB_StatParameters* stat) const;

    // Active skills.
    void ApplyActiveSkill(DB_SkillsActive* skill);
    void RemoveActiveSkill(DB_SkillsActive* skill, bool shouldRemoveTroops);
    void ApplyAddTroop(int troopCount);
    void RemoveAddTroop(int troopCount);
    DB_Weapons* ResolveWeaponForAddTroop() const;
    static bool TryGetAddWeaponCraftCount(DB_SkillsActive* skill, int& count);
    void ScheduleDelayedAddWeaponCraft(int count);
    void InvalidatePendingAddWeaponCrafts() { ++addWeaponCraftEpoch; }
    void ApplyGrantCurrency(DB_Currency* currency, int amount);
    void ApplyCloneTroops();
    void ApplyCrafterTroops();
    void ApplyUnlockTimeline(int timelineId, int eraId);
    static int ExtraBulletsPerShot() { return extraBulletsPerShot; }
    static float GetFireRatePerTroopBonusPercent() { return ScaleByTroopCount(fireRatePerTroopPercent); }
    static float GetDamagePerTroopBonusPercent() { return ScaleByTroopCount(damagePerTroopPercent); }
    static float ScaleByTroopCount(float perTroopPercent);
    bool TryGetAcquiredMeteorShowerSkill(DB_SkillsActive*& skill) const;
    static bool IsMeteorShowerSkill(DB_SkillsActive* skill);
    bool TryApplyExplosiveSlowMotion();
    bool IsExplosiveSlowMotionActive() const { return isExplosiveSlowMotionActive; }

    // Grants.
    void OnExitCleaningZone();
    void TriggerRailCardAnimationOnFall();
    void GrantSkillsForAllCycles(const std::map<int, int>& earnedCardsByCycle);
    void GrantRandomSkillForCycle(DB_SkillRarity* rarity, engine::RectTransform* spawnPositionRect,
                                  engine::Transform* targetSlot, std::function<void()> onComplete);
    static std::vector<DB_ViewSkills*> GetSkillsByRarity(DB_SkillRarity* rarity);
    std::vector<DB_ViewSkills*> FilterOutClaimedUniqueSkills(const std::vector<DB_ViewSkills*>& skills) const;
    std::vector<DB_ViewSkills*> FilterOutMutualExclusionSkills(const std::vector<DB_ViewSkills*>& skills) const;
    static std::vector<DB_ViewSkills*> FilterOutGameSpeedPassiveWhenVipOrGameSpeedRewardActive(
        const std::vector<DB_ViewSkills*>& skills);
    void SpawnSkillCardForCycle(DB_SkillRarity* rarity, DB_ViewSkills* skill, engine::RectTransform* spawnPositionRect,
                                engine::Transform* targetSlot, std::function<void()> onComplete);
    void OnAllCycleSkillsCompleted();
    void StartShootingAfterSkillAnimation();
    void GrantRandomSkill(DB_SkillRarity* rarity);
    // Draws one of the rarity's skills still open to this run, keeps and applies it. Null, with the
    // reason logged, when there is none; `filteredOut` tells that the rarity had skills but every
    // one was claimed, excluded or conflicting.
    DB_ViewSkills* DrawAndApplySkill(DB_SkillRarity* rarity, bool& filteredOut);
    bool IsWaitingForSkillAnimation() const { return isWaitingForSkillAnimation; }
    const std::vector<DB_ViewSkills*>& AcquiredSkills() const { return acquiredSkills; }
    int AcquiredSkillsCount() const { return static_cast<int>(acquiredSkills.size()); }
    static std::string GetSkillTypeFromName(const DB_SkillsActive* skill);
    static bool IsUniqueSkillType(const std::string& type);

    // Debug operations.
    void TestAddXP(float amount) { AddCleaningZoneXP(amount, nullptr, 5); }
    void TestGrantRarity(const char* rarityName);
    void TestGrantShot(const char* keyword, const char* typeName);
    void TestClearAllSkills();

    // Editor values.
    float gameSpeedFireRateExtraPercentVsMove = 0.f;
    float AddWeaponCraftDelaySeconds = 1.5f;
    float MeteorShowerLevelEndHealthReductionDelaySeconds = 0.f;
    float explosiveSlowMotionDuration = 2.f;
    float explosiveSlowMotionCooldown = 20.f;
    float explosiveSlowMotionTimeScale = 0.3f;
    // Debug keys: add or remove temporary troops while playing.
#ifdef NDEBUG
    bool enableAddTroopDebugInput = false;  // the debug keys stay off in release builds
#else
    bool enableAddTroopDebugInput = true;
#endif
    engine::KeyCode addTroopKey = engine::KeyCode::T;
    engine::KeyCode removeTroopKey = engine::KeyCode::R;
    int addTroopAmount = 1;
    int removeTroopAmount = 1;

    // Once when the game loads and between test runs: the static counters back to 0.
    static void ResetStatics();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static DB_StatsPlayerInLevel* FindOrCreateInLevelStat(DB_StatParameters* stat);
    // The player controller's squad; none without a player controller.
    static Components::Player::PlayerWeaponSpawner* Squad();
    static void UpdateSquadAnimatorSpeeds();
    // The run screen's rarity bar; none without the run screen.
    static UI::Components::UIRarityBar* RunScreenRarityBar();
    void ResetExplosiveSlowMotion();
    void EndExplosiveSlowMotion();
    void HandleLevelStart();
    void HandleLevelFinish();
    // The bar's cards fly to the middle, then the cycles' skills are drawn, unless a clear came first.
    void PlayCardsToCenterThenGrant(UI::Components::UIRarityBar* bar, std::map<int, int> earned);
    std::vector<std::string> AcquiredActiveTypes() const;

    inline static int extraBulletsPerShot = 0;
    inline static float fireRatePerTroopPercent = 0.f;
    inline static float damagePerTroopPercent = 0.f;

    float currentCleaningZoneXP = 0.f;
    float cleaningZoneXPOffset = 0.f;
    std::vector<float> fillBarThresholds{0.15f, 0.35f, 0.55f, 0.75f, 0.95f};
    std::unordered_map<DB_StatParameters*, float> passiveSkillModifiers;
    std::vector<DB_ViewSkills*> acquiredSkills;
    bool isWaitingForSkillAnimation = false;
    // Advanced by every clear: a zone's grant still waiting on the bar's animation is dropped.
    int skillGrantEpoch = 0;
    // The run's cards, in flight or landed; the clear removes them all.
    std::vector<engine::Ref<engine::GameObject>> runCards;
    bool _railCardAnimationStarted = false;
    int addWeaponCraftEpoch = 0;
    float explosiveSlowMotionCooldownTimer = 0.f;
    float explosiveSlowMotionTimer = 0.f;
    bool isExplosiveSlowMotionActive = false;
    float originalTimeScale = 1.f;
    // Last: the handlers use the members above.
    engine::ScopedSubscription exitCleaningSubscription, exitRailSubscription;
    engine::ScopedSubscription levelStartListening, levelFinishListening;
};

}  // namespace Vexa::Game::Managers
