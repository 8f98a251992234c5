// Feeds arbitrary bytes as the cloud side's variables.json to the cloud save's load. A JSON
// object (nested within the bound) must load each variable's value; anything else must load
// nothing, be copied aside byte for byte, and take no save over it.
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
#include "platform/sdk/CloudSave.h"

namespace fs = std::filesystem;
using sdk::CloudSave;

namespace {

void Check(bool ok, const char* what) { fuzz::Check("cloud_variables", ok, what); }

// Made on first use and never deleted, so the harness is shared by all inputs and its destructor
// does not run among the other statics at exit.
engine::testing::Harness& H() {
    static engine::testing::Harness& h = *new engine::testing::Harness(fuzz::TempFolder("cloud"));
    return h;
}

}  // namespace

// Each input starts from a reset engine and an emptied cloud folder. A broken rule aborts through
// Check, so returning 0 means the input held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness& h = H();
    engine::App::ResetAll();
    engine::Application::SetPersistentDataPath(h.dataFolder().string());
    engine::Debug::SetEchoToStderr(false);
    CloudSave::SetLatency(0.f);
    const fs::path cloud = h.dataFolder() / "cloud";
    // Copies set aside for an earlier input would otherwise be counted below, where exactly one is
    // expected.
    fs::remove_all(cloud);
    fs::create_directories(cloud);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load starts.
    std::ofstream(cloud / "variables.json", std::ios::binary) << bytes;

    bool loaded = false;
    bool loadOk = false;
    // Subscribed before Initialize so that the completion cannot be missed.
    CloudSave::CloudLoadComplete().Subscribe([&](bool ok) {
        loaded = true;
        loadOk = ok;
    });
    CloudSave::Initialize(true, true, true);
    h.StepUntil([&] { return loaded; }, 60);
    // Unreadable bytes must also end in a successful load, just one that brings no variables.
    Check(loaded && loadOk, "the load did not complete");

    nlohmann::json root;
    const bool object = engine::ParseJsonBounded(bytes, root) && root.is_object();
    if (object) {
        for (const auto& [key, entry] : root.items()) {
            // In {"a":{"value":"1"},"b":{"value":2}} only a is checked; b has no string value and
            // is passed over.
            if (!entry.is_object() || !entry.contains("value") || !entry["value"].is_string()) continue;
            // The fallback is not empty, so a missing variable cannot pass for one that holds an
            // empty string.
            Check(CloudSave::GetString(key, "\x01") == entry["value"].get<std::string>(), "a variable did not load");
        }
        return 0;
    }
    int copies = 0;
    for (const auto& e : fs::directory_iterator(cloud)) {
        // Keeps names that start with the prefix; variables.json itself lacks the suffix and is
        // skipped.
        if (e.path().filename().string().rfind("variables.json.corrupt-", 0) != 0) continue;
        Check(fuzz::ReadFile(e.path()) == bytes, "the copy kept aside differs from the file");
        ++copies;
    }
    Check(copies == 1, "an unreadable file must be copied aside once");
    bool saved = false;
    // The reported result is ignored, as the test is whether the file's bytes stay the same.
    CloudSave::CloudSaveComplete().Subscribe([&](bool) { saved = true; });
    CloudSave::SetString("Probe", "x");
    CloudSave::Save();
    h.StepUntil([&] { return saved; }, 60);
    Check(fuzz::ReadFile(cloud / "variables.json") == bytes, "a save went over an unreadable cloud side");
    return 0;
}
