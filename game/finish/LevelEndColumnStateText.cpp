/*
 * Converts the saved column state of an era between text and a map of row records, and decides
 * from one record whether its platform is built again. Reading is strict for the outer object,
 * while a bad inner record only leads to a fresh platform.
 */
#include "game/finish/LevelEndColumnStateText.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "core/LogSystem.h"
#include "game/finish/PlatformColumnData.h"
#include "platform/engine/BoundedJson.h"

namespace Vexa::Game::Components::LevelEnd {

using json = nlohmann::ordered_json;

bool LevelEndColumnStateText::ParseJsonBounded(std::string_view text, json& out) {
    return engine::ParseJsonBounded(text, out, nullptr, MaxNesting);
}

bool LevelEndColumnStateText::ParseIndexKey(std::string_view text, std::int32_t& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') return false;
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole key must be a number that fits: 12 passes, while 12a and 99999999999 are refused
    // and out keeps its value.
    if (ec != std::errc{} || ptr != end) return false;
    out = value;
    return true;
}

bool LevelEndColumnStateText::TryParseEraState(std::string_view text, RowRecords& out) {
    if (text.empty()) return false;
    auto refuse = [&](std::string_view why) {
        Core::Utilities::LogSystem::LogError(
            "LevelEndController", std::string("Saved level-end column state is unreadable (") + std::string(why) +
                                      "); building fresh platforms, the text is rewritten at the next won level.");
        return false;
    };
    json root;
    if (!ParseJsonBounded(text, root)) return refuse("not JSON");
    if (!root.is_object()) return refuse("not a JSON object");
    // Rows are gathered aside and moved out at the end, so a bad third row does not leave the
    // first two in the caller's map.
    RowRecords rows;
    for (const auto& [keyText, value] : root.items()) {
        std::int32_t key = 0;
        if (!ParseIndexKey(keyText, key)) return refuse("a key is not a row index");
        if (!value.is_string()) return refuse("a row record is not a string");
        rows[key] = value.get<std::string>();
    }
    out = std::move(rows);
    return true;
}

// An empty map gives {}. The row number needs no escaping, so only the record goes through the
// JSON writer.
std::string LevelEndColumnStateText::WriteEraState(const RowRecords& rows) {
    std::string out = "{";
    bool first = true;
    for (const auto& [row, record] : rows) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += std::to_string(row);
        out += "\":";
        // Records are our own ASCII text; replacement keeps a stray byte from throwing.
        out += json(record).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    out += '}';
    return out;
}

bool LevelEndColumnStateText::ShouldSpawnPlatform(std::string_view platformJson) {
    if (platformJson.empty()) return true;
    PlatformColumnData record;
    bool isNull = false;
    // Every doubtful case answers yes, so damaged text costs the player's progress on that row but
    // never leaves a gap.
    if (!PlatformColumnData::TryParse(platformJson, record, &isNull) || isNull) return true;
    if (record.isPlatformDestroyed) return false;
    if (!record.columns || record.columns->Empty()) return true;
    for (const auto& [key, entry] : record.columns->Entries()) {
        if (!entry) return true;  // a null entry stops the walk: the platform is built
        // One standing column is enough; only when all entries are marked as not spawned does the
        // row stay empty.
        if (entry->isSpawned) return true;
    }
    return false;
}

// The flag alone makes ShouldSpawnPlatform answer no, so no columns are listed.
std::string LevelEndColumnStateText::DestroyedPlatformJson() {
    PlatformColumnData record;
    record.isPlatformDestroyed = true;
    return record.ToJson();
}

}  // namespace Vexa::Game::Components::LevelEnd
