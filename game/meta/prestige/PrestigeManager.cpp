/*
 * Reads and changes the prestige fields of the progress row, measured against the config and tier
 * rows. Levels raise a counter until CanPerformPrestige accepts it; PerformPrestige then raises
 * the level, empties the counter and hands over to the rebuild or a level reload. Currency earned
 * meanwhile collects as a pending amount in the row and is not paid into the wallet here. Tiers
 * advance separately, by the count of stat upgrades. Most changes are saved at once, but pending
 * currency goes through a batched save that pause, quit and destruction flush early.
 */
#include "game/meta/prestige/PrestigeManager.h"

#include <fmt/format.h>

#include <limits>

#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/skills/DB_PrestigeConfig.h"
#include "data/skills/DB_PrestigeTier.h"
#include "game/boot/PlayerDataSo.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/prestige/PrestigeRebuildManager.h"
#include "platform/sdk/DebugPanel.h"
#include "platform/tasks/Tasks.h"
#include "services/analytics/AnalyticManager.h"
#include "services/attribution/AdjustManager.h"

namespace Vexa::Game::Managers {

using Core::Data::PlayerDataSo;
using Core::Utilities::IntExtensions;
using Core::Utilities::LogSystem;

namespace {

// Can be null, so the getters below each fall back to a starting value: 0 for levels, counts and
// currency, 1 for the tier.
DB_PlayerProgress* Progress() { return DB_PlayerProgress::E_Default(); }

// Matches the index stored in the row, not the row's position, so the order of the tier rows
// doesn't matter.
DB_PrestigeTier* TierByIndex(int _index) {
    return DB_PrestigeTier::FindEntity([_index](DB_PrestigeTier* row) { return row->TierIndex() == _index; });
}

}  // namespace

int PrestigeManager::GetCurrentPrestigeLevel() const {
    DB_PlayerProgress* progress = Progress();
    return progress ? progress->PrestigeLevel() : 0;
}

int PrestigeManager::GetPrestigeLevelProgress() const {
    DB_PlayerProgress* progress = Progress();
    return progress ? progress->PrestigeLevelProgress() : 0;
}

int PrestigeManager::GetCurrentTier() const {
    DB_PlayerProgress* progress = Progress();
    return progress ? progress->CurrentTier() : 1;
}

DB_PrestigeTier* PrestigeManager::GetCurrentTierData() const { return TierByIndex(GetCurrentTier()); }
// A saved tier of INT_MAX has no next tier, rather than the one at a wrapped index.
DB_PrestigeTier* PrestigeManager::GetNextTierData() const {
    // Tier 3 looks for a row with index 4. When there is none, tier 3 counts as the top one, so a
    // gap in the indices ends the climb there.
    const int tier = GetCurrentTier();
    return tier < std::numeric_limits<int>::max() ? TierByIndex(tier + 1) : nullptr;
}

int PrestigeManager::GetTotalUpgradeCount() const {
    DB_PlayerProgress* progress = Progress();
    return progress ? progress->TotalPrestigeUpgradeCount() : 0;
}

// The pair names the next tier's requirement, although the tier-up compares the count with the
// current tier's; at the top tier the current requirement, without either row the count itself.
std::pair<int, int> PrestigeManager::GetNextTierProgress() const {
    const int count = GetTotalUpgradeCount();
    if (DB_PrestigeTier* next = GetNextTierData()) return {count, next->RequiredUpgradeCount()};
    if (DB_PrestigeTier* current = GetCurrentTierData()) return {count, current->RequiredUpgradeCount()};
    // Count against itself reads as a full bar. With no upgrades yet the pair is (0, 0).
    return {count, count};
}

// Unlocked once the player has left the first era of the first timeline.
bool PrestigeManager::IsPrestigeUnlocked() const {
    // Either index is enough: the first era of a later timeline has era index 0 and still counts
    // as unlocked.
    DB_PlayerProgress* progress = Progress();
    return progress && (progress->CurrentTimelineIndex() > 0 || progress->CurrentEraIndex() > 0);
}

bool PrestigeManager::CanPerformPrestige() const {
    if (!IsPrestigeUnlocked()) return false;
    DB_PrestigeConfig* config = DB_PrestigeConfig::E_Default();
    // An interval of 0 or less is refused, because the comparison below would otherwise allow a
    // prestige with no levels played. With an interval of 15, a progress of 14 fails and 15
    // passes.
    if (!config || config->LevelIntervalForPrestige() <= 0) return false;
    return GetPrestigeLevelProgress() >= config->LevelIntervalForPrestige();
}

// With an interval of 15 and 12 levels done this gives 3, and past the interval it stays at 0.
// Missing rows and a locked prestige are no different to the caller, since 0 can also mean "no
// config" and the unlock is not tested, so ask CanPerformPrestige whether a prestige is possible.
int PrestigeManager::GetLevelsUntilNextPrestige() const {
    DB_PrestigeConfig* config = DB_PrestigeConfig::E_Default();
    if (!config || !Progress() || config->LevelIntervalForPrestige() <= 0) return 0;
    return std::max(0, config->LevelIntervalForPrestige() - GetPrestigeLevelProgress());
}

std::int64_t PrestigeManager::GetPendingPrestigeCurrency() const {
    DB_PlayerProgress* progress = Progress();
    return progress ? progress->PendingPrestigeCurrency() : 0;
}

// The 15 stands in only for an absent config row; CanPerformPrestige still refuses without one. A
// row holding 0 or less is returned as it is.
int PrestigeManager::LevelInterval() {
    DB_PrestigeConfig* config = DB_PrestigeConfig::E_Default();
    return config ? config->LevelIntervalForPrestige() : 15;
}

bool PrestigeManager::PerformPrestige() {
    if (!CanPerformPrestige()) {
        LogSystem::LogWarning(LOG_KEY, "Cannot perform prestige - conditions not met.");
        return false;
    }
    DB_PlayerProgress* progress = Progress();
    if (!progress) return false;

    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    // With a rebuild to play, the prestige reaches the file in the rebuild's one save at its
    // end, together with the emptied inventories and the era reset: a process killed during
    // the show restarts from before the prestige, never from half of it.
    if (rebuild && !rebuild->IsRebuildInProgress()) rebuild->BeginPrestigeTransaction();

    // PrestigeAnimationHelper looks for this flag on the next level load and clears it there.
    progress->SetPrestigeUpgraded(true);
    progress->SetPrestigeLevel(IntExtensions::NextSaturated(progress->PrestigeLevel()));
    // Read back after the change, so tracking, listeners, analytics and the log all report the
    // same new level.
    const int level = progress->PrestigeLevel();
    if (AdjustManager* adjust = AdjustManager::Instance()) adjust->TryTrackPrestigeEvent(level);
    // Levels beyond the interval are not carried over: 18 of 15 becomes 0, not 3.
    progress->SetPrestigeLevelProgress(0);
    ActionPrestigeLevelProgressChanged.Invoke(0);
    ActionPrestigeLevelUp.Invoke(level);
    if (AnalyticManager* analytics = AnalyticManager::Instance())
        analytics->PrestigeUpgrade(level, progress->PendingPrestigeCurrency());
    // Comes after the listeners have run, so anything they changed in the saved data is included.
    // Without a rebuild manager no transaction was opened, and this save is the one that stores
    // the prestige.
    PlayerDataSo::SaveToFile();
    LogSystem::Log(LOG_KEY, fmt::format("Prestige performed! New level: {}", level));

    // The rebuild's animation takes precedence over a plain reload, whose callback grants the card
    // rewards once the level is back. With neither manager the prestige still stands and the
    // result is true.
    if (rebuild) {
        rebuild->DOPlayRebuildAnimation();
    } else if (auto* levels = Components::RunnerLevel::LevelManager::Instance()) {
        levels->ReloadLevel([] { PrestigeRebuildManager::GrantPostPrestigeCardRewardsAfterReload(); });
    }
    return true;
}

void PrestigeManager::IncrementPrestigeLevelProgress() {
    if (!IsPrestigeUnlocked()) return;
    // Needs no null test: IsPrestigeUnlocked is true only when the progress row exists.
    DB_PlayerProgress* progress = Progress();
    progress->SetPrestigeLevelProgress(IntExtensions::NextSaturated(progress->PrestigeLevelProgress()));
    PlayerDataSo::SaveToFile();
    ActionPrestigeLevelProgressChanged.Invoke(progress->PrestigeLevelProgress());
    LogSystem::Log(LOG_KEY, fmt::format("PrestigeLevelProgress incremented to {}", progress->PrestigeLevelProgress()));
}

// Listeners are told 0 even without a progress row. Nothing is saved here, so the reset reaches
// the file with the next save.
void PrestigeManager::ResetPrestigeLevelProgressForNewEra() {
    if (DB_PlayerProgress* progress = Progress()) progress->SetPrestigeLevelProgress(0);
    ActionPrestigeLevelProgressChanged.Invoke(0);
    LogSystem::Log(LOG_KEY, "PrestigeLevelProgress reset to 0 for new era/timeline transition.");
}

void PrestigeManager::AddPendingPrestigeCurrency(std::int64_t _amount, std::string_view) {
    // Keeps this path one way: pending currency can grow here but not shrink.
    if (_amount <= 0) return;
    // Currency earned while prestige is locked is dropped, not held back for later.
    if (!IsPrestigeUnlocked()) {
        DB_PlayerProgress* progress = Progress();
        LogSystem::Log(LOG_KEY, fmt::format("Prestige currency gain blocked - prestige not unlocked yet. Timeline: {}, "
                                            "Current era: {}",
                                            progress ? progress->CurrentTimelineIndex() : 0,
                                            progress ? progress->CurrentEraIndex() : 0));
        return;
    }
    DB_PlayerProgress* progress = Progress();
    if (!progress) {
        LogSystem::LogWarning(LOG_KEY, "PlayerProgress not found!");
        return;
    }
    // Held at the 64-bit limit, as the wallet's balances are, instead of wrapping.
    std::int64_t pending = 0;
    // The built-in reports overflow and stores the wrapped sum, which the next line replaces. The
    // card bonus is already part of the added amount, so the row holds boosted currency, and the
    // wallet multiplier applied at the count-up comes on top.
    if (__builtin_add_overflow(progress->PendingPrestigeCurrency(), ApplyPremiumCardIncomeBonus(_amount), &pending))
        pending = std::numeric_limits<std::int64_t>::max();
    progress->SetPendingPrestigeCurrency(pending);
    ActionPendingCurrencyChanged.Invoke(progress->PendingPrestigeCurrency());
    RequestDebouncedSave();
}

// Despite its name this does not touch the wallet. The amount becomes pending and is subject to
// the same unlock test and bonus; the sender is ignored.
void PrestigeManager::AddPrestigeCurrency(std::int64_t _amount, std::string_view _source, engine::GameObject*) {
    AddPendingPrestigeCurrency(_amount, _source);
}

// A running premium card adds its income bonus on the Prestige currency.
std::int64_t PrestigeManager::ApplyPremiumCardIncomeBonus(std::int64_t _amount) {
    using Vexa::Game::LiveOps::LiveOpsHooks;
    DB_Currency* prestige = DB_Currency::E_Prestige();
    // Without the hook or the currency row the amount passes through unchanged.
    if (!LiveOpsHooks::ApplyIncomeBonus || prestige == nullptr) return _amount;
    return LiveOpsHooks::ApplyIncomeBonus(_amount, prestige);
}

void PrestigeManager::CheckAndUpdateTier() {
    DB_PlayerProgress* progress = Progress();
    if (!progress) return;
    const int count = progress->TotalPrestigeUpgradeCount();
    DB_PrestigeTier* current = GetCurrentTierData();
    DB_PrestigeTier* next = GetNextTierData();
    // The current tier's requirement decides. If it is 5, a count of 4 stays and 5 moves up; a
    // count of 7 also moves up one tier, and the surplus 2 is lost in the reset below.
    if (!next || !current || count < current->RequiredUpgradeCount()) return;
    // Tier and count are both written before the event, so a listener that queries the manager
    // sees the new tier with an empty count.
    progress->SetCurrentTier(next->TierIndex());
    progress->SetTotalPrestigeUpgradeCount(0);
    ActionTierUp.Invoke(next);
    PlayerDataSo::SaveToFile();
    LogSystem::Log(LOG_KEY, fmt::format("Tier upgraded to {}! Upgrade count reset to 0.", next->TierIndex()));
    // The count is now 0, so another step happens only through a tier whose requirement is 0 or
    // less. The recursion ends at the first positive requirement or at the top tier.
    CheckAndUpdateTier();
}

void PrestigeManager::RequestDebouncedSave() {
    // Set even while a delay is running, so later additions join the save already due. The delay
    // is not restarted: additions at 0, 1 and 1.9 seconds share one save at about 2 seconds, and
    // steady income can't postpone it forever.
    pendingSaveDirty = true;
    if (saveDebounceRunning) return;
    saveDebounceRunning = true;
    DOSaveDebounce(destroyCts.Token()).Forget();
}

tasks::Task<> PrestigeManager::DOSaveDebounce(tasks::CancellationToken _token) {
    try {
        co_await tasks::Delay(static_cast<int>(SaveDebounceSeconds * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, _token);
    } catch (const tasks::OperationCanceled&) {
        co_return;  // the destroy handler has flushed
    }
    // Cleared before the flush, so an addition that arrives from now on starts a delay of its own.
    saveDebounceRunning = false;
    FlushPendingSave();
}

void PrestigeManager::FlushPendingSave() {
    // A pause may have flushed during the delay; the delay then ends here without writing the file
    // a second time.
    if (!pendingSaveDirty) return;
    pendingSaveDirty = false;
    PlayerDataSo::SaveToFile();
}

void PrestigeManager::OnApplicationPause(bool _paused) {
    // A paused mobile app can be ended by the system without a further callback, so the batch is
    // not left waiting for its delay.
    if (_paused) FlushPendingSave();
}

void PrestigeManager::OnApplicationQuit() { FlushPendingSave(); }

void PrestigeManager::OnDestroy() {
    // Cancelled first, so the waiting task ends instead of resuming on a destroyed manager. The
    // flush then writes what that task would have saved.
    destroyCts.Cancel();
    FlushPendingSave();
}

void PrestigeManager::SetupForPrestigeTest() {
    DB_PlayerProgress* progress = Progress();
    if (!progress) {
        LogSystem::LogWarning(LOG_KEY, "[Test] DB_PlayerProgress.E_Default is null.");
        return;
    }
    // Era index 1 is the smallest change that satisfies IsPrestigeUnlocked; a player who is
    // already past the first era keeps their place.
    if (progress->CurrentEraIndex() == 0 && progress->CurrentTimelineIndex() == 0) {
        progress->SetCurrentEraIndex(1);
        LogSystem::Log(LOG_KEY, "[Test] Set CurrentEraIndex = 1 to unlock prestige.");
    }
    DB_PrestigeConfig* config = DB_PrestigeConfig::E_Default();
    const int interval = config ? config->LevelIntervalForPrestige() : 15;
    // Exactly the interval, the lowest progress that CanPerformPrestige accepts. Without a config
    // row 15 is written but prestige stays refused, which the log line below then shows.
    progress->SetPrestigeLevelProgress(interval);
    ActionPrestigeLevelProgressChanged.Invoke(interval);
    LogSystem::Log(LOG_KEY, fmt::format("[Test] Set PrestigeLevelProgress = {}. CanPerformPrestige = {}", interval,
                                        CanPerformPrestige() ? "True" : "False"));
    if (WalletManager* wallet = WalletManager::Instance()) {
        if (DB_Currency* prestige = DB_Currency::E_Prestige(); prestige && wallet->GetBalance(prestige)) {
            wallet->AddBalance(prestige, 10000, "PrestigeManagerTest", "test", nullptr, 0, false);
            LogSystem::Log(LOG_KEY,
                           fmt::format("[Test] Added {} prestige currency to wallet for stat upgrade testing.", 10000));
        }
    }
    PlayerDataSo::SaveToFile();
    LogSystem::Log(LOG_KEY, "[Test] Setup complete. You can now perform prestige and upgrade stats in the popup.");
}

// Each runs when a prestige manager exists at the press.
void PrestigeManager::RegisterDebugOptions() {
    auto button = [](std::string name, std::function<void()> invoke) {
        sdk::DebugOption option;
        option.category = "Prestige";
        option.name = std::move(name);
        option.kind = sdk::DebugOptionKind::Button;
        option.invoke = std::move(invoke);
        return option;
    };
    // The actions look up the instance when pressed and capture nothing, so a button that outlives
    // its manager holds no stale pointer.
    sdk::DebugPanel::AddOptions(LOG_KEY, {button("Setup for Prestige Test",
                                                 [] {
                                                     if (PrestigeManager* p = Instance()) p->SetupForPrestigeTest();
                                                 }),
                                          button("Perform Prestige", [] {
                                              if (PrestigeManager* p = Instance()) p->PerformPrestige();
                                          })});
}

// The debug options are the settings manager's to add, for debug users only.
void PrestigeManager::Start() {}

void PrestigeManager::SetUpForPrestigeUpgradeTest() {
    LogSystem::LogWarning(LOG_KEY, "[Test] The prestige upgrade test set-up exists in the editor build only.");
}

}  // namespace Vexa::Game::Managers
