/*
 * Makes a uniquely named folder and removes it again, ignoring errors while removing it.
 */
#include "platform/engine/testing/TempFolder.h"

#include <atomic>
#include <system_error>
#include <unistd.h>

namespace engine::testing {

TempFolder::TempFolder(const std::string& prefix) : _maker(::getpid()) {
    static std::atomic<int> counter{0};
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    for (;;) {
        _path = base / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // An existing folder gives false with no error, so the loop moves on to the next number; a
        // real error ends it.
        if (std::filesystem::create_directories(_path, ec) || ec)
            return;  // a folder that cannot be made fails its test
    }
}

TempFolder::~TempFolder() {
    // A forked child inherits this object, and its process id then differs from the stored one.
    if (::getpid() != _maker) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace engine::testing
