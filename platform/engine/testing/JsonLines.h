// Reading the one-object-a-line logs the stand-ins write (request logs, event logs).
#pragma once
#include <filesystem>
#include <string>

namespace engine::testing {

// How many lines of `file` are JSON objects whose `key` holds the string `value`; a line that
// does not parse counts as none.
int CountJsonLines(const std::filesystem::path& file, const std::string& key, const std::string& value);

}  // namespace engine::testing
