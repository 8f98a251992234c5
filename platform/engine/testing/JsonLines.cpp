/*
 * Counts matching lines in a log of JSON objects; a file that cannot be opened yields 0.
 */
#include "platform/engine/testing/JsonLines.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine::testing {

int CountJsonLines(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    int count = 0;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // The order matters: a line that failed to parse is not an object, and a const lookup
        // needs the key to exist.
        if (j.is_object() && j.contains(key) && j[key] == value) ++count;
    }
    return count;
}

}  // namespace engine::testing
