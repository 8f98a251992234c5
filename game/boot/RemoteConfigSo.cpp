/*
 * Runs remote configuration at start-up as a coroutine that yields frame by frame while the SDK
 * works, then has RemoteParameters write the result into the tables. A failed or slow fetch is
 * only logged; activation follows regardless. The authoring half works on exportPreview:
 * GenerateExport refills it, ApplyAllToDb writes it back and TemplateExport renders it as text.
 */
#include "game/boot/RemoteConfigSo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/LogSystem.h"
#include "data/core/DB_GameSettings.h"
#include "data/shop/DB_AdSettings.h"
#include "game/boot/RemoteParameters.h"
#include "platform/engine/Time.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/RemoteConfig.h"

namespace Vexa::Core::Data::SO {
namespace {

using Core::Utilities::LogSystem;
using Remote::RemoteParameters;

// GetResult throws the task's stored exception again, which is how its text is obtained; a task
// that throws nothing yields the fallback text.
std::string FaultMessage(const tasks::Task<>& task) {
    try {
        task.GetResult();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "unknown error";
}

}  // namespace

engine::Routine RemoteConfigSo::DOInitialization() {
    LogSystem::Log(LOG_KEY, "Loading remote configuration");

    tasks::Task<> settings =
        sdk::RemoteConfig::SetConfigSettingsAsync(FETCH_TIMEOUT_MS, DebugFetch ? 0 : MIN_FETCH_INTERVAL_PROD_MS);
    while (!settings.IsCompleted()) co_yield nullptr;

    tasks::Task<> fetch = sdk::RemoteConfig::FetchAsync();
    const float started = engine::Time::realtimeSinceStartup();
    // Checked once per frame, so the wait can overrun by a frame: started at 2.0 s, it ends on the
    // first frame at or past 10.0 s. The fetch itself is not cancelled.
    while (!fetch.IsCompleted() && engine::Time::realtimeSinceStartup() - started < FETCH_BUDGET_SECONDS)
        co_yield nullptr;

    if (fetch.IsFaulted()) {
        LogSystem::LogWarning(LOG_KEY,
                              "Fetch failed: " + FaultMessage(fetch) + ", activating last cached/baked values");
    } else if (!fetch.IsCompleted()) {
        LogSystem::LogWarning(
            LOG_KEY, fmt::format("Fetch did not complete within {}s budget, activating last cached/baked values",
                                 FETCH_BUDGET_SECONDS));
    }

    tasks::Task<bool> activate = sdk::RemoteConfig::ActivateAsync();
    while (!activate.IsCompleted()) co_yield nullptr;

    // Reached after a failed or timed-out fetch too, so the flag does not mean that fresh values
    // arrived.
    RemoteParameters::SetRemoteAvailable(true);
    RemoteParameters::ApplyAll();
    // Read after ApplyAll, so the reported version is the one the row holds once remote values are
    // in.
    if (const DB_GameSettings* game = DB_GameSettings::GetEntity(std::string_view("Default")))
        sdk::ProductAnalytics::SetUserProperty("config_ver", game->RemoteConfigVersion());
    const DB_AdSettings* ads = DB_AdSettings::GetEntity(std::string_view("Default"));
    LogSystem::Log(LOG_KEY, fmt::format("Remote Config applied. LastFetchStatus={} LastFetchTime={}. Ad Free Days: {}",
                                        sdk::RemoteConfig::StatusName(sdk::RemoteConfig::GetLastFetchStatus()),
                                        sdk::RemoteConfig::LastFetchTime().ToIsoString(), ads ? ads->AdFreeDays() : 0));
}

void RemoteConfigSo::GenerateExport() {
    exportPreview.clear();
    for (auto& c : RemoteParameters::ExportGroups()) exportPreview.push_back({c.Key, c.Json});
}

int RemoteConfigSo::ApplyAllToDb() {
    int applied = 0;
    // Works on the preview as it stands; with an empty one nothing is applied and the log says 0
    // of 0.
    for (const RemoteParamPreview& p : exportPreview)
        if (RemoteParameters::ApplyOne(p.Key, p.Json)) ++applied;
    LogSystem::Log(LOG_KEY, fmt::format("Applied {} of {} groups to the database; save the table database to keep them",
                                        applied, exportPreview.size()));
    return applied;
}

std::string RemoteConfigSo::TemplateExport() {
    if (exportPreview.empty()) GenerateExport();
    std::string out = "{\n";
    for (std::size_t i = 0; i < exportPreview.size(); ++i) {
        const RemoteParamPreview& p = exportPreview[i];
        // Json is already JSON text, and dumping it again makes it a quoted string: {"Units":[]}
        // becomes "{\"Units\":[]}".
        out += "  " + nlohmann::json(p.Key).dump() +
               ": { \"defaultValue\": { \"value\": " + nlohmann::json(p.Json).dump() + " } }" +
               (i + 1 < exportPreview.size() ? "," : "") + "\n";
    }
    out += "}\n";
    LogSystem::Log(LOG_KEY, fmt::format("Template export built with {} keys", exportPreview.size()));
    return out;
}

}  // namespace Vexa::Core::Data::SO
