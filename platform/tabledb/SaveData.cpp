/*
 * Writes the player state of a table database as indented JSON text and merges such text back into
 * a live database. Write streams straight into one string through SaveWriter, and builds a JSON
 * document only for values or tables that need one. Merge parses the text, stages each table and
 * row with its values already converted and checked, and only then changes the database. A
 * malformed structure throws SaveDataError during staging, while single items that do not fit are
 * skipped and listed in the returned report. ToJson and FromJson, and the small helpers beside
 * them, must stay mirror images for a save to read back.
 */
#include "platform/tabledb/SaveData.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonMember.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Row.h"

namespace tabledb {

using json = nlohmann::ordered_json;

namespace {

// Write puts this number in the save and Merge refuses a save with a different one, so raising it
// shuts out the saves already written.
constexpr int kFormat = 1;

// FromJson compares against these exact spellings, so a change here must be made there too.
const char* KindText(engine::DateTimeKind kind) {
    switch (kind) {
        case engine::DateTimeKind::Utc: return "Utc";
        case engine::DateTimeKind::Local: return "Local";
        default: return "Unspecified";
    }
}

// JSON has no number for NaN or the infinities, and the library would write them as null. They
// travel as three fixed strings that FloatFrom turns back.
json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

bool FloatFrom(const json& v, float& out) {
    if (v.is_number()) return engine::JsonToFloat(v, out);
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

// Turns a stored value into the JSON that FromJson reads back. Empty ids and empty references
// become null, which comes back as empty. The last branch leaves the alternatives not named above
// it, such as text and lists, to the library's own conversion.
json ToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, float>) return FloatJson(v);
            else if constexpr (std::is_same_v<T, engine::DateTime>)
                return json::object({{"ticks", v.Ticks()}, {"kind", KindText(v.Kind())}});
            else if constexpr (std::is_same_v<T, glm::vec4>)
                return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
            else if constexpr (std::is_same_v<T, glm::vec2>) return json::array({FloatJson(v.x), FloatJson(v.y)});
            else if constexpr (std::is_same_v<T, RowId>) return v.IsEmpty() ? json(nullptr) : json(v.ToString());
            else if constexpr (std::is_same_v<T, RowRef>)
                return v.IsEmpty() ? json(nullptr)
                                   : json::object({{"table", v.table.ToString()}, {"row", v.row.ToString()}});
            else return v;
        },
        value);
}

// Null reads as the empty id. Other ids go through TryParse, so the older decimal form is accepted
// here as well.
bool IdFrom(const json& v, RowId& out) {
    if (v.is_null()) {
        out = RowId{};
        return true;
    }
    return v.is_string() && RowId::TryParse(v.get<std::string>(), out);
}

// The saved value of a field; false when the JSON does not fit the field's kind (or, for an
// enum, names no value of its type).
bool FromJson(const Field& field, const json& v, Value& out) {
    // Each case assigns `out` only after its checks have passed, so a refused value leaves it as
    // it was.
    switch (field.Kind()) {
        case FieldKind::Name:
        case FieldKind::String:
        case FieldKind::Text:
            if (!v.is_string()) return false;
            out = v.get<std::string>();
            return true;
        case FieldKind::Int:
        case FieldKind::Enum: {
            std::int32_t n = 0;
            if (!engine::JsonToInt(v, n)) return false;
            // The kind is tested first because the cast holds only for enum fields; a plain Int
            // takes whatever fits 32 bits.
            if (field.Kind() == FieldKind::Enum && !static_cast<const EnumFieldBase&>(field).HasValue(n)) return false;
            out = n;
            return true;
        }
        case FieldKind::Long: {
            std::int64_t n = 0;
            if (!engine::JsonToInt(v, n)) return false;
            out = n;
            return true;
        }
        case FieldKind::Float: {
            float f = 0;
            if (!FloatFrom(v, f)) return false;
            out = f;
            return true;
        }
        case FieldKind::Bool:
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        case FieldKind::DateTime: {
            // Each contains test stands before the lookup of its key, because operator[] on a
            // const json requires the key to exist.
            if (!v.is_object() || !v.contains("ticks") || !v["ticks"].is_number_integer() || !v.contains("kind") ||
                !v["kind"].is_string())
                return false;
            const std::string k = v["kind"].get<std::string>();
            engine::DateTimeKind dk = engine::DateTimeKind::Unspecified;
            if (k == "Utc") dk = engine::DateTimeKind::Utc;
            else if (k == "Local") dk = engine::DateTimeKind::Local;
            else if (k != "Unspecified") return false;
            const auto ticks = v["ticks"].get<std::int64_t>();
            // The range is checked before a DateTime is built from the ticks; 0 and MaxTicks
            // themselves are accepted.
            if (ticks < 0 || ticks > engine::DateTime::MaxTicks) return false;
            out = engine::DateTime(ticks, dk);
            return true;
        }
        case FieldKind::Color:
        case FieldKind::Vector2: {
            // The element count must match exactly: a list of three numbers is refused both as a
            // colour (4) and as a vector (2).
            const std::size_t n = field.Kind() == FieldKind::Color ? 4 : 2;
            if (!v.is_array() || v.size() != n) return false;
            float c[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < n; ++i)
                if (!FloatFrom(v[i], c[i])) return false;
            if (n == 4) out = glm::vec4(c[0], c[1], c[2], c[3]);
            else out = glm::vec2(c[0], c[1]);
            return true;
        }
        case FieldKind::IntList: {
            if (!v.is_array()) return false;
            std::vector<std::int32_t> list;
            for (const json& e : v) {
                std::int32_t n = 0;
                // One element that does not fit refuses the whole list, so a shortened list is
                // never stored.
                if (!engine::JsonToInt(e, n)) return false;
                list.push_back(n);
            }
            out = std::move(list);
            return true;
        }
        case FieldKind::Relation: {
            RowId id;
            if (!IdFrom(v, id)) return false;
            out = id;
            return true;
        }
        case FieldKind::View: {
            if (v.is_null()) {
                out = RowRef{};
                return true;
            }
            RowRef ref;
            // A reference needs both members, though either may be null, which IdFrom reads as an
            // empty id.
            if (!v.is_object() || !v.contains("table") || !v.contains("row") || !IdFrom(v["table"], ref.table) ||
                !IdFrom(v["row"], ref.row))
                return false;
            out = ref;
            return true;
        }
        // A kind without a case is refused, so a new stored kind needs one here or its saved
        // values all end up in the report's refused values.
        default: return false;
    }
}

// One row of the save, checked and ready to apply.
struct StagedRow {
    Row* row = nullptr;  // live row, or null when it is to be created
    RowId id;
    // What the save claims. It only decides whether a row absent from the table may be created;
    // for a live row, the row's own CreatedAtRunTime counts.
    bool created = false;
    // Already converted and checked, so applying them needs no further test. The fields belong to
    // the table.
    std::vector<std::pair<Field*, Value>> values;
};

// Only tables found in the database are staged, so `table` is not null.
struct StagedTable {
    Table* table;
    std::vector<StagedRow> rows;
};

// Merge calls this only while staging, so the database is unchanged when it throws.
[[noreturn]] void Fail(const std::string& what) { throw SaveDataError("Save data is not valid: " + what); }

}  // namespace

namespace {

// The letter of a control byte's short escape, or 0 for one written as \u00XX.
constexpr char Short(char c) {
    // AsciiEscaped uses this both to size its output, at compile time, and to write it. A letter
    // added here is therefore picked up in both places.
    switch (c) {
        case '\b': return 'b';
        case '\f': return 'f';
        case '\n': return 'n';
        case '\r': return 'r';
        case '\t': return 't';
        default: return 0;
    }
}

// A text of known length, appended without measuring it again.
template <std::size_t N>
void Put(std::string& out, const char (&text)[N]) {
    // N counts the literal's closing null, which must not reach the output.
    out.append(text, N - 1);
}

// The text nlohmann's dump(1, '\t') gives, written as it goes: no document is built first.
class SaveWriter {
public:
    std::string out;

    void Indent(int depth) { out.append(std::size_t(depth), '\t'); }
    // A whole number as std::to_string writes it, without a string made first.
    template <typename Int>
    void Whole(Int v) {
        // The longest 64-bit numbers take 20 characters, sign included, so to_chars cannot run out
        // of room. It adds no closing null, hence the explicit length below.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, std::size_t(end - digits));
    }
    // A row id in its one text form (always plain), without a string made first.
    void Id(const RowId& id) {
        static constexpr char hex[] = "0123456789abcdef";
        char text[34];
        // The 34 bytes are two quotes around 32 digits. The loop fills each half from its last
        // digit: i = 0 writes places 16 and 32, i = 15 writes places 1 and 17.
        text[0] = text[33] = '"';
        for (int i = 0; i < 16; ++i) {
            text[16 - i] = hex[(id.key1 >> (4 * i)) & 0xf];
            text[32 - i] = hex[(id.key2 >> (4 * i)) & 0xf];
        }
        out.append(text, sizeof text);
    }
    // Null, flags, whole numbers and ASCII text written here as the dump would; the rest (floats,
    // text beyond ASCII) by the dump.
    void Scalar(const json& v) {
        switch (v.type()) {
            case json::value_t::null: Put(out, "null"); return;
            case json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
            case json::value_t::number_integer: Whole(v.get<std::int64_t>()); return;
            case json::value_t::number_unsigned: Whole(v.get<std::uint64_t>()); return;
            case json::value_t::string: Text(v.get_ref<const std::string&>()); return;
            default: break;
        }
        // The replace handler swaps invalid UTF-8 for the replacement character, where the default
        // handler would throw and lose the whole save. Empty objects and lists also arrive here
        // from Value and come out as {} or [].
        out += v.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    void Text(std::string_view text) {
        if (engine::JsonTextIsPlain(text)) {
            out += '"';
            out += text;
            out += '"';
            return;
        }
        Escaped(text);
    }
    // Out of line: most text is plain.
    [[gnu::noinline]] void Escaped(std::string_view text) {
        // A false return has written nothing, so the dump below can append the text from its
        // start.
        if (AsciiEscaped(text)) return;
        // Beyond ASCII: the dump checks the UTF-8 and replaces what is not.
        out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    // ASCII text with quotes, backslashes or control bytes, escaped as the dump escapes them;
    // false (nothing written) for text with a byte beyond ASCII. Measured first, then written in
    // place: saved texts can hold saved JSON of their own, with many quotes.
    bool AsciiEscaped(std::string_view text) {
        // The bytes each byte adds as it is escaped; kBeyond for one past ASCII.
        static constexpr unsigned char kBeyond = 0xff;
        static constexpr auto extraOf = [] {
            std::array<unsigned char, 256> extra{};
            for (int c = 0; c < 256; ++c)
                extra[std::size_t(c)] = c >= 0x80               ? kBeyond
                                        : c == '"' || c == '\\' ? 1
                                        : c < 0x20              ? (Short(char(c)) != 0 ? 1 : 5)
                                                                : 0;
            return extra;
        }();
        std::size_t extra = 0;
        for (const char ch : text) {
            const unsigned char e = extraOf[static_cast<unsigned char>(ch)];
            if (e == kBeyond) return false;
            extra += e;
        }
        // Both passes use the same table, so the closing quote lands exactly on the last byte. For
        // the three bytes a"b the size is 3 + 1 + 2 = 6, which holds "a\"b" with its quotes. The
        // pointer is taken after the resize, because growing may move the buffer.
        const std::size_t at = out.size();
        out.resize(at + text.size() + extra + 2);
        char* o = out.data() + at;
        *o++ = '"';
        static constexpr char hex[] = "0123456789abcdef";
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (extraOf[c] == 0) {
                *o++ = ch;
            } else if (c == '"' || c == '\\') {
                *o++ = '\\';
                *o++ = ch;
            } else if (const char letter = Short(ch); letter != 0) {
                *o++ = '\\';
                *o++ = letter;
            } else {
                const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
                for (const char k : code) *o++ = k;
            }
        }
        *o = '"';
        return true;
    }
    // Ends the member before it with a comma, unless this is the first, then writes the key on a
    // line of its own at `depth` tabs. The caller writes the value right after it.
    void Key(int depth, std::string_view key, bool first) {
        if (!first) Put(out, ",\n");
        Indent(depth);
        Text(key);
        Put(out, ": ");
    }
    // A stored value at the depth of its key, as ToJson and Value would write it: the plain kinds
    // without a document made first.
    void Stored(const tabledb::Value& value, int depth) {
        // These branches must give the same text as Value(ToJson(value)), because Write takes that
        // route for tables with repeated field names. The parameter type is spelled tabledb::Value
        // since the member function Value hides the plain name inside this class.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) Put(out, "null");
                else if constexpr (std::is_same_v<T, std::string>) Text(v);
                else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
                    Whole(static_cast<std::int64_t>(v));
                else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
                else if constexpr (std::is_same_v<T, RowId>) {
                    if (v.IsEmpty()) Put(out, "null");
                    else Id(v);
                } else if constexpr (std::is_same_v<T, engine::DateTime>) {
                    // The object ToJson makes, its two members in their order.
                    Put(out, "{\n");
                    Key(depth + 1, "ticks", true);
                    Whole(v.Ticks());
                    Key(depth + 1, "kind", false);
                    Text(KindText(v.Kind()));
                    Put(out, "\n");
                    Indent(depth);
                    Put(out, "}");
                } else Value(ToJson(value), depth);
            },
            value);
    }
    // Any value at the depth of its key (or its place in a list).
    void Value(const json& v, int depth) {
        // Children go one tab deeper than `depth`, and the closing bracket returns to `depth`. The
        // opening bracket is not indented, because it follows its key or the list's own indent.
        // Empty containers skip this layout and go to Scalar, which keeps them on one line.
        if (v.is_object() && !v.empty()) {
            Put(out, "{\n");
            bool first = true;
            for (const auto& [key, item] : v.items()) {
                Key(depth + 1, key, first);
                first = false;
                Value(item, depth + 1);
            }
            Put(out, "\n");
            Indent(depth);
            Put(out, "}");
        } else if (v.is_array() && !v.empty()) {
            Put(out, "[\n");
            bool first = true;
            for (const json& item : v) {
                if (!first) Put(out, ",\n");
                first = false;
                // List items have no key to bring the indent, so it is written here.
                Indent(depth + 1);
                Value(item, depth + 1);
            }
            Put(out, "\n");
            Indent(depth);
            Put(out, "]");
        } else {
            Scalar(v);
        }
    }
};

// A table whose fields share a name keeps the last value under the first place, as a document
// would: it is written through one.
bool NamesRepeat(const Table& table) {
    // A table has a few fields: each against those before it, with nothing to allocate.
    const auto& fields = table.Fields();
    // Starting at 1 compares each pair once, and a table with no field or a single one has no
    // repeat.
    for (std::size_t i = 1; i < fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (fields[i]->Name() == fields[j]->Name()) return true;
    return false;
}

}  // namespace

std::string SaveData::Write(const Database& db) {
    SaveWriter w;
    // A save is about as long as the last one: room for it at once.
    static thread_local std::size_t lastSize = 0;
    // An eighth is added for growth: after a save of 8000 bytes, 9000 are reserved. The first save
    // on a thread reserves nothing.
    w.out.reserve(lastSize + lastSize / 8);
    w.out += "{\n\t\"format\": " + std::to_string(kFormat) + ",\n\t\"tables\": ";
    bool anyTable = false;
    // The keys of the table being written, one after another, and where each ends.
    static thread_local SaveWriter keys;
    static thread_local std::vector<std::size_t> keyEnds;  // kept for their room
    bool keyed = false;
    for (const Table* table : db.Tables()) {
        bool anySaved = false;
        // Decides whether rows that came with the content are written at all. A field counts only
        // if it is both marked as saved and of a stored kind.
        for (const Field* field : table->Fields()) anySaved = anySaved || (field->IsSaved() && IsStored(field->Kind()));
        // Nothing of the content's rows is saved, and none was made in play.
        if (!anySaved && table->RunTimeRowCount() == 0) continue;
        // Looked at once the table has a row to write.
        bool repeats = false;
        bool anyRow = false;
        for (const Row* row : table->Rows()) {
            const bool created = row->CreatedAtRunTime();
            // With no saved field only the rows made in play are written, and the content rows
            // between them are passed over.
            if (!anySaved && !created) continue;
            // The table's head, before its first row.
            if (!anyRow) {
                repeats = NamesRepeat(*table);
                // Each field's key as a row writes it, made once for a table of many rows.
                keyed = !repeats && table->Rows().size() > 2;
                if (keyed) {
                    // The keys lie end to end, each with its six tabs, quotes and colon. Fields
                    // "hp" and "name" take 12 and 14 bytes, so keyEnds holds 12 and 26, and the
                    // second key is bytes 12 to 26. Fields that are not saved get an entry too, so
                    // that the index matches the table's field list.
                    keys.out.clear();
                    keyEnds.clear();
                    for (const Field* field : table->Fields()) {
                        // Made as a first key, without the comma, because which field comes first
                        // depends on the row; the row loop adds the comma itself.
                        keys.Key(6, field->Name(), true);
                        keyEnds.push_back(keys.out.size());
                    }
                }
                // The first table written also opens the list. The closing text at the end relies
                // on the same flag.
                w.out += anyTable ? ",\n\t\t{\n" : "[\n\t\t{\n";
                anyTable = true;
                w.Key(3, "table", true);
                w.Text(table->Name());
                Put(w.out, ",\n\t\t\t\"rows\": [\n");
            } else {
                Put(w.out, ",\n");
            }
            anyRow = true;
            Put(w.out, "\t\t\t\t{\n");
            w.Key(5, "id", true);
            w.Id(row->Id());
            // Written only when true; Merge reads a missing "created" as false.
            if (created) {
                w.Key(5, "created", false);
                Put(w.out, "true");
            }
            w.Key(5, "fields", false);
            // A run-time row has no content to fall back on: every stored field goes with it.
            if (repeats) {
                json fields = json::object();
                for (const Field* field : table->Fields()) {
                    if (!IsStored(field->Kind()) || (!created && !field->IsSaved())) continue;
                    // Assigning to a name already present replaces its value but keeps its place,
                    // as these objects hold their members in order of first insertion.
                    fields[field->Name()] = ToJson(field->GetValue(*row));
                }
                w.Value(fields, 5);
            } else {
                bool firstField = true;
                const auto& fields = table->Fields();
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const Field* field = fields[i];
                    // Must stay the same test as in the repeated-names branch above, or the rows
                    // of such tables would hold other fields than the rest.
                    if (!IsStored(field->Kind()) || (!created && !field->IsSaved())) continue;
                    if (firstField) Put(w.out, "{\n");
                    if (!keyed) {
                        w.Key(6, field->Name(), firstField);
                    } else {
                        if (!firstField) Put(w.out, ",\n");
                        const std::size_t from = i == 0 ? 0 : keyEnds[i - 1];
                        w.out.append(keys.out, from, keyEnds[i] - from);
                    }
                    firstField = false;
                    w.Stored(field->GetValue(*row), 6);
                }
                // No field is written for a run-time row whose table has no stored field. Merge
                // requires a "fields" object, so an empty one is written.
                w.out += firstField ? "{}" : "\n\t\t\t\t\t}";
            }
            Put(w.out, "\n\t\t\t\t}");
        }
        // A table can pass the test above and still have no rows. Its head was then never written,
        // so there is nothing to close.
        if (anyRow) Put(w.out, "\n\t\t\t]\n\t\t}");
    }
    // The head stopped right after "tables": so a save without any table still needs its empty
    // list here.
    w.out += anyTable ? "\n\t]\n}\n" : "[]\n}\n";
    // Taken before the move below empties the text.
    lastSize = w.out.size();
    // `out` is a member of a local object, not a local itself, so without the explicit move the
    // whole text would be copied.
    return std::move(w.out);
}

// `check` may be empty. Otherwise it sees each value after conversion, and a non-empty answer
// refuses that value and becomes the reason in the report. With `refuseLostRows`, a single lost
// row or table keeps the whole save from being applied.
MergeReport SaveData::Merge(Database& db, std::string_view bytes, const SavedValueCheck& check, bool refuseLostRows) {
    json doc;
    std::string unreadable;
    if (!engine::ParseJsonBounded(bytes, doc, &unreadable))
        throw SaveDataError("Save data is not valid JSON: " + unreadable);
    if (!doc.is_object()) Fail("the top level must be an object");
    std::int32_t format = 0;
    // The contains test comes first because indexing a missing key would add a null member to this
    // non-const document.
    if (!doc.contains("format") || !engine::JsonToInt(doc["format"], format) || format != kFormat)
        Fail("\"format\" must be " + std::to_string(kFormat));
    if (!doc.contains("tables") || !doc["tables"].is_array()) Fail("\"tables\" must be a list");

    // Stage everything; nothing is touched until all of it has been read.
    MergeReport report;
    std::vector<StagedTable> staged;
    std::unordered_set<const Table*> seenTables;
    for (const json& t : doc["tables"]) {
        if (!t.is_object() || !t.contains("table") || !t["table"].is_string() || !t.contains("rows") ||
            !t["rows"].is_array())
            Fail("each table needs \"table\" (a name) and \"rows\" (a list)");
        const std::string name = t["table"].get<std::string>();
        Table* table = db.FindTableByName(name);
        // An unknown table without rows loses no player data, so it counts as a mere unknown name.
        // With rows it counts as lost, which `refuseLostRows` acts on.
        if (table == nullptr) {
            (t["rows"].empty() ? report.unknownFields : report.lostRows).push_back("table " + name);
            continue;
        }
        // Applying a table deletes the run-time rows its entry does not list, so a second entry
        // would delete the rows of the first.
        if (!seenTables.insert(table).second) Fail("table " + name + " appears twice");
        StagedTable st{table, {}};
        // Kept per table, so the same id may appear in two different tables.
        std::unordered_set<RowId> ids;
        for (const json& r : t["rows"]) {
            StagedRow sr;
            if (!r.is_object() || !r.contains("id") || !r["id"].is_string() ||
                !RowId::TryParse(r["id"].get<std::string>(), sr.id) || sr.id.IsEmpty())
                Fail("a row of " + name + " has no valid \"id\"");
            if (!ids.insert(sr.id).second) Fail("row " + sr.id.ToString() + " of " + name + " appears twice");
            if (r.contains("created") && !r["created"].is_boolean())
                Fail("\"created\" of a row of " + name + " must be true or false");
            // The type was checked just above, because value() would throw the library's own
            // exception, not SaveDataError, for a "created" that is not a flag.
            sr.created = r.value("created", false);
            if (!r.contains("fields") || !r["fields"].is_object())
                Fail("row " + sr.id.ToString() + " of " + name + " has no \"fields\" object");
            sr.row = table->FindById(sr.id);
            // A missing row that was not made in play was content that this database no longer
            // has, so there is nothing to rebuild it from. One marked as created stays staged with
            // a null row until the apply step makes it.
            if (sr.row == nullptr && !sr.created) {
                report.lostRows.push_back("row " + sr.id.ToString() + " of " + name);
                continue;
            }
            // Taken from the live row, not from the save's flag: a row saved as created whose id
            // now belongs to the content is treated as content.
            const bool contentRow = sr.row != nullptr && !sr.row->CreatedAtRunTime();
            for (auto it = r["fields"].begin(); it != r["fields"].end(); ++it) {
                Field* field = table->FindFieldByName(it.key());
                const std::string where = name + "." + it.key() + " of row " + sr.id.ToString();
                if (field == nullptr || !IsStored(field->Kind())) {
                    report.unknownFields.push_back("field " + name + "." + it.key());
                    continue;
                }
                // The content decides the unsaved fields of its own rows, so an old save cannot
                // bring back an outdated value. Run-time rows have no content behind them and take
                // every stored field.
                if (contentRow && !field->IsSaved()) {
                    report.contentFields.push_back(where);
                    continue;
                }
                Value value;
                if (!FromJson(*field, it.value(), value)) {
                    // A whole number refused by an enum field is shown with the enum's name; the
                    // other refusals name the kind that was expected.
                    report.refusedValues.push_back(where + " (" +
                                                   (field->Kind() == FieldKind::Enum && it.value().is_number_integer()
                                                        ? it.value().dump() + " is not a value of " +
                                                              static_cast<const EnumFieldBase*>(field)->EnumName()
                                                        : "not a " + std::string(KindName(field->Kind())) + " value") +
                                                   ")");
                    continue;
                }
                if (check) {
                    const std::string why = check(*field, value);
                    if (!why.empty()) {
                        report.refusedValues.push_back(where + " (" + why + ")");
                        continue;
                    }
                }
                sr.values.emplace_back(field, std::move(value));
            }
            // Staged even when none of its values was accepted, because being listed is what keeps
            // a run-time row from being deleted below.
            st.rows.push_back(std::move(sr));
        }
        staged.push_back(std::move(st));
    }

    // Logs one warning for a whole list and nothing for an empty one.
    const auto warn = [](const std::vector<std::string>& items, const char* what) {
        if (items.empty()) return;
        std::string text = std::string("Save data: ") + what + ":";
        for (const std::string& item : items) text += " " + item + ";";
        engine::Debug::LogWarning(text);
    };
    // Returns before the first change, so the database stays as it was. The report still carries
    // the other findings, though only the lost rows are logged.
    if (refuseLostRows && !report.lostRows.empty()) {
        warn(report.lostRows, "not applied, it holds what this database does not have");
        return report;
    }

    // Apply.
    NotificationsOff off(db.Events());
    std::unordered_set<const Table*> inSave;
    for (StagedTable& st : staged) {
        inSave.insert(st.table);
        std::vector<Row*> runtimeOrder;
        for (StagedRow& sr : st.rows) {
            // Rows are created in the order of the save, under their saved ids, so references to
            // them still resolve.
            if (sr.row == nullptr) sr.row = st.table->CreateRow(sr.id);
            // Only staged values are set: a field the save leaves out, or whose value was refused,
            // keeps what it holds in memory.
            for (auto& [field, value] : sr.values) field->SetValueRaw(*sr.row, value);
            if (sr.row->CreatedAtRunTime()) runtimeOrder.push_back(sr.row);
        }
        std::unordered_set<const Row*> keep(runtimeOrder.begin(), runtimeOrder.end());
        // Run-time rows missing from the save did not exist when it was written. They are gathered
        // first, so that Rows() is not being walked while DeleteRow takes rows out.
        std::vector<Row*> extra;
        for (Row* row : st.table->Rows())
            if (row->CreatedAtRunTime() && keep.count(row) == 0) extra.push_back(row);
        for (Row* row : extra) st.table->DeleteRow(row);
        // Comes after the deletions, when the list names just the run-time rows that are left, in
        // the order they were saved.
        st.table->ReorderRows(runtimeOrder);
    }
    // A table the save does not list had no run-time rows when it was written.
    for (Table* table : db.Tables()) {
        if (inSave.count(table) != 0) continue;
        std::vector<Row*> extra;
        for (Row* row : table->Rows())
            if (row->CreatedAtRunTime()) extra.push_back(row);
        for (Row* row : extra) table->DeleteRow(row);
    }
    // Joined in a copy for a single warning, so the report keeps lost rows and unknown names apart
    // for the caller.
    std::vector<std::string> unknown = report.lostRows;
    unknown.insert(unknown.end(), report.unknownFields.begin(), report.unknownFields.end());
    warn(unknown, "skipped what this database does not have");
    warn(report.contentFields, "ignored fields that are not player state, the content values stay");
    warn(report.refusedValues, "refused values, the values in memory stay");
    return report;
}

}  // namespace tabledb
