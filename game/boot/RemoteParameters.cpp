/*
 * Reads each group's remote JSON, hands it to the group's Apply and records which keys took
 * effect. SetRemoteAvailable(true) has to come before ApplyAll, because ReadConfig answers empty
 * until then and each group would be skipped. The flag, the applied keys, the save check and the
 * misses already logged share one State, which ResetStatics returns to its start; the group and
 * key lists are built once and outlast a reset. The export functions go the other way and ask each
 * group for its JSON.
 */
#include "game/boot/RemoteParameters.h"

#include <filesystem>
#include <optional>
#include <set>

#include "core/LogSystem.h"
#include "platform/engine/DebugFileRotation.h"
#include "data/core/DB_GameSettings.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteListParams.h"
#include "game/boot/RemoteSettingsParams.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/RemoteConfig.h"

namespace Vexa::Core::Data::Remote {
namespace {

using Core::Utilities::LogSystem;

struct State {
    bool remoteAvailable = false;
    // Unset until the first question or mark, which is different from a known false.
    std::optional<bool> saveExisted;
    std::vector<std::string> applied;
    // Groups whose "no remote value" line this boot has already logged.
    std::set<std::string> reportedMissing;
};

// The first use also registers the reset hook, once per process. The hook calls ResetStatics,
// which clears the members of this same object, so references to it stay usable.
State& S() {
    static State& state = engine::ProcessState::Make<State>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] { RemoteParameters::ResetStatics(); });
        return true;
    }();
    (void)hooked;
    return state;
}

// This order is the order of ApplyAll, Keys and the exports. A group added here is reached by all
// of them and by ApplyOne with no other change.
std::vector<std::unique_ptr<RemoteParam>> MakeGroups() {
    std::vector<std::unique_ptr<RemoteParam>> groups;
    groups.push_back(std::make_unique<AdSettingsParam>());
    groups.push_back(std::make_unique<GameSettingsParam>());
    groups.push_back(std::make_unique<AdUnitsParam>());
    groups.push_back(std::make_unique<CurrencyParam>());
    groups.push_back(std::make_unique<DoubleRewardParam>());
    groups.push_back(std::make_unique<OfferPopupParam>());
    groups.push_back(std::make_unique<RunnerSettingsParam>());
    groups.push_back(std::make_unique<GateConfigParam>());
    groups.push_back(std::make_unique<SkillDamageConfigParam>());
    groups.push_back(std::make_unique<TestDevicesParam>());
    groups.push_back(std::make_unique<CloudSaveParam>());
    return groups;
}

}  // namespace

bool RemoteParameters::RemoteAvailable() { return S().remoteAvailable; }
void RemoteParameters::SetRemoteAvailable(bool available) { S().remoteAvailable = available; }

const std::vector<std::unique_ptr<RemoteParam>>& RemoteParameters::Groups() {
    static const std::vector<std::unique_ptr<RemoteParam>> groups = MakeGroups();
    return groups;
}

const std::vector<std::string>& RemoteParameters::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& g : Groups()) k.emplace_back(g->Key());
        return k;
    }();
    return keys;
}

// A remote value that is itself an empty string looks the same to callers as no remote value.
std::string RemoteParameters::ReadConfig(std::string_view key) {
    if (!RemoteAvailable()) return {};
    const sdk::RemoteConfig::ConfigValue value = sdk::RemoteConfig::GetValue(key);
    return value.Source == sdk::RemoteConfig::ValueSource::Remote ? value.StringValue : std::string();
}

void RemoteParameters::ApplyAll() {
    // Cleared so that AppliedKeys describes this pass alone; reportedMissing is kept, so a
    // repeated pass does not log the same misses again.
    S().applied.clear();
    for (const auto& group : Groups()) {
        const std::string key(group->Key());
        const std::string raw = ReadConfig(key);
        if (raw.empty()) {
            if (S().reportedMissing.insert(key).second)
                LogSystem::Log(LOG_KEY, "[" + key + "] no remote value, keeping baked-in defaults");
            continue;
        }
        // The catch sits inside the loop, so one failing group does not stop the next, and its key
        // is recorded only after Apply has returned.
        try {
            group->Apply(raw);
            S().applied.push_back(key);
            LogSystem::Log(LOG_KEY, "[" + key + "] applied");
        } catch (const std::exception& e) {
            LogSystem::LogWarning(LOG_KEY, "[" + key + "] apply failed, keeping defaults: " + e.what());
        }
    }
    // Runs even when no group was applied, so a stored version does not prove that each group took
    // its value.
    ApplyConfigVersion();
}

// Takes the text from the caller, so it works without remote availability. It changes neither
// AppliedKeys nor the configuration version.
bool RemoteParameters::ApplyOne(std::string_view key, std::string_view json) {
    RemoteParam* group = nullptr;
    for (const auto& g : Groups())
        if (g->Key() == key) {
            group = g.get();
            break;
        }
    const std::string k(key);
    if (!group) {
        LogSystem::LogWarning(LOG_KEY, "unknown remote config key '" + k + "'");
        return false;
    }
    if (json.empty()) {
        LogSystem::LogWarning(LOG_KEY, "[" + k + "] empty JSON, nothing applied");
        return false;
    }
    try {
        group->Apply(json);
        LogSystem::Log(LOG_KEY, "[" + k + "] applied to DB");
        return true;
    } catch (const std::exception& e) {
        LogSystem::LogWarning(LOG_KEY, "[" + k + "] apply failed, DB untouched: " + e.what());
        return false;
    }
}

void RemoteParameters::ApplyConfigVersion() {
    std::string version = ReadConfig(ConfigVersionKey);
    if (version.empty()) version = "default";
    if (DB_GameSettings* settings = DB_GameSettings::GetEntity(std::string_view("Default")))
        settings->SetRemoteConfigVersion(version);
    else LogSystem::LogWarning(LOG_KEY, "GameSettings row \"Default\" is missing; config version not stored");
    // The clipping affects the logged copy; the row gets the version as it was read.
    LogSystem::Log(LOG_KEY, "Config version: " + engine::ClipForEcho(version));
}

// Refers to the live list, which the next ApplyAll or ResetStatics empties; copy it to keep it.
const std::vector<std::string>& RemoteParameters::AppliedKeys() { return S().applied; }

// A group whose export throws is left out, so the result can be shorter than Keys() and must be
// matched by Key, not by index.
std::vector<RemoteParameters::ExportedConfig> RemoteParameters::ExportGroups() {
    std::vector<ExportedConfig> out;
    for (const auto& group : Groups()) {
        try {
            out.push_back({std::string(group->Key()), group->Export()});
        } catch (const std::exception& e) {
            LogSystem::LogWarning(LOG_KEY, "[" + std::string(group->Key()) + "] export failed: " + e.what());
        }
    }
    return out;
}

std::string RemoteParameters::ExportAll() {
    std::string out;
    for (const ExportedConfig& c : ExportGroups())
        out += "=== " + c.Key + "  (" + std::to_string(c.Json.size()) + " chars) ===\n" + c.Json + "\n\n";
    return out;
}

bool RemoteParameters::PlayerSaveExisted() {
    State& s = S();
    // The first answer is kept because a save written later in the run must not turn a new player
    // into a returning one. With the error_code overload a failed lookup does not throw; it counts
    // as no save.
    if (!s.saveExisted) {
        std::error_code ec;
        const auto path =
            std::filesystem::path(engine::Application::persistentDataPath()) / std::string(PlayerDataSo::SAVE_DATA_KEY);
        s.saveExisted = std::filesystem::exists(path, ec);
    }
    return *s.saveExisted;
}

// Replaces an earlier false, and when called before the first question it makes the file check
// unnecessary.
void RemoteParameters::MarkPlayerSaveExists() { S().saveExisted = true; }

void RemoteParameters::ResetStatics() {
    State& s = S();
    s.remoteAvailable = false;
    s.saveExisted.reset();
    s.applied.clear();
    s.reportedMissing.clear();
}

}  // namespace Vexa::Core::Data::Remote
