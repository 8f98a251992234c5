/*
 * Turns JSON files, one per table, into rows of a Database and collects complaints as
 * ContentProblem entries instead of stopping at the first. Loader::Run goes in passes: it matches
 * files to tables, creates the rows with their ids and names, and only then sets the values,
 * because a relation may point at a row from a later file. LoadTexts and LoadDirectory both go
 * through Run, but only LoadDirectory also notes the result on the database. Required columns sit
 * in a map for the whole process and must be registered before the load that is to check them.
 */
#include "platform/tabledb/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonMember.h"
#include "platform/engine/ProcessState.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/DerivedIds.h"
#include "platform/tabledb/Errors.h"
#include "platform/tabledb/Fields.h"
#include "platform/tabledb/Row.h"

namespace tabledb {

using json = nlohmann::json;

// Parts that do not apply are left out: row -1 means the whole file. Row 2 named Gem with a bad
// field price in items.json reads: items.json: row 2 "Gem": field "price": and then the message.
// Rows count from 0.
std::string ContentProblem::ToString() const {
    std::string text = file;
    if (row >= 0) text += ": row " + std::to_string(row) + (rowName.empty() ? "" : " \"" + rowName + "\"");
    if (!field.empty()) text += ": field \"" + field + "\"";
    return text + ": " + message;
}

namespace {

// One file that passed the checks of Run. rows and created run in step: created[i] is the row made
// from rows[i], and SetValues relies on that. The table belongs to the database.
struct FileContent {
    std::string file;
    Table* table = nullptr;
    json rows;
    std::vector<Row*> created;  // by position in the file, null where creation failed
};

class Loader {
public:
    explicit Loader(Database& db) : _db(db) {}

    std::vector<ContentProblem> Run(const std::vector<std::pair<std::string, std::string>>& files);

private:
    void Problem(const FileContent& f, int row, const std::string& rowName, const std::string& field,
                 const std::string& message) {
        _problems.push_back({f.file, row, rowName, field, message});
    }
    // A row without a text name gives an empty name. Such rows are still created; CreateRows tells
    // them apart by counting them.
    static std::string RowNameOf(const json& row) {
        if (row.is_object() && row.contains("name") && row["name"].is_string()) return row["name"].get<std::string>();
        return {};
    }
    void CreateRows(FileContent& f);
    void SetValues(FileContent& f);
    // On false, error holds the reason and out must not be used.
    bool ToValue(const Field& field, const json& value, Value& out, std::string& error) const;
    Row* FindRelationTarget(Table* target, const json& value, std::string& error) const;
    // An empty id means "no id" or "no target" throughout the loader, so a text that parses to it
    // is refused like a malformed one.
    bool ParseId(const json& value, RowId& id) const {
        return value.is_string() && RowId::TryParse(value.get<std::string>(), id) && !id.IsEmpty();
    }

    Database& _db;
    std::vector<ContentProblem> _problems;
};

std::vector<ContentProblem> Loader::Run(const std::vector<std::pair<std::string, std::string>>& files) {
    // Lives until Run returns, so it spans row creation, the values and the initializer call at
    // the end.
    NotificationsOff off(_db.Events());
    std::vector<FileContent> contents;
    for (const auto& [file, text] : files) {
        FileContent f;
        f.file = file;
        json doc;
        std::string why;
        // A file that fails one of the checks in this loop is reported and left out, and the
        // others still load.
        if (!engine::ParseJsonBounded(text, doc, &why)) {
            Problem(f, -1, {}, {}, "not valid JSON: " + why);
            continue;
        }
        const std::string stem = std::filesystem::path(file).stem().string();
        if (!doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
            Problem(f, -1, {}, {}, "must be an object with a \"rows\" list");
            continue;
        }
        // The "table" member is optional, but if given it must agree with the file name. A copy of
        // items.json saved as shops.json and still saying items is refused instead of filling a
        // table twice.
        const std::string tableName =
            doc.contains("table") && doc["table"].is_string() ? doc["table"].get<std::string>() : stem;
        if (tableName != stem) {
            Problem(f, -1, {}, {}, "\"table\" is \"" + tableName + "\" but the file is named after " + stem);
            continue;
        }
        f.table = _db.FindTableByName(tableName);
        if (f.table == nullptr) {
            Problem(f, -1, {}, {}, "the database has no table \"" + tableName + "\" (no schema?)");
            continue;
        }
        // Only the row list is kept; other members of the document are ignored.
        f.rows = std::move(doc["rows"]);
        contents.push_back(std::move(f));
    }

    // Rows first, owners before the rows they hold, so that nested ids and relations can be
    // resolved; then the values.
    std::vector<FileContent*> pending;
    // These pointers stay valid because contents no longer grows from here on.
    for (FileContent& f : contents) pending.push_back(&f);
    std::vector<const Table*> done;
    // Each round creates the tables whose owner is done. With a nested table listed before its
    // owner, the first round skips it and creates the owner, and the second creates the nested
    // one. A round without progress ends the loop below, so it cannot run forever.
    while (!pending.empty()) {
        bool progressed = false;
        for (auto it = pending.begin(); it != pending.end();) {
            FileContent* f = *it;
            const auto* nested = dynamic_cast<const NestedTable*>(f->table);
            bool ready = nested == nullptr;
            if (nested) {
                // An owner without a file in this load will not get rows from it, so waiting for
                // it would be pointless: the nested table counts as ready at once.
                bool ownerHasFile = false;
                for (const FileContent& other : contents)
                    ownerHasFile = ownerHasFile || other.table->Id() == nested->OwnerTableId();
                ready = !ownerHasFile || std::find_if(done.begin(), done.end(), [&](const Table* t) {
                                             return t->Id() == nested->OwnerTableId();
                                         }) != done.end();
            }
            if (ready) {
                CreateRows(*f);
                done.push_back(f->table);
                it = pending.erase(it);
                progressed = true;
            } else {
                ++it;
            }
        }
        if (!progressed) {  // owners in a cycle: create the rest in index order
            // A table nested in itself ends here too. A row whose owner does not exist yet gets
            // its derived id from an empty owner; the owner field itself is resolved again in
            // SetValues.
            for (FileContent* f : pending) CreateRows(*f);
            pending.clear();
        }
    }
    // Runs only after all rows exist, so relations may point forward, backward or in circles
    // between files.
    for (FileContent& f : contents) SetValues(f);
    for (const ContentProblem& p : _problems) engine::Debug::LogError("Content: " + p.ToString());
    // After each load the table classes fill their caches (when this is the database they use).
    if (Database::Current() == &_db) _db.RunCodeGenInitializer();
    // Moves the list out, so a Loader serves for a single Run; the callers below make a temporary
    // one each time.
    return std::move(_problems);
}

// First pass over one file: settles each row's id, creates the row and stores its name and owner,
// which later lookups by name need. The other fields wait for SetValues.
void Loader::CreateRows(FileContent& f) {
    Table* table = f.table;
    const auto* nested = dynamic_cast<const NestedTable*>(table);
    const Field* ownerField = nested ? table->FindField(nested->OwnerFieldId()) : nullptr;
    Table* ownerTable = nested ? _db.FindTable(nested->OwnerTableId()) : nullptr;
    // Counts the rows seen so far for each pair of owner and name, which feeds the derived ids
    // below.
    std::map<std::pair<RowId, std::string>, int> occurrences;
    // The ids the schema fixes for certain names. Entries with an empty id are skipped, and the
    // first one wins if a name is listed twice.
    std::map<std::string, RowId> namedIds;
    for (const auto& [name, id] : table->NamedRows())
        if (!id.IsEmpty() && namedIds.count(name) == 0) namedIds.emplace(name, id);

    for (int i = 0; i < static_cast<int>(f.rows.size()); ++i) {
        const json& row = f.rows[i];
        // Pushed before the first continue, so a row that is skipped or fails still holds its
        // place and the indexes keep matching.
        f.created.push_back(nullptr);
        const std::string name = RowNameOf(row);
        if (!row.is_object()) {
            Problem(f, i, {}, {}, "a row must be an object of field values");
            continue;
        }
        RowId owner;
        if (ownerField && row.contains(ownerField->Name()) && ownerTable) {
            // This error is dropped on purpose of order: SetValues looks the owner up again for a
            // created row and reports the failure there, so reporting here would give the same
            // problem twice.
            std::string error;
            if (Row* o = FindRelationTarget(ownerTable, row[ownerField->Name()], error)) owner = o->Id();
        }
        RowId id;
        if (row.contains("id") && !ParseId(row["id"], id))
            Problem(f, i, name, "id", "not a row id (32 hex digits); the row gets a derived id");
        // The id given in the file comes first, then the one the schema fixes for the name, then a
        // derived one.
        if (!id.IsEmpty()) {
        } else if (auto named = namedIds.find(name); named != namedIds.end()) {
            id = named->second;
            // Each fixed id is given out once: a second row of the same name falls through to a
            // derived id instead of clashing with the first.
            namedIds.erase(named);
        } else {
            // The first row named Gem under an owner gets 0, the second 1, so their ids differ.
            // The position in the file does not enter the id: moving rows of other names changes
            // nothing, while swapping two of the same name swaps their ids.
            const int n = occurrences[{owner, name}]++;
            id = DerivedRowId(table->Name(), owner, name, n);
        }
        // An exception, for instance from CreateRow, becomes a problem of this row only.
        // created[i] then stays null and SetValues passes the row over.
        try {
            Row* created = table->CreateRow(id);
            table->MarkContentRow(created);
            // Names first, so relations and owners given by name resolve in the second pass.
            if (Field* nameField = table->NameField(); nameField && row.contains("name") && row["name"].is_string())
                nameField->SetValueRaw(*created, Value{name});
            // owner can be set only if ownerField was found above, so the pointer is not null
            // here.
            if (!owner.IsEmpty()) const_cast<Field*>(ownerField)->SetValueRaw(*created, Value{owner});
            f.created.back() = created;
        } catch (const std::exception& e) {
            Problem(f, i, name, "id", e.what());
        }
    }
}

// Picks the lookup by the shape of the value: a text is a row name, an object with "id" goes by id
// even if it has other members, and one with "owner" and "name" searches a nested table. A null
// result comes with error set.
Row* Loader::FindRelationTarget(Table* target, const json& value, std::string& error) const {
    if (value.is_string()) {
        Row* row = target->FindByName(value.get<std::string>());
        if (row == nullptr) error = "no row named \"" + value.get<std::string>() + "\" in " + target->Name();
        return row;
    }
    if (value.is_object() && value.contains("id")) {
        RowId id;
        if (!ParseId(value["id"], id)) {
            error = "not a row id (32 hex digits)";
            return nullptr;
        }
        Row* row = target->FindById(id);
        if (row == nullptr) error = "no row with the id " + id.ToString() + " in " + target->Name();
        return row;
    }
    if (value.is_object() && value.contains("owner") && value.contains("name") && value["owner"].is_string() &&
        value["name"].is_string()) {
        const auto* nested = dynamic_cast<const NestedTable*>(target);
        const auto* ownerField =
            nested ? dynamic_cast<const RelationFieldBase*>(target->FindField(nested->OwnerFieldId())) : nullptr;
        if (ownerField == nullptr) {
            error = target->Name() + " is not nested: name its row without \"owner\"";
            return nullptr;
        }
        const std::string owner = value["owner"].get<std::string>();
        const std::string name = value["name"].get<std::string>();
        // Rows of different owners may share a name, so a lookup by name alone could give the
        // wrong one. The scan compares the owner's name as well and takes the first match.
        for (Row* row : target->Rows()) {
            if (row->RowName() != name) continue;
            // Reads the owner that CreateRows stored, which is why it is set before the other
            // values. A row without an owner resolves to null and is passed over.
            const Row* o = ownerField->ResolveRow(ownerField->GetRawStoredValueOf(*row));
            if (o != nullptr && o->RowName() == owner) return row;
        }
        error = "no row \"" + name + "\" of \"" + owner + "\" in " + target->Name();
        return nullptr;
    }
    error = "a relation is a row name, {\"id\": ...}, {\"owner\": ..., \"name\": ...} or null";
    return nullptr;
}

// Turns one JSON value into the type that the field's kind stores. A break means the JSON type is
// wrong and leads to the general message at the end; a case that returns false itself has set a
// more exact one.
bool Loader::ToValue(const Field& field, const json& v, Value& out, std::string& error) const {
    switch (field.Kind()) {
        case FieldKind::Name:
        case FieldKind::String:
        case FieldKind::Text:
            if (!v.is_string()) break;
            out = v.get<std::string>();
            return true;
        case FieldKind::Int: {
            // A number written as 3.0 is a floating-point value in the parsed JSON and is refused.
            // 2147483648 is an integer but one above the 32-bit maximum, so it gets the range
            // message.
            if (!v.is_number_integer()) break;
            std::int32_t n = 0;
            if (!engine::JsonToInt(v, n)) {
                error = "integer out of the 32-bit range";
                return false;
            }
            out = n;
            return true;
        }
        case FieldKind::Long: {
            if (!v.is_number_integer()) break;
            std::int64_t n = 0;
            if (!engine::JsonToInt(v, n)) {
                error = "integer out of the 64-bit range";
                return false;
            }
            out = n;
            return true;
        }
        case FieldKind::Float: {
            // Accepts whole numbers as well, so 3 is fine for a float field.
            if (!v.is_number()) break;
            float f = 0;
            if (!engine::JsonToFloat(v, f)) {
                error = "number out of the float range";
                return false;
            }
            out = f;
            return true;
        }
        case FieldKind::Bool:
            if (!v.is_boolean()) break;
            out = v.get<bool>();
            return true;
        case FieldKind::DateTime: {
            // Null is a proper value here and means no date, stored as MinValue.
            if (v.is_null()) {
                out = engine::DateTime::MinValue;
                return true;
            }
            engine::DateTime dt = engine::DateTime::MinValue;
            if (!v.is_string() || !engine::DateTime::TryParse(v.get<std::string>(), dt)) {
                error = "expected an ISO 8601 date-time text";
                return false;
            }
            out = dt;
            return true;
        }
        case FieldKind::Color:
        case FieldKind::Vector2: {
            // The length must match exactly: [1, 1, 1] is not a color with an assumed alpha.
            const std::size_t n = field.Kind() == FieldKind::Color ? 4 : 2;
            if (!v.is_array() || v.size() != n) {
                error = field.Kind() == FieldKind::Color ? "expected [r, g, b, a]" : "expected [x, y]";
                return false;
            }
            float c[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < n; ++i) {
                if (!v[i].is_number()) {
                    error = "expected numbers";
                    return false;
                }
                if (!engine::JsonToFloat(v[i], c[i])) {
                    error = "number out of the float range";
                    return false;
                }
            }
            if (n == 4) out = glm::vec4(c[0], c[1], c[2], c[3]);
            else out = glm::vec2(c[0], c[1]);
            return true;
        }
        case FieldKind::IntList: {
            if (!v.is_array()) break;
            // Built aside and moved to out only when complete, so one bad element refuses the
            // whole list instead of shortening it.
            std::vector<std::int32_t> list;
            for (const json& e : v) {
                std::int32_t n = 0;
                if (!e.is_number_integer()) {
                    error = "expected a list of integers";
                    return false;
                }
                if (!engine::JsonToInt(e, n)) {
                    error = "integer out of the 32-bit range in a list";
                    return false;
                }
                list.push_back(n);
            }
            out = std::move(list);
            return true;
        }
        case FieldKind::Enum: {
            const auto& enumField = static_cast<const EnumFieldBase&>(field);
            if (v.is_number_integer()) {
                // A number stands for the value of that number, which the list must have.
                std::int32_t n = 0;
                // The range is tested before the value list. Cut to 32 bits, 4294967297 would turn
                // into 1 and could pass for a listed value.
                if (engine::JsonToInt(v, n) && enumField.HasValue(n)) {
                    out = n;
                    return true;
                }
                error = v.dump() + " is not a value of " + enumField.EnumName();
                return false;
            }
            if (v.is_string()) {
                // Names must match exactly, including upper and lower case.
                for (const auto& [name, value] : enumField.EnumValues())
                    if (name == v.get<std::string>()) {
                        out = value;
                        return true;
                    }
                error = "\"" + v.get<std::string>() + "\" is not a value of " + enumField.EnumName();
                return false;
            }
            break;
        }
        case FieldKind::Relation: {
            // Null stores an empty id, meaning that the relation points at no row.
            if (v.is_null()) {
                out = RowId{};
                return true;
            }
            const auto& relation = static_cast<const RelationFieldBase&>(field);
            Table* target = _db.FindTable(relation.TargetTableId());
            if (target == nullptr) {
                error = "its target table is not in the database";
                return false;
            }
            // Works for rows of every loaded file, as all of them were created before the first
            // value is set.
            Row* row = FindRelationTarget(target, v, error);
            if (row == nullptr) return false;
            out = row->Id();
            return true;
        }
        // Unlike a relation, a view names its target table in each value, so the table id is
        // stored next to the row id.
        case FieldKind::View: {
            if (v.is_null()) {
                out = RowRef{};
                return true;
            }
            if (!v.is_object() || !v.contains("table") || !v["table"].is_string()) {
                error = "a view relation is {\"table\": ..., \"name\" or \"id\": ...} or null";
                return false;
            }
            Table* target = _db.FindTableByName(v["table"].get<std::string>());
            if (target == nullptr) {
                error = "no table \"" + v["table"].get<std::string>() + "\"";
                return false;
            }
            // "name" wins over "id" and is passed on as it stands, so it may also be an object
            // with "owner" and "name". If both are absent, the lookup gets an id of null and
            // reports that it is not a row id.
            json ref = v.contains("name") ? v["name"] : json::object({{"id", v.value("id", json())}});
            Row* row = FindRelationTarget(target, ref, error);
            if (row == nullptr) return false;
            out = RowRef{target->Id(), row->Id()};
            return true;
        }
        default: error = "this kind of field is not given in content"; return false;
    }
    error = "expected a " + std::string(KindName(field.Kind())) + " value";
    return false;
}

// Second pass over one file: sets each given field of the created rows. A field that the file
// leaves out keeps what it has, and a bad value costs only that field, not the row.
void Loader::SetValues(FileContent& f) {
    // A column the rows must have and none gives would leave every row at its default.
    if (!f.rows.empty())
        for (const std::string& column : ContentLoader::RequiredColumns(f.table->Name())) {
            // Presence in a single row is enough, whatever the value; the check is after a column
            // missing from the whole file, such as a misspelled one.
            const bool given = std::any_of(f.rows.begin(), f.rows.end(),
                                           [&](const json& row) { return row.is_object() && row.contains(column); });
            if (!given)
                Problem(f, -1, {}, column,
                        "no row gives this column, which the rows of " + f.table->Name() + " must have");
        }
    for (int i = 0; i < static_cast<int>(f.rows.size()); ++i) {
        Row* row = f.created[i];
        // The reason was already reported by CreateRows.
        if (row == nullptr) continue;
        const json& values = f.rows[i];
        const std::string name = RowNameOf(values);
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Already used when the row was created; it is not looked up as a field.
            if (it.key() == "id") continue;
            Field* field = f.table->FindFieldByName(it.key());
            if (field == nullptr) {
                Problem(f, i, name, it.key(), "the table has no such field");
                continue;
            }
            // Comes before the IsStored test because an asset takes its path through SetPath by
            // row index and not as a Value. Null leaves the path as it is.
            if (field->Kind() == FieldKind::Asset) {
                if (it.value().is_null()) continue;
                if (!it.value().is_string()) {
                    Problem(f, i, name, it.key(), "an asset is a resource path text or null");
                    continue;
                }
                static_cast<AssetField*>(field)->SetPath(row->RowIndex(), it.value().get<std::string>());
                continue;
            }
            // Turns away kinds that are not stored, before ToValue is asked to convert them.
            if (!IsStored(field->Kind())) {
                Problem(f, i, name, it.key(),
                        std::string(KindName(field->Kind())) + " fields are not given in content");
                continue;
            }
            Value value;
            std::string error;
            // value and error are new for each field, so a message cannot carry over from the
            // field before.
            if (!ToValue(*field, it.value(), value, error)) {
                Problem(f, i, name, it.key(), error);
                continue;
            }
            field->SetValueRaw(*row, value);
        }
    }
}

}  // namespace

namespace {

// Gives the database the problems as text and returns them unchanged to the caller. An empty list
// is noted as well, so a load without problems is recorded too.
std::vector<ContentProblem> Noted(Database& db, std::vector<ContentProblem> problems) {
    std::vector<std::string> lines;
    for (const ContentProblem& p : problems) lines.push_back(p.ToString());
    db.NoteContentLoaded(std::move(lines));
    return problems;
}

}  // namespace

namespace {

std::map<std::string, std::vector<std::string>>& RequiredByTable() {
    static auto& required = engine::ProcessState::Make<std::map<std::string, std::vector<std::string>>>();
    return required;
}

}  // namespace

// Replaces the columns set earlier for the same table; it does not add to them.
void ContentLoader::RequireColumns(const std::string& table, std::vector<std::string> columns) {
    RequiredByTable()[table] = std::move(columns);
}

// A table without an entry gets a shared empty list, so the reference is valid either way. For a
// listed table it refers into the map, and its content changes with the next RequireColumns for
// that table.
const std::vector<std::string>& ContentLoader::RequiredColumns(const std::string& table) {
    static const std::vector<std::string> none;
    const auto it = RequiredByTable().find(table);
    return it == RequiredByTable().end() ? none : it->second;
}

// The result is returned and logged but not noted on the database, unlike with LoadDirectory.
std::vector<ContentProblem> ContentLoader::LoadTexts(Database& db,
                                                     const std::vector<std::pair<std::string, std::string>>& files) {
    return Loader(db).Run(files);
}

std::vector<ContentProblem> ContentLoader::LoadDirectory(Database& db, const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<ContentProblem> problems;
    std::error_code ec;
    // The error_code form does not throw, so a missing folder, or a file in its place, ends up as
    // a reported problem. It goes through Noted as well, so the database learns of the failed
    // load.
    if (!std::filesystem::is_directory(dir, ec)) {
        problems.push_back({dir.string(), -1, {}, {}, "the content folder does not exist"});
        engine::Debug::LogError("Content: " + problems.back().ToString());
        return Noted(db, std::move(problems));
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") paths.push_back(entry.path());
    // Index order, so problems and creation follow the tables' order.
    std::vector<std::filesystem::path> ordered;
    for (const Table* table : db.Tables())
        for (const auto& p : paths)
            if (p.stem().string() == table->Name()) ordered.push_back(p);
    // Files that match no table still go to Run, after the others, so that they are reported and
    // not passed over in silence.
    for (const auto& p : paths)
        if (std::find(ordered.begin(), ordered.end(), p) == ordered.end()) ordered.push_back(p);
    for (const auto& p : ordered) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Only the file name is handed on: Run takes the table name from its stem, and it is what
        // the problem messages show.
        files.emplace_back(p.filename().string(), text.str());
    }
    return Noted(db, Loader(db).Run(files));
}

}  // namespace tabledb
