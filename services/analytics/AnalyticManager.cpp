/*
 * Turns game, shop and ad happenings into reports for GameAnalytics, Firebase, Facebook, the
 * attribution service and the crash reporter, and counts play time as well. DOInitialization waits
 * a bounded time for the SDKs and then starts the play-time loop, which gathers frame time and
 * commits it to the player's progress by the minute, or on pause and quit. Gameplay methods read
 * level, era and timeline from the stored progress when called, so progress that moves on before
 * the call changes what is reported. Most Firebase events pass through WithCommon, which adds the
 * player's state, and SendFirebaseEvent, which stamps an event id. Simulation skills depend on
 * order: LevelStarted resets their context, and PrepareSimulationSkillClaimContext must run before
 * SimulationSkillEarned. Ad callbacks share SendAdStatus, which refreshes the crash keys with the
 * latest ad.
 */
#include "services/analytics/AnalyticManager.h"

#include <algorithm>
#include <random>
#include <string_view>

#include <fmt/format.h>

#include "core/CancellationTokenSourceExtensions.h"
#include "core/LogSystem.h"
#include "core/SaturatingCast.h"
#include "core/StringExtensions.h"
#include "core/MemoryPressureGate.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/tabledb/RowId.h"
#include "platform/tasks/FrameAwaitables.h"
#include "services/ads/AdManager.h"
#include "services/attribution/AdjustManager.h"
#include "services/rules/AdRules.h"
#include "services/rules/AnalyticsEventRules.h"
#include "ui/framework/widgets/AnalyticParams.h"

namespace Vexa::Game::Managers {

using AnalyticsRules::AdRevenueRules;
using AnalyticsRules::FirebaseEventRules;
using AnalyticsRules::PurchaseEventRules;
using Core::Utilities::LogSystem;
using sdk::GameAnalytics;
using Parameters = sdk::ProductAnalytics::Parameters;

namespace {

// Limit for the attribution values in SetFirebaseUserProperty, counted in characters rather than
// bytes. Firebase caps user property values at this length.
constexpr int UserPropertyMaxLength = 36;
// The attribution service's identifier of the mediation platform as an ad revenue source.
constexpr const char* AttributionMediationSource = "vexamediation_sdk";

// Keeps keys unique: an existing key has its value replaced in place and keeps its position, while
// a new one goes to the end. The search is linear, which suits the short lists built here.
void Put(Parameters& params, const std::string& key, sdk::ProductAnalytics::Parameter value) {
    for (auto& entry : params)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    params.emplace_back(key, std::move(value));
}

// The common values are put in after the event's own, so on a shared key the common one wins. An
// event that passes its own "era_name", for instance, would have it overwritten; choose keys that
// GetCommonUserParameters does not use. With no player progress the event goes out with just its
// own parameters.
Parameters WithCommon(Parameters own) {
    for (auto& [key, value] : AnalyticManager::GetCommonUserParameters()) Put(own, key, std::move(value));
    return own;
}

// A missing currency, wallet or balance row is reported as 0, so in the reports it looks the same
// as an empty balance. The amount goes through ClampToInt before it is widened to the 64-bit
// parameter type.
std::int64_t Balance(DB_Currency* currency) {
    if (currency == nullptr) return 0;
    WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) return 0;
    DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    return balance ? FirebaseEventRules::ClampToInt(balance->Amount()) : 0;
}

// Timeline, era and level numbers of the design-event names: t and e one-based, the level as stored.
struct ProgressNumbers {
    // These defaults stand when there is no player progress, giving Timeline_1, Era_1 and a stored
    // level of 0.
    int t = 1, e = 1, levelIndex = 0;
};
// The level is left unconverted, so a caller that wants it one-based must convert it. With a
// stored level index of 4, LevelCompleted converts and names Level_5, while StatPropertyUpgrade
// uses the number as it is and names Level_4. Changing this here would rename the design events
// that reports are grouped by.
ProgressNumbers Numbers() {
    ProgressNumbers n;
    if (const DB_PlayerProgress* p = DB_PlayerProgress::E_Default()) {
        n.t = FirebaseEventRules::ToOneBasedIndex(p->CurrentTimelineIndex());
        n.e = FirebaseEventRules::ToOneBasedIndex(p->CurrentEraIndex());
        n.levelIndex = p->CurrentLevelIndex();
    }
    return n;
}

// Returns the fallback for null params as well as for a missing key. A stored 0 therefore can't be
// told from an absent value under the default fallback; use HasIntVal where that matters.
int IntVal(const AnalyticManager::Params* params, const char* key, int fallback = 0) {
    if (params == nullptr) return fallback;
    const auto it = params->IntVals.find(key);
    return it == params->IntVals.end() ? fallback : it->second;
}
bool HasIntVal(const AnalyticManager::Params* params, const char* key) {
    return params != nullptr && params->IntVals.count(key) > 0;
}

}  // namespace

// Start-up.

void AnalyticManager::Awake() {
    SingletonManager::Awake();
    // The callback captures nothing and looks the manager up when it is called, so it holds no
    // pointer that could go stale; with no instance the breadcrumb is dropped.
    Core::Managers::MemoryPressureGate::SetMeshCombineBreadcrumb(
        [](const std::string& name, std::int64_t vertices, int children, int perMinute) {
            if (AnalyticManager* m = AnalyticManager::TryGetInstance())
                m->SendCrashlyticsMeshCombine(name, vertices, children, perMinute);
        });
}

// An earlier source is cancelled before a new one is made, so a play-time loop still holding the
// old token ends instead of running beside a later one and counting time twice.
void AnalyticManager::OnEnable() {
    Core::Utilities::CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
}

// Cancelling the token ends DOPlayTimeLoop, which takes the cancellation as a normal finish.
// Minutes not yet committed stay in pendingPlayMinutes.
void AnalyticManager::OnDisable() { Core::Utilities::CancellationTokenSourceExtensions::CancelAndDispose(cts); }

void AnalyticManager::OnDestroy() {
    Core::Utilities::CancellationTokenSourceExtensions::CancelAndDispose(cts);
    // Replaces the callback set in Awake with an empty one, so the gate stops reporting mesh
    // combines through this class once the manager is gone.
    Core::Managers::MemoryPressureGate::SetMeshCombineBreadcrumb({});
}

// Runs as a coroutine that gives the frame back between polls. Each SDK has its own wait of
// SDK_WAIT_BUDGET_SECONDS, so start-up may take up to about twice that. A timeout is logged and
// the steps go on, which means that later calls may run while an SDK is still not ready.
engine::Routine AnalyticManager::DOInitialization() {
    LogSystem::Log(LOG_KEY, "GameAnalytics Initialization Started");
    GameAnalytics::Initialize();
    float start = engine::Time::realtimeSinceStartup();
    while (!GameAnalytics::IsInitialized()) {
        LogSystem::Log(LOG_KEY,
                       fmt::format("GameAnalytics Initialized: {}", FirebaseEventRules::ToPascalBoolString(false)));
        // Tested before the yield, so the loop leaves in the same frame in which the budget is
        // found to be spent. Real time is used, so the wait does not depend on the game's time
        // scale.
        if (engine::Time::realtimeSinceStartup() - start >= SDK_WAIT_BUDGET_SECONDS) {
            LogSystem::LogWarning(LOG_KEY, fmt::format("GameAnalytics not initialized after {:.0f}s; boot continues.",
                                                       SDK_WAIT_BUDGET_SECONDS));
            break;
        }
        co_yield nullptr;
    }
    LogSystem::Log(LOG_KEY, "GameAnalytics Initialization Finished");
    co_yield nullptr;

    GameAnalytics::SubscribeMediationImpressions();
    sdk::SocialSdk::Init([] { sdk::SocialSdk::ActivateApp(); });
    // The clock restarts here; without this, time spent waiting for GameAnalytics would be taken
    // from the Facebook SDK's budget.
    start = engine::Time::realtimeSinceStartup();
    while (!sdk::SocialSdk::IsInitialized()) {
        LogSystem::Log(LOG_KEY, "Facebook SDK is initializing...");
        if (engine::Time::realtimeSinceStartup() - start >= SDK_WAIT_BUDGET_SECONDS) {
            LogSystem::LogWarning(LOG_KEY, fmt::format("Facebook SDK not initialized after {:.0f}s; boot continues.",
                                                       SDK_WAIT_BUDGET_SECONDS));
            break;
        }
        co_yield nullptr;
    }
    sdk::SocialSdk::ActivateApp();
    sdk::SocialSdk::SetAutoLogAppEventsEnabled(false);
    LogSystem::Log(LOG_KEY, "Facebook SDK Initialization Finished");
    co_yield nullptr;

    // The loop needs a token, and the source can be absent by now because the waits above span
    // many frames, in which OnDisable may have run.
    if (!cts) cts.emplace();
    // Not awaited: the loop runs for as long as the game plays, so waiting for it would keep this
    // routine from finishing.
    DOPlayTimeLoop(cts->Token()).Forget();
    LogSystem::Log(LOG_KEY, "AnalyticManager Initialization Finished");
}

// Play time.

tasks::Task<> AnalyticManager::DOPlayTimeLoop(tasks::CancellationToken token) {
    // A reference rather than plain use of this, because the loop lives across frames and the
    // manager can be destroyed between them. addFrame fetches the pointer anew on each call and
    // stops when it is null.
    engine::Ref<AnalyticManager> self(this);
    // Each frame's time, from this one on, while the game plays: a frame's is added in the wait's
    // check, so the loop is not resumed each frame.
    const auto addFrame = [&self] {
        AnalyticManager* m = self.get();
        // True ends the wait, false asks to be called again next frame. The manager is checked
        // before it is used.
        if (m == nullptr || !engine::Application::isPlaying()) return true;
        m->AddPlayTime(engine::Time::unscaledDeltaTime());
        return false;
    };
    // The first call counts the current frame, since the wait below begins with the next one. A
    // token that is already cancelled adds nothing, because the test short-circuits.
    if (token.IsCancellationRequested() || addFrame()) co_return;
    try {
        co_await tasks::NextFrameUntil(addFrame, token);
    } catch (const tasks::OperationCanceled&) {}
}

// A frame counts for at most half a second, so a long hitch or a return from the background does
// not inflate play time. A 40-second frame adds 0.5 / 60, about 0.0083 minutes, instead of 0.67.
void AnalyticManager::AddPlayTime(float unscaledSeconds) {
    pendingPlayMinutes += std::min(unscaledSeconds, 0.5f) / 60.f;
    // Waiting for a whole minute keeps the progress row and the Adjust check from being touched
    // every frame. If the commit is refused, the minutes stay pending and it is tried again on the
    // next frame.
    if (pendingPlayMinutes >= 1.f) CommitPendingPlaytime();
}

// Moves the pending minutes into the stored total. The early returns leave pendingPlayMinutes as
// it is, so time played before progress is ready is kept and added later.
void AnalyticManager::CommitPendingPlaytime() {
    if (pendingPlayMinutes <= 0.f) return;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // A first login before the sentinel year is treated as not recorded yet, so nothing is written
    // to such a progress row.
    if (progress == nullptr || progress->FirstLoginTime().Year() < AnalyticsRules::AdFreeRules::FirstLoginSentinelYear)
        return;
    progress->SetPlayTimeMinute(progress->PlayTimeMinute() + pendingPlayMinutes);
    // Cleared right after the total is stored; otherwise the next commit would add the same
    // minutes again.
    pendingPlayMinutes = 0.f;
    if (AdjustManager* adjust = AdjustManager::Instance())
        adjust->TryTrackPlayTimeEvent(::Vexa::Core::Utilities::TruncateSaturated<int>(progress->PlayTimeMinute()));
}

// Called on pause and quit. It applies the same readiness test as the commit, and here the test
// also prevents saving a file from progress that is not ready. Standard exceptions are logged and
// dropped so that a failed save does not disturb the pause or the quit.
void AnalyticManager::FlushPlayerData() {
    try {
        const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        if (progress == nullptr ||
            progress->FirstLoginTime().Year() < AnalyticsRules::AdFreeRules::FirstLoginSentinelYear)
            return;
        // Must come before the save, or the file would lack the time since the last commit,
        // usually under a minute.
        CommitPendingPlaytime();
        if (Core::Data::PlayerDataSo::Instance() != nullptr) Core::Data::PlayerDataSo::SaveToFile();
    } catch (const std::exception& e) {
        LogSystem::LogWarning(LOG_KEY, std::string("FlushPlayerData failed (ignored): ") + e.what());
    }
}

void AnalyticManager::OnApplicationPause(bool paused) {
    // Mobile systems may end a paused app without a quit callback, so the pause is the dependable
    // moment to save. Resuming needs no action.
    if (paused) FlushPlayerData();
}

void AnalyticManager::OnApplicationQuit() { FlushPlayerData(); }

// Sending.

std::string AnalyticManager::NewEventId() {
    // From the run-time id source, which a seeded run seeds.
    return tabledb::RowId::NewRandom().ToString();
}

// The list is taken by value, so the caller's copy stays unchanged. Put replaces an "event_id"
// that the caller supplied. TrackPurchase and AdRevenuePaid call LogEvent directly and so add an
// id themselves.
void AnalyticManager::SendFirebaseEvent(const std::string& eventName, Parameters params) {
    Put(params, "event_id", NewEventId());
    sdk::ProductAnalytics::LogEvent(eventName, params);
}

void AnalyticManager::SendFacebookEvent(const std::string& eventName, const nlohmann::json& params) {
    // Sent without a numeric value. Events that carry one, such as AdImpression, call LogAppEvent
    // directly.
    sdk::SocialSdk::LogAppEvent(eventName, std::nullopt, params);
}

// Describes the player at the moment of the call. Without player progress it returns an empty list
// rather than defaults, so events sent that early lack these keys altogether.
Parameters AnalyticManager::GetCommonUserParameters() {
    Parameters p;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return p;
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    // The number comes from the current era's row, with the index stored in progress as the
    // fallback when no era is found. In that case era_name below is sent as an empty string, so
    // the key is still present.
    const int eraNumber = era != nullptr ? FirebaseEventRules::ToOneBasedIndex(era->RowIndex())
                                         : FirebaseEventRules::ToOneBasedIndex(progress->CurrentEraIndex());
    std::string timelineName;
    // The index is checked against both ends before the lookup, since progress may point past the
    // timelines that exist. With 5 timelines and a current index of 7 the lookup is skipped and
    // the name is built below.
    if (DB_Timeline::CountEntities() > progress->CurrentTimelineIndex() && progress->CurrentTimelineIndex() >= 0)
        if (DB_Timeline* timeline = DB_Timeline::GetEntity(progress->CurrentTimelineIndex()))
            timelineName = timeline->name();
    // Built from ActualTimelineIndex, whereas timeline_number uses CurrentTimelineIndex, so the
    // two can show different numbers. An actual index of 7 gives "Timeline8".
    if (timelineName.empty())
        timelineName = fmt::format("Timeline{}", FirebaseEventRules::ToOneBasedIndex(progress->ActualTimelineIndex()));

    p.emplace_back("level_number", std::int64_t{FirebaseEventRules::ToOneBasedIndex(progress->CurrentLevelIndex())});
    p.emplace_back("era_number", std::int64_t{eraNumber});
    p.emplace_back("era_name", era != nullptr ? era->name() : std::string());
    p.emplace_back("timeline_number",
                   std::int64_t{FirebaseEventRules::ToOneBasedIndex(progress->CurrentTimelineIndex())});
    p.emplace_back("timeline_name", timelineName);
    p.emplace_back("total_level_number",
                   std::int64_t{FirebaseEventRules::ToOneBasedIndex(progress->ActualLevelIndex())});
    p.emplace_back("cash_balance", Balance(DB_Currency::E_Cash()));
    p.emplace_back("gold_balance", Balance(DB_Currency::E_Gold()));
    p.emplace_back("diamond_balance", Balance(DB_Currency::E_Diamond()));
    p.emplace_back("energy_balance", Balance(DB_Currency::E_Energy()));
    p.emplace_back("prestige_balance", Balance(DB_Currency::E_Prestige()));
    const PrestigeManager* prestige = PrestigeManager::Instance();
    // With no prestige manager the feature counts as locked. The stored level is still passed on,
    // and ResolvePrestigeParam decides what is reported for that pair.
    const bool prestigeUnlocked = prestige != nullptr && prestige->IsPrestigeUnlocked();
    p.emplace_back("prestige_level",
                   std::int64_t{FirebaseEventRules::ResolvePrestigeParam(prestigeUnlocked, progress->PrestigeLevel())});
    return p;
}

// User properties.

void AnalyticManager::SetFirebaseUserProperty() {
    AdjustManager* adjust = AdjustManager::Instance();
    // Points into the manager's own field and copies nothing; null when there is no AdjustManager,
    // in which case both device ids are set to nullopt.
    const AdjustManager::UserAttribution* data = adjust ? &adjust->UserAttributionData : nullptr;
    sdk::ProductAnalytics::SetUserProperty("adjust_device_id", data ? data->AdjustDeviceId : std::nullopt);
    sdk::ProductAnalytics::SetUserProperty("system_device_id", data ? data->SystemDeviceId : std::nullopt);
    Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance();
    // With no ad manager yet, the user is reported as "0", not a test user. Call this again once
    // the ad manager exists if the flag matters.
    sdk::ProductAnalytics::SetUserProperty("is_test_user", std::string(ads && ads->AmITestUser() ? "1" : "0"));
    // Without an attribution record the ua_ properties are left alone instead of being cleared.
    if (data == nullptr || !data->AdjustAttribution) return;
    const sdk::AttributionRecord& a = *data->AdjustAttribution;
    // Holds pointers into the attribution record, so the table must not outlive it; it is read
    // within this call.
    const std::pair<const char*, const std::string*> properties[] = {
        {"ua_network", &a.Network},   {"ua_campaign", &a.Campaign},   {"ua_adgroup", &a.Adgroup},
        {"ua_creative", &a.Creative}, {"ua_tracker", &a.TrackerName}, {"ua_click_label", &a.ClickLabel},
    };
    for (const auto& [name, value] : properties) {
        // Skipping an empty field leaves in place whatever value the property had before.
        if (value->empty()) continue;
        // Cut by letters: a campaign named in any script keeps whole letters and stays UTF-8.
        sdk::ProductAnalytics::SetUserProperty(
            name, ::Vexa::Core::Utilities::StringExtensions::FirstCharacters(*value, UserPropertyMaxLength));
    }
}

void AnalyticManager::SendRcAppliedEvent(const std::string& fetchStatus) {
    // With no settings row the event is still sent, with an empty config_ver. The common player
    // parameters are left out here.
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    SendFirebaseEvent("rc_applied", {{"config_ver", settings ? settings->RemoteConfigVersion() : std::string()},
                                     {"fetch_status", fetchStatus}});
}

// Progress.

void AnalyticManager::ButtonClicked(const std::string& buttonName) {
    SendFirebaseEvent("button_click", WithCommon({{"button_name", buttonName}}));
}

// Sends two Start events. The flat "Level" one uses the index passed in, while the
// Timeline/Era/Level one uses stored progress, so they agree only if the caller passes the current
// index.
void AnalyticManager::LevelStarted(int currentLevelIndex, const Params*) {
    GameAnalytics::NewProgressionEvent(GameAnalytics::eProgressionStatus::Start, "Level",
                                       fmt::format("Level{}", FirebaseEventRules::ToOneBasedIndex(currentLevelIndex)));
    const ProgressNumbers n = Numbers();
    GameAnalytics::NewProgressionEvent(GameAnalytics::eProgressionStatus::Start, fmt::format("Timeline_{}", n.t),
                                       fmt::format("Era_{}", n.e),
                                       fmt::format("Level_{}", FirebaseEventRules::ToOneBasedIndex(n.levelIndex)));
    SendFirebaseEvent("level_start", WithCommon({}));
    // Drops the previous level's skill context, so a skill reported before the next Prepare call
    // is skipped. With the counter back at 0, the first area of this level is number 1.
    _pendingSimAreaIndex = -1;
    _pendingSprayerLv = -1;
    _simAreaCounter = 0;
    LogSystem::Log(LOG_KEY, "LevelStarted");
}

void AnalyticManager::LevelFinished(Components::RunnerLevel::LevelManager::eFinishState finishState,
                                    int currentLevelIndex, const Params* params) {
    // Win is the one state that counts as completed; whatever other state is passed, including one
    // added later, is reported as a failure.
    if (finishState == Components::RunnerLevel::LevelManager::eFinishState::Win)
        LevelCompleted(currentLevelIndex, params);
    else LevelFailed(currentLevelIndex, params);
}

void AnalyticManager::LevelCompleted(int currentLevelIndex, const Params* params) {
    const int n = FirebaseEventRules::ToOneBasedIndex(currentLevelIndex);
    // Used as the score of both Complete events, and 0 when the caller did not supply it.
    const int h = IntVal(params, "last_obstacle_initial_health");
    const ProgressNumbers p = Numbers();
    const int level = FirebaseEventRules::ToOneBasedIndex(p.levelIndex);
    GameAnalytics::NewProgressionEvent(GameAnalytics::eProgressionStatus::Complete, "Level", fmt::format("Level{}", n),
                                       std::nullopt, h);
    GameAnalytics::NewProgressionEvent(GameAnalytics::eProgressionStatus::Complete, fmt::format("Timeline_{}", p.t),
                                       fmt::format("Era_{}", p.e), fmt::format("Level_{}", level), h);
    // The row index is just the condition here; the value sent is the obstacle's initial health. A
    // run without the key sends no such event, which keeps a made-up 0 out of the averages.
    if (HasIntVal(params, "last_obstacle_row_index")) {
        GameAnalytics::NewDesignEvent(fmt::format("Timeline_{0}:Era_{1}:Level_{2}", p.t, p.e, level),
                                      static_cast<float>(h));
        LogSystem::Log(LOG_KEY, fmt::format("Timeline_{0}:Era_{1}:Level_{2}, InitialHealth: {3}", p.t, p.e, level, h));
    }
    // Tested for presence, so that a missing play time is not reported as a level finished in 0.
    if (HasIntVal(params, "levelPlayTime")) {
        const int playTime = IntVal(params, "levelPlayTime");
        GameAnalytics::NewDesignEvent(fmt::format("LevelCompleteTime:Level{0}", n), static_cast<float>(playTime));
        LogSystem::Log(LOG_KEY, fmt::format("LevelCompleteTime:Level{0}, LevelPlayTime: {1}", n, playTime));
    }
    // One design event goes out per balance row, named after the row: a row called X at level
    // index 4 gives "X_Balance:Level5". Renaming a row therefore starts a new series in the
    // reports.
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* row) {
        GameAnalytics::NewDesignEvent(fmt::format("{0}_Balance:Level{1}", row->name(), n),
                                      static_cast<float>(row->Amount()));
        LogSystem::Log(LOG_KEY, fmt::format("{0}_Balance:Level{1}, Amount: {2}", row->name(), n, row->Amount()));
    });
    SendFirebaseEvent("level_end", GetLevelEndParameters(true, params));
    SendFacebookEvent("fb_mobile_level_achieved", {{"fb_level", n}, {"fb_success", true}});
    LogSystem::Log(LOG_KEY, "LevelCompleted");
}

// The index passed in reaches just the progression event. The level_number in level_end comes from
// stored progress, so report the failure before progress changes.
void AnalyticManager::LevelFailed(int currentLevelIndex, const Params* params) {
    GameAnalytics::NewProgressionEvent(GameAnalytics::eProgressionStatus::Fail, "Level",
                                       fmt::format("Level{}", FirebaseEventRules::ToOneBasedIndex(currentLevelIndex)));
    SendFirebaseEvent("level_end", GetLevelEndParameters(false, params));
    LogSystem::Log(LOG_KEY, "LevelFailed");
}

Parameters AnalyticManager::GetLevelEndParameters(bool success, const Params* params) {
    Parameters p;
    // Room for all five first: GCC 12 reports a false out-of-bounds write (-Warray-bounds) when the
    // first one grows the empty vector in an optimised build.
    p.reserve(5);
    // Shifted by one so that 0 is free to mean that no obstacle was recorded: row 0 is sent as 1,
    // row 6 as 7, and a missing key as 0.
    p.emplace_back(
        "last_obstacle_idx",
        std::int64_t{HasIntVal(params, "last_obstacle_row_index") ? IntVal(params, "last_obstacle_row_index") + 1 : 0});
    p.emplace_back("era_progression",
                   std::int64_t{FirebaseEventRules::ClampEraProgression(IntVal(params, "era_progression"))});
    // Counts as a transition if the key is present and holds exactly 1; a missing key, 0 or 2 all
    // give the false text. timeline_transition follows the same rule.
    p.emplace_back("era_transition",
                   std::string(FirebaseEventRules::ToPascalBoolString(IntVal(params, "era_transition", 0) == 1 &&
                                                                      HasIntVal(params, "era_transition"))));
    p.emplace_back("timeline_transition",
                   std::string(FirebaseEventRules::ToPascalBoolString(IntVal(params, "timeline_transition", 0) == 1 &&
                                                                      HasIntVal(params, "timeline_transition"))));
    // Text, not a boolean, and written by a different helper from the two transitions above.
    // Swapping the helpers could change the text that existing reports filter on.
    p.emplace_back("success", std::string(FirebaseEventRules::ToLowerBoolString(success)));
    return WithCommon(std::move(p));
}

void AnalyticManager::GoldCurrencySpent(const std::string& spendSource, const std::string& currencyType, int amount) {
    // The event name is fixed, while the currency type is whatever the caller passes. The amount
    // is sent unchanged, with no sign or range check.
    SendFirebaseEvent("spend_currency_gold", WithCommon({{"spend_source", spendSource},
                                                         {"spend_currency_type", currencyType},
                                                         {"spend_currency_amount", std::int64_t{amount}}}));
    LogSystem::Log(LOG_KEY, fmt::format("GoldCurrencySpent: Source: {0}, CurrencyType: {1}, Amount: {2}", spendSource,
                                        currencyType, amount));
}

void AnalyticManager::IncrementalPropertyUpgrade(DB_IncrementalProperty* property) {
    if (property == nullptr) return;
    const ProgressNumbers n = Numbers();
    // Read at the time of the call, so calling before or after the upgrade is applied decides
    // whether the old or the new level is reported.
    const int level = property->CurrentLevel();
    GameAnalytics::NewDesignEvent(fmt::format("incremental_property_upgrade :{0}Timeline_{1}:Era_{2}:Level_{3}",
                                              property->name(), n.t, n.e, n.levelIndex),
                                  static_cast<float>(level));
    LogSystem::Log(LOG_KEY,
                   fmt::format("Timeline_{0}:Era_{1}:Level_{2}:incremental_property_upgrade:{3}:Level{4}", n.t, n.e,
                               FirebaseEventRules::ToOneBasedIndex(n.levelIndex), property->name(), level));
    SendFirebaseEvent("incremental_stat_upgrade",
                      WithCommon({{"name", property->name()}, {"stat_level", std::int64_t{level}}}));
}

// The two services get the level in different forms: the design event carries it as stored, and
// Firebase gets it one-based. A stat stored at level 3 is sent as 3 and as 4. A null stat sends
// nothing.
void AnalyticManager::StatPropertyUpgrade(DB_StatsPlayerBase* stat) {
    if (stat == nullptr) return;
    const ProgressNumbers n = Numbers();
    const int level = stat->CurrentLevel();
    GameAnalytics::NewDesignEvent(
        fmt::format("stat_upgrade:{0}:Timeline_{1}:Era_{2}:Level_{3}", stat->name(), n.t, n.e, n.levelIndex),
        static_cast<float>(level));
    SendFirebaseEvent(
        "era_stat_upgrade",
        WithCommon({{"name", stat->name()}, {"stat_level", std::int64_t{FirebaseEventRules::ToOneBasedIndex(level)}}}));
}

// The item level goes to both services as given, without the one-based conversion used for stat
// levels.
void AnalyticManager::AnvilItemCraft(int itemLevel) {
    const ProgressNumbers n = Numbers();
    GameAnalytics::NewDesignEvent(
        fmt::format("anvil_craft_item : Timeline_{0}:Era_{1}:Level_{2}", n.t, n.e, n.levelIndex),
        static_cast<float>(itemLevel));
    SendFirebaseEvent("anvil_craft_item", WithCommon({{"item_level", std::int64_t{itemLevel}}}));
}

// Reported under the name "tutorial_complete". Nothing here remembers which ids were sent, so a
// second call with the same id sends a second event.
void AnalyticManager::TutorialShowed(const std::string& tutorialId) {
    SendFirebaseEvent("tutorial_complete", WithCommon({{"tutorial_id", tutorialId}}));
}

// The two services get different figures: GameAnalytics the prestige level passed in, Firebase the
// claimed currency after ClampToInt. The prestige_level on the Firebase event is the common one,
// read from progress, so it depends on whether the new level is stored yet.
void AnalyticManager::PrestigeUpgrade(int prestigeLevel, std::int64_t prestigeClaimCurrency) {
    const ProgressNumbers n = Numbers();
    GameAnalytics::NewDesignEvent(
        fmt::format("prestige_upgrade : Timeline_{0}:Era_{1}:Level_{2}", n.t, n.e, n.levelIndex),
        static_cast<float>(prestigeLevel));
    SendFirebaseEvent(
        "prestige_lvl_up",
        WithCommon({{"prestige_claim_currency", std::int64_t{FirebaseEventRules::ClampToInt(prestigeClaimCurrency)}}}));
}

void AnalyticManager::PrestigeStatUpgrade(const std::string& property, int statLevel) {
    SendFirebaseEvent(
        "prestige_stat_upgrade",
        WithCommon({{"name", property}, {"stat_level", std::int64_t{FirebaseEventRules::ToOneBasedIndex(statLevel)}}}));
}

// Call once per area, before its skills are reported. After LevelStarted the first call gives area
// 1 and the second area 2. The number advances even if the sprayer level is negative, although
// SimulationSkillEarned then refuses to send.
void AnalyticManager::PrepareSimulationSkillClaimContext(int sprayerLv) {
    _pendingSprayerLv = sprayerLv;
    _simAreaCounter += 1;
    _pendingSimAreaIndex = _simAreaCounter;
}

void AnalyticManager::SimulationSkillEarned(const std::string& skillId, const std::string& skillRarity) {
    // Both values start a level at -1, so a negative one means that no area has been prepared. The
    // context is not cleared after sending, so several skills can be reported for the same area.
    if (_pendingSimAreaIndex < 0 || _pendingSprayerLv < 0) {
        LogSystem::Log(LOG_KEY,
                       "SimulationSkillEarned skipped: no sim area context. Call "
                       "PrepareSimulationSkillClaimContext first.");
        return;
    }
    Parameters p{{"skill_id", skillId},
                 {"skill_rarity", skillRarity},
                 {"sprayer_lv", std::int64_t{_pendingSprayerLv}},
                 {"area_index", std::int64_t{_pendingSimAreaIndex}}};
    // The common parameters this event takes; the currency balances are left out. A new common
    // parameter reaches this event only if its key is added here.
    static constexpr const char* kept[] = {"level_number",   "era_number", "timeline_number", "total_level_number",
                                           "prestige_level", "era_name",   "timeline_name"};
    // The key is wrapped in a string_view so that the search compares text with the listed C
    // strings.
    for (auto& [key, value] : GetCommonUserParameters())
        if (std::find(std::begin(kept), std::end(kept), std::string_view(key)) != std::end(kept)) Put(p, key, value);
    SendFirebaseEvent("simulation_skill_earned", std::move(p));
    LogSystem::Log(LOG_KEY, "SimulationSkillEarned: skill_id=" + skillId + ", skill_rarity=" + skillRarity);
}

// Shop and store.

void AnalyticManager::BuyShopItem(DB_ShopItem* shopItem, bool isFreePhaseClaim, const std::string& source) {
    // A null item is still reported, with an empty name, so the purchase is not lost from the
    // count.
    const std::string itemName = shopItem ? shopItem->name() : std::string();
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // The value is the play time in minutes at the moment of buying, not a price. It is the
    // committed total, so minutes still pending are not in it. A free claim of an item named X is
    // sent as "Shop:Buy:X:FreePhase".
    GameAnalytics::NewDesignEvent("Shop:Buy:" + itemName + (isFreePhaseClaim ? ":FreePhase" : ""),
                                  progress ? progress->PlayTimeMinute() : 0.f);
    // Sent without the common parameters. Its prestige_level is the stored one, or 0 without
    // progress, and does not pass through ResolvePrestigeParam.
    SendFirebaseEvent("buy_shop_item",
                      {{"shop_item", itemName},
                       {"prestige_level", std::int64_t{progress ? progress->PrestigeLevel() : 0}},
                       {"free_phase_claim", std::string(FirebaseEventRules::ToPascalBoolString(isFreePhaseClaim))},
                       {"source", source}});
}

// The error text goes unchanged into both reports. A null item leaves the name empty but still
// reports the failure.
void AnalyticManager::IAPPurchaseFailed(DB_ShopItem* shopItem, const std::string& error) {
    const std::string itemName = shopItem ? shopItem->name() : std::string();
    GameAnalytics::NewErrorEvent("IAP_Purchase_Failed / " + itemName + " / Error : " + error);
    SendFirebaseEvent("iap_failed", {{"shop_item", itemName}, {"error", error}});
}

void AnalyticManager::IAPInitializeFailed(const std::string& error) {
    GameAnalytics::NewErrorEvent("IAP_Initialize_Failed / Error : " + error);
    SendFirebaseEvent("iap_initialized_failed", {{"error", error}});
}

// Reports one purchase to three services. GameAnalytics takes whole cents, whereas the other two
// get the price as it stands in the process. Nothing here checks for repeats; the order key lets
// each service recognise them, so it must be the same when a purchase is sent again.
void AnalyticManager::TrackPurchase(const Core::Managers::InAppPurchaseManager::ActivePurchaseProcess& process) {
    const int cents = PurchaseEventRules::ToRevenueCents(process.Price);
    // Without a shop item, or without a section on it, the type is empty, and the purchase is
    // still reported under its product id.
    const DB_Shop* section = process.ShopItem ? process.ShopItem->Shop() : nullptr;
    const std::string itemType = section ? section->name() : std::string();
    const std::string itemId = process.ShopItem ? process.ShopItem->name() : std::string();
    const std::string cartType = PurchaseEventRules::ResolveSource(process.Source);
    // Each service is told which order it hears of, so a report sent again after a stop is dropped.
    GameAnalytics::NewBusinessEventGooglePlay(process.CurrencyCode, cents, itemType, itemId, cartType,
                                              process.OrderKey);
    nlohmann::json social = {{"fb_num_items", 1},
                             {"fb_content_type", itemType},
                             {"fb_content_id", process.ProductId},
                             {"fb_content_name", itemId},
                             {"source", cartType}};
    // The field is left out when there is no order key, since an empty id could make unrelated
    // purchases look like one order. The same rule applies to transaction_id below.
    if (!process.OrderKey.empty()) social["fb_order_id"] = process.OrderKey;
    sdk::SocialSdk::LogPurchase(process.Price, process.CurrencyCode, social);
    // This list goes straight to LogEvent, so it carries its own event id and does not get the
    // common player parameters.
    sdk::ProductAnalytics::Parameters purchase = {{"value", process.Price},       {"currency", process.CurrencyCode},
                                                  {"item_id", process.ProductId}, {"item_name", itemId},
                                                  {"source", cartType},           {"event_id", NewEventId()}};
    if (!process.OrderKey.empty()) purchase.emplace_back("transaction_id", process.OrderKey);
    sdk::ProductAnalytics::LogEvent("purchase", purchase);
    LogSystem::Log(LOG_KEY, fmt::format("Purchase tracked: value={} currency={} product={} item={} source={}",
                                        process.Price, process.CurrencyCode, process.ProductId, itemId, cartType));
}

// Ads.

void AnalyticManager::SendCrashlyticsAdInfo(const std::string& status, const std::string& source,
                                            const std::string& format, const std::string& placement,
                                            const std::string& unitId, const std::string& creativeId) {
    // Custom keys keep the last value set, so a crash report shows the most recent ad event. All
    // keys are rewritten on each call, even with empty text, so details of an earlier ad do not
    // linger beside a newer status. Without progress the level is given as 1.
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    sdk::CrashReporter::SetCustomKey(
        "current_level",
        std::to_string(progress ? FirebaseEventRules::ToOneBasedIndex(progress->CurrentLevelIndex()) : 1));
    sdk::CrashReporter::SetCustomKey("ad_status", status);
    sdk::CrashReporter::SetCustomKey("last_ad_source", source);
    sdk::CrashReporter::SetCustomKey("last_ad_format", format);
    sdk::CrashReporter::SetCustomKey("last_ad_placement", placement);
    sdk::CrashReporter::SetCustomKey("last_ad_unit_id", unitId);
    sdk::CrashReporter::SetCustomKey("last_creative_id", creativeId);
    // Written after the keys. Unlike them, log lines add up, so the report also shows the order of
    // recent statuses.
    sdk::CrashReporter::Log("Ad status updated: " + status);
}

// Accepts a null info: the network is then resolved from an empty name, and the unit and creative
// ids are sent empty.
void AnalyticManager::SendAdStatus(const std::string& status, AdType format, const std::string& placement,
                                   const sdk::AdInfo* info) {
    const std::string network = AdRevenueRules::ResolveNetwork(info ? info->NetworkName : std::string());
    SendCrashlyticsAdInfo(status, network, GameAnalytics::AdTypeName(format), placement,
                          info ? info->AdUnitIdentifier : std::string(),
                          info ? info->CreativeIdentifier : std::string());
}

void AnalyticManager::AdLoaded(AdType format, const sdk::AdInfo* info) {
    // No placement is known at load time, so the format name is sent in its place.
    SendAdStatus("Loaded", format, GameAnalytics::AdTypeName(format), info);
}

// A failed load comes with no ad info, so the fallback network is named and the ids are blanked.
// The error is not used.
void AnalyticManager::AdLoadFailed(AdType format, const std::string& placement, const sdk::AdError*) {
    SendCrashlyticsAdInfo("LoadFailed", std::string(AdRevenueRules::FallbackNetwork), GameAnalytics::AdTypeName(format),
                          placement, "", "");
}

// Besides the crash keys, this counts the impression as a Show event in GameAnalytics. Money is
// reported separately by AdRevenuePaid.
void AnalyticManager::AdDisplayed(AdType format, const std::string& placement, const sdk::AdInfo* info) {
    const std::string network = AdRevenueRules::ResolveNetwork(info ? info->NetworkName : std::string());
    GameAnalytics::NewAdEvent(GameAnalytics::eAdAction::Show, format, network, placement);
    SendAdStatus("Displayed", format, placement, info);
}

void AnalyticManager::AdDisplayFailed(AdType format, const std::string& placement, const sdk::AdError*,
                                      const sdk::AdInfo* info) {
    const std::string network = AdRevenueRules::ResolveNetwork(info ? info->NetworkName : std::string());
    // Calls the SDK directly because it passes an explicit value of 0, where SendFacebookEvent
    // would pass none.
    sdk::SocialSdk::LogAppEvent("ad_display_failed", 0.f,
                                {{"ad_platform", "mobile"},
                                 {"ad_source", network},
                                 {"ad_type", GameAnalytics::AdTypeName(format)},
                                 {"ad_placement", placement}});
    SendAdStatus("DisplayFailed", format, placement, info);
}

// Clicks, rewards and hides update the crash-report keys without sending an analytics event.
void AnalyticManager::AdClicked(AdType format, const std::string& placement, const sdk::AdInfo* info) {
    SendAdStatus("Clicked", format, placement, info);
}

void AnalyticManager::AdRewardReceived(AdType format, const std::string& placement, const sdk::AdInfo* info) {
    SendAdStatus("RewardReceived", format, placement, info);
}

void AnalyticManager::AdHidden(AdType format, const std::string& placement, const sdk::AdInfo* info) {
    SendAdStatus("Hidden", format, placement, info);
}

void AnalyticManager::AdRevenuePaid(AdType format, const std::string& placement, const sdk::AdInfo* info) {
    LogSystem::Log(LOG_KEY, "AdRevenuePaid");
    // Everything below uses info without a null check, so ShouldSend must keep refusing when its
    // first argument is false. The amount is passed as 0.0 for a null info to avoid reading
    // through it here.
    if (!AdRevenueRules::ShouldSend(info != nullptr, info ? info->Revenue : 0.0)) return;
    LogSystem::Log(LOG_KEY,
                   fmt::format("AdRevenuePaid: {0} Revenue Precision : {1}", info->Revenue, info->RevenuePrecision));
    const std::string network = AdRevenueRules::ResolveNetwork(info->NetworkName);
    const std::string formatName = GameAnalytics::AdTypeName(format);
    // Combines the caller's placement with the one in the ad info. The result goes to the
    // attribution service and the log; Facebook, the ad_impression event and the crash keys get
    // the caller's placement unchanged.
    const std::string resolvedPlacement = AdRevenueRules::ResolvePlacement(placement, info->Placement);

    sdk::AttributionAdRevenue revenue;
    revenue.Source = AttributionMediationSource;
    revenue.Revenue = info->Revenue;
    revenue.Currency = std::string(AdRevenueRules::Currency);
    revenue.Network = network;
    revenue.AdUnit = info->AdUnitIdentifier;
    revenue.Placement = resolvedPlacement;
    // Each callback stands for a fixed number of impressions, so this method must run once per
    // paid impression or the totals drift.
    revenue.Impressions = AdRevenueRules::ImpressionsPerCallback;
    revenue.CallbackParameters = {{"ad_format", formatName},
                                  {"network_placement", info->NetworkPlacement},
                                  {"creative_id", info->CreativeIdentifier}};
    sdk::Attribution::TrackAdRevenue(revenue);
    LogSystem::Log(LOG_KEY, fmt::format("Ad revenue tracked: network={} unit={} placement={} impressions={} revenue={} "
                                        "(raw network={}, raw placement={})",
                                        network, info->AdUnitIdentifier, resolvedPlacement, revenue.Impressions,
                                        info->Revenue, info->NetworkName, info->Placement));

    // The revenue goes through ToFacebookRevenue first, while the attribution service and
    // ad_impression get the raw figure. Keep that in mind when comparing totals between services.
    sdk::SocialSdk::LogAppEvent("AdImpression", AdRevenueRules::ToFacebookRevenue(info->Revenue),
                                {{"ad_platform", std::string(AdRevenueRules::AdPlatform)},
                                 {"ad_source", network},
                                 {"ad_type", formatName},
                                 {"ad_placement", placement},
                                 {"fb_currency", std::string(AdRevenueRules::Currency)}});
    // Sent directly, so the event id is added by hand and the common player parameters are absent.
    sdk::ProductAnalytics::LogEvent("ad_impression", {{"ad_platform", std::string(AdRevenueRules::AdPlatform)},
                                                      {"ad_source", network},
                                                      {"ad_placement", placement},
                                                      {"ad_format", formatName},
                                                      {"ad_unit_name", info->AdUnitIdentifier},
                                                      {"creative_id", info->CreativeIdentifier},
                                                      {"value", info->Revenue},
                                                      {"currency", std::string(AdRevenueRules::Currency)},
                                                      {"event_id", NewEventId()}});
    SendAdStatus("RevenuePaid", format, placement, info);
}

// Crash-report keys.

void AnalyticManager::SendCrashlyticsAdContext(const std::string& eventName, int interRetryAttempt,
                                               int rewardedRetryAttempt, bool interLoadInFlight,
                                               bool rewardedLoadInFlight) {
    // Records the state of ad loading so that a crash can be matched to a retry or a load in
    // progress. No log line is added, so a report holds just the latest state.
    sdk::CrashReporter::SetCustomKey("ad_state", eventName);
    sdk::CrashReporter::SetCustomKey("inter_retry_attempt", std::to_string(interRetryAttempt));
    sdk::CrashReporter::SetCustomKey("rewarded_retry_attempt", std::to_string(rewardedRetryAttempt));
    sdk::CrashReporter::SetCustomKey("inter_load_in_flight",
                                     std::string(FirebaseEventRules::ToPascalBoolString(interLoadInFlight)));
    sdk::CrashReporter::SetCustomKey("rewarded_load_in_flight",
                                     std::string(FirebaseEventRules::ToPascalBoolString(rewardedLoadInFlight)));
    sdk::CrashReporter::SetCustomKey("system_memory_mb", std::to_string(engine::SystemInfo::systemMemorySize()));
}

// The count is kept by the caller; this method just records it. The key shows the latest count and
// the log lines show when each warning came among the other entries.
void AnalyticManager::SendCrashlyticsLowMemoryWarning(int warningCount) {
    sdk::CrashReporter::SetCustomKey("low_memory_warning_count", std::to_string(warningCount));
    sdk::CrashReporter::Log(fmt::format("Low memory warning #{0}", warningCount));
}

// Reached through the callback registered in Awake. The keys describe the latest combine, while
// the log line at the end keeps the earlier ones visible too.
void AnalyticManager::SendCrashlyticsMeshCombine(const std::string& meshName, std::int64_t vertexCount,
                                                 int childMeshCount, int combinePerMinute) {
    sdk::CrashReporter::SetCustomKey("last_mesh_combine_name", meshName);
    sdk::CrashReporter::SetCustomKey("last_mesh_combine_vertices", std::to_string(vertexCount));
    sdk::CrashReporter::SetCustomKey("last_mesh_combine_children", std::to_string(childMeshCount));
    sdk::CrashReporter::SetCustomKey("mesh_combine_per_min", std::to_string(combinePerMinute));
    // The same key is written by SendCrashlyticsAdContext, so it holds whichever reading came
    // last.
    sdk::CrashReporter::SetCustomKey("system_memory_mb", std::to_string(engine::SystemInfo::systemMemorySize()));
    sdk::CrashReporter::Log(fmt::format("Mesh combine: {0} vertices={1} children={2} perMin={3}", meshName, vertexCount,
                                        childMeshCount, combinePerMinute));
}

}  // namespace Vexa::Game::Managers
