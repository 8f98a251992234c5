// The skill manager's grants: the pool of a rarity, its filters, and the cards of a zone exit.
#include <algorithm>
#include <fmt/format.h>

#include "data/events/eEventPassTrackerType.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/finish/SkillManager.h"
#include "game/finish/RunScreenSkillHooks.h"
#include "platform/canvas/RectTransform.h"
#include "game/runner/PlayerController.h"
#include "game/combat/PlayerShooting.h"
#include "game/finish/SkillRules.h"
#include "game/finish/UIRarityBar.h"
#include "services/analytics/AnalyticManager.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/heroes/HeroManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "events/common/LiveOpsHooks.h"
#include "ui/framework/UIManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/finish/SkillCard.h"
#include "game/finish/SkillCardContainer.h"
#include "game/finish/UIRarityAnimationCardController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
// Last: it declares Vexa::Game::UI, which the headers above would then find for "UI".

namespace Vexa::Game::Managers {

using Components::Player::Progress::SkillProgressUnlock;
using engine::Debug;

namespace {

// Declared ahead because GrantRandomSkill, a member, calls it before the unnamed namespace further
// down defines it. Both blocks are the same unnamed namespace, so this names that later function.
void SpawnSkillCard(SkillManager* manager, DB_SkillRarity* rarity, DB_ViewSkills* skill,
                    std::vector<engine::Ref<engine::GameObject>>& runCards);

// Skills owned by a hero are drawn only while that hero is equipped.
bool IsSkillAvailableForEquippedHeroes(DB_Hero* heroOwner) {
    // A skill with no owner is open to every squad. An owned one stays out of the pool when there
    // is no hero manager to ask.
    if (heroOwner == nullptr) return true;
    HeroManager* heroes = HeroManager::TryGetInstance();
    return heroes && heroes->IsEquipped(heroOwner);
}

// The VIP offer and the game-speed buff keep the game-speed passive out of the pool.
bool ShouldExcludeGameSpeedPassiveFromSkillPool() {
    // Either condition alone is enough. Without a VIP manager only the game-speed buff decides.
    const VIPOfferManager* vip = VIPOfferManager::TryGetInstance();
    return (vip && vip->IsOfferActive()) || GameSpeedBonusModel::IsBuffActiveForRunnerUi();
}

// A template because passive and active rows are separate types that both carry HeroOwner(). The
// row is dereferenced, so it must not be null.
template <typename Row>
bool InPool(Row* row) {
    return SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(row) &&
           IsSkillAvailableForEquippedHeroes(row->HeroOwner());
}

}  // namespace

// Gives one type for each acquired active skill, in the order they were gained. Passives and names
// that match no type are skipped. Duplicates stay in, which does no harm because both callers only
// test whether a type is present.
std::vector<std::string> SkillManager::AcquiredActiveTypes() const {
    std::vector<std::string> types;
    for (DB_ViewSkills* skill : acquiredSkills)
        if (auto* active = dynamic_cast<DB_SkillsActive*>(skill)) {
            std::string type = GetSkillTypeFromName(active);
            if (!type.empty()) types.push_back(std::move(type));
        }
    return types;
}

// Collects passives first, then actives, matching the rarity by pointer. Only progress and hero
// ownership are checked here. What the run already holds is left to the filters, so
// DrawAndApplySkill can tell a rarity with nothing unlocked from one whose skills were all
// filtered out.
std::vector<DB_ViewSkills*> SkillManager::GetSkillsByRarity(DB_SkillRarity* rarity) {
    std::vector<DB_ViewSkills*> pool;
    if (!rarity) return pool;
    for (DB_SkillsPassive* row :
         DB_SkillsPassive::FindEntities([&](DB_SkillsPassive* r) { return r->Rarity() == rarity; }))
        if (InPool(row)) pool.push_back(row);
    for (DB_SkillsActive* row :
         DB_SkillsActive::FindEntities([&](DB_SkillsActive* r) { return r->Rarity() == rarity; }))
        if (InPool(row)) pool.push_back(row);
    return pool;
}

// Works on types, not on rows: once any FreezeShot row is held, every row whose name resolves to
// FreezeShot is dropped, whatever its rarity. Passives and active types that are not unique pass
// through, so they can be drawn repeatedly in a run.
std::vector<DB_ViewSkills*> SkillManager::FilterOutClaimedUniqueSkills(
    const std::vector<DB_ViewSkills*>& skills) const {
    std::vector<std::string> claimed;
    for (const std::string& type : AcquiredActiveTypes())
        if (IsUniqueSkillType(type)) claimed.push_back(type);
    std::vector<DB_ViewSkills*> kept;
    for (DB_ViewSkills* skill : skills) {
        auto* active = dynamic_cast<DB_SkillsActive*>(skill);
        const std::string type = active ? GetSkillTypeFromName(active) : std::string();
        // The exact comparison is enough because both spellings come from GetSkillTypeFromName.
        if (active && IsUniqueSkillType(type) && std::find(claimed.begin(), claimed.end(), type) != claimed.end()) {
            Debug::Log("[SkillManager] Filtering out already claimed unique skill: " + active->name() +
                       " (Type: " + type + ")");
            continue;
        }
        kept.push_back(skill);
    }
    return kept;
}

// Drops the partner of a held type: with BounceShot held, PiercingShot rows go. Further BounceShot
// rows are kept here, because repeats are the business of FilterOutClaimedUniqueSkills.
std::vector<DB_ViewSkills*> SkillManager::FilterOutMutualExclusionSkills(
    const std::vector<DB_ViewSkills*>& skills) const {
    const std::vector<std::string> held = AcquiredActiveTypes();
    std::vector<DB_ViewSkills*> kept;
    for (DB_ViewSkills* skill : skills) {
        auto* active = dynamic_cast<DB_SkillsActive*>(skill);
        const std::string type = active ? GetSkillTypeFromName(active) : std::string();
        if (active && SkillRules::IsExcludedByMutualExclusion(type, held)) {
            Debug::Log("[SkillManager] Filtering out skill due to mutual exclusion: " + active->name() +
                       " (Type: " + type + ")");
            continue;
        }
        kept.push_back(skill);
    }
    return kept;
}

std::vector<DB_ViewSkills*> SkillManager::FilterOutGameSpeedPassiveWhenVipOrGameSpeedRewardActive(
    const std::vector<DB_ViewSkills*>& skills) {
    // With nothing to exclude, the caller gets an unchanged copy and the stat row is not looked
    // up.
    if (skills.empty() || !ShouldExcludeGameSpeedPassiveFromSkillPool()) return skills;
    DB_StatParameters* gameSpeed = DB_StatParameters::GetEntity(std::string("GameSpeed"));
    std::vector<DB_ViewSkills*> kept;
    for (DB_ViewSkills* skill : skills) {
        auto* passive = dynamic_cast<DB_SkillsPassive*>(skill);
        // The null test on gameSpeed matters: without it, a missing stat row would compare equal
        // to any passive that has no stat and drop it. As written, a missing row filters nothing.
        if (passive && gameSpeed && passive->Stat() == gameSpeed) {
            Debug::Log("[SkillManager] Filtering out GameSpeed passive skill (VIP or game-speed buff active): " +
                       passive->name());
            continue;
        }
        kept.push_back(skill);
    }
    return kept;
}

// Takes one of two paths. Normally it starts the card animation, or shooting at once when no card
// was earned. If TriggerRailCardAnimationOnFall has already started the cards, it only resets.
// Both paths end with zone experience and bar at zero.
void SkillManager::OnExitCleaningZone() {
    UI::Components::UIRarityBar* bar = RunScreenRarityBar();
    // The fall from the rail has already sent these cards off, so playing them again here would
    // grant them twice. The flag is used up, and the next exit takes the normal path.
    if (_railCardAnimationStarted) {
        currentCleaningZoneXP = 0.f;
        cleaningZoneXPOffset = 0.f;
        _railCardAnimationStarted = false;
        if (bar) bar->ApplyFillImmediate(ConvertXPToVisualFill(0.f));
        return;
    }
    // Maps each cycle to the index of the card earned in it, which GrantSkillsForAllCycles turns
    // into a rarity. Without a bar it stays empty and the exit counts as one with no cards.
    std::map<int, int> earned;
    if (bar) earned = bar->GetEarnedCardsByCycle();
    if (!earned.empty()) {
        // Stays set until StartShootingAfterSkillAnimation, so every path that finishes a grant
        // has to end there.
        isWaitingForSkillAnimation = true;
        PlayCardsToCenterThenGrant(bar, std::move(earned));
    } else {
        StartShootingAfterSkillAnimation();
    }
    // The earned cards were handed over by value above, so resetting the experience and the bar
    // cannot change what is granted.
    currentCleaningZoneXP = 0.f;
    cleaningZoneXPOffset = 0.f;
    if (bar) bar->ApplyFillImmediate(ConvertXPToVisualFill(0.f));
}

// Starts the grant before the zone exit is reported. With no bar or no earned card it returns
// without setting the rail flag, so OnExitCleaningZone still does its usual work. Experience is
// not touched here; the exit resets it.
void SkillManager::TriggerRailCardAnimationOnFall() {
    UI::Components::UIRarityBar* bar = RunScreenRarityBar();
    if (!bar) return;
    std::map<int, int> earned = bar->GetEarnedCardsByCycle();
    if (earned.empty()) return;
    isWaitingForSkillAnimation = true;
    _railCardAnimationStarted = true;
    PlayCardsToCenterThenGrant(bar, std::move(earned));
}

void SkillManager::PlayCardsToCenterThenGrant(UI::Components::UIRarityBar* bar, std::map<int, int> earned) {
    // Captured by value and compared when the animation ends. If the epoch is 3 now and a clear
    // raises it to 4, the callback finds 3 != 4 and grants nothing.
    const int epoch = skillGrantEpoch;
    bar->PlayCenterToScreenAnimation([this, epoch, earned = std::move(earned)] {
        // A clear since (the level ended) took the run's skills away; this grant goes with them.
        if (epoch == skillGrantEpoch) GrantSkillsForAllCycles(earned);
    });
}

// Gives every earned cycle a skill and a slot in the card strip, then waits for all of them to
// report before shooting starts. The map is ordered, so lower cycles are drawn first and take the
// earlier slots.
void SkillManager::GrantSkillsForAllCycles(const std::map<int, int>& earned) {
    if (earned.empty()) {
        StartShootingAfterSkillAnimation();
        return;
    }
    const int total = static_cast<int>(earned.size());
    std::vector<engine::Transform*> slots;
    if (::SkillCardContainer* container = ScreenHooks::RunScreenSkills().cards) slots = container->GetEmptySlots(total);
    // All or nothing: with three cycles and two free slots no skill is drawn at all, and the squad
    // goes straight to shooting. Past this check slots[i] is valid for every cycle.
    if (static_cast<int>(slots.size()) < total) {
        Debug::LogWarning(fmt::format("[SkillManager] Not enough empty slots available. Required: {}, Available: {}",
                                      total, slots.size()));
        StartShootingAfterSkillAnimation();
        return;
    }
    // Shared on the heap because cards may land after this function has returned, and each copy of
    // oneDone must raise the same counter. Every cycle has to report once, whether it succeeds or
    // fails; with three cycles, the third report finishes the grant.
    auto completed = std::make_shared<int>(0);
    auto oneDone = [this, completed, total] {
        if (++*completed >= total) OnAllCycleSkillsCompleted();
    };
    UI::Components::UIRarityBar* bar = RunScreenRarityBar();
    int i = 0;
    for (const auto& [cycle, cardIndex] : earned) {
        Debug::Log(fmt::format("[SkillManager] GrantSkillsForAllCycles - cycleIndex: {}, thresholdIndex: {}", cycle,
                               cardIndex));
        DB_SkillRarity* rarity = GetRarityByIndex(cardIndex);
        Debug::Log(fmt::format("[SkillManager] Rarity: {}, card prefab: {}", rarity ? rarity->name() : "NULL",
                               rarity && rarity->cardPrefab() ? "set" : "NULL"));
        if (rarity) {
            // Without a bar the spawn rect is null. SpawnSkillCardForCycle then shows no card but
            // still reports the cycle as done.
            engine::RectTransform* spawn = bar ? bar->GetAnimationCardControllerRectTransformByCycle(cycle) : nullptr;
            GrantRandomSkillForCycle(rarity, spawn, slots[i], oneDone);
        } else {
            // A cycle without a rarity has nothing to show but must still be counted, or the total
            // would not be reached and shooting would not resume.
            oneDone();
        }
        // Advances for failed cycles too, so such a cycle leaves its slot empty and the other
        // cycles keep theirs.
        ++i;
    }
}

// Draws and applies the skill first and only then shows its card, so the effect holds even if the
// card cannot be made. A failed draw skips analytics, the event pass step and the card, but still
// reports completion.
void SkillManager::GrantRandomSkillForCycle(DB_SkillRarity* rarity, engine::RectTransform* spawnPositionRect,
                                            engine::Transform* targetSlot, std::function<void()> onComplete) {
    auto done = [&] {
        if (onComplete) onComplete();
    };
    bool filteredOut = false;
    DB_ViewSkills* skill = DrawAndApplySkill(rarity, filteredOut);
    if (!skill) {
        done();
        return;
    }
    // The rarity can be dereferenced from here on, because DrawAndApplySkill returns no skill for
    // a null rarity.
    if (AnalyticManager* analytics = AnalyticManager::Instance())
        analytics->SimulationSkillEarned(skill->name(), rarity->name().empty() ? "Unknown" : rarity->name());
    LiveOps::LiveOpsHooks::EventPassStep(static_cast<int>(eEventPassTrackerType::SkillClaim), 1);
    // Ownership of the callback moves on here. The local `done` refers to the same object, so it
    // must not be used after this line.
    SpawnSkillCardForCycle(rarity, skill, spawnPositionRect, targetSlot, std::move(onComplete));
    Debug::Log("[SkillManager] Granted skill: " + skill->name() + " (Rarity: " + rarity->name() + ")");
}

namespace {

// The card of a skill, made from the rarity's template under the top-layer canvas; null (the
// copy destroyed) when the template carries no card.
SkillCard* MakeCard(DB_SkillRarity* rarity, engine::Transform* canvas) {
    // Both callers have already checked the rarity and its prefab, so neither is tested again
    // here.
    engine::GameObject* copy = engine::Instantiate(rarity->cardPrefab(), canvas);
    SkillCard* card = copy ? copy->GetComponent<SkillCard>() : nullptr;
    if (card == nullptr) {
        Debug::LogError("[SkillManager] Skill card template of " + rarity->name() + " has no SkillCard component.");
        if (copy) engine::Destroy(copy);
    }
    return card;
}

engine::Transform* TopLayerCanvas() {
    Managers::UIManager* ui = Managers::UIManager::Instance();
    return ui ? ui->TopLayerCanvas() : nullptr;
}

}  // namespace

// Each failed precondition logs its own warning and still calls onComplete, so the cycle count in
// GrantSkillsForAllCycles goes on. The skill has been applied by then; only its card is missing.
void SkillManager::SpawnSkillCardForCycle(DB_SkillRarity* rarity, DB_ViewSkills* skill, engine::RectTransform* spawn,
                                          engine::Transform* slot, std::function<void()> onComplete) {
    const auto fail = [&](const std::string& warning) {
        Debug::LogWarning(warning);
        if (onComplete) onComplete();
    };
    if (!rarity || !skill) return fail("[SkillManager] Cannot spawn skill card: rarity or skill is null.");
    const ScreenHooks::RunScreenSkillView screen = ScreenHooks::RunScreenSkills();
    if (!screen.present) return fail("[SkillManager] Cannot spawn skill card: UIScreenGame.Instance is null.");
    if (!rarity->cardPrefab())
        return fail("[SkillManager] Cannot spawn skill card: card prefab is null for rarity " + rarity->name() + ".");
    if (!spawn) return fail("[SkillManager] Cannot spawn skill card: spawn position RectTransform is null.");
    if (!slot) return fail("[SkillManager] Cannot spawn skill card: target slot is null.");
    if (!screen.center) return fail("[SkillManager] Cannot spawn skill card: center transform is null.");
    engine::Transform* canvas = TopLayerCanvas();
    if (!canvas) return fail("[SkillManager] Cannot spawn skill card: UIManager.Instance or TopLayerCanvas is null.");
    SkillCard* card = MakeCard(rarity, canvas);
    // MakeCard has already logged the reason, so this branch only reports completion instead of
    // going through `fail`.
    if (card == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // Registered before the flight starts, so a clear can also remove a card that has not landed
    // yet.
    runCards.emplace_back(card->gameObject());
    card->Setup(skill);
    card->AnimateToContainer(spawn, slot, screen.center, std::move(onComplete));
}

// Runs with the last cycle's report. By then each cycle's animation card has been looked up on the
// bar, so the tracking can be dropped.
void SkillManager::OnAllCycleSkillsCompleted() {
    if (UI::Components::UIRarityBar* bar = RunScreenRarityBar()) bar->ClearEarnedCardsTracking();
    StartShootingAfterSkillAnimation();
}

// The common end of a grant, reached when nothing was earned, when slots are short, when a debug
// draw was filtered out, or when the last card has landed. It ends the waiting state and starts
// the squad's shooting afresh.
void SkillManager::StartShootingAfterSkillAnimation() {
    isWaitingForSkillAnimation = false;
    // The hook may be empty, so it is tested before being called. Both VIP suppressions are lifted
    // before the movement is applied again below.
    if (const auto& suppress = ScreenHooks::SuppressVipRunnerBoostUntilSkillClaim()) suppress(false);
    if (auto* player = Components::Player::PlayerController::TryGetInstance()) {
        player->ClearRunnerVIPMovementSuppressionAfterCleaning();
        player->ApplyRunnerMovementWithVIPBoost();
        if (auto* shooting = player->GetPlayerShooting()) shooting->ResetAndStartShooting();
    }
    Debug::Log("[SkillManager] Skill animation completed. All troops now shooting in sync.");
}

DB_ViewSkills* SkillManager::DrawAndApplySkill(DB_SkillRarity* rarity, bool& filteredOut) {
    filteredOut = false;
    if (!rarity) {
        Debug::LogError("[SkillManager] Cannot grant skill: rarity is null.");
        return nullptr;
    }
    std::vector<DB_ViewSkills*> pool = GetSkillsByRarity(rarity);
    // Leaves filteredOut false: this rarity had nothing unlocked to begin with, which
    // GrantRandomSkill treats differently from a pool emptied by the filters.
    if (pool.empty()) {
        Debug::LogWarning("[SkillManager] No unlocked skills found for rarity: " + rarity->name() +
                          " (check era unlocks / data). Cannot grant skill.");
        return nullptr;
    }
    // Each filter judges a skill on its own and only removes, so their order affects the log but
    // not the result.
    pool = FilterOutGameSpeedPassiveWhenVipOrGameSpeedRewardActive(
        FilterOutMutualExclusionSkills(FilterOutClaimedUniqueSkills(pool)));
    if (pool.empty()) {
        Debug::LogWarning("[SkillManager] All skills for rarity " + rarity->name() +
                          " are locked by era, already claimed, or conflict with existing skills. Cannot grant skill.");
        filteredOut = true;
        return nullptr;
    }
    // The pool is not empty here. The upper bound is the pool size, so the index relies on Range
    // leaving out its upper end.
    DB_ViewSkills* skill = pool[engine::Random::Range(0, static_cast<int>(pool.size()))];
    // Recorded at once, so the next cycle's draw in the same zone already sees it. Two cycles
    // therefore cannot both give the same unique type or two types that exclude each other.
    acquiredSkills.push_back(skill);
    if (auto* passive = dynamic_cast<DB_SkillsPassive*>(skill)) ApplyPassiveSkill(passive);
    else if (auto* active = dynamic_cast<DB_SkillsActive*>(skill)) ApplyActiveSkill(active);
    return skill;
}

void SkillManager::GrantRandomSkill(DB_SkillRarity* rarity) {
    bool filteredOut = false;
    DB_ViewSkills* skill = DrawAndApplySkill(rarity, filteredOut);
    if (!skill) {
        // Only a filtered-out pool sends the squad back to shooting; for a null rarity or an empty
        // pool the logged message is all that happens.
        if (filteredOut) StartShootingAfterSkillAnimation();
        return;
    }
    SpawnSkillCard(this, rarity, skill, runCards);
    Debug::Log("[SkillManager] Granted skill: " + skill->name() + " (Rarity: " + rarity->name() + ")");
}

namespace {

// The debug grant's card: from the bar's current animation card into the strip's first free slot.
void SpawnSkillCard(SkillManager* manager, DB_SkillRarity* rarity, DB_ViewSkills* skill,
                    std::vector<engine::Ref<engine::GameObject>>& runCards) {
    if (!rarity || !skill) return Debug::LogWarning("[SkillManager] Cannot spawn skill card: rarity or skill is null.");
    const ScreenHooks::RunScreenSkillView screen = ScreenHooks::RunScreenSkills();
    if (!screen.present)
        return Debug::LogWarning("[SkillManager] Cannot spawn skill card: UIScreenGame.Instance is null.");
    UI::Components::UIRarityBar* bar = screen.rarityBar;
    if (!bar) return Debug::LogWarning("[SkillManager] Cannot spawn skill card: RarityBar is null.");
    ::SkillCardContainer* container = screen.cards;
    if (!container) return Debug::LogWarning("[SkillManager] Cannot spawn skill card: SkillCardContainer is null.");
    if (!rarity->cardPrefab())
        return Debug::LogWarning("[SkillManager] Cannot spawn skill card: card prefab is null for rarity " +
                                 rarity->name() + ".");
    auto* controller = bar->GetActiveAnimationCardController();
    // The cast relies on the animation card being a canvas object, whose transform is a
    // RectTransform.
    engine::RectTransform* spawn = controller ? static_cast<engine::RectTransform*>(controller->transform()) : nullptr;
    if (!spawn)
        return Debug::LogWarning(
            "[SkillManager] Cannot spawn skill card: animation card controller RectTransform is null.");
    engine::Transform* slot = container->GetFirstEmptySlot();
    if (!slot) return Debug::LogWarning("[SkillManager] Cannot spawn skill card: no empty slot found.");
    if (!screen.center) return Debug::LogWarning("[SkillManager] Cannot spawn skill card: center transform is null.");
    engine::Transform* canvas = TopLayerCanvas();
    if (!canvas)
        return Debug::LogWarning(
            "[SkillManager] Cannot spawn skill card: UIManager.Instance or TopLayerCanvas is null.");
    if (SkillCard* card = MakeCard(rarity, canvas)) {
        runCards.emplace_back(card->gameObject());
        card->Setup(skill);
        // The callback holds a reference it can test instead of a bare pointer, so a card that
        // lands after the manager is gone does nothing.
        engine::Ref<SkillManager> owner(manager);
        card->AnimateToContainer(spawn, slot, screen.center, [owner] {
            if (owner) owner->StartShootingAfterSkillAnimation();
        });
    }
}

}  // namespace

void SkillManager::TestGrantRarity(const char* rarityName) {
    DB_SkillRarity* rarity = DB_SkillRarity::GetEntity(std::string(rarityName));
    if (!rarity) {
        Debug::LogError(fmt::format("[SkillManager] {} rarity not found in database!", rarityName));
        return;
    }
    GrantRandomSkill(rarity);
}

// Grants the first row whose normalised name contains the keyword, so the keyword must be lower
// case without spaces: "burnshot" finds "Burn Shot". It bypasses the pool and the filters, so a
// locked or already held skill can be granted, and no card is shown.
void SkillManager::TestGrantShot(const char* keyword, const char* typeName) {
    DB_SkillsActive* row = DB_SkillsActive::FindEntity(
        [&](DB_SkillsActive* r) { return SkillRules::Normalize(r->name()).find(keyword) != std::string::npos; });
    if (!row) {
        Debug::LogError(fmt::format("[SkillManager] {} skill not found in database!", typeName));
        return;
    }
    acquiredSkills.push_back(row);
    ApplyActiveSkill(row);
    Debug::Log("[SkillManager] Manually granted: " + row->name());
}

void SkillManager::TestClearAllSkills() {
    ClearAllSkills();
    Debug::Log("[SkillManager] All skills cleared via test button.");
}

}  // namespace Vexa::Game::Managers
