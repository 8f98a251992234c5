// The text of `DB_Era.LevelEndColumnState`: a JSON object from a platform's row index ("0",
// "1", ...) to that platform's record, itself JSON text held as a string. Reading refuses any
// text that is not exactly that shape, logs why, and leaves the caller's map as it was.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Vexa::Game::Components::LevelEnd {

class LevelEndColumnStateText {
public:
    using RowRecords = std::map<std::int32_t, std::string>;

    // The parse entry point for saved state. Empty text is "no saved state": false, no log.
    // Bad text: false, one logged error, `out` untouched. Otherwise `out` holds the rows.
    static bool TryParseEraState(std::string_view text, RowRecords& out);

    // Rows in ascending order, each record escaped as a JSON string.
    static std::string WriteEraState(const RowRecords& rows);

    // Whether a row gets a platform at build: yes for no record, an unreadable one, or one with
    // a column still standing (or no columns at all); no once the platform was cleared.
    static bool ShouldSpawnPlatform(std::string_view platformJson);

    // The record saved for a row without a live platform.
    static std::string DestroyedPlatformJson();

    // Shared reading helpers: a nesting-bounded parse that never throws, and a decimal key.
    static bool ParseJsonBounded(std::string_view text, nlohmann::ordered_json& out);
    static bool ParseIndexKey(std::string_view text, std::int32_t& out);

    // Deeper nesting than this is no record of ours and is refused before parsing.
    static constexpr int MaxNesting = 16;
};

}  // namespace Vexa::Game::Components::LevelEnd
