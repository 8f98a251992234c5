// What every fuzz target shares: the failure that stops the run, reading files whole, and a
// temporary folder that goes when the run ends.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzz {

// Stops the run with the target's name and what went wrong, so libFuzzer keeps the input.
inline void Check(const char* target, bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder "vexa-fuzz-NAME-PID" in the temporary folder, removed when the run exits (a run
// stopped by a crash leaves it, with the input that crashed).
inline std::filesystem::path TempFolder(const std::string& name) {
    static std::vector<std::filesystem::path> made;
    if (made.empty())
        std::atexit([] {
            for (const auto& folder : made) {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            }
        });
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexa-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    made.push_back(folder);
    return folder;
}

#ifdef VEXA_CONTENT_DIR
using Files = std::vector<std::pair<std::string, std::string>>;

// The shipped table files, (file name, text), read once; for targets that read the content.
inline const Files& ShippedFiles() {
    static const Files files = [] {
        Files out;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(VEXA_CONTENT_DIR) / "database"))
            if (entry.path().extension() == ".json")
                out.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
        return out;
    }();
    return files;
}
#endif

}  // namespace fuzz
