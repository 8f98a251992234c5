/*
 * Writes and reads the saved record of a platform's columns. Writing builds the text by hand so
 * that member order and number format stay fixed. Reading parses with the JSON library, checks the
 * type and range of each known member and fills a local record that replaces the caller's only at
 * the end. Both directions go through the column map, which keeps entries in insertion order, so a
 * record that is read and written again keeps its column order.
 */
#include "game/finish/PlatformColumnData.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/finish/LevelEndColumnStateText.h"

namespace Vexa::Game::Components::LevelEnd {

using json = nlohmann::ordered_json;

// Linear search over the entries. The pointer aims into the vector, so adding a key through Set
// may invalidate it.
ColumnSpawnData* ColumnMap::Find(std::int32_t key) {
    for (auto& [k, v] : entries)
        if (k == key) return v ? &*v : nullptr;
    return nullptr;
}

// Shares the search above; the cast is harmless because that search changes nothing.
const ColumnSpawnData* ColumnMap::Find(std::int32_t key) const { return const_cast<ColumnMap*>(this)->Find(key); }

// Unlike Find, this returns true for a key whose entry is a JSON null.
bool ColumnMap::Contains(std::int32_t key) const {
    for (const auto& entry : entries)
        if (entry.first == key) return true;
    return false;
}

void ColumnMap::Set(std::int32_t key, std::optional<ColumnSpawnData> value) {
    for (auto& entry : entries) {
        if (entry.first == key) {
            // Overwriting in place keeps the key's position, and with it the order in the written
            // text.
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(key, value);
}

std::string FormatHealth(float value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) return "0.0";
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back to the same float,
    // independent of locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return "0.0";
    std::string text(buffer, end);
    // 250 comes out as "250" and becomes "250.0", while 0.5 or a value with an exponent already
    // reads as a real number and stays as it is.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

std::string PlatformColumnData::ToJson() const {
    std::string out = "{\"columns\":";
    // Absent columns are written as null and an empty map as {}, so the two states stay distinct
    // when read back.
    if (!columns) {
        out += "null";
    } else {
        out += '{';
        bool first = true;
        for (const auto& [key, entry] : columns->Entries()) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += std::to_string(key);
            out += "\":";
            if (!entry) {
                out += "null";
                continue;
            }
            out += "{\"prefabIndex\":";
            out += std::to_string(entry->prefabIndex);
            out += ",\"isSpawned\":";
            out += entry->isSpawned ? "true" : "false";
            out += ",\"isGemReward\":";
            out += entry->isGemReward ? "true" : "false";
            out += ",\"currentHealth\":";
            out += FormatHealth(entry->currentHealth);
            out += '}';
        }
        out += '}';
    }
    out += ",\"isPlatformDestroyed\":";
    out += isPlatformDestroyed ? "true" : "false";
    out += '}';
    return out;
}

namespace {

// Accepts JSON integers only; 3.0 is stored as a floating-point number and is refused. On failure
// the output keeps its value.
bool ReadInt32(const json& value, std::int32_t& out) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as 64-bit unsigned first, since a huge one read as signed
        // could wrap into the valid range.
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

// Fills a local column first, so a bad member leaves the output untouched. A missing or null
// member keeps its default, such as health 0.
bool ReadColumn(const json& value, ColumnSpawnData& out) {
    if (!value.is_object()) return false;
    ColumnSpawnData column;
    for (const auto& [name, member] : value.items()) {
        if (name == "prefabIndex") {
            if (!member.is_null() && !ReadInt32(member, column.prefabIndex)) return false;
        } else if (name == "isSpawned" || name == "isGemReward") {
            if (member.is_null()) continue;
            if (!member.is_boolean()) return false;
            (name == "isSpawned" ? column.isSpawned : column.isGemReward) = member.get<bool>();
        } else if (name == "currentHealth") {
            if (member.is_null()) continue;
            if (!member.is_number()) return false;
            double health = member.get<double>();
            // A number beyond float range is not a health this game wrote.
            if (!std::isfinite(health) || std::fabs(health) > std::numeric_limits<float>::max()) return false;
            column.currentHealth = static_cast<float>(health);
        }
        // Unknown members are ignored, as the record reader always did.
    }
    out = column;
    return true;
}

}  // namespace

// One bad key or member refuses the whole text; no partial record is returned.
bool PlatformColumnData::TryParse(std::string_view text, PlatformColumnData& out, bool* isNull) {
    if (isNull) *isNull = false;
    json root;
    if (!LevelEndColumnStateText::ParseJsonBounded(text, root)) return false;
    if (root.is_null()) {
        if (isNull) *isNull = true;
        // A null text succeeds without touching the output, so the caller needs isNull to tell it
        // from a record that was read.
        return true;
    }
    if (!root.is_object()) return false;

    PlatformColumnData record;
    for (const auto& [name, member] : root.items()) {
        if (name == "columns") {
            if (member.is_null()) {
                record.columns.reset();
                continue;
            }
            if (!member.is_object()) return false;
            ColumnMap map;
            for (const auto& [keyText, entry] : member.items()) {
                std::int32_t key = 0;
                if (!LevelEndColumnStateText::ParseIndexKey(keyText, key)) return false;
                if (entry.is_null()) {
                    // Keeps the null slot as an entry, so it is written back as null.
                    map.Set(key, std::nullopt);
                    continue;
                }
                ColumnSpawnData column;
                if (!ReadColumn(entry, column)) return false;
                map.Set(key, column);
            }
            record.columns = std::move(map);
        } else if (name == "isPlatformDestroyed") {
            if (member.is_null()) continue;
            if (!member.is_boolean()) return false;
            record.isPlatformDestroyed = member.get<bool>();
        }
    }
    out = std::move(record);
    return true;
}

}  // namespace Vexa::Game::Components::LevelEnd
