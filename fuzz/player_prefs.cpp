// Feeds arbitrary bytes to the settings file. Unreadable bytes must be moved aside untouched with
// the settings starting empty; readable ones must survive a save and load again without loss.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

const fs::path& Folder() {
    static const fs::path folder = fuzz::TempFolder("prefs");
    return folder;
}

// A reset puts the data folder back to its default, so point it at ours again after each.
void Reset() {
    engine::App::ResetAll();
    engine::Application::SetPersistentDataPath(Folder().string());
    engine::Debug::SetEchoToStderr(false);
}

void Check(bool ok, const char* what) { fuzz::Check("player_prefs", ok, what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder / "PlayerPrefs.json";
    std::ofstream(file, std::ios::binary) << bytes;

    Reset();
    PlayerPrefs::HasKey("probe");  // loads the file
    if (!fs::exists(file)) {
        // Refused: the bytes are kept aside as they were and nothing was read from them.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("PlayerPrefs.json", 0) != 0) continue;  // the log
            Check(fuzz::ReadFile(entry.path()) == bytes, "the file kept aside differs from the bytes read");
            ++kept;
        }
        Check(kept == 1, "a refused file must be kept aside exactly once");
        Check(!PlayerPrefs::HasKey("probe"), "a refused file left settings behind");
        return 0;
    }
    // Accepted: one more value, saved and loaded again, must come back with the file still readable.
    PlayerPrefs::SetInt("probe", 7);
    Check(PlayerPrefs::Save(), "saving accepted settings failed");
    Reset();
    Check(PlayerPrefs::GetInt("probe") == 7, "a saved value did not load again");
    Check(fs::exists(file), "a file the game wrote itself was refused on the next load");
    return 0;
}
