/*
 * Builds the entries of the debug panel and carries out what they do: showing live values, editing
 * settings, and driving the cloud save, level, wallet, notification, ad and offer popup code. A
 * start-up hook waits for a scene load, creates the one current object if there is none, and hands
 * its entries to the panel as closures. The level and currency entries capture that object and
 * share its chosen level, currency and amount, so it must live as long as the panel can call them.
 * The remaining entries built here need no object and look up the manager or data row they use at
 * each call, because it may appear after the panel was filled.
 */
#include "game/boot/DebugOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "game/boot/CloudSaveCodec.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/GameManager.h"
#include "game/boot/NotificationManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteConfigSo.h"
#include "game/boot/RemoteParameters.h"
#include "game/boot/WalletManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/gear/GearDebugOptions.h"
#include "game/meta/heroes/HeroDebugOptions.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopDebugOptions.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/RemoteConfig.h"
#include "services/ads/AdManager.h"
#include "services/adtest/UIScreenAdTest.h"
#include "services/analytics/SegmentTracker.h"
#include "services/attribution/AdjustManager.h"

namespace Vexa::Game {

using Components::RunnerLevel::LevelManager;
using Core::Utilities::LogSystem;
using Managers::CloudSaveManager;
using Managers::NotificationManager;
using Managers::WalletManager;
using sdk::DebugOption;
using sdk::DebugOptionKind;

namespace {

// The current object lives in process state and is owned here. The static flag's initialiser
// registers the reset hook once, however often Slot is called. The hook empties the pointer but
// leaves the slot itself in place, so Current() returns null after a reset until Register runs
// again.
std::unique_ptr<DebugOptions>& Slot() {
    static auto& current = engine::ProcessState::Make<std::unique_ptr<DebugOptions>>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] { Slot().reset(); });
        return true;
    }();
    (void)hooked;
    return current;
}

// Leaves out as it was unless the whole text is a number.
bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    // Both checks below are needed: from_chars stops at the first character that is no digit, so
    // "12a" yields 12 without an error and only the end test refuses it. Empty text, a leading
    // space or plus sign, and a number too large for an int are refused too. "-5" is accepted, so
    // the actions that use the number check its range themselves.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// These are the same two words that the ad switches accept as input, so a shown value can be typed
// back unchanged.
std::string Bool(bool value) { return value ? "true" : "false"; }

// The "Currency" edit searches this table by name. A type that is missing here cannot be chosen in
// the panel, even when CurrencyName and ResolveCurrency know it, so a new currency must be added
// in all three places.
constexpr DebugOptions::DebugCurrencyType kCurrencies[] = {
    DebugOptions::DebugCurrencyType::Cash,
    DebugOptions::DebugCurrencyType::Diamond,
    DebugOptions::DebugCurrencyType::Energy,
    DebugOptions::DebugCurrencyType::Water,
    DebugOptions::DebugCurrencyType::Gold,
    DebugOptions::DebugCurrencyType::SilverCoin,
    DebugOptions::DebugCurrencyType::Prestige,
    DebugOptions::DebugCurrencyType::SkipIt,
    DebugOptions::DebugCurrencyType::GiantHuntTicket,
};

// The three helpers below fill DebugOption by position, ending in getter, setter and action. Each
// leaves the callbacks its kind does not use empty; a field added to or moved within DebugOption
// has to be followed in all three.
DebugOption Value(std::string category, std::string name, std::function<std::string()> get) {
    return {std::move(category), std::move(name), DebugOptionKind::Value, 0, std::move(get), {}, {}};
}
DebugOption Button(std::string category, std::string name, std::function<void()> invoke) {
    return {std::move(category), std::move(name), DebugOptionKind::Button, 0, {}, {}, std::move(invoke)};
}
DebugOption Edit(std::string category, std::string name, std::function<std::string()> get,
                 std::function<bool(std::string_view)> set) {
    return {std::move(category), std::move(name), DebugOptionKind::Edit, 0, std::move(get), std::move(set), {}};
}

}  // namespace

// The new object goes into the slot before its options are built, because some closures keep its
// address. The unique_ptr holds that address steady. Calling this again destroys the earlier
// object, which is why the scene handler asks Current() first.
DebugOptions* DebugOptions::Register() {
    Slot() = std::make_unique<DebugOptions>();
    sdk::DebugPanel::AddOptions(LOG_TAG, Slot()->BuildOptions());
    return Slot().get();
}

// Never creates the object: null before the first registration and after a reset.
DebugOptions* DebugOptions::Current() { return Slot().get(); }

// Registration waits for a loaded scene rather than running in the start-up hook itself. The
// subscription sits in a shared pointer because the handler must reach it, yet it is assigned only
// after the handler has been made.
void DebugOptions::InstallRegistration() {
    engine::App::AddStartupHook([] {
        // Once: the handler drops its own subscription (the raise runs on a snapshot).
        auto subscription = std::make_shared<engine::ScopedSubscription>();
        *subscription = engine::SceneManager::sceneLoaded().SubscribeScoped([subscription](engine::Scene&) {
            // Dropped before registering, so later scene loads do not come back here. An object
            // that other code registered earlier is kept.
            subscription->Reset();
            if (!Current()) Register();
        });
    });
}

// The names serve as input as well as labels: the "Currency" edit compares typed text with them
// exactly. Renaming one changes what has to be typed.
std::string_view DebugOptions::CurrencyName(DebugCurrencyType type) {
    switch (type) {
        case DebugCurrencyType::Cash: return "Cash";
        case DebugCurrencyType::Diamond: return "Diamond";
        case DebugCurrencyType::Energy: return "Energy";
        case DebugCurrencyType::Water: return "Water";
        case DebugCurrencyType::Gold: return "Gold";
        case DebugCurrencyType::SilverCoin: return "SilverCoin";
        case DebugCurrencyType::Prestige: return "Prestige";
        case DebugCurrencyType::SkipIt: return "SkipIt";
        case DebugCurrencyType::GiantHuntTicket: return "GiantHuntTicket";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    // ResolveCurrency answers null for the same value, so no wallet operation runs on it.
    return "Cash";
}

// Maps the panel's own enumeration to the data row at each call and keeps no pointer between
// calls. Callers test the result for null before they use it.
DB_Currency* DebugOptions::ResolveCurrency(DebugCurrencyType type) {
    switch (type) {
        case DebugCurrencyType::Cash: return DB_Currency::E_Cash();
        case DebugCurrencyType::Diamond: return DB_Currency::E_Diamond();
        case DebugCurrencyType::Energy: return DB_Currency::E_Energy();
        case DebugCurrencyType::Water: return DB_Currency::E_Water();
        case DebugCurrencyType::Gold: return DB_Currency::E_Gold();
        case DebugCurrencyType::SilverCoin: return DB_Currency::E_SilverCoin();
        case DebugCurrencyType::Prestige: return DB_Currency::E_Prestige();
        case DebugCurrencyType::SkipIt: return DB_Currency::E_SkipIt();
        case DebugCurrencyType::GiantHuntTicket: return DB_Currency::E_GiantHuntTicket();
    }
    return nullptr;
}

void DebugOptions::SetSelectedCurrency(DebugCurrencyType type) {
    selectedCurrency = type;
    sdk::DebugPanel::NotifyChanged("CurrentBalance");
}

// The level is rebuilt by the level manager; without one the new index applies at the next load.
void DebugOptions::GoToLevel() {
    // The panel's level counts from 1 while the stored index counts from 0: level 1 becomes index
    // 0. Zero and negative entries, which the edit accepts, stop here before any progress is
    // changed.
    if (level < 1) {
        LogSystem::LogError(LOG_TAG, "Level out of range");
        return;
    }
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) {
        // The overall counter moves with the jump, so the main screen's level label shows the new level.
        const std::int64_t shift = std::int64_t{level - 1} - progress->CurrentLevelIndex();
        progress->SetCurrentLevelIndex(level - 1);
        // The sum is made in 64 bits and then clamped, so a large jump cannot overflow an int and
        // a jump back cannot go below zero: a counter of 2 with a shift of -5 ends at 0.
        progress->SetActualLevelIndex(
            static_cast<int>(std::clamp<std::int64_t>(progress->ActualLevelIndex() + shift, 0, INT32_MAX)));
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->ReloadLevel();
}

// "0" stands for four cases: an unresolved currency, no wallet, no balance row, and a real balance
// of zero. The text alone does not show that a row exists.
std::string DebugOptions::CurrentBalance() const {
    DB_Currency* currency = ResolveCurrency(selectedCurrency);
    WalletManager* wallet = WalletManager::Instance();
    if (currency == nullptr || wallet == nullptr) return "0";
    const DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    return balance != nullptr ? std::to_string(balance->Amount()) : "0";
}

void DebugOptions::AddCurrency() { RunCurrencyOperation(eCurrencyOperation::Add); }
void DebugOptions::SpendCurrency() { RunCurrencyOperation(eCurrencyOperation::Spend); }
void DebugOptions::SetBalance() { RunCurrencyOperation(eCurrencyOperation::Set); }

// Common path of the three currency buttons. The checks run in order (wallet, currency, amount,
// balance row), and each logs its reason and returns before the wallet is asked to change
// anything.
void DebugOptions::RunCurrencyOperation(eCurrencyOperation operation) {
    WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) {
        LogSystem::LogError(LOG_TAG, "WalletManager instance not found!");
        return;
    }
    DB_Currency* currency = ResolveCurrency(selectedCurrency);
    if (currency == nullptr) {
        LogSystem::LogError(LOG_TAG, "Selected currency could not be resolved.");
        return;
    }
    // Zero is treated differently by operation: adding or spending 0 is refused, while setting a
    // balance to 0 is allowed and empties it. Negative amounts are refused for all three.
    if (operation != eCurrencyOperation::Set && currencyAmount <= 0) {
        LogSystem::LogError(LOG_TAG, "Amount must be greater than zero.");
        return;
    }
    if (operation == eCurrencyOperation::Set && currencyAmount < 0) {
        LogSystem::LogError(LOG_TAG, "Amount cannot be negative.");
        return;
    }
    // The wallet refuses a currency without a balance row by throwing: say so here instead.
    if (wallet->GetBalance(currency) == nullptr) {
        LogSystem::LogError(LOG_TAG, "Selected currency '" + std::string(CurrencyName(selectedCurrency)) +
                                         "' has no balance row; nothing changed.");
        return;
    }
    switch (operation) {
        case eCurrencyOperation::Add:
            wallet->AddBalance(currency, currencyAmount, "Debugger", "Debugger", nullptr, 5, false);
            break;
        case eCurrencyOperation::Spend:
            wallet->SpendBalance(currency, currencyAmount, "Debugger", "Debugger", nullptr);
            break;
        case eCurrencyOperation::Set: wallet->SetBalance(currency, currencyAmount); break;
    }
    sdk::DebugPanel::NotifyChanged("CurrentBalance");
}

// Without a cloud save manager the three sync keys go; the user's own switch stays.
void DebugOptions::ClearLocalSyncState() {
    // A deleted key reads as its default afterwards, so the panel shows a last synced version of 0
    // and a dirty mark of false. This reaches only the stored preferences; a live manager also has
    // state in memory, which is why the button prefers the manager's own method.
    engine::PlayerPrefs::DeleteKey(LastSyncedCloudVersionKey);
    engine::PlayerPrefs::DeleteKey(LocalDirtyKey);
    engine::PlayerPrefs::DeleteKey(LocalVersionKey);
    engine::PlayerPrefs::Save();
    LogSystem::Log("CloudSaveDebug", "Local sync state cleared.");
}

// The action runs before this returns, and only with a live manager. Callers put their log lines
// inside the action, so a missing manager gives the error alone and no message that something was
// scheduled.
void DebugOptions::WithNotifications(const std::function<void(NotificationManager&)>& action) {
    NotificationManager* manager = NotificationManager::Instance();
    if (manager == nullptr) {
        LogSystem::LogError(LOG_TAG, "NotificationManager instance not found!");
        return;
    }
    action(*manager);
}

namespace {

constexpr std::string_view CloudDebugTag = "CloudSaveDebug";

// Runs action with the cloud save manager, or warns that there is none.
bool WithCloud(const std::function<void(CloudSaveManager&)>& action) {
    // True means that the action was run, not that it had an effect.
    CloudSaveManager* cloud = CloudSaveManager::Instance();
    if (cloud == nullptr) {
        LogSystem::LogWarning(CloudDebugTag, "CloudSaveManager not available.");
        return false;
    }
    action(*cloud);
    return true;
}

// "yyyy-MM-dd HH:mm:ssZ", the universal sortable form.
std::string UniversalSortable(const engine::DateTime& time) {
    // The fields are written as they stand and no time zone is converted, so the time passed in
    // must already be UTC for the closing Z to be true. Padding to fixed widths, 3 as 03, makes
    // the order of the texts the order of the times.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", time.Year(), time.Month(), time.Day(), time.Hour(),
                       time.Minute(), time.Second());
}

std::string Dash(const std::string& value) { return value.empty() ? "-" : value; }

void FinishLevel(LevelManager::eFinishState state) {
    if (LevelManager* levels = LevelManager::Instance()) levels->FinishLevel(state);
    else LogSystem::LogWarning(DebugOptions::LOG_TAG, "LevelManager instance not found!");
}

}  // namespace

// A missing manager and a record that has not arrived give the same "not yet" text, so the panel
// row always has something to show.
std::string DebugOptions::AttributionRecordText() {
    Managers::AdjustManager* adjust = Managers::AdjustManager::Instance();
    if (adjust == nullptr || !adjust->UserAttributionData.AdjustAttribution) return "(attribution henüz gelmedi)";
    const sdk::AttributionRecord& r = *adjust->UserAttributionData.AdjustAttribution;
    // A record can exist with nothing in it, and that also counts as not arrived. JsonResponse is
    // tested but not printed: a record holding only that passes this check and shows a dash for
    // each field below.
    if (r.Network.empty() && r.Campaign.empty() && r.Adgroup.empty() && r.Creative.empty() && r.TrackerName.empty() &&
        r.ClickLabel.empty() && r.JsonResponse.empty())
        return "(attribution henüz gelmedi)";
    return "network=" + Dash(r.Network) + "\ncampaign=" + Dash(r.Campaign) + "\nadgroup=" + Dash(r.Adgroup) +
           "\ncreative=" + Dash(r.Creative) + "\ntracker=" + Dash(r.TrackerName) +
           "\nclick_label=" + Dash(r.ClickLabel);
}

// A copy of the player one level and 100000 of every currency ahead goes to the cloud; the
// local data stays as it was and is marked changed, so the next sync check has to decide.
void DebugOptions::SeedDivergentCloudSave() {
    if (Core::Data::PlayerDataSo::Instance() == nullptr) {
        LogSystem::LogWarning(CloudDebugTag, "PlayerDataSo not available.");
        return;
    }
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) {
        LogSystem::LogWarning(CloudDebugTag, "PlayerProgress row \"Default\" not available.");
        return;
    }
    // Taken before the first change, because these bytes are the way back to the player's real
    // state. From here until LoadFromBytes the live rows hold the seeded values, so a new early
    // return in between would leave the player with them.
    const std::string original = Core::Data::PlayerDataSo::GetSaveBytes();
    // Both increases saturate: a value already at its maximum stays there instead of wrapping to a
    // negative one. With level index 12 and 500 of a currency, the cloud copy gets 13 and 100500
    // while the local data ends at 12 and 500 again.
    progress->SetCurrentLevelIndex(Core::Utilities::IntExtensions::NextSaturated(progress->CurrentLevelIndex()));
    DB_CurrencyBalance::ForEachEntity([](DB_CurrencyBalance* row) {
        row->SetAmount(Core::Utilities::LongExtensions::SaturatingAdd(row->Amount(), 100000));
    });
    const std::string seeded = Core::Data::PlayerDataSo::GetSaveBytes();
    // Built while the rows are still changed, as is the meta below, so that both describe the
    // seeded copy and not the local one.
    const std::string summary = fmt::format("Çağ {} · Bölüm {} · Prestij {}", progress->CurrentEraIndex(),
                                            progress->CurrentLevelIndex(), progress->PrestigeLevel());

    // Meant to lie past both the cloud's version and the last synced one, so the seeded copy
    // counts as newer: with the cloud at 4 and the last sync at 6 it is 7.
    const int version = CloudSaveManager::NextCloudVersion();
    Managers::CloudMeta meta = CloudSaveManager::BuildMeta();
    meta.unixTime = engine::DateTime::UtcNow().ToUnixTimeSeconds();
    meta.deviceName = "Cloud Test (seeded)";
    meta.progressSummary = summary;
    // Blob, version and meta describe one copy and are set together before the single Save.
    // Changing one without the others would let the sync check judge a copy by another copy's
    // data.
    sdk::CloudSave::SetString(CloudSaveManager::KEY_BLOB, Managers::CloudSaveCodec::EncodeBase64(seeded));
    sdk::CloudSave::SetInt(CloudSaveManager::KEY_VERSION, version);
    sdk::CloudSave::SetString(CloudSaveManager::KEY_META, meta.ToJson());
    sdk::CloudSave::Save();

    // The local rows return to their original values first; only then is the dirty mark set. The
    // sync check at the end thus finds a newer cloud version beside a local state marked as
    // changed.
    Core::Data::PlayerDataSo::LoadFromBytes(original);
    engine::PlayerPrefs::SetInt(LocalDirtyKey, 1);
    engine::PlayerPrefs::Save();
    LogSystem::Log(CloudDebugTag, fmt::format("Seeded divergent cloud save. cloudVer={}, cloud='{}' (+100000 currency, "
                                              "+1 level). Local kept original.",
                                              version, summary));
    // Last, because it reads both sides prepared above. Without a manager the check is skipped
    // with a warning, but the seeded cloud values and the dirty mark remain.
    WithCloud([](CloudSaveManager& c) { c.RunSyncCheck(); });
}

// The light counterpart of seeding: only the version number and the dirty mark change, while the
// cloud's blob and meta keep whatever they held. Both values must be set before the sync check,
// since its decision depends on them.
void DebugOptions::SimulateConflict() {
    engine::PlayerPrefs::SetInt(LocalDirtyKey, 1);
    const int version = CloudSaveManager::NextCloudVersion();
    sdk::CloudSave::SetInt(CloudSaveManager::KEY_VERSION, version);
    engine::PlayerPrefs::Save();
    LogSystem::Log(CloudDebugTag, "Simulated conflict: localDirty=1, cloud SaveVersion=" + std::to_string(version));
    WithCloud([](CloudSaveManager& c) { c.RunSyncCheck(); });
}

// The fetch is a routine and needs a live object to run it, here the game manager. This returns
// once the routine is started, so the log line marks the start of the fetch and not its result.
// DebugFetch is set even when an instance is missing, and is not cleared here.
void DebugOptions::ForceFetchNow() {
    Core::Data::SO::RemoteConfigSo::DebugFetch = true;
    Core::Data::SO::RemoteConfigSo* remote = Core::Data::SO::RemoteConfigSo::Instance();
    Managers::GameManager* game = Managers::GameManager::Instance();
    if (remote == nullptr || game == nullptr) return;
    game->StartCoroutine(remote->DOInitialization());
    LogSystem::Log("RemoteConfigDebug", "Forced a Remote Config re-fetch (debug interval, bypasses throttling).");
}

// The engine has no memory profiler of its own: the snapshot lists the live objects of the
// loaded scenes by name, and the process's resident memory.
std::string DebugOptions::TakeMemorySnapshot() {
    // The name carries only the time of day, so 14:05:09 gives mem_140509.snap. A second snapshot
    // within the same second, or at that time on another day, replaces the earlier file.
    const engine::DateTime now = engine::DateTime::Now();
    const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) /
                                       fmt::format("mem_{:02}{:02}{:02}.snap", now.Hour(), now.Minute(), now.Second());
    LogSystem::Log("MemSnapshot", "Capture istendi: " + path.string());
    bool ok = false;
    {
        std::ofstream out(path);
        if (out) {
            // This file exists on Linux and Android. Elsewhere the stream does not open, the loop
            // ends at once and the snapshot simply lacks the memory lines. VmRSS is the resident
            // memory now, VmHWM its peak.
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0) out << line << "\n";
            int objects = 0;
            // Every object of the loaded scenes, shown or not (a game object is no component, so a
            // type query for it finds none).
            engine::SceneManager::ForEachObject(true, [&](engine::GameObject* object) {
                // One line per object, repeats included: a name that appears 40 times means 40
                // live objects, which helps when comparing two snapshots.
                out << object->name() << "\n";
                ++objects;
                return true;
            });
            out << "objects: " << objects << "\n";
            // What is still buffered goes out at the close: a full disk shows only there.
            out.close();
            // Stream errors stick, so this one test covers the earlier writes as well as the
            // close. A file that could not be opened never gets here and leaves ok false.
            ok = !out.fail();
        }
    }
    if (ok) LogSystem::Log("MemSnapshot", "OK: " + path.string());
    else LogSystem::LogError("MemSnapshot", "FAILED: " + path.string());
    // The path is returned on failure too; only the log tells whether the file is complete.
    return path.string();
}

// The values are read when the panel calls the closures, not when the list is built. The version
// and preference rows therefore work without a manager, while the rows that need one show a
// fallback.
void DebugOptions::AddCloudSaveOptions(std::vector<DebugOption>& options) {
    const std::string cloud = "Cloud Save";
    options.push_back(Value(cloud, "Signed In", [] {
        const CloudSaveManager* manager = CloudSaveManager::Instance();
        return Bool(manager != nullptr && manager->IsSignedIn());
    }));
    options.push_back(Value(cloud, "Cloud Version", [] { return std::to_string(CloudSaveManager::CloudVersion()); }));
    options.push_back(Value(cloud, "Last Synced",
                            [] { return std::to_string(engine::PlayerPrefs::GetInt(LastSyncedCloudVersionKey, 0)); }));
    options.push_back(
        Value(cloud, "Local Dirty", [] { return Bool(engine::PlayerPrefs::GetInt(LocalDirtyKey, 0) == 1); }));
    // Evaluate is const and nothing is applied here, so looking at the row does not start a sync.
    // "Force Sync Check" is the entry that goes through RunSyncCheck.
    options.push_back(Value(cloud, "Decision (live)", [] {
        const CloudSaveManager* manager = CloudSaveManager::Instance();
        return manager != nullptr ? std::string(CloudSaveManager::DecisionName(manager->Evaluate()))
                                  : std::string("(no manager)");
    }));
    options.push_back(Button(cloud, "Force Upload", [] { WithCloud([](CloudSaveManager& c) { c.UploadNow(); }); }));
    options.push_back(
        Button(cloud, "Force Download", [] { WithCloud([](CloudSaveManager& c) { c.ForceDownload(); }); }));
    options.push_back(
        Button(cloud, "Force Sync Check", [] { WithCloud([](CloudSaveManager& c) { c.RunSyncCheck(); }); }));
    // The manager is preferred because it holds sync state in memory beside the stored keys. The
    // static function is the fallback and can only delete the keys.
    options.push_back(Button(cloud, "Clear Local Sync State", [] {
        if (CloudSaveManager* manager = CloudSaveManager::Instance()) {
            manager->ClearLocalSyncState();
            LogSystem::Log(CloudDebugTag, "Local sync state cleared.");
        } else {
            ClearLocalSyncState();
        }
    }));
    options.push_back(Button(cloud, "Wipe Cloud Save (keep local)", [] {
        WithCloud([](CloudSaveManager& c) { c.WipeCloudSaveForTesting(false); });
        LogSystem::Log(CloudDebugTag,
                       "Cloud save wiped (local kept). Relaunch to re-run the launch sync from a clean cloud.");
    }));
    // The argument is the difference between the two wipe buttons: true asks for the local save
    // file to be deleted as well, false keeps it.
    options.push_back(Button(cloud, "Wipe Cloud + Local (fresh install)", [] {
        WithCloud([](CloudSaveManager& c) { c.WipeCloudSaveForTesting(true); });
        LogSystem::Log(CloudDebugTag, "Cloud + local save wiped. Relaunch to simulate a true first install.");
    }));
    options.push_back(Button(cloud, "Seed Divergent Cloud Save", &DebugOptions::SeedDivergentCloudSave));
    options.push_back(Button(cloud, "Simulate Conflict", &DebugOptions::SimulateConflict));
}

void DebugOptions::AddRemoteConfigOptions(std::vector<DebugOption>& options) {
    // Comes from the settings row and not from the remote service, so it can be shown while remote
    // values are unavailable. It is empty when there is no row.
    options.push_back(Value("Remote Config", "Config Ver (applied)", [] {
        const DB_GameSettings* settings = DB_GameSettings::E_Default();
        return settings != nullptr ? settings->RemoteConfigVersion() : std::string();
    }));
    // Availability is asked first in this row and the next, so the service is not queried for a
    // status or a time before it has been activated.
    options.push_back(Value("Remote Config", "Last Fetch Status", [] {
        if (!Core::Data::Remote::RemoteParameters::RemoteAvailable())
            return std::string("(not activated / editor disabled)");
        return std::string(sdk::RemoteConfig::StatusName(sdk::RemoteConfig::GetLastFetchStatus()));
    }));
    options.push_back(Value("Remote Config", "Last Fetch Time", [] {
        if (!Core::Data::Remote::RemoteParameters::RemoteAvailable()) return std::string("-");
        return UniversalSortable(sdk::RemoteConfig::LastFetchTime());
    }));
    options.push_back(
        Value("Remote Config", "Segment Snapshot", [] { return Managers::SegmentTracker::DebugSnapshot(); }));
    options.push_back(Value("Remote Config", "Adjust Attribution (ua_*)", &DebugOptions::AttributionRecordText));
    options.push_back(Button("Remote Config", "Force Fetch Now", &DebugOptions::ForceFetchNow));
}

// Typing a level only stores the number; nothing moves until "GoToLevel" is pressed. Text that is
// no whole number makes the setter return false and keeps the old level.
void DebugOptions::AddLevelOptions(std::vector<DebugOption>& options) {
    const std::string levels = "Level Settings";
    options.push_back(Edit(
        levels, "Level", [this] { return std::to_string(level); },
        [this](std::string_view text) { return ParseInt(text, level); }));
    options.push_back(Button(levels, "GoToLevel", [this] { GoToLevel(); }));
    options.push_back(Button(levels, "CompleteLevel", [] { FinishLevel(LevelManager::eFinishState::Win); }));
    options.push_back(Button(levels, "FailLevel", [] { FinishLevel(LevelManager::eFinishState::Lose); }));
    options.push_back(Button(levels, "NextEra", [] {
        if (LevelManager* manager = LevelManager::Instance()) manager->TestFinishLevelAndLoadNextEra();
        else LogSystem::LogWarning(LOG_TAG, "LevelManager instance not found!");
    }));
    options.push_back(Button(levels, "Next Timeline", [] {
        if (LevelManager* manager = LevelManager::Instance()) manager->TestLoadNextTimeline();
        else LogSystem::LogWarning(LOG_TAG, "LevelManager instance not found!");
    }));
}

void DebugOptions::AddCurrencyOptions(std::vector<DebugOption>& options) {
    const std::string currency = "Currency Settings";
    options.push_back(Edit(
        currency, "Currency", [this] { return std::string(CurrencyName(selectedCurrency)); },
        [this](std::string_view text) {
            // The match is exact, including case: "Gold" selects the currency, "gold" is refused
            // and the selection stays.
            for (DebugCurrencyType type : kCurrencies)
                if (CurrencyName(type) == text) {
                    SetSelectedCurrency(type);
                    return true;
                }
            return false;
        }));
    // Any int is stored, negative ones too. Which amounts are valid depends on the operation, so
    // that test is left to RunCurrencyOperation.
    options.push_back(Edit(
        currency, "Amount", [this] { return std::to_string(currencyAmount); },
        [this](std::string_view text) { return ParseInt(text, currencyAmount); }));
    options.push_back(Value(currency, "Current Balance", [this] { return CurrentBalance(); }));
    options.push_back(Button(currency, "Add Currency", [this] { AddCurrency(); }));
    options.push_back(Button(currency, "Spend Currency", [this] { SpendCurrency(); }));
    options.push_back(Button(currency, "Set Balance", [this] { SetBalance(); }));
}

void DebugOptions::AddNotificationOptions(std::vector<DebugOption>& options) {
    const std::string notification = "Notification";
    options.push_back(Button(notification, "Send Test Notification", [] {
        WithNotifications([](NotificationManager& n) {
            n.SendTestNotification();
            LogSystem::Log(LOG_TAG, "Test notification scheduled – will fire in ~5 seconds.");
        });
    }));
    options.push_back(Button(notification, "Request Notification Permission", [] {
        WithNotifications([](NotificationManager& n) {
            n.RequestPermission();
            LogSystem::Log(LOG_TAG, "Notification permission request triggered.");
        });
    }));
    options.push_back(Button(notification, "Schedule All Notifications", [] {
        WithNotifications([](NotificationManager& n) {
            LogSystem::Log(LOG_TAG, "Manually triggering ScheduleAllNotifications...");
            n.ScheduleAllNotifications();
        });
    }));
    // Only two states are shown: whatever the manager does not report as granted reads "Denied".
    options.push_back(Button(notification, "Check Permission Status", [] {
        WithNotifications([](NotificationManager& n) {
            LogSystem::Log(LOG_TAG, fmt::format("Android Permission Status: {}",
                                                n.IsNotificationPermissionGranted() ? "Granted" : "Denied"));
        });
    }));
}

void DebugOptions::AddAdOptions(std::vector<DebugOption>& options) {
    using Core::Managers::AdManager;
    // Makes a getter and setter pair from two AdManager member functions, so the three switches
    // share one set of rules. The member pointers are captured by value because the closures
    // outlive this call. Without a manager the getter shows "false" and the setter refuses.
    const auto adSwitch = [](bool (AdManager::*get)() const, void (AdManager::*set)(bool)) {
        return std::make_pair(std::function<std::string()>([get] {
                                  const AdManager* ads = AdManager::Instance();
                                  return Bool(ads != nullptr && (ads->*get)());
                              }),
                              std::function<bool(std::string_view)>([set](std::string_view text) {
                                  AdManager* ads = AdManager::Instance();
                                  // Only the exact words are taken. "True" or "1" returns false
                                  // and leaves the switch as it was, rather than being read as
                                  // off.
                                  if (ads == nullptr || (text != "true" && text != "false")) return false;
                                  (ads->*set)(text == "true");
                                  return true;
                              }));
    };
    const auto testMode = adSwitch(&AdManager::IsTestModeEnabled, &AdManager::SetIsTestModeEnabled);
    options.push_back(Edit("Ad Settings", "Enable Test Mode", testMode.first, testMode.second));
    const auto inter = adSwitch(&AdManager::IsInterTestEnabled, &AdManager::SetIsInterTestEnabled);
    options.push_back(Edit("Ad Settings", "Enable Interstitials", inter.first, inter.second));
    const auto banners = adSwitch(&AdManager::IsBannerTestEnabled, &AdManager::SetIsBannerTestEnabled);
    options.push_back(Edit("Ad Settings", "Enable Banners", banners.first, banners.second));
    // Written out instead of using adSwitch because this value lives in the ad settings row and
    // not in the manager. The accepted words and the refusal without a target are the same.
    options.push_back(Edit(
        "Ad Settings", "Auto Bid System (Auction)",
        [] {
            const DB_AdSettings* ads = DB_AdSettings::E_Default();
            return Bool(ads != nullptr && ads->AutoBidSystem());
        },
        [](std::string_view text) {
            DB_AdSettings* ads = DB_AdSettings::E_Default();
            if (ads == nullptr || (text != "true" && text != "false")) return false;
            ads->SetAutoBidSystem(text == "true");
            return true;
        }));
    options.push_back(Button("Ad Settings", "Open Ad Test Screen", [] {
        using UI::Screens::AdTest::UIScreenAdTest;
        UIScreenAdTest* screen = UIScreenAdTest::Instance();
        if (screen == nullptr) {
            LogSystem::LogWarning(LOG_TAG, "UIScreenAdTest not found in scene.");
            return;
        }
        screen->Show(true);
    }));
    options.push_back(Button("Ad Settings", "Dump Auction Snapshot", [] {
        if (const AdManager* ads = AdManager::Instance()) LogSystem::Log(LOG_TAG, ads->GetAuctionSnapshot());
        else LogSystem::LogWarning(LOG_TAG, "AdManager instance not found!");
    }));
}

// The override is static, so these entries work before any popup manager exists. The first row
// reads the flag that the two buttons set and clear.
void DebugOptions::AddOfferPopupOptions(std::vector<DebugOption>& options) {
    using Managers::OfferPopup::OfferPopupManager;
    options.push_back(
        Value("Offer Popup", "Force Unlock Active", [] { return Bool(OfferPopupManager::ForceUnlockAllOffers()); }));
    options.push_back(Button("Offer Popup", "Unlock All Offer Popups", [] {
        OfferPopupManager::SetForceUnlockAllOffers(true);
        LogSystem::Log(LOG_TAG,
                       "All offer popups + Funds/GameSpeed buttons force-unlocked. Popups show on next level load.");
    }));
    options.push_back(Button("Offer Popup", "Restore Offer Popup Schedule", [] {
        OfferPopupManager::SetForceUnlockAllOffers(false);
        LogSystem::Log(LOG_TAG, "Offer popup / Funds / GameSpeed unlock schedule restored.");
    }));
}

// Called by Register on the object already in the slot, since the level and currency entries
// capture it. The groups are appended in the order of the calls.
std::vector<DebugOption> DebugOptions::BuildOptions() {
    std::vector<DebugOption> options;
    AddCloudSaveOptions(options);
    AddRemoteConfigOptions(options);
    AddLevelOptions(options);
    AddCurrencyOptions(options);
    AddNotificationOptions(options);
    AddAdOptions(options);
    AddOfferPopupOptions(options);
    options.push_back(Button("Debug", "Take_Memory_Snapshot", [] { TakeMemorySnapshot(); }));
    // The gear, hero and shop entries are built by their own modules and moved over, so their
    // closures are not copied. What those closures depend on is decided there and not by this
    // object.
    for (DebugOption& option : Components::Gear::BuildGearDebugOptions()) options.push_back(std::move(option));
    for (DebugOption& option : Components::Hero::BuildHeroPetVipDebugOptions()) options.push_back(std::move(option));
    for (DebugOption& option : Components::Shop::BuildShopDebugOptions()) options.push_back(std::move(option));
    return options;
}

}  // namespace Vexa::Game
