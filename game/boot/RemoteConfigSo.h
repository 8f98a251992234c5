// The remote-configuration asset: fetches and activates the remote values once per start-up,
// within a time budget, and then has RemoteParameters write them into the tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonSo.h"
#include "platform/engine/Routine.h"

namespace Vexa::Core::Data::SO {

struct RemoteParamPreview {
    std::string Key;
    std::string Json;
};

class RemoteConfigSo final : public Core::Utilities::SingletonSo<RemoteConfigSo> {
public:
    static constexpr std::string_view LOG_KEY = "RemoteConfigSo";
    static constexpr std::int64_t FETCH_TIMEOUT_MS = 8000;
    static constexpr std::int64_t MIN_FETCH_INTERVAL_PROD_MS = 3600000;
    static constexpr float FETCH_BUDGET_SECONDS = 8.0f;

    RemoteConfigSo() = default;

    // Set before the fetch: true (a test user) fetches anew at every start.
    inline static bool DebugFetch = false;

    // Start-up routine, frame-stepped: settings, fetch within the budget, activation, apply.
    engine::Routine DOInitialization();

    // Authoring: the preview of every group's export, and the console template built from it.
    void GenerateExport();
    int ApplyAllToDb();
    std::string TemplateExport();

    std::vector<RemoteParamPreview> exportPreview;
};

}  // namespace Vexa::Core::Data::SO
