// Feeds arbitrary bytes as remote-config.json to the remote config's fetch and activation. A
// fetch of a JSON object (nested within the bound) must succeed and activate each of its keys
// as its text; anything else must fail the fetch, with the values active before left as they were.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/RemoteConfig.h"

namespace fs = std::filesystem;
using sdk::RemoteConfig;

namespace {

void Check(bool ok, const char* what) { fuzz::Check("remote_config_file", ok, what); }

engine::testing::Harness& H() {
    static engine::testing::Harness& h = *new engine::testing::Harness(fuzz::TempFolder("remote"));
    return h;
}

// True when the fetch succeeded; the activation runs either way.
bool FetchAndActivate() {
    engine::testing::Harness& h = H();
    tasks::Task<> settings = RemoteConfig::SetConfigSettingsAsync(8000, 0);
    h.StepUntil([&] { return settings.IsCompleted(); }, 5);
    tasks::Task<> fetch = RemoteConfig::FetchAsync();
    h.StepUntil([&] { return fetch.IsCompleted(); }, 60 * 20);
    Check(fetch.IsCompleted(), "the fetch never ended");
    const bool ok = fetch.IsCompletedSuccessfully();
    tasks::Task<bool> activate = RemoteConfig::ActivateAsync();
    h.StepUntil([&] { return activate.IsCompleted(); }, 5);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness& h = H();
    engine::App::ResetAll();
    engine::Application::SetPersistentDataPath(h.dataFolder().string());
    engine::Debug::SetEchoToStderr(false);
    const fs::path file = h.dataFolder() / std::string(RemoteConfig::FileName);

    // A good file first, so a refused one has active values to keep.
    std::ofstream(file, std::ios::trunc) << R"({"ConfigVer": "before"})";
    Check(FetchAndActivate(), "the good file was refused");

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const bool fetched = FetchAndActivate();
    nlohmann::json root;
    const bool object = engine::ParseJsonBounded(bytes, root) && root.is_object();
    Check(fetched == object, "the fetch took a file that is no JSON object, or refused one that is");
    if (!object) {
        Check(RemoteConfig::GetValue("ConfigVer").StringValue == "before", "a refused file changed the active values");
        return 0;
    }
    for (const auto& [key, value] : root.items()) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        Check(RemoteConfig::GetValue(key).StringValue == text, "a key of the file was not activated as its text");
    }
    return 0;
}
