/*
 * Applies the skills a run grants and takes them back around level start and finish. Passive
 * skills add to the in-level stat rows and to a per-stat map, while active skills raise static
 * counters, add troops, pay currency or schedule weapon crafts. Applying a skill ends by
 * invalidating the stat cache, and so does clearing them all. Level start clears first and adds
 * the hero perma skills after, because the clear sets the same rows to zero. The class also keeps
 * the XP behind the rarity bar and a timed slow motion that Update ends.
 */
#include "game/finish/SkillManager.h"
#include "game/finish/RunScreenSkillHooks.h"
#include "game/combat/WeaponController.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/BulletController.h"

#include <algorithm>
#include <fmt/format.h>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "events/common/RewardTotals.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "data/weapons/EraTracks.h"
#include "data/weapons/EraWeapons.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerStatEntityCache.h"
#include "game/finish/LevelEndColumnDeathScheduler.h"
#include "game/finish/RarityCycleRecord.h"
#include "game/finish/SkillRules.h"
#include "game/finish/UIRarityBar.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/heroes/HeroManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "game/finish/SkillCardContainer.h"

namespace Vexa::Game::Managers {

using Components::Player::Progress::SkillProgressUnlock;
using Components::Stats::PlayerStatEntityCache;
using engine::Debug;

namespace {

constexpr float BaseFixedStep = 0.02f;

// The stats whose rows ClearAllSkillsInternal sets to zero. Hero perma skills are not undone one
// by one, so a stat missing here would keep their amount through a clear.
const char* StatNames[] = {"FireRate",        "Damage",           "Income",         "CriticalChance",
                           "MultiShotChance", "PierceShotChance", "CriticalDamage", "GameSpeed"};

std::string StatName(const DB_StatParameters* stat) { return stat ? stat->name() : std::string(); }

const char* EffectTypeName(eSkillValueEffectType type) {
    switch (type) {
        case eSkillValueEffectType::Plus: return "Plus";
        case eSkillValueEffectType::Multiply: return "Multiply";
        case eSkillValueEffectType::Percent: return "Percent";
    }
    return "Unknown";
}

std::string RarityName(const DB_SkillRarity* rarity) { return rarity ? rarity->name() : std::string(); }

// Sends a change, not a total: modifier is the amount just added. Without an event key or an event
// manager the notice is dropped silently.
void RaiseStatEvent(DB_EventBus* key, float modifier, eSkillValueEffectType effectType, const char* source) {
    if (!key || !Core::Managers::EventManager::HasInstance()) return;
    Core::EventPayload payload{{"modifier", modifier}, {"effectType", effectType}, {"source", std::string(source)}};
    Core::Managers::EventManager::TriggerEvent(key, payload);
}

// The boost step the runner uses: the VIP offer's while it runs, else the game-speed bonus's.
int CurrentRunnerBoostStep() {
    const VIPOfferManager* vip = VIPOfferManager::TryGetInstance();
    if (vip && vip->IsOfferActive()) return static_cast<int>(vip->CurrentRunnerBoostStep());
    return static_cast<int>(GameSpeedBonusModel::GetCurrentRunnerBoostStep());
}

void HookReset() {
    static const bool hooked = [] {
        engine::App::AddResetHook(&SkillManager::ResetStatics);
        return true;
    }();
    (void)hooked;
}

}  // namespace

void SkillManager::ResetStatics() {
    extraBulletsPerShot = 0;
    fireRatePerTroopPercent = 0.f;
    damagePerTroopPercent = 0.f;
}

void SkillManager::Awake() {
    HookReset();
    SingletonManager::Awake();
}

// ---- Experience ----

std::vector<float> SkillManager::GetRarityXPThresholds() {
    // The leading zero is the floor of the first segment, so with all rows present rarity index i
    // has its threshold at position i + 1. A rarity without a row is skipped, which moves the
    // later ones down a place.
    std::vector<float> thresholds{0.f};
    const bool constant = IsCleaningAreaConstantThresholdMode();
    for (const char* name : SkillRules::RarityOrder) {
        DB_SkillRarity* row = DB_SkillRarity::GetEntity(std::string(name));
        if (!row) continue;
        thresholds.push_back(static_cast<float>(constant ? row->ConstantXPThreshold() : row->XPThreshold()));
    }
    return thresholds;
}

bool SkillManager::IsCleaningAreaConstantThresholdMode() {
    DB_GameSettings* settings = DB_GameSettings::E_Default();
    return settings && settings->CleaningAreaConstantThreshold();
}

DB_SkillRarity* SkillManager::GetRarityByIndex(int index) {
    if (index < 0 || index >= 5) return nullptr;
    return DB_SkillRarity::GetEntity(std::string(SkillRules::RarityOrder[index]));
}

// The offset comes off first, so the bar shows the XP gained beyond it: with 450 XP and an offset
// of 300, 150 goes into the conversion.
float SkillManager::ConvertXPToVisualFill(float currentXP) const {
    const std::vector<float> thresholds = GetRarityXPThresholds();
    return SkillRules::ConvertXPToVisualFill(currentXP - cleaningZoneXPOffset, thresholds, fillBarThresholds);
}

void SkillManager::AddCleaningZoneXP(float xpAmount, engine::Transform* cleanerSpawnPoint, int particleAmount) {
    // The negated test turns away NaN along with zero and negative amounts; a single NaN would
    // spoil the running total.
    if (!(xpAmount > 0.f)) return;
    currentCleaningZoneXP += xpAmount;
    const float fill = ConvertXPToVisualFill(currentCleaningZoneXP);
    if (UI::Components::UIRarityBar* bar = RunScreenRarityBar()) bar->UpdateBar(fill);
    // Sent once the total and the bar are up to date. Rail slide progress passes a null spawn
    // point and zero particles, so listeners must accept both.
    ActionCleaningZoneXPAdded.Invoke(xpAmount, cleanerSpawnPoint, particleAmount);
}

void SkillManager::AddRailSlideSegmentProgress(int segmentIndex) {
    const std::vector<float> thresholds = GetRarityXPThresholds();
    const float amount =
        SkillRules::RailSlideStepAmount(segmentIndex, thresholds, static_cast<int>(fillBarThresholds.size()));
    if (amount > 0.f) AddCleaningZoneXP(amount, nullptr, 0);
}

// ---- Passive skills ----

DB_StatsPlayerInLevel* SkillManager::FindOrCreateInLevelStat(DB_StatParameters* stat) {
    DB_StatsPlayerInLevel* row =
        DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == stat; });
    if (row) return row;
    // The stat must not be null here, since the new row copies its name. Rows start at 0 and
    // callers add to them, so several skills on one stat share a row.
    return DB_StatsPlayerInLevel::NewEntity([&](DB_StatsPlayerInLevel* r) {
        r->Setname(stat->name());
        r->SetStat(stat);
        r->SetValue(0.f);
    });
}

DB_EventBus* SkillManager::GetStatEventBus(DB_StatParameters* stat) {
    const std::string_view key = SkillRules::StatEventName(StatName(stat));
    return key.empty() ? nullptr : DB_EventBus::GetEntity(std::string(key));
}

// Percent values come out as fractions, so 25 gives 0.25, while Plus and Multiply values pass
// through unchanged. A value outside the enum gives 0.
float SkillManager::CalculateModifier(float value, eSkillValueEffectType effectType) {
    switch (effectType) {
        case eSkillValueEffectType::Plus:
        case eSkillValueEffectType::Multiply: return value;
        case eSkillValueEffectType::Percent: return value / 100.f;
    }
    return 0.f;
}

float SkillManager::PassiveModifier(DB_StatParameters* stat) const {
    auto it = passiveSkillModifiers.find(stat);
    return it == passiveSkillModifiers.end() ? 0.f : it->second;
}

// Books the amount twice: in the stat row, which also holds hero perma skills, and in
// passiveSkillModifiers, which holds passive skills alone. The map lets RemovePassiveSkill tell
// whether a passive is still in effect on the stat. Applying the same skill again adds its amount
// again.
void SkillManager::ApplyPassiveSkill(DB_SkillsPassive* skill) {
    if (!skill) return;
    DB_StatParameters* stat = skill->Stat();
    if (!stat) {
        Debug::LogWarning("[SkillManager] Skill " + skill->name() + " names no stat; it changes nothing.");
        return;
    }
    const std::string statName = stat->name();
    if (!SkillRules::IsSupportedPassiveStat(statName)) {
        Debug::LogWarning("[SkillManager] Skill stat " + statName + " is not yet supported.");
        return;
    }
    DB_StatsPlayerInLevel* row = FindOrCreateInLevelStat(stat);
    const float amount = SkillRules::ConvertPassiveValue(statName, skill->Value(), skill->EffectType());
    row->SetValue(row->Value() + amount);
    passiveSkillModifiers[stat] += amount;
    if (statName != "GameSpeed") RaiseStatEvent(GetStatEventBus(stat), amount, skill->EffectType(), "SkillManager");
    if (statName == "FireRate") UpdateSquadAnimatorSpeeds();
    // The boost buttons' model works the runner speed out again with the new passive.
    if (statName == "GameSpeed") Managers::GameSpeedBonusModel::NotifyRunnerBoostChanged();
    Debug::Log(fmt::format("[SkillManager] Applied passive skill: {} - {} +{} ({}). StatsPlayerInLevel.{} = {}",
                           skill->name(), statName, amount, EffectTypeName(skill->EffectType()), statName,
                           row->Value()));
    PlayerStatEntityCache::Invalidate();
}

void SkillManager::RemovePassiveSkill(DB_SkillsPassive* skill) {
    if (!skill || !skill->Stat()) return;
    DB_StatParameters* stat = skill->Stat();
    const std::string statName = stat->name();
    if (!SkillRules::IsSupportedPassiveStat(statName)) return;
    auto it = passiveSkillModifiers.find(stat);
    // Without an entry no passive is left on this stat, and going on would eat into the hero share
    // of the row. Example: 10 from a passive and 5 from a hero make 15; removal leaves 5 and
    // erases the entry, and a second removal stops here.
    if (it == passiveSkillModifiers.end()) return;
    const float amount = SkillRules::ConvertPassiveValue(statName, skill->Value(), skill->EffectType());
    it->second -= amount;
    if (DB_StatsPlayerInLevel* row =
            DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == stat; }))
        row->SetValue(std::max(row->Value() - amount, 0.f));
    if (it->second <= 0.f) passiveSkillModifiers.erase(it);
    if (statName == "GameSpeed") Managers::GameSpeedBonusModel::NotifyRunnerBoostChanged();
}

// Adds to the stat rows alone, not to passiveSkillModifiers, and keeps no mark of having run, so
// calling it twice without a clear in between doubles the bonuses.
void SkillManager::ApplyHeroPermaSkills() {
    HeroManager* heroes = HeroManager::TryGetInstance();
    if (!heroes) return;
    std::vector<DB_HeroPermaSkill*> active;
    heroes->GetActivePermaSkills(active);
    for (DB_HeroPermaSkill* perma : active) {
        if (!perma->Stat() || !(perma->Value() > 0.f)) continue;
        DB_StatsPlayerInLevel* row = FindOrCreateInLevelStat(perma->Stat());
        row->SetValue(row->Value() + perma->Value());
    }
    if (!active.empty()) PlayerStatEntityCache::Invalidate();
}

// Temporary troops are emptied as a whole first, because RemoveActiveSkill gives back AddTroop
// counts alone and has no branch for troops added by CloneTroops.
void SkillManager::ClearAllSkills() {
    if (Components::Player::PlayerWeaponSpawner* squad = Squad()) squad->ClearTemporaryTroops();
    ClearAllSkillsInternal(true);
}

// The flag says whether AddTroop skills also take their troops back. Passives come off while the
// modifier map is still filled, then the rows are zeroed and the collections emptied. The notices
// at the end go out after that, so their receivers read the cleared stats.
void SkillManager::ClearAllSkillsInternal(bool shouldRemoveTroops) {
    Components::LevelEnd::LevelEndColumnDeathScheduler::DrainAll();
    Components::Bullets::BulletController::ClearColliderDetectorCache();
    // Weapon crafts still waiting out their delay compare this number when they wake, and give up
    // if it has changed.
    ++addWeaponCraftEpoch;
    extraBulletsPerShot = 0;
    fireRatePerTroopPercent = 0.f;
    damagePerTroopPercent = 0.f;

    const std::vector<DB_ViewSkills*> skills = acquiredSkills;
    for (DB_ViewSkills* skill : skills) {
        if (auto* passive = dynamic_cast<DB_SkillsPassive*>(skill)) RemovePassiveSkill(passive);
        else if (auto* active = dynamic_cast<DB_SkillsActive*>(skill)) RemoveActiveSkill(active, shouldRemoveTroops);
    }
    // Sets to zero what the removals leave behind, such as hero perma amounts. Rows are looked up
    // without being created, since a stat without a row has nothing to clear.
    for (const char* name : StatNames) {
        DB_StatParameters* stat = DB_StatParameters::GetEntity(std::string(name));
        if (!stat) continue;
        if (DB_StatsPlayerInLevel* row =
                DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == stat; }))
            row->SetValue(0.f);
    }
    acquiredSkills.clear();
    passiveSkillModifiers.clear();
    _railCardAnimationStarted = false;
    currentCleaningZoneXP = 0.f;
    cleaningZoneXPOffset = 0.f;
    // A grant still on its way ends here: its draw is dropped and its cards never land, so
    // nothing is left waiting for them.
    ++skillGrantEpoch;
    isWaitingForSkillAnimation = false;
    if (UI::Components::UIRarityBar* bar = RunScreenRarityBar()) bar->ResetBar();
    // The run's cards go with its skills: a card left in a slot keeps the slot taken in the next run.
    if (::SkillCardContainer* cards = ScreenHooks::RunScreenSkills().cards) cards->ClearAllCards();
    for (const engine::Ref<engine::GameObject>& card : runCards)
        if (engine::GameObject* flying = card.get()) engine::DestroyImmediate(flying);
    runCards.clear();
    ResetExplosiveSlowMotion();
    Debug::Log("[SkillManager] All skills cleared. StatsPlayerInLevel reset.");
    // The runner speed and the troops' fire animations follow the stats without the run's skills.
    Managers::GameSpeedBonusModel::NotifyRunnerBoostChanged();
    PlayerStatEntityCache::Invalidate();
}

bool SkillManager::HasPassiveGameSpeedSkill() {
    DB_StatParameters* stat = DB_StatParameters::GetEntity(std::string("GameSpeed"));
    if (!stat) return false;
    DB_StatsPlayerInLevel* row =
        DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == stat; });
    return row && row->Value() > 0.f;
}

// Gives 1, which leaves the speed unchanged, when the stat or its row is missing. Otherwise the
// result depends on the current boost step as well as the row, so it goes stale when either
// changes.
float SkillManager::GetPassiveGameSpeedBlendMultiplier() {
    DB_StatParameters* stat = DB_StatParameters::GetEntity(std::string("GameSpeed"));
    DB_StatsPlayerInLevel* row =
        stat ? DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == stat; }) : nullptr;
    return row ? SkillRules::GameSpeedBlendMultiplier(row->Value(), CurrentRunnerBoostStep()) : 1.f;
}

float SkillManager::GetPassiveGameSpeedBlendMultiplierForCombat() {
    // Inside a cleaning zone, a selector area or while the boost is held after cleaning: 1.
    if (const auto* player = Components::Player::PlayerController::TryGetInstance())
        if (!player->IsVipRunnerBoostAllowedForCombat()) return 1.f;
    return GetPassiveGameSpeedBlendMultiplier();
}

// The extra is added in percentage points, not multiplied: a multiplier of 1.2 with an extra of 10
// gives 1.3. At 1 or below no extra applies, so fire rate gains nothing where combat rules out the
// boost.
float SkillManager::GetPassiveGameSpeedBlendMultiplierForFireRate() {
    const float m = GetPassiveGameSpeedBlendMultiplierForCombat();
    SkillManager* manager = TryGetInstance();
    if (m > 1.f && manager) return m + manager->gameSpeedFireRateExtraPercentVsMove / 100.f;
    return m;
}

// ---- Active skills ----

std::string SkillManager::GetSkillTypeFromName(const DB_SkillsActive* skill) {
    return skill ? SkillRules::GetSkillTypeFromName(skill->name()) : std::string();
}

bool SkillManager::IsUniqueSkillType(const std::string& type) { return SkillRules::IsUniqueSkillType(type); }

bool SkillManager::TryGetAddWeaponCraftCount(DB_SkillsActive* skill, int& count) {
    count = 0;
    if (!skill) return false;
    const std::string rarity = RarityName(skill->Rarity());
    std::string warning;
    const bool ok = SkillRules::TryGetAddWeaponCraftCount(skill->name(), skill->Value(),
                                                          skill->Rarity() ? &rarity : nullptr, count, &warning);
    if (!warning.empty()) Debug::LogWarning(warning);
    return ok;
}

// Picks the effect by the type read from the skill's name. A type with no branch changes nothing
// here beyond the log and the cache reset. This method does not put the skill into acquiredSkills,
// and a clear undoes troops skill by skill only for those in that list.
void SkillManager::ApplyActiveSkill(DB_SkillsActive* skill) {
    if (!skill || skill->name().empty()) {
        Debug::LogWarning("[SkillManager] Cannot apply active skill: skill or name is null.");
        return;
    }
    const std::string type = GetSkillTypeFromName(skill);
    if (type.empty()) {
        Debug::LogWarning("[SkillManager] Unknown skill type for: " + skill->name());
        return;
    }
    std::string param1, param2;
    SkillRules::ParseSkillParameters(skill->name(), RarityName(skill->Rarity()), param1, param2);
    // For AddBullet and CraftBurst a value below 1 counts as 1, so a skill with value 0 still
    // gives one bullet or one craft. The per-troop percentages add the value as it is.
    const int value = skill->Value();
    if (type == "BounceShot") Debug::Log("[SkillManager] Bounce Shot applied (placeholder)");
    else if (type == "PiercingShot") Debug::Log("[SkillManager] Piercing Shot applied (placeholder)");
    else if (type == "MultiShot") Debug::Log("[SkillManager] Multi Shot applied (placeholder)");
    else if (type == "AddBullet") extraBulletsPerShot += std::max(value, 1);
    else if (type == "FireRatePerTroop") {
        fireRatePerTroopPercent += static_cast<float>(value);
        UpdateSquadAnimatorSpeeds();
    } else if (type == "DamagePerTroop") damagePerTroopPercent += static_cast<float>(value);
    else if (type == "GrantCash") ApplyGrantCurrency(DB_Currency::E_Cash(), value);
    else if (type == "GrantDiamond") ApplyGrantCurrency(DB_Currency::E_Diamond(), value);
    else if (type == "AddTroop")
        ApplyAddTroop(SkillRules::ResolveAddTroopCount(value, param1, RarityName(skill->Rarity())));
    else if (type == "CloneTroops") ApplyCloneTroops();
    else if (type == "AddWeapon") {
        int count = 0;
        if (TryGetAddWeaponCraftCount(skill, count)) ScheduleDelayedAddWeaponCraft(count);
    } else if (type == "CraftBurst") ScheduleDelayedAddWeaponCraft(std::max(value, 1));
    else if (type == "CrafterTroops") ApplyCrafterTroops();
    else if (type == "UnlockTimeline") {
        // The whole text must be a number, else the result is 1: "12" gives 12, "12a" is refused
        // because parsing stops after two characters, and empty text or a number too large for int
        // throws and ends in the catch.
        auto toInt = [](const std::string& text) {
            try {
                std::size_t used = 0;
                int v = std::stoi(text, &used);
                return used == text.size() ? v : 1;
            } catch (const std::exception&) {
                return 1;
            }
        };
        ApplyUnlockTimeline(toInt(param1), toInt(param2));
    }
    // The shot skills and the meteor shower act where the weapons, bullets and level end read
    // the acquired list.
    Debug::Log("[SkillManager] Applied active skill: " + skill->name() + " (Type: " + type + ")");
    PlayerStatEntityCache::Invalidate();
}

// AddTroop alone has something to give back skill by skill; the static counters are zeroed by
// ClearAllSkillsInternal, and granted currency is not taken back here. The count is resolved from
// the same inputs as when the skill was applied, so both sides match.
void SkillManager::RemoveActiveSkill(DB_SkillsActive* skill, bool shouldRemoveTroops) {
    if (!skill || skill->name().empty()) return;
    const std::string type = GetSkillTypeFromName(skill);
    if (type.empty()) return;
    std::string param1, param2;
    SkillRules::ParseSkillParameters(skill->name(), RarityName(skill->Rarity()), param1, param2);
    if (type == "AddTroop" && shouldRemoveTroops)
        RemoveAddTroop(SkillRules::ResolveAddTroopCount(skill->Value(), param1, RarityName(skill->Rarity())));
}

Components::Player::PlayerWeaponSpawner* SkillManager::Squad() {
    Components::Player::PlayerController* player = Components::Player::PlayerController::TryGetInstance();
    return player != nullptr ? player->GetPlayerWeaponSpawner() : nullptr;
}

void SkillManager::UpdateSquadAnimatorSpeeds() {
    Components::Player::PlayerController* player = Components::Player::PlayerController::TryGetInstance();
    if (Components::Player::PlayerShooting* shooting = player != nullptr ? player->GetPlayerShooting() : nullptr)
        shooting->UpdateAllAnimatorSpeeds();
}

// The weapon is resolved once before the loop, so troops added together carry the same one.
// Without a squad or a weapon nothing is added.
void SkillManager::ApplyAddTroop(int troopCount) {
    Components::Player::PlayerWeaponSpawner* squad = Squad();
    DB_Weapons* weapon = squad != nullptr ? ResolveWeaponForAddTroop() : nullptr;
    if (weapon == nullptr) return;
    for (int i = 0; i < troopCount; ++i) squad->AddTemporaryTroop(weapon);
}

void SkillManager::RemoveAddTroop(int troopCount) {
    if (Components::Player::PlayerWeaponSpawner* squad = Squad()) squad->RemoveTemporaryTroops(troopCount);
}

// Goes from the weapon in use to more general sources: lead troop, first bound weapon point, first
// temporary inventory row, first inventory row with a weapon, and last the starting weapon of the
// current era. The inventories count only when the squad has no bound weapon.
DB_Weapons* SkillManager::ResolveWeaponForAddTroop() const {
    Components::Player::PlayerWeaponSpawner* squad = Squad();
    if (squad == nullptr) return nullptr;
    if (DB_Weapons* lead = squad->LeadTroopWeaponEntity()) return lead;
    for (const auto& point : squad->WeaponPoints())
        if (point && point->weaponController)
            if (tabledb::Row* bound = point->weaponController->Entity()) return dynamic_cast<DB_Weapons*>(bound);
    if (DB_PlayerWeaponInventoryTemporary::CountEntities() > 0)
        if (DB_PlayerWeaponInventoryTemporary* first = DB_PlayerWeaponInventoryTemporary::GetEntity(0))
            if (first->Weapon()) return first->Weapon();
    if (DB_PlayerWeaponInventory* row =
            DB_PlayerWeaponInventory::FindEntity([](DB_PlayerWeaponInventory* r) { return r->Weapon() != nullptr; }))
        return row->Weapon();
    return Vexa::Data::EraStartingWeapon(Vexa::Data::EraTracks::CurrentEra());
}

void SkillManager::ScheduleDelayedAddWeaponCraft(int count) {
    if (count <= 0) return;
    // Remembers the epoch at scheduling: if it is 3 now and a clear raises it to 4 during the
    // delay, the craft is dropped and does not carry over into the next run.
    const int epoch = addWeaponCraftEpoch;
    // State goes in as parameters, not captures. A coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, which is gone once this method returns with
    // the routine still waiting.
    auto routine = [](SkillManager* self, int epochAtStart, int n, float delay) -> engine::Routine {
        co_yield engine::WaitForSeconds(delay);
        if (self->addWeaponCraftEpoch != epochAtStart) co_return;
        if (auto* anvil = Components::Anvil::AnvilManager::TryGetInstance())
            anvil->GrantTemporaryWeaponsFromCurrentAnvil(n);
    };
    StartCoroutine(routine(this, epoch, count, AddWeaponCraftDelaySeconds));
}

void SkillManager::ApplyGrantCurrency(DB_Currency* currency, int amount) {
    if (!currency || amount <= 0) return;
    Vexa::Game::LiveOps::TryPayReward(WalletManager::Instance(), currency, amount, "SkillManager", "HeroSkill", nullptr,
                                      5, true);
}

void SkillManager::ApplyCloneTroops() {
    Components::Player::PlayerWeaponSpawner* squad = Squad();
    // Counted before adding, so the clones are not counted themselves: a squad of 4 asks for 4
    // more. They get the weapon ApplyAddTroop resolves, not that of the troop each one doubles.
    const int troops = squad != nullptr ? squad->GetActiveTroopCount() : 0;
    if (troops > 0) ApplyAddTroop(troops);
}

void SkillManager::ApplyCrafterTroops() {
    Components::Player::PlayerWeaponSpawner* squad = Squad();
    // The craft count is fixed here; troops gained or lost during the delay do not change it.
    const int troops = squad != nullptr ? squad->GetActiveTroopCount() : 0;
    if (troops > 0) ScheduleDelayedAddWeaponCraft(troops);
}

void SkillManager::ApplyUnlockTimeline(int timelineId, int eraId) {
    Debug::Log(
        fmt::format("[SkillManager] Unlock Timeline applied: Timeline {}, Era {} (placeholder)", timelineId, eraId));
}

// The result is in percent: 5 per troop with 6 active troops gives 30. The troop count is read at
// each call, so the bonus follows the squad as it grows or shrinks, and it is 0 without a squad.
float SkillManager::ScaleByTroopCount(float perTroopPercent) {
    if (!(perTroopPercent > 0.f)) return 0.f;
    Components::Player::PlayerWeaponSpawner* squad = Squad();
    return squad != nullptr ? perTroopPercent * static_cast<float>(squad->GetActiveTroopCount()) : 0.f;
}

bool SkillManager::IsMeteorShowerSkill(DB_SkillsActive* skill) { return GetSkillTypeFromName(skill) == "MeteorShower"; }

// Gives the earliest acquired match; skill is null when the result is false.
bool SkillManager::TryGetAcquiredMeteorShowerSkill(DB_SkillsActive*& skill) const {
    skill = nullptr;
    for (DB_ViewSkills* s : acquiredSkills) {
        auto* active = dynamic_cast<DB_SkillsActive*>(s);
        if (active && IsMeteorShowerSkill(active)) {
            skill = active;
            return true;
        }
    }
    return false;
}

bool SkillManager::TryApplyExplosiveSlowMotion() {
    // Refusing while a slow motion runs also protects originalTimeScale: a second start would save
    // the slowed scale as the one to go back to.
    if (isExplosiveSlowMotionActive || explosiveSlowMotionCooldownTimer < explosiveSlowMotionCooldown) return false;
    originalTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(explosiveSlowMotionTimeScale);
    // Shrinks the step with the time scale so that physics keeps about 50 steps per real second:
    // at a scale of 0.25 the step becomes 0.005. A scale of 0 would give a zero step, so the step
    // is then left alone.
    if (explosiveSlowMotionTimeScale > 0.f)
        engine::Time::SetFixedDeltaTime(BaseFixedStep * explosiveSlowMotionTimeScale);
    explosiveSlowMotionTimer = 0.f;
    isExplosiveSlowMotionActive = true;
    // The cooldown counts from the start of the effect: with a duration of 1 s and a cooldown of 5
    // s, the next one can start 4 s after this one ends.
    explosiveSlowMotionCooldownTimer = 0.f;
    Debug::Log(
        fmt::format("[SkillManager] ExplosiveShot slow motion started. Duration: {}s", explosiveSlowMotionDuration));
    return true;
}

void SkillManager::EndExplosiveSlowMotion() {
    engine::Time::SetTimeScale(originalTimeScale);
    engine::Time::SetFixedDeltaTime(BaseFixedStep);
    explosiveSlowMotionTimer = 0.f;
    isExplosiveSlowMotionActive = false;
    Debug::Log(
        fmt::format("[SkillManager] ExplosiveShot slow motion ended. Cooldown: {}s", explosiveSlowMotionCooldown));
}

void SkillManager::ResetExplosiveSlowMotion() {
    // The saved scale has a meaning only while slow motion runs; restoring it at other times would
    // overwrite the current time scale with an old value.
    if (isExplosiveSlowMotionActive) {
        engine::Time::SetTimeScale(originalTimeScale);
        engine::Time::SetFixedDeltaTime(BaseFixedStep);
    }
    explosiveSlowMotionTimer = 0.f;
    isExplosiveSlowMotionActive = false;
    // A full timer means the next slow motion need not wait.
    explosiveSlowMotionCooldownTimer = explosiveSlowMotionCooldown;
}

void SkillManager::Update() {
    // Unscaled time keeps both timers in real seconds; with scaled time a 1 s effect at a scale of
    // 0.25 would last 4 s.
    const float dt = engine::Time::unscaledDeltaTime();
    if (explosiveSlowMotionCooldownTimer < explosiveSlowMotionCooldown) explosiveSlowMotionCooldownTimer += dt;
    if (isExplosiveSlowMotionActive) {
        explosiveSlowMotionTimer += dt;
        if (explosiveSlowMotionTimer >= explosiveSlowMotionDuration) EndExplosiveSlowMotion();
    }
#ifdef NDEBUG
    // Troops added and taken away by key are for debugging: a release build never reads them.
    return;
#endif
    if (!enableAddTroopDebugInput) return;
    if (addTroopKey != engine::KeyCode::None && engine::Input::GetKeyDown(addTroopKey))
        ApplyAddTroop(std::max(addTroopAmount, 1));
    if (removeTroopKey != engine::KeyCode::None && engine::Input::GetKeyDown(removeTroopKey))
        RemoveAddTroop(std::max(removeTroopAmount, 1));
}

// ---- Lifecycle ----

void SkillManager::OnEnable() {
    explosiveSlowMotionCooldownTimer = explosiveSlowMotionCooldown;
    using Components::Player::PlayerController;
    // Leaving a cleaning zone and leaving a rail slide run the same handler, as both feed one XP
    // total. They are subscribed ahead of the event manager check, so they do not depend on it.
    exitCleaningSubscription = PlayerController::OnExitCleaningZone.SubscribeScoped([this] { OnExitCleaningZone(); });
    exitRailSubscription = PlayerController::OnExitRailSlideZone.SubscribeScoped([this] { OnExitCleaningZone(); });
    if (!Core::Managers::EventManager::HasInstance()) return;
    if (DB_EventBus* start = DB_EventBus::E_OnLevelStart())
        levelStartListening =
            Core::Managers::EventManager::Listen(start, [this](const Core::EventPayload*) { HandleLevelStart(); });
    if (DB_EventBus* finish = DB_EventBus::E_OnLevelFinish())
        levelFinishListening =
            Core::Managers::EventManager::Listen(finish, [this](const Core::EventPayload*) { HandleLevelFinish(); });
}

void SkillManager::OnDisable() {
    // The time scale is global and Update no longer runs on a disabled component, so a slow motion
    // still active has to be undone here. The subscriptions go too, because their handlers hold
    // this object.
    ResetExplosiveSlowMotion();
    exitCleaningSubscription.Reset();
    exitRailSubscription.Reset();
    levelStartListening.Reset();
    levelFinishListening.Reset();
}

void SkillManager::HandleLevelStart() {
    // The full clear is needed even after a finished level, because the finish leaves temporary
    // troops in place.
    ClearAllSkills();
    ApplyHeroPermaSkills();
    // A boost held back for a claim the last level never reached is free again.
    if (const auto& suppress = ScreenHooks::SuppressVipRunnerBoostUntilSkillClaim()) suppress(false);
}

// Passing false lets troops granted in the run stay in the squad once the level ends; the next
// level start removes them.
void SkillManager::HandleLevelFinish() { ClearAllSkillsInternal(false); }

UI::Components::UIRarityBar* SkillManager::RunScreenRarityBar() { return ScreenHooks::RunScreenSkills().rarityBar; }
}  // namespace Vexa::Game::Managers
