// A test's own temporary folder: made empty under the system's temporary folder with a name no
// other test or run shares, and removed with all it holds when the test ends, passed or failed.
// Only the process that made it removes it (a forked child that exits leaves it to the test).
#pragma once
#include <filesystem>
#include <string>

namespace engine::testing {

class TempFolder {
public:
    // PREFIX-PID-N in the temporary folder.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& part) const { return _path / part; }
    std::string string() const { return _path.string(); }

private:
    std::filesystem::path _path;
    int _maker = 0;  // the process id
};

}  // namespace engine::testing
