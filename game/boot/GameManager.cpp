/*
 * Drives the game's start as one chain of awaited coroutines, then keeps the player's data written
 * when the app pauses or quits. Awake launches DOInitialization, which loads the data assets,
 * prewarms shaders, then runs the remote, scene, local and level steps before handing over to the
 * main screen. Steps share the manager's fields: InitState for listeners, GameState to tell
 * start-up from menu, and _saveLoaded to hold back writes until the save has been read. Missing
 * managers, assets or event keys are skipped so that the start goes on; problems in the shipped
 * content end it early.
 */
#include "game/boot/GameManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/LogSystem.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_PlayerSettings.h"
#include "shop/ShopStartup.h"
#include "data/shop/ShopCalculators.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/MigrationManager.h"
#include "game/boot/NotificationManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/PlayerDataSoChecks.h"
#include "game/boot/RemoteConfigSo.h"
#include "game/boot/RemoteParameters.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/SettingsManager.h"
#include "game/boot/UIScreenSplash.h"
#include "game/boot/WalletManager.h"
#include "events/common/LiveOpsHooks.h"
#include "game/inventory/IncrementalCalculators.h"
#include "game/level/LevelManager.h"
#include "game/meta/gear/GearStartup.h"
#include "game/meta/heroes/HeroPetVipStartup.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/ShaderVariantCollection.h"
#include "platform/tabledb/Database.h"
#include "platform/sdk/SocialSdk.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/SegmentTracker.h"
#include "services/attribution/AdjustManager.h"
#include "services/iap/InAppPurchaseManager.h"

namespace Vexa::Game::Managers {

using Core::Data::PlayerDataSo;
using Core::Data::Remote::RemoteParameters;
using Core::Data::SO::RemoteConfigSo;
using Core::Managers::EventManager;
using Core::Utilities::LogSystem;
using UI::UIScreenSplash;

namespace {

// The single clock behind the timing lines and the wait limits, so their differences can be
// compared with each other.
float Now() { return engine::Time::realtimeSinceStartup(); }

// One decimal, with rounding: 2.34 becomes "2.3s".
std::string Seconds(float value) { return fmt::format("{:.1f}s", value); }

// True when the folder holds at least one asset whose dynamic type is T or derives from it. Each
// call goes through LoadAll again, so the wait loop in DOInitialization notices an asset that
// turns up later. A null entry fails the cast and is passed over.
template <typename T>
bool AssetLoaded(std::string_view folder) {
    for (engine::Object* asset : engine::Resources::LoadAll<engine::Object>(folder))
        if (dynamic_cast<T*>(asset) != nullptr) return true;
    return false;
}

// Missing settings count as remote values being off, so callers need no null check of their own.
bool UseRemote() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    return settings != nullptr && settings->UseRemote();
}

}  // namespace

std::string_view GameManager::InitStateName(eInitState state) {
    // There is no default case, so a compiler that checks enum switches can report a newly added
    // state without a name. A value outside the enum falls through to "?".
    switch (state) {
        case eInitState::None: return "None";
        case eInitState::LoadLocal: return "LoadLocal";
        case eInitState::LoadRemote: return "LoadRemote";
        case eInitState::AnalyticManager: return "AnalyticManager";
        case eInitState::AdManager: return "AdManager";
        case eInitState::AdjustManager: return "AdjustManager";
        case eInitState::WalletManager: return "WalletManager";
        case eInitState::SettingsManager: return "SettingsManager";
        case eInitState::InAppPurchaseManager: return "InAppPurchaseManager";
        case eInitState::ShopManager: return "ShopManager";
        case eInitState::NotificationManager: return "NotificationManager";
        case eInitState::LevelManager: return "LevelManager";
        case eInitState::Initialized: return "Initialized";
    }
    return "?";
}

void GameManager::RegisterCalculators() {
    Core::Data::RegisterCoreCalculators();
    Vexa::Data::Shop::RegisterShopCalculators();
    Game::RegisterInventoryCalculators();
}

void GameManager::Awake() {
    SingletonManager::Awake();
    GameState = eGameState::None;
    InitState = eInitState::None;
    // Subscribed before the start chain is launched, so no cloud event raised during the chain is
    // missed; OnCloudDataApplied itself decides whether to act on it. The handler captures this,
    // which is why the subscription is held in a member and ended in OnDestroy.
    _cloudAppliedSub = CloudSaveManager::CloudDataApplied().SubscribeScoped([this] { OnCloudDataApplied(); });
    StartCoroutine(DOInitialization());
}

// Ends the cloud subscription, whose handler would otherwise be called on a destroyed manager.
void GameManager::OnDestroy() { _cloudAppliedSub.Reset(); }

// Brings a running game in line with save data that the cloud has just replaced. It works from
// data outward: remote values and trackers first, then the card and hero checks that read them,
// then the level, and the main screen last.
void GameManager::OnCloudDataApplied() {
    // During start-up DOCloudSync and the steps after it do this work themselves, so an event that
    // arrives before the main menu is ignored here.
    if (GameState != eGameState::MainMenu) return;
    if (UseRemote()) RemoteParameters::ApplyAll();
    SegmentTracker::RefreshAfterCloudRestore();
    // The expiry checks join here with their managers.
    if (LiveOps::LiveOpsHooks::StartupCardChecks) LiveOps::LiveOpsHooks::StartupCardChecks();
    Meta::OnHeroPetVipCloudCopyApplied();
    if (LiveOps::LiveOpsHooks::BlessingsCardExpiryCheck) LiveOps::LiveOpsHooks::BlessingsCardExpiryCheck();
    if (Components::RunnerLevel::LevelManager* level = Components::RunnerLevel::LevelManager::Instance())
        level->ReloadLevel();
    // Reads the level index when it is run, not when it is defined, so the event carries the
    // restored progress. Without a progress row it sends 0.
    const auto raiseLevelLoad = [] {
        const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        const Core::EventPayload payload{{"LevelIndex", progress != nullptr ? progress->CurrentLevelIndex() : 0}};
        if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad(); key != nullptr && EventManager::HasInstance())
            EventManager::TriggerEvent(key, payload);
    };
    const auto& showMain = ScreenHooks::ShowMainScreen();
    // A hook that is absent or returns false has not taken the callback, so it is run directly.
    // OnLevelLoad is therefore not lost when there is no main screen to show.
    if (!showMain || !showMain(raiseLevelLoad)) raiseLevelLoad();
}

// Created on the first call and shared by all later ones. Being static, it can be subscribed to
// before a GameManager exists.
engine::Event<GameManager::eInitState>& GameManager::InitStateChanged() {
    static engine::Event<eInitState>& changed = engine::ProcessState::Make<engine::Event<eInitState>>();
    return changed;
}

void GameManager::SetInitState(eInitState state) {
    // Stored before the event goes out, so a listener that reads InitState sees the same value it
    // was passed. Setting the same state twice notifies twice.
    InitState = state;
    InitStateChanged().Invoke(state);
}

// Values outside 0 to 1 are clamped, and the report is dropped when the event key or the
// EventManager is missing. The steps use fixed shares: shaders end at 0.15, remote at 0.4, the two
// scenes at 0.575 and 0.75, local at 1.
void GameManager::ReportProgress(float _progress) {
    DB_EventBus* key = DB_EventBus::E_OnInitProgress();
    if (key == nullptr || !EventManager::HasInstance()) return;
    const Core::EventPayload payload{{"Progress", std::clamp(_progress, 0.f, 1.f)}};
    EventManager::TriggerEvent(key, payload);
}

// The chain. Each step is awaited before the next; the InitState values it passes are those of
// the managers present in the scenes, in the order AnalyticManager, AdManager, AdjustManager,
// LoadRemote, LoadLocal, SettingsManager, WalletManager, InAppPurchaseManager,
// NotificationManager, LevelManager, Initialized. The shop, offer and live-ops steps join the
// local step with their managers.
engine::Routine GameManager::DOInitialization() {
    const float tBoot = Now();
    // The calculators are registered before the Database folder is loaded; keep this order when
    // adding a set.
    RegisterCalculators();
    engine::Resources::LoadAll<engine::Object>(DatabaseFolder);
    const float tLoadAll = Now();

    // The save and remote-configuration assets come with the Database folder; they normally
    // exist at once.
    const float assetWaitStart = Now();
    // Polls until both assets are there, or until DataAssetWaitSeconds have passed. On timeout the
    // start goes on, and the later steps must cope with the missing asset: DOLoadRemoteConfig
    // checks for it again, DOLoadLocal tests the instance.
    while (!AssetLoaded<PlayerDataSo>(DatabaseFolder) || !AssetLoaded<RemoteConfigSo>(DatabaseFolder)) {
        if (Now() - assetWaitStart >= DataAssetWaitSeconds) {
            // Picks the wording of the message: if the save asset is present, the configuration is
            // the one missing. When both are missing, the save asset is named.
            const bool save = AssetLoaded<PlayerDataSo>(DatabaseFolder);
            LogSystem::LogError(this,
                                fmt::format("{} not found under \"{}\" after {}; starting without {}. Check the "
                                            "content registration of the data assets.",
                                            save ? "Remote configuration asset" : "Save data asset", DatabaseFolder,
                                            Seconds(DataAssetWaitSeconds), save ? "remote values" : "a save"));
            break;
        }
        co_yield nullptr;
    }
    LogSystem::Log(this, "SO Loaded");

    // Running on broken content would save a state missing what the content lacks over the
    // player's progress: stop here, before the save is touched.
    if (const tabledb::Database* db = tabledb::Database::Current()) {
        const std::vector<std::string> problems = Core::Data::ShippedContentProblems(*db);
        if (!problems.empty()) {
            std::string list;
            for (const std::string& p : problems) list += "\n  " + p;
            LogSystem::LogError(this, fmt::format("Start stopped: the shipped content has {} problem(s); the save was "
                                                  "not touched. Fix them (`vexa db check` lists them too):{}",
                                                  problems.size(), list));
            // Blocking comes before the return because the pause and quit handlers stay active
            // after the chain has ended. Here _saveLoaded is still false too, GameState stays
            // None, and neither the splash nor the main menu is shown by this chain.
            PlayerDataSo::BlockSaving("the shipped content has problems; fix them and start again");
            co_return;
        }
    }

    const float splashWaitStart = Now();
    while (!engine::IsLive(UIScreenSplash::Instance())) {
        if (Now() - splashWaitStart >= SplashWaitSeconds) {
            LogSystem::LogError(this,
                                fmt::format("UIScreenSplash not found after {}; starting without a splash screen.",
                                            Seconds(SplashWaitSeconds)));
            break;
        }
        co_yield nullptr;
    }
    // Asked for again because the loop may have ended by timeout, with no splash to show.
    if (UIScreenSplash* splash = UIScreenSplash::Instance()) splash->Show(true);
    GameState = eGameState::Initializing;
    LogSystem::Log(this, "Initialization Started");
    ReportProgress(0.f);
    const float tInitStart = Now();

    co_yield DOPrewarmShaders();
    const float tPrewarm = Now();

    co_yield DOLoadRemote();
    const float tRemote = Now();

    // Runs before SettingsManager's own DOInitialization, which follows in DOLoadLocal, so
    // SetupDebugger must not depend on that having finished.
    if (SettingsManager* settings = SettingsManager::Instance()) settings->SetupDebugger();

    co_yield DOLoadScenes();
    const float tScenes = Now();

    co_yield DOLoadLocal();
    const float tLocal = Now();

    co_yield DOLoadLevels();
    const float t = Now();
    // Called once the levels are up, and after t was taken, so its cost does not appear in the
    // timing line.
    if (Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance()) ads->CompleteInit();

    LogSystem::Log(this, "Initialization Completed");
    // The parts are differences between neighbouring marks, while total is t itself, counted from
    // process start. With tBoot 1.0, tLoadAll 1.5 and tInitStart 1.8 the line begins boot=1.0s
    // loadAll=0.5s soWait=0.3s. The soWait part also covers the content check and the splash wait.
    _timingLine = fmt::format(
        "[StartupTiming] boot={:.1f}s loadAll={:.1f}s soWait={:.1f}s prewarm={:.1f}s remote={:.1f}s scenes={:.1f}s "
        "local={:.1f}s levels={:.1f}s total={:.1f}s",
        tBoot, tLoadAll - tBoot, tInitStart - tLoadAll, tPrewarm - tInitStart, tRemote - tPrewarm, tScenes - tRemote,
        tLocal - tScenes, t - tLocal, t);
    LogSystem::Log(this, _timingLine);
    co_yield nullptr;

    // Initialized is announced before the splash hides and the menu opens, so listeners to either
    // signal run while GameState is still Initializing.
    SetInitState(eInitState::Initialized);
    if (DB_EventBus* key = DB_EventBus::E_OnGameManagerInitialize(); key != nullptr && EventManager::HasInstance())
        EventManager::TriggerEvent(key, nullptr);
    if (UIScreenSplash* splash = UIScreenSplash::Instance()) splash->Hide(true);
    ShowMainMenu();
}

engine::Routine GameManager::DOPrewarmShaders() {
    ReportProgress(0.f);
    // A missing collection only skips the warm-up; progress moves on to 0.15 all the same.
    if (auto* shaders = engine::Resources::Load<engine::ShaderVariantCollection>(ShaderCollectionPath))
        shaders->WarmUp();
    ReportProgress(0.15f);
    co_return;
}

engine::Routine GameManager::DOLoadRemote() {
    // Analytics, the product-analytics readiness wait, ad mediation and attribution, each as
    // one awaited sub-step timed into the line below.
    float analytics = 0.f, readinessWait = 0.f, ad = 0.f;
    // A manager that is absent leaves its time at zero, so the line below shows 0.0s for it, and
    // its InitState is not raised.
    float adjust = 0.f;

    if (AnalyticManager* analyticManager = AnalyticManager::Instance()) {
        SetInitState(eInitState::AnalyticManager);
        const float analyticsStart = Now();
        co_yield analyticManager->DOInitialization();
        analytics = Now() - analyticsStart;
    }
    if (FirebaseManager* productAnalytics = FirebaseManager::Instance()) {
        const float waitStart = Now();
        // This wait raises no InitState of its own; listeners keep seeing the state set before it.
        co_yield productAnalytics->DOWaitUntilInitialized(10.f);
        readinessWait = Now() - waitStart;
    }
    if (Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance()) {
        SetInitState(eInitState::AdManager);
        const float adStart = Now();
        co_yield ads->DOInitialization();
        ad = Now() - adStart;
    }
    if (AdjustManager* attribution = AdjustManager::Instance()) {
        SetInitState(eInitState::AdjustManager);
        const float adjustStart = Now();
        co_yield attribution->DOInitialization();
        adjust = Now() - adjustStart;
    }
    SetInitState(eInitState::LoadRemote);
    const float remoteStart = Now();
    co_yield DOLoadRemoteConfig();
    const float remoteConfig = Now() - remoteStart;

    engine::Debug::Log(
        fmt::format("[StartupTiming.Remote] analytics={} productAnalyticsWait={} ad={} adjust={} "
                    "remoteConfig={}",
                    Seconds(analytics), Seconds(readinessWait), Seconds(ad), Seconds(adjust), Seconds(remoteConfig)));
    ReportProgress(0.4f);
}

// Fetch, activation and the first application of the remote values, within the asset's own
// budget. Without the asset the shipped values stay (the asset wait has said why).
engine::Routine GameManager::DOLoadRemoteConfig() {
    if (!UseRemote()) {
        LogSystem::Log(this, "Remote Data Disabled");
        co_return;
    }
    // A test user fetches anew at every start.
    Core::Managers::AdManager* ads = Core::Managers::AdManager::Instance();
    // Must be set before RemoteConfigSo's DOInitialization, and after the ad manager's, which
    // DOLoadRemote has already awaited. Without an ad manager nobody counts as a test user.
    RemoteConfigSo::DebugFetch = ads != nullptr && ads->AmITestUser();
    LogSystem::Log(this, "Loading Remote Data");
    // Checked again because the asset wait may have timed out, in which case Instance() must not
    // be dereferenced.
    if (AssetLoaded<RemoteConfigSo>(DatabaseFolder)) co_yield RemoteConfigSo::Instance()->DOInitialization();
    LogSystem::Log(this, "Remote Data Loaded");
    if (AnalyticManager* analyticManager = AnalyticManager::Instance()) {
        // RemoteAvailable is read after the fetch step, so the event tells how this start ended.
        // With remote data disabled the routine has already returned and neither the event nor the
        // user property is sent.
        analyticManager->SendRcAppliedEvent(RemoteParameters::RemoteAvailable() ? "applied" : "editor_disabled");
        analyticManager->SetFirebaseUserProperty();
    }
}

engine::Routine GameManager::DOLoadScenes() {
    co_yield DOLoadSceneAsync(SceneUI, 0.f, 0.4f, 0.175f);
    // DOLoadSceneAsync hands its duration back through this member, so it has to be read before
    // the next load overwrites it.
    const float ui = _lastSceneLoadSeconds;
    co_yield DOLoadSceneAsync(SceneLevel, 0.f, 0.575f, 0.175f);
    const float level = _lastSceneLoadSeconds;
    LogSystem::Log(this, fmt::format("[StartupTiming.Scenes] ui={:.1f}s level={:.1f}s", ui, level));
}

// Loads one scene and moves the progress bar through that scene's share, from _baseProgress to
// _baseProgress + _stepWeight. The scene is then made active if it can be found; the level scene
// comes second, so it ends up active when both are found.
engine::Routine GameManager::DOLoadSceneAsync(std::string_view _sceneName, float _delay, float _baseProgress,
                                              float _stepWeight) {
    // The coroutine frame holds only the view, so the text is copied to stay usable after the
    // suspensions below.
    const std::string sceneName(_sceneName);
    const float start = Now();
    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(sceneName, true);
    // An operation that could not be started skips the wait; its share of the progress is still
    // reported in full.
    if (load) {
        while (!load.isDone()) {
            if (Now() - start >= SceneLoadWaitSeconds) {
                LogSystem::LogError(this, fmt::format("Scene \"{}\" still loading after {}; going on without it.",
                                                      sceneName, Seconds(SceneLoadWaitSeconds)));
                break;
            }
            // Loading progress of 0.9 counts as complete, and the clamp holds anything higher at
            // 1. For the UI scene, 0.45 gives p = 0.5 and a report of 0.4 + 0.175 * 0.5 = 0.4875.
            const float p = std::clamp(load.progress() / 0.9f, 0.f, 1.f);
            ReportProgress(_baseProgress + _stepWeight * p);
            co_yield nullptr;
        }
    }
    ReportProgress(_baseProgress + _stepWeight);
    if (_delay != 0.f) co_yield engine::WaitForSeconds(_delay);
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName))
        engine::SceneManager::SetActiveScene(*scene);
    _lastSceneLoadSeconds = Now() - start;
}

// Loads the player's data and starts the managers that work on it. The order matters: the save is
// read, migrated and settled with the cloud before settings, wallet, cards and shop look at it.
engine::Routine GameManager::DOLoadLocal() {
    SetInitState(eInitState::LoadLocal);
    if (PlayerDataSo* save = PlayerDataSo::Instance()) {
        co_yield save->DOInitialization();
        // Opens the way for SavePlayerData; until this point a pause or quit writes nothing.
        _saveLoaded = true;
    }
    // Migrations run on the local data before the cloud copy can replace it, and SegmentTracker
    // publishes only after the sync, so it reports the data that won.
    MigrationManager::RunMigrations();
    co_yield DOCloudSync();
    SegmentTracker::PublishAll();

    // This state and WalletManager are raised even without the manager, unlike the store and
    // notification states, which are raised only when theirs exists.
    SetInitState(eInitState::SettingsManager);
    if (SettingsManager* settings = SettingsManager::Instance()) co_yield settings->DOInitialization();

    SetInitState(eInitState::WalletManager);
    if (WalletManager* wallet = WalletManager::Instance()) co_yield wallet->DOInitialization();
    // Lapsed premium cards end here; running ones apply their regeneration again.
    if (LiveOps::LiveOpsHooks::StartupCardChecks) LiveOps::LiveOpsHooks::StartupCardChecks();
    co_yield Meta::DOPetVipExpiryChecks();
    if (LiveOps::LiveOpsHooks::BlessingsCardExpiryCheck) LiveOps::LiveOpsHooks::BlessingsCardExpiryCheck();
    Components::Gear::RunGearStartupStep();
    Meta::BootstrapHeroRows();
    if (LiveOps::LiveOpsHooks::SeasonPassStartup) LiveOps::LiveOpsHooks::SeasonPassStartup();

    if (Core::Managers::InAppPurchaseManager* store = Core::Managers::InAppPurchaseManager::Instance()) {
        SetInitState(eInitState::InAppPurchaseManager);
        co_yield store->DOInitialization();
    }
    // The shop start-up gets the state change as a callback and decides itself when to raise it.
    co_yield Components::Shop::DOShopStartup([this] { SetInitState(eInitState::ShopManager); });
    if (LiveOps::LiveOpsHooks::EventPassStartup) LiveOps::LiveOpsHooks::EventPassStartup();
    if (LiveOps::LiveOpsHooks::StartupFundMetric) LiveOps::LiveOpsHooks::StartupFundMetric();

    if (NotificationManager* notifications = NotificationManager::Instance()) {
        SetInitState(eInitState::NotificationManager);
        co_yield notifications->DOInitialization();
    }

    SetupFirstLaunch();
    ReportProgress(1.f);
}

// The cloud copy may replace the local data; remote values then win over what it brought.
engine::Routine GameManager::DOCloudSync() {
    CloudSaveManager* cloud = CloudSaveManager::Instance();
    // Without a cloud manager the data stays as loaded, and the remote values are not applied a
    // second time.
    if (cloud == nullptr) co_return;
    co_yield cloud->DOInitialization();
    co_yield cloud->DOResolveCloudSync();
    if (UseRemote()) RemoteParameters::ApplyAll();
}

// On the very first launch every regeneration clock starts at one and the same instant.
void GameManager::SetupFirstLaunch() {
    DB_PlayerSettings* settings = DB_PlayerSettings::E_Default();
    if (settings == nullptr || !settings->IsGameFirstLaunch()) return;
    // Read once, outside the loop, so that all rows get the identical time.
    const engine::DateTime now = engine::DateTime::Now();
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* row) { row->SetLastUpdateTime(now); });
    // Cleared before the write so the file holds both the new clocks and the cleared flag;
    // otherwise the next start would count as a first launch and reset the clocks again.
    settings->SetIsGameFirstLaunch(false);
    PlayerDataSo::SaveToFile();
}

// Without a level manager the step only reports progress, and the start still completes.
engine::Routine GameManager::DOLoadLevels() {
    // The level manager's start-up builds the first level (GameState ends at MainMenu).
    if (Components::RunnerLevel::LevelManager* level = Components::RunnerLevel::LevelManager::Instance()) {
        SetInitState(eInitState::LevelManager);
        co_yield level->DOInitialization();
    }
    ReportProgress(1.f);
}

// Once the save has been loaded, the player data goes to the file whenever the game may be
// killed: on going to the background and on quitting. Before that there is nothing of the
// player's in memory that a write could keep, and a write could clobber the unread file.
void GameManager::SavePlayerData() {
    if (!_saveLoaded || PlayerDataSo::Instance() == nullptr) return;
    // The pending playtime and the logout time are set before SaveToFile, because later changes
    // would not be in the file this call writes.
    if (AnalyticManager* analytics = AnalyticManager::TryGetInstance()) analytics->CommitPendingPlaytime();
    // When the player left: the next session's clock starts no earlier.
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
        progress->SetLastLogoutTime(engine::DateTime::Now());
    PlayerDataSo::SaveToFile();
}

// Going to the background saves first, then schedules the notifications; coming back cancels them,
// since the player is in the game again.
void GameManager::OnApplicationPause(bool paused) {
    if (paused) SavePlayerData();
    NotificationManager* notifications = NotificationManager::Instance();
    if (paused) {
        if (notifications == nullptr) return;
        notifications->ScheduleAllNotifications();
        // Remembered for OnApplicationQuit, so that quitting from the background does not schedule
        // the same notifications twice. Returning to the foreground clears it.
        _notificationsScheduledOnPause = true;
        return;
    }
    _notificationsScheduledOnPause = false;
    if (notifications != nullptr) notifications->CancelAllNotifications();
    // ActivateApp needs an initialized SDK, so on a return before that it is passed as the
    // callback of Init.
    if (sdk::SocialSdk::IsInitialized()) sdk::SocialSdk::ActivateApp();
    else sdk::SocialSdk::Init([] { sdk::SocialSdk::ActivateApp(); });
}

void GameManager::OnApplicationQuit() {
    SavePlayerData();
    if (_notificationsScheduledOnPause) return;
    if (NotificationManager* notifications = NotificationManager::Instance()) notifications->ScheduleAllNotifications();
}

// Last step of the start. The session start time is set before the screen is asked for, so it does
// not depend on when the screen appears.
void GameManager::ShowMainMenu() {
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
        progress->SetLastSessionStartTime(engine::DateTime::Now());
    // When the main screen has shown: the menu state, and the first OnLevelLoad of the process.
    engine::Ref<GameManager> self(this);
    // The screen may call this later, when the manager could be gone, so it holds a Ref and tests
    // it before setting the state; the event goes out either way. Until it runs,
    // OnCloudDataApplied keeps ignoring cloud events.
    const auto enterMenu = [self] {
        if (self) self->GameState = eGameState::MainMenu;
        const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
        const Core::EventPayload payload{{"LevelIndex", progress != nullptr ? progress->CurrentLevelIndex() : 0}};
        if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad(); key != nullptr && EventManager::HasInstance())
            EventManager::TriggerEvent(key, payload);
    };
    const auto& showMain = ScreenHooks::ShowMainScreen();
    // Same fallback as in OnCloudDataApplied: if no screen takes the callback, the menu state is
    // entered at once instead of never.
    if (!showMain || !showMain(enterMenu)) enterMenu();
}

}  // namespace Vexa::Game::Managers
