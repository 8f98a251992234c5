#include "game/boot/CloudSaveManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "core/StringExtensions.h"
#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/MigrationManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteParameters.h"
#include "game/boot/ScreenHooks.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/KeptAside.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/sdk/CloudSave.h"
#include "platform/tabledb/SaveData.h"
#include "platform/tasks/FrameAwaitables.h"
#include "game/boot/GameManager.h"
#include "data/core/DB_Currency.h"
#include "data/shop/DB_ShopItem.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopManager.h"

namespace Vexa::Game::Managers {
namespace {

using Core::Data::PlayerDataSo;
using Core::Utilities::LogSystem;
using engine::PlayerPrefs;
using sdk::CloudSave;
namespace fs = std::filesystem;

// Local saves a cloud copy replaced, kept beside the save: the newest few.
constexpr std::size_t kKeptReplacedSaves = 5;

void Log(std::string_view text) { LogSystem::Log(CloudSaveManager::LOG_KEY, text); }
void LogError(std::string_view text) { LogSystem::LogError(CloudSaveManager::LOG_KEY, text); }

int LastSynced() { return PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED, 0); }
bool LocalDirty() { return PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 0) == 1; }
bool UserDisabled() { return PlayerPrefs::GetInt(CloudSaveManager::PREF_USER_DISABLED, 0) == 1; }

DB_CloudSaveSettings* Settings() { return DB_CloudSaveSettings::GetEntity(std::string_view("Default")); }
DB_PlayerProgress* Progress() { return DB_PlayerProgress::GetEntity(std::string_view("Default")); }

// The save file's last write time as Unix milliseconds (UTC); 0 when it cannot be read.
std::int64_t LocalFileUnixTimeMs() {
    std::error_code ec;
    const auto written = fs::last_write_time(PlayerDataSo::SavePath(), ec);
    if (ec) return 0;
    const auto sys = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

// When the cloud copy was made; metas of earlier builds carry whole seconds only.
std::int64_t CloudTimeMs(const CloudMeta& meta) {
    if (meta.unixTimeMs > 0) return meta.unixTimeMs;
    // Seconds held at the milliseconds' limits: a time far ahead must not wrap to the far past.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000;
    return std::clamp(meta.unixTime, -kLimit, kLimit) * 1000;
}

// Whether the save file holds exactly the bytes of the cloud copy.
bool LocalFileMatchesCloudBlob() {
    const std::string text = CloudSave::GetString(CloudSaveManager::KEY_BLOB, "0");
    std::string why;
    const std::optional<std::string> blob = CloudSaveCodec::DecodeBase64(text, &why);
    if (!blob) {
        // The upload the mismatch leads to writes over it: the cloud side's file is kept first.
        if (!text.empty() && text != "0") CloudSave::RefuseValue(CloudSaveManager::KEY_BLOB, "not Base64 text: " + why);
        return false;
    }
    std::ifstream in(PlayerDataSo::SavePath(), std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && bytes == *blob;
}

std::int64_t UnixMs(const engine::DateTime& utc) {
    return (utc.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
}

// The game's clock is simulated in headless runs; the file carries the game's time of the
// save so that it compares with the cloud copy's time, which is taken from the same clock. To
// the millisecond: two installs that save within one second are still told apart.
void StampLocalFileTime() {
    std::error_code ec;
    const auto sys =
        std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(UnixMs(engine::DateTime::UtcNow())));
    fs::last_write_time(PlayerDataSo::SavePath(), std::chrono::file_clock::from_sys(sys), ec);
}

tasks::Task<> DebouncedUpload(CloudSaveManager* manager, int milliseconds, tasks::CancellationToken token,
                              std::function<void()> fire) {
    co_await tasks::Delay(milliseconds, tasks::DelayType::UnscaledDeltaTime, tasks::ePlayerLoopTiming::Update, token);
    (void)manager;
    fire();
}

}  // namespace

std::string_view CloudSaveManager::DecisionName(ESyncDecision decision) {
    switch (decision) {
        case ESyncDecision::FirstInstall: return "FirstInstall";
        case ESyncDecision::UploadLocal: return "UploadLocal";
        case ESyncDecision::AutoApplyCloud: return "AutoApplyCloud";
        case ESyncDecision::Conflict: return "Conflict";
        case ESyncDecision::NoOp: return "NoOp";
    }
    return "NoOp";
}

int CloudSaveManager::ProgressKey::CompareTo(const ProgressKey& o) const {
    if (Prestige != o.Prestige) return Prestige < o.Prestige ? -1 : 1;
    if (Timeline != o.Timeline) return Timeline < o.Timeline ? -1 : 1;
    if (Era != o.Era) return Era < o.Era ? -1 : 1;
    if (Level != o.Level) return Level < o.Level ? -1 : 1;
    return 0;
}

engine::Event<>& CloudSaveManager::CloudDataApplied() {
    static engine::Event<>& event = engine::ProcessState::Make<engine::Event<>>();
    // Listeners go with the engine's objects: none outlives a reset.
    static const bool hooked = [] {
        engine::App::AddResetHook([] { event.Clear(); });
        return true;
    }();
    (void)hooked;
    return event;
}

engine::Routine CloudSaveManager::DOInitialization() {
    SubscribePromptTriggers();
    if (UserDisabled()) {
        Log("Cloud save disabled by player → local-only, init skipped (no sign-in).");
        co_return;
    }
    InitializeCloudSubsystem();
    co_yield nullptr;
}

void CloudSaveManager::InitializeCloudSubsystem() {
    if (initialized) return;
    initialized = true;
    _saveSub = PlayerDataSo::SaveCompleted().SubscribeScoped([this] { OnLocalSave(); });
    _saveStartingSub = PlayerDataSo::SaveStarting().SubscribeScoped([this] { OnLocalSaveStarting(); });
    _signedInSub = CloudSave::SignedInChanged().SubscribeScoped([this](bool signedIn) {
        Log(fmt::format("Cloud sign-in changed: {}", signedIn ? "True" : "False"));
        if (signedIn) TryAutoEnableByLogin();
    });
    _signInFailedSub = CloudSave::SignInFailed().SubscribeScoped([] {
        Log(CloudSave::IsSignedIn() ? "Game Center sign-in failed but cloud storage still usable (iCloud)."
                                    : "Cloud sign-in failed → local-only mode.");
    });
    _newValuesSub = CloudSave::NewCloudValues().SubscribeScoped([this](const std::vector<std::string>& keys) {
        TryAutoEnableByLogin();
        std::string joined;
        for (const std::string& k : keys) joined += (joined.empty() ? "" : ",") + k;
        Log("New cloud values received: " + (keys.empty() ? std::string("(all)") : joined));
        MarkCloudValuesLoaded();
    });
    _saveCompleteSub = CloudSave::CloudSaveComplete().SubscribeScoped([](bool success) {
        CloudSaveManager* self = CloudSaveManager::TryGetInstance();
        if (!success) {
            LogError("Cloud save failed; will retry on next dirty flush.");
            return;
        }
        if (!self || self->pendingUploadVersion < 0) return;
        PlayerPrefs::SetInt(PREF_LAST_SYNCED, self->pendingUploadVersion);
        // A save made while the upload was on its way is not in the cloud copy: it stays dirty.
        if (PlayerPrefs::GetInt(PREF_LOCAL_VERSION, 0) == self->pendingUploadLocalVersion) self->MarkClean();
        self->uploadCommitted = true;
        Log(fmt::format("Cloud upload committed at version {}.", self->pendingUploadVersion));
        self->pendingUploadVersion = -1;
        PlayerPrefs::Save();
    });
    _initCompleteSub = CloudSave::InitializeComplete().SubscribeScoped([this] {
        if (CloudSave::IsSignedIn()) TryAutoEnableByLogin();
    });
    _loadCompleteSub = CloudSave::CloudLoadComplete().SubscribeScoped([this](bool success) {
        if (!success || !CloudSave::IsSignedIn()) return;
        TryAutoEnableByLogin();
        MarkCloudValuesLoaded();
    });
    // The sync state lives in the settings file: when that is missing or could not be read beside
    // a save that was, nothing says the local save was ever uploaded, so it counts as not synced
    // and the progress comparison, then the times, decide.
    if ((PlayerPrefs::StartedEmptyFromUnreadableFile() || PlayerPrefs::StartedWithoutFile()) &&
        PlayerDataSo::FileExists() && !LocalStartedFresh()) {
        syncStateLost = true;
        if (!LocalDirty()) {
            PlayerPrefs::SetInt(PREF_LOCAL_DIRTY, 1);
            PlayerPrefs::Save();
            Log("The cloud sync state could not be read; the local save counts as not synced.");
        }
    }
    CloudSave::Initialize(true, true, true);
    Log("CloudSaveManager initialized; awaiting cloud readiness.");
}

engine::Routine CloudSaveManager::DOResolveCloudSync() {
    if (!initialized) co_return;
    float waited = 0.f;
    while (!cloudValuesLoaded && waited < cloudReadyTimeoutSeconds) {
        co_yield nullptr;
        waited += engine::Time::unscaledDeltaTime();
    }
    launchResolved = true;
    if (!cloudValuesLoaded) {
        Log("Cloud values not loaded within timeout → continuing local-only.");
        co_return;
    }
    TryAutoEnableByLogin();
    const ESyncDecision decision = Evaluate();
    Log("Launch sync decision: " + std::string(DecisionName(decision)));
    ApplyDecision(decision, false);
}

void CloudSaveManager::MarkCloudValuesLoaded() {
    cloudValuesLoaded = true;
    if (initialized && launchResolved) ApplyDecision(Evaluate(), true);
}

void CloudSaveManager::TryAutoEnableByLogin() {
    if (cloudEnabled || UserDisabled() || !CloudSave::IsSignedIn()) return;
    cloudEnabled = true;
    PersistCloudSaveOn(true);
    Log("Cloud auto-enabled (platform login detected).");
}

void CloudSaveManager::PersistCloudSaveOn(bool on) {
    DB_CloudSaveSettings* settings = Settings();
    if (settings == nullptr || settings->IsCloudSaveOn() == on) return;
    settings->SetIsCloudSaveOn(on);
    PlayerDataSo::SaveToFile();
}

bool CloudSaveManager::IsSignedIn() const { return CloudSave::IsSignedIn(); }

int CloudSaveManager::CloudVersion() { return static_cast<int>(CloudSave::GetInt(KEY_VERSION, 0, 0, INT32_MAX)); }

int CloudSaveManager::NextCloudVersion() {
    return Core::Utilities::IntExtensions::NextSaturated(std::max(CloudVersion(), LastSynced()));
}

CloudSaveManager::ESyncDecision CloudSaveManager::Evaluate() const {
    // A save started fresh because there was none to read (missing or unreadable) holds no progress.
    const bool local = PlayerDataSo::FileExists() && !LocalStartedFresh();
    const int v = cloudValuesLoaded ? CloudVersion() : 0;
    const bool cloud = cloudValuesLoaded && v > 0;
    const int s = LastSynced();
    if (!local && !cloud) return ESyncDecision::FirstInstall;
    if (!cloud) return ESyncDecision::UploadLocal;
    if (!local) return ESyncDecision::AutoApplyCloud;
    if (v == s) {
        if (LocalDirty()) return ESyncDecision::UploadLocal;
        // Clean says the file is the copy of version S. A file that is not was replaced behind the
        // game's back (an older copy put back): neither side can be trusted, so both are weighed.
        return LocalFileMatchesCloudBlob() ? ESyncDecision::NoOp : ESyncDecision::Conflict;
    }
    if (v > s) {
        if (LocalDirty()) return ESyncDecision::Conflict;
        // Clean says the local state is the copy of version S. A local state ahead of the newer
        // cloud copy is not that: the sync state was lost (its file deleted), so both are weighed.
        const std::optional<ProgressKey> cloudKey = CloudProgressKey();
        if (cloudKey && cloudKey->CompareTo(LocalProgressKey()) < 0) return ESyncDecision::Conflict;
        // Nor is a file written after the newer cloud copy was made (a settings file from before
        // put back, or saves made while the cloud was off): both are weighed.
        if (const std::optional<CloudMeta> meta = ReadCloudMeta(); meta && LocalFileUnixTimeMs() > CloudTimeMs(*meta))
            return ESyncDecision::Conflict;
        return ESyncDecision::AutoApplyCloud;
    }
    return ESyncDecision::UploadLocal;
}

void CloudSaveManager::ApplyDecision(ESyncDecision decision, bool runtime) {
    switch (decision) {
        case ESyncDecision::UploadLocal: UploadNow(); break;
        case ESyncDecision::AutoApplyCloud: ApplyCloudBlob(runtime); break;
        case ESyncDecision::Conflict: ResolveConflict(runtime); break;
        case ESyncDecision::FirstInstall:
        case ESyncDecision::NoOp: break;
    }
}

CloudSaveManager::ProgressKey CloudSaveManager::LocalProgressKey() {
    const DB_PlayerProgress* p = Progress();
    if (!p) return {};
    return {p->PrestigeLevel(), p->CurrentTimelineIndex(), p->CurrentEraIndex(), p->CurrentLevelIndex()};
}

std::optional<CloudMeta> CloudSaveManager::ReadCloudMeta() {
    const std::string metaText = CloudSave::GetString(KEY_META, "0");
    if (metaText.empty() || metaText == "0") return std::nullopt;
    std::optional<CloudMeta> meta = CloudMeta::TryParse(metaText);
    if (!meta) CloudSave::RefuseValue(KEY_META, "not the cloud copy's metadata; its progress and time are not known");
    return meta;
}

std::optional<CloudSaveManager::ProgressKey> CloudSaveManager::CloudProgressKey() {
    const std::optional<CloudMeta> meta = ReadCloudMeta();
    if (!meta || !meta->hasProgress) return std::nullopt;
    return ProgressKey{meta->prestige, meta->timelineIndex, meta->eraIndex, meta->levelIndex};
}

void CloudSaveManager::ResolveConflict(bool runtime) {
    const std::optional<CloudMeta> meta = ReadCloudMeta();
    if (const std::optional<ProgressKey> cloudKey = CloudProgressKey()) {
        const int order = cloudKey->CompareTo(LocalProgressKey());
        if (order > 0) {
            Log("Auto-resolve: cloud ahead → apply cloud.");
            ApplyCloudBlob(runtime);
            return;
        }
        if (order < 0) {
            Log("Auto-resolve: local ahead → keep local.");
            UploadNow();
            return;
        }
    }
    // A lost sync state reads as 0 too, but the local save was loaded, not made afresh: the times decide.
    if (LastSynced() == 0 && !syncStateLost) {
        Log("Auto-resolve: progress tie + local never synced (lastSynced=0) → apply cloud (local treated as fresh "
            "reinstall).");
        ApplyCloudBlob(runtime);
        return;
    }
    const std::int64_t cloudTime = meta ? CloudTimeMs(*meta) : 0;
    if (cloudTime > LocalFileUnixTimeMs()) {
        Log("Auto-resolve: progress tie → cloud newer → apply cloud.");
        ApplyCloudBlob(runtime);
    } else {
        Log("Auto-resolve: progress tie → local newer/equal → keep local.");
        UploadNow();
    }
}

CloudMeta CloudSaveManager::BuildMeta() {
    CloudMeta meta;
    const engine::DateTime now = engine::DateTime::UtcNow();
    meta.unixTime = now.ToUnixTimeSeconds();
    meta.unixTimeMs = UnixMs(now);
    meta.deviceName = engine::SystemInfo::deviceName();
    if (const DB_PlayerProgress* p = Progress()) {
        meta.hasProgress = true;
        meta.timelineIndex = p->CurrentTimelineIndex();
        meta.eraIndex = p->CurrentEraIndex();
        meta.levelIndex = p->CurrentLevelIndex();
        meta.prestige = p->PrestigeLevel();
        meta.progressSummary =
            fmt::format("Çağ {} · Bölüm {} · Prestij {}", meta.eraIndex, meta.levelIndex, meta.prestige);
    } else {
        meta.progressSummary = "İlerleme";
    }
    return meta;
}

void CloudSaveManager::UploadNow() {
    if (!cloudEnabled) return;
    if (!cloudValuesLoaded) {
        Log("UploadNow skipped: cloud values not loaded yet (staying dirty, will flush after cloud loads).");
        return;
    }
    if (!CloudSave::IsSignedIn()) {
        Log("UploadNow skipped: cloud not usable yet (staying dirty, will retry).");
        return;
    }
    if (cloudCopyHeld) {
        Log("UploadNow skipped: the cloud copy holds rows this game cannot keep; it is not uploaded over.");
        return;
    }
    // The game will not save over the local file because memory lacks some of it: nor over the cloud.
    if (const std::string& blocked = PlayerDataSo::SaveBlockedReason(); !blocked.empty()) {
        Log("UploadNow skipped: the local save is not written (" + blocked + "); the cloud copy is kept.");
        return;
    }
    const int s = LastSynced();
    const int v = CloudVersion();
    if (LocalStartedFresh() && v > 0) {
        Log("UploadNow skipped: the local save started fresh because there was none to read; the cloud copy is "
            "kept.");
        return;
    }
    const std::string bytes = PlayerDataSo::GetSaveBytes();
    const std::string text = CloudSaveCodec::EncodeBase64(bytes);
    if (s == v && text == CloudSave::GetString(KEY_BLOB, "0")) {
        MarkClean();
        Log("UploadNow skipped: local already matches synced cloud copy.");
        return;
    }
    const int version = NextCloudVersion();
    CloudSave::SetString(KEY_BLOB, text);
    CloudSave::SetInt(KEY_VERSION, version);
    CloudSave::SetString(KEY_META, BuildMeta().ToJson());
    pendingUploadVersion = version;
    pendingUploadLocalVersion = PlayerPrefs::GetInt(PREF_LOCAL_VERSION, 0);
    Log(fmt::format("Cloud upload requested at version {} ({} bytes).", version, bytes.size()));
    if (quitting) CloudSave::SaveNow();
    else CloudSave::Save();
}

bool CloudSaveManager::ApplyCloudBlob(bool runtime) {
    const std::string text = CloudSave::GetString(KEY_BLOB, "0");
    if (text.empty()) {
        LogError("ApplyCloudBlob called but SaveBlob is empty.");
        return false;
    }
    std::string why;
    const std::optional<std::string> bytes = CloudSaveCodec::DecodeBase64(text, &why);
    if (!bytes) {
        LogError("Cloud blob is not valid base64: " + why);
        // The next upload writes over it: the cloud side's file is kept first.
        CloudSave::RefuseValue(KEY_BLOB, "not Base64 text: " + why);
        return false;
    }
    // The local save the cloud copy replaces is kept beside it first.
    std::string replaced;
    if (PlayerDataSo::FileExists()) {
        replaced = PlayerDataSo::CopySaveAside("replaced", &why);
        if (replaced.empty()) {
            LogError("The local save could not be copied aside (" + why +
                     "), so the cloud copy does not replace it; the local save is kept.");
            return false;
        }
    }
    tabledb::MergeReport report;
    std::string refusal;
    try {
        report = PlayerDataSo::LoadFromBytes(*bytes, true);
    } catch (const std::exception& e) {
        refusal = std::string("Cloud blob is not valid save data; the local save is kept: ") + e.what();
    }
    const bool notSaveData = !refusal.empty();
    // A copy from a game with more content (a newer version) would lose those rows here, and the
    // next upload would take them from the cloud too: it stays there untouched instead.
    if (refusal.empty() && !report.lostRows.empty()) {
        cloudCopyHeld = true;
        refusal = fmt::format(
            "The cloud copy holds rows this game's content does not have ({}); it is not applied and not "
            "uploaded over, so that progress is not lost. The local save is kept; update the game to use the "
            "cloud copy.",
            Core::Utilities::StringExtensions::JoinItems(report.lostRows));
    }
    if (!refusal.empty()) {
        LogError(refusal);
        // The next upload writes over what does not load: the cloud side's file is kept first.
        if (notSaveData) CloudSave::RefuseValue(KEY_BLOB, "not save data this game can load");
        std::error_code ec;
        if (!replaced.empty()) fs::remove(replaced, ec);
        return false;
    }
    cloudCopyHeld = false;  // a later copy this game can hold replaced it
    if (!report.refusedValues.empty()) {
        // The next save and upload drop what was refused: the copy goes aside first, as a file's does.
        const std::string aside = engine::AsidePath(PlayerDataSo::SavePath(), "cloud-refused");
        std::string error;
        const bool kept = engine::WriteFileAtomically(aside, *bytes, &error);
        LogError(fmt::format(
            "The cloud copy had {} value(s) that could not be used ({}); they keep their "
            "previous values, and {}.",
            report.refusedValues.size(), Core::Utilities::StringExtensions::JoinItems(report.refusedValues),
            kept ? "the cloud copy was kept as " + aside : "the cloud copy could not be kept aside (" + error + ")"));
        if (kept) PlayerDataSo::KeepNewestCopies("cloud-refused", kKeptReplacedSaves);
    }
    if (!replaced.empty()) {
        Log("The local save was kept as " + replaced + " before the cloud copy replaced it.");
        PlayerDataSo::KeepNewestCopies("replaced", kKeptReplacedSaves);
    }
    applyingCloud = true;
    try {
        MigrationManager::RunMigrationsNoSave();
    } catch (const std::exception& e) {
        LogError(std::string("Error in RunMigrationsNoSave: ") + e.what());
    }
    const bool written = PlayerDataSo::SaveToFile();
    applyingCloud = false;
    const int version = CloudVersion();
    if (!written) {
        // The copy is in memory only: the next save writes it and, being dirty, uploads it.
        LogError(
            fmt::format("Applied cloud blob at version {} but the local save could not be written; the sync "
                        "is not recorded.",
                        version));
        PlayerPrefs::SetInt(PREF_LOCAL_DIRTY, 1);
        PlayerPrefs::Save();
        if (runtime) CloudDataApplied().Invoke();
        return true;
    }
    Core::Data::Remote::RemoteParameters::MarkPlayerSaveExists();

    PlayerPrefs::SetInt(PREF_LAST_SYNCED, version);
    MarkClean();
    CancelDebounce();
    PlayerPrefs::Save();
    Log(fmt::format("Applied cloud blob at version {} ({} bytes).", version, bytes->size()));
    if (runtime) CloudDataApplied().Invoke();
    return true;
}

bool CloudSaveManager::LocalStartedFresh() const { return PlayerDataSo::StartedFresh() && !uploadCommitted; }

void CloudSaveManager::MarkClean() {
    PlayerPrefs::SetInt(PREF_LOCAL_DIRTY, 0);
    dirtyMarkSaved = false;
}

// The dirty mark reaches the disk before the save it marks, so a kill right after the save still
// finds the local state marked; one write of the settings per sync, not per save.
void CloudSaveManager::OnLocalSaveStarting() {
    if (applyingCloud || !cloudEnabled) return;
    if (LocalDirty() && dirtyMarkSaved) return;
    PlayerPrefs::SetInt(PREF_LOCAL_DIRTY, 1);
    dirtyMarkSaved = PlayerPrefs::Save();
}

void CloudSaveManager::OnLocalSave() {
    if (applyingCloud) return;
    StampLocalFileTime();
    if (!cloudEnabled) return;
    PlayerPrefs::SetInt(PREF_LOCAL_DIRTY, 1);
    // Only told apart from the version an upload took, so past the largest int it starts again at 0.
    const int localVersion = PlayerPrefs::GetInt(PREF_LOCAL_VERSION, 0);
    PlayerPrefs::SetInt(PREF_LOCAL_VERSION, localVersion == INT32_MAX ? 0 : localVersion + 1);
    // A save made on the way out goes up at once: nothing runs later to send it.
    if (quitting) FlushDirty();
    else ScheduleUpload();
}

void CloudSaveManager::ScheduleUpload() {
    CancelDebounce();
    debounceCts = std::make_unique<tasks::CancellationTokenSource>();
    const int ms = static_cast<int>(uploadDebounceSeconds * 1000.f);
    DebouncedUpload(this, ms, debounceCts->Token(), [this] {
        if (debounceCts) {
            debounceCts->Dispose();
            debounceCts.reset();
        }
        UploadNow();
    }).Forget();
}

void CloudSaveManager::CancelDebounce() {
    if (!debounceCts) return;
    debounceCts->Cancel();
    debounceCts->Dispose();
    debounceCts.reset();
}

void CloudSaveManager::FlushDirty() {
    if (!initialized || !LocalDirty()) return;
    CancelDebounce();
    UploadNow();
    PlayerPrefs::Save();
}

void CloudSaveManager::OnApplicationPause(bool paused) {
    if (paused) FlushDirty();
}

void CloudSaveManager::OnApplicationQuit() {
    quitting = true;
    FlushDirty();
}

void CloudSaveManager::SetCloudSaveEnabled(bool on) {
    cloudEnabled = on;
    PlayerPrefs::SetInt(PREF_USER_DISABLED, on ? 0 : 1);
    PlayerPrefs::Save();  // the player's choice holds at the next launch
    if (!on) {
        CancelDebounce();
        Log("Cloud save turned off → uploads paused.");
        return;
    }
    if (!initialized) {
        InitializeCloudSubsystem();
        StartCoroutine(DOResolveCloudSync());
    } else if (LocalDirty()) {
        UploadNow();
    }
}

CloudSaveManager::ESyncDecision CloudSaveManager::RunSyncCheck() {
    const ESyncDecision decision = Evaluate();
    Log("Manual sync check decision: " + std::string(DecisionName(decision)));
    ApplyDecision(decision, true);
    return decision;
}

void CloudSaveManager::ClearLocalSyncState() {
    for (std::string_view key : {PREF_LAST_SYNCED, PREF_LOCAL_DIRTY, PREF_LOCAL_VERSION, PREF_USER_DISABLED})
        PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
    Log("Local sync state cleared.");
}

void CloudSaveManager::WipeCloudSaveForTesting(bool alsoDeleteLocalFile) {
    PlayerDataSo::SetSavingSuspended(true);
    CancelDebounce();
    CloudSave::SetString(KEY_BLOB, "");
    CloudSave::SetString(KEY_META, "");
    CloudSave::SetInt(KEY_VERSION, 0);
    const bool pushed = CloudSave::IsSignedIn();
    if (pushed) CloudSave::Save();
    ClearLocalSyncState();
    pendingUploadVersion = -1;
    cloudValuesLoaded = false;
    launchResolved = false;
    if (alsoDeleteLocalFile) PlayerDataSo::DeleteSave();
    PlayerPrefs::Save();
    std::string text = fmt::format("Cloud save wiped for testing (pushedToCloud={}, deletedLocalFile={}). ",
                                   pushed ? "True" : "False", alsoDeleteLocalFile ? "True" : "False");
    if (!pushed)
        text +=
            "Not signed in: only the local copy of the cloud variables was cleared; a signed-in relaunch will push the "
            "empty state.";
    Log(text);
    engine::Application::Quit();
}

void CloudSaveManager::SubscribePromptTriggers() {
    if (_levelLoadListening.Active()) return;
    if (!_purchaseSub.Active())
        _purchaseSub = Components::Shop::ShopManager::ActionShopItemPurchased().SubscribeScoped(
            [this](DB_ShopItem* item) { OnShopItemPurchasedPrompt(item); });
    DB_EventBus* key = DB_EventBus::E_OnLevelLoad();
    if (key == nullptr || !Core::Managers::EventManager::HasInstance()) return;
    _levelLoadListening =
        Core::Managers::EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
}

void CloudSaveManager::HandleOnLevelLoad(const Core::EventPayload*) {
    DB_CloudSaveSettings* settings = Settings();
    const DB_PlayerProgress* progress = Progress();
    if (!settings || !progress || settings->IsCloudSaveOn() || !settings->IsEnabled()) return;
    const int level = progress->ActualLevelIndex();
    // In 64 bits: the level count stops at INT_MAX, and the prompt still comes there.
    if (static_cast<std::int64_t>(level) + 1 < settings->PromptFirstLevel()) return;
    const int every = settings->PromptEveryNLevels() < 2 ? 1 : settings->PromptEveryNLevels();
    if (settings->LastPromptActualLevel() >= 0 && level - settings->LastPromptActualLevel() < every) return;
    // A prestige's presentation comes first, as it does for the offer popups: the prompt waits
    // for a later load.
    if (OfferPopup::OfferPopupManager::HasPendingPrestigeTutorial()) return;
    if (!TryShowPrompt()) return;
    settings->SetLastPromptActualLevel(level);
    PlayerDataSo::SaveToFile();
}

// The purchase prompt: once per save, after the first purchase paid with real money.
void CloudSaveManager::OnShopItemPurchasedPrompt(DB_ShopItem* _item) {
    DB_CloudSaveSettings* settings = Settings();
    if (!settings || settings->IsCloudSaveOn() || !settings->IsEnabled() || !settings->PromptOnPurchase() ||
        settings->PromptShownOnPurchase())
        return;
    if (_item == nullptr || _item->PriceCurrency() == nullptr ||
        !_item->PriceCurrency()->Equals(DB_Currency::E_RealMoney()))
        return;
    if (!TryShowPrompt()) return;
    settings->SetPromptShownOnPurchase(true);
    PlayerDataSo::SaveToFile();
}

bool CloudSaveManager::TryShowPrompt() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr) return false;
    if (game->GameState != GameManager::eGameState::MainMenu && game->GameState != GameManager::eGameState::Game)
        return false;
    const auto& show = ScreenHooks::ShowCloudSavePrompt();
    return show && show();
}

void CloudSaveManager::UnsubscribeAll() {
    for (engine::ScopedSubscription* s :
         {&_levelLoadListening, &_purchaseSub, &_saveSub, &_saveStartingSub, &_signedInSub, &_signInFailedSub,
          &_newValuesSub, &_saveCompleteSub, &_initCompleteSub, &_loadCompleteSub})
        s->Reset();
}

void CloudSaveManager::OnDestroy() {
    UnsubscribeAll();
    CancelDebounce();
}

}  // namespace Vexa::Game::Managers
