/*
 * Reads the table index and the JSON schema files below the schema root into one checked Model.
 * LoadModel goes in fixed steps: the index lists, then each table and view file by itself, then
 * the checks between schemas, and last the inbound lists, which need the view links made just
 * before. The readers add what they find wrong to one shared Problems list and carry on, so a
 * single run reports many mistakes, and LoadModel throws at the end if there are any. A listed
 * table or view without a file is no error: it is left out, and references to it become notes on
 * the model.
 */
#include "tools/tablegen/Schema.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonMember.h"
#include "platform/tabledb/DerivedIds.h"

namespace tablegen {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// A new kind must also be weighed in three places that name kinds by hand: the stored test in
// ReadField, the required columns in ReadTable and the refused kinds in ReadView.
const std::set<std::string> kKinds = {"name",     "int",  "long",   "float",    "bool",    "datetime",
                                      "string",   "text", "color",  "vector2",  "intlist", "enum",
                                      "relation", "view", "nested", "computed", "asset",   "sceneref"};
const std::set<std::string> kAssets = {"prefab", "sprite", "material", "texture"};
const std::set<std::string> kComputedTypes = {"int", "float", "bool", "object"};
// A domain is also the folder of its schemas: a table of domain shop is read from
// <root>/shop/schema/<table>.json.
const std::set<std::string> kDomains = {"core", "world", "weapons", "skills", "gear", "shop", "events"};
// Field, enum and index names become names in generated C++ code, so IsIdentifier refuses these
// words.
const std::set<std::string> kKeywords = {
    "alignas", "alignof",  "and",      "asm",       "auto",     "bool",      "break",     "case",     "catch",
    "char",    "class",    "const",    "constexpr", "continue", "default",   "delete",    "do",       "double",
    "else",    "enum",     "explicit", "export",    "extern",   "false",     "float",     "for",      "friend",
    "goto",    "if",       "inline",   "int",       "long",     "mutable",   "namespace", "new",      "noexcept",
    "not",     "nullptr",  "operator", "or",        "private",  "protected", "public",    "register", "return",
    "short",   "signed",   "sizeof",   "static",    "struct",   "switch",    "template",  "this",     "throw",
    "true",    "try",      "typedef",  "typeid",    "typename", "union",     "unsigned",  "using",    "virtual",
    "void",    "volatile", "while"};

// Members of the row and binder bases and of every generated class.
const std::set<std::string> kReserved = {"Meta",
                                         "Id",
                                         "RowIndex",
                                         "OwnerTable",
                                         "RowName",
                                         "Equals",
                                         "CreatedAtRunTime",
                                         "MetaDefault",
                                         "Events",
                                         "CountEntities",
                                         "FindEntity",
                                         "FindEntities",
                                         "ForEachEntity",
                                         "GetEntity",
                                         "NewEntity",
                                         "Factory",
                                         "InitializeCodeGenRuntime",
                                         "ReleaseCodeGenRuntime",
                                         "Entity",
                                         "EntityId",
                                         "MetaConstraint",
                                         "EntityChanged",
                                         "OnEntityChanged",
                                         "UseFirstRow",
                                         "BoundRow"};

// Collects messages instead of throwing at the first one. Code that adds a problem may leave a
// half-filled definition behind, which is harmless because LoadModel throws before it returns such
// a model.
struct Problems {
    std::vector<std::string> list;
    void Add(const std::string& where, const std::string& what) { list.push_back(where + ": " + what); }
};

// Accepts letters, digits and underscores, with no digit in front and no keyword: "Pack2" passes,
// while "2Pack", "big-pack" and "class" do not. The casts keep negative char values out of the
// character tests, where they are undefined.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return kKeywords.count(s) == 0;
}

// A file that cannot be read or parsed gives a null value as well as a problem. ReadTable and
// ReadView turn that into "no definition" by their is_object test.
json ReadJson(const fs::path& file, Problems& problems) {
    std::ifstream in(file);
    if (!in) {
        problems.Add(file.string(), "cannot be read");
        return json();
    }
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        problems.Add(file.string(), std::string("is not valid JSON: ") + e.what());
        return json();
    }
}

// "32 hex" or ["0x..", "0x.."].
std::optional<RowId> ReadId(const json& value, const std::string& where, Problems& problems) {
    // Both forms must parse to an id that is not empty. The two keys of the list form are joined
    // with a comma and go through the same parser as the single string.
    RowId id;
    if (value.is_string() && RowId::TryParse(value.get<std::string>(), id) && !id.IsEmpty()) return id;
    if (value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string() &&
        RowId::TryParse(value[0].get<std::string>() + "," + value[1].get<std::string>(), id) && !id.IsEmpty())
        return id;
    problems.Add(where, "\"id\" must be 32 hex digits or [\"0x<key1>\", \"0x<key2>\"], and not all zero");
    return std::nullopt;
}

// Returns an empty string after reporting, and many callers test for empty before checking
// further, so one mistake does not give two messages. A value that is no object counts as lacking
// the key, because contains is false for it.
std::string GetString(const json& object, const char* key, const std::string& where, Problems& problems,
                      bool required = true) {
    if (!object.contains(key)) {
        if (required) problems.Add(where, std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!object[key].is_string()) {
        problems.Add(where, std::string("\"") + key + "\" must be a string");
        return {};
    }
    return object[key].get<std::string>();
}

// A missing key is not reported; only a value of the wrong type is.
bool GetBool(const json& object, const char* key, bool fallback, const std::string& where, Problems& problems) {
    bool value = fallback;
    if (engine::ReadJsonMember(object, key, value) == engine::eJsonMember::WrongType)
        problems.Add(where, std::string("\"") + key + "\" must be true or false");
    return value;
}

// Turns a misspelt key into an error: "optinal" would otherwise be passed over and the field
// quietly treated as required. The value must be an object, which callers check first, because
// iterator keys exist only there.
void CheckKeys(const json& object, const std::set<std::string>& allowed, const std::string& where, Problems& problems) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (allowed.count(it.key()) == 0) problems.Add(where, "unknown key \"" + it.key() + "\"");
}

// Reads a table field or a view member; for a view the table argument is the view's name. It
// checks only what the entry itself can show. Whether a target or an enum exists is left to
// CrossCheckFields, once every schema is loaded.
FieldDef ReadField(const json& f, const std::string& table, const std::string& where, Problems& problems) {
    FieldDef field;
    if (!f.is_object()) {
        problems.Add(where, "a field must be an object");
        return field;
    }
    CheckKeys(f, {"name", "kind", "id", "save", "optional", "target", "enum", "asset", "type", "calculator"}, where,
              problems);
    field.name = GetString(f, "name", where, problems);
    field.kind = GetString(f, "kind", where, problems);
    const std::string at = where + " (" + field.name + ")";
    if (!field.name.empty() && !IsIdentifier(field.name))
        problems.Add(at, "field name must be a C++ identifier that is not a keyword");
    if (!field.kind.empty() && kKinds.count(field.kind) == 0) problems.Add(at, "unknown kind \"" + field.kind + "\"");
    // Without an "id" the id comes from the table and field names, so renaming either gives the
    // field another id. A stated id overrides the derived one and can be kept through a rename.
    field.id = tabledb::DerivedFieldId(table, field.name);
    if (f.contains("id"))
        if (auto id = ReadId(f["id"], at, problems)) field.id = *id;
    field.save = GetBool(f, "save", false, at, problems);
    field.optional = GetBool(f, "optional", false, at, problems);
    // These four kinds have no value of their own in the row, so there is nothing to keep as
    // player state. The other kinds may carry "save".
    const bool stored =
        field.kind != "nested" && field.kind != "computed" && field.kind != "asset" && field.kind != "sceneref";
    if (field.save && !stored) problems.Add(at, "only fields held in the row can be player state (\"save\")");
    if (field.kind == "relation" || field.kind == "view" || field.kind == "nested") {
        field.target = GetString(f, "target", at, problems);
    } else if (f.contains("target")) {
        // A target on any other kind is refused, so it cannot look as if it had an effect.
        problems.Add(at, "\"target\" belongs to relation, view and nested fields only");
    }
    if (field.kind == "enum") field.enumType = GetString(f, "enum", at, problems);
    if (field.kind == "asset") {
        field.asset = GetString(f, "asset", at, problems);
        if (!field.asset.empty() && kAssets.count(field.asset) == 0)
            problems.Add(at, "\"asset\" must be prefab, sprite, material or texture");
    }
    if (field.kind == "computed") {
        field.computedType = GetString(f, "type", at, problems);
        field.calculator = GetString(f, "calculator", at, problems);
        if (!field.computedType.empty() && kComputedTypes.count(field.computedType) == 0)
            problems.Add(at, "\"type\" must be int, float, bool or object");
    }
    return field;
}

}  // namespace

// The result points into fields, so it is valid only until that list changes; null when there is
// no such field.
const FieldDef* TableDef::FindField(const std::string& field) const {
    for (const FieldDef& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Also the test for "has a schema": a table that the index lists but that has no file is absent
// from tables and gives null here, while domainOf still knows it.
const TableDef* Model::FindTable(const std::string& name) const {
    for (const TableDef& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

const ViewDef* Model::FindView(const std::string& name) const {
    for (const ViewDef& v : views)
        if (v.name == name) return &v;
    return nullptr;
}

// Drops every character that cannot stand in an identifier: "Energy Pack-01" gives "EnergyPack01".
// A digit may come first, because the accessor name puts E_ in front. Different names can give the
// same result, which ReadNamedRows checks.
std::string RowIdentifier(const std::string& rowName) {
    std::string id;
    for (char c : rowName)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') id.push_back(c);
    return id;
}

namespace {

using IndexEntries = std::vector<std::pair<std::string, std::string>>;  // name, domain

// One list of the index ("tables" or "views"): names in order, each with its domain.
IndexEntries ReadIndexList(const json& index, const fs::path& indexFile, const char* listKey, const char* nameKey,
                           std::set<std::string>& names, Model& model, Problems& problems) {
    IndexEntries out;
    // A missing list counts as an empty one, so an index may have tables and no views.
    if (!index.contains(listKey)) return out;
    if (!index[listKey].is_array()) {
        problems.Add(indexFile.string(), std::string("\"") + listKey + "\" must be a list");
        return out;
    }
    for (const json& entry : index[listKey]) {
        const std::string where = indexFile.string();
        const std::string name = GetString(entry, nameKey, where, problems);
        const std::string domain = GetString(entry, "domain", where + " (" + name + ")", problems);
        // An entry without a name has already been reported and cannot be entered in domainOf, so
        // it is skipped. Entries with other mistakes stay in the list.
        if (name.empty()) continue;
        // The caller passes the same set for tables and for views, so one name cannot serve as
        // both.
        if (!names.insert(name).second) problems.Add(where, "\"" + name + "\" is listed twice");
        if (!IsIdentifier(name)) problems.Add(where, "\"" + name + "\" is not an identifier");
        if (kDomains.count(domain) == 0) problems.Add(where, "\"" + name + "\": unknown domain \"" + domain + "\"");
        // Filled for both lists. The later checks use it to tell a name the index does not know,
        // an error, from one whose schema has not been written yet, a note.
        model.domainOf[name] = domain;
        out.emplace_back(name, domain);
    }
    return out;
}

// Every schema file must be in the index, under the domain the index gives it.
void CheckSchemaFilesListed(const fs::path& indexFile, const fs::path& schemaRoot, const Model& model,
                            Problems& problems) {
    // Looks from the files back to the index, since a file the index does not list would never be
    // read. The other direction, a listed name without a file, is allowed.
    if (!fs::exists(schemaRoot)) return;
    for (const auto& domainDir : fs::directory_iterator(schemaRoot)) {
        const fs::path dir = domainDir.path() / "schema";
        if (!domainDir.is_directory() || !fs::is_directory(dir)) continue;
        for (const auto& file : fs::directory_iterator(dir)) {
            if (file.path().extension() != ".json") continue;
            const std::string stem = file.path().stem().string();
            // The file's stem is the table or view name. A file in shop/schema whose name the
            // index gives to gear is reported as belonging in gear/schema/, where ReadTable or
            // ReadView would look for it.
            const auto it = model.domainOf.find(stem);
            if (it == model.domainOf.end())
                problems.Add(file.path().string(), "is not listed in " + indexFile.filename().string());
            else if (it->second != domainDir.path().filename().string())
                problems.Add(file.path().string(), "belongs in " + it->second + "/schema/ by the index");
        }
    }
}

// Enum types are shared by the whole model, so a field may use one that another table's schema
// declares.
void ReadEnums(const json& s, const std::string& domain, const std::string& where, Model& model, Problems& problems) {
    if (!s.contains("enums")) return;
    if (!s["enums"].is_object()) {
        problems.Add(where, "\"enums\" must be an object of enum types");
        return;
    }
    // ordered_json keeps the keys in file order, so the values reach the model in the order they
    // were written.
    for (auto it = s["enums"].begin(); it != s["enums"].end(); ++it) {
        EnumDef e{it.key(), domain, {}};
        if (!IsIdentifier(e.name)) problems.Add(where, "enum \"" + e.name + "\" is not an identifier");
        if (!it.value().is_object() || it.value().empty())
            problems.Add(where, "enum " + e.name + " must map value names to integers");
        else
            for (auto v = it.value().begin(); v != it.value().end(); ++v) {
                // A value's name must be an identifier just like the enum's own, and its number a
                // whole one: 2 is accepted, 2.5 and "2" are reported.
                if (!v.value().is_number_integer() || !IsIdentifier(v.key()))
                    problems.Add(where, "enum " + e.name + ": value \"" + v.key() + "\" needs an integer");
                else e.values.emplace_back(v.key(), v.value().get<long long>());
            }
        // The first declaration stays in the model; a second is an error even if its values are
        // the same.
        if (!model.enums.emplace(e.name, e).second)
            problems.Add(where, "enum " + e.name + " is declared by two schemas");
    }
}

void ReadFields(const json& s, TableDef& t, const std::string& where, Problems& problems) {
    if (!s.contains("fields") || !s["fields"].is_array()) {
        problems.Add(where, "\"fields\" must list the table's fields in schema order");
    } else {
        // Counted from 1 for the messages, so the first entry of the list is "field 1".
        int position = 0;
        for (const json& f : s["fields"])
            t.fields.push_back(ReadField(f, t.name, where + " field " + std::to_string(++position), problems));
    }
    // Names and ids are checked apart, because a stated id can repeat another field's id although
    // the names differ.
    std::set<std::string> fieldNames;
    std::set<RowId> fieldIds;
    int nameFields = 0;
    for (const FieldDef& f : t.fields) {
        if (!fieldNames.insert(f.name).second) problems.Add(where, "field " + f.name + " is listed twice");
        if (!fieldIds.insert(f.id).second) problems.Add(where, "field " + f.name + " repeats another field's id");
        if (f.kind == "name") {
            ++nameFields;
            if (f.name != "name") problems.Add(where, "the row name field must be called \"name\"");
        }
        // Fields become members of generated classes, so a name the base classes already use would
        // clash there even though it is a valid identifier.
        if (kReserved.count(f.name) != 0)
            problems.Add(where, "field " + f.name + " would clash with a member every row class or binder has");
    }
    // Also reported when "fields" is missing, since the list is then empty.
    if (nameFields != 1) problems.Add(where, "a table has exactly one field of kind \"name\"");
}

// A row is given as a plain name or as an object that can also state an id. Without one, row.id is
// left unset here.
void ReadNamedRows(const json& s, TableDef& t, const std::string& where, Problems& problems) {
    if (!s.contains("rows")) return;
    if (!s["rows"].is_array()) {
        problems.Add(where, "\"rows\" must be a list of row names");
        return;
    }
    std::set<std::string> identifiers;
    for (const json& r : s["rows"]) {
        NamedRow row;
        if (r.is_string()) row.name = r.get<std::string>();
        else if (r.is_object()) {
            CheckKeys(r, {"name", "id"}, where + " rows", problems);
            row.name = GetString(r, "name", where + " rows", problems);
            if (r.contains("id")) row.id = ReadId(r["id"], where + " row " + row.name, problems);
        } else {
            problems.Add(where, "a named row is a name or {\"name\", \"id\"}");
            continue;
        }
        row.identifier = RowIdentifier(row.name);
        // Uniqueness is tested on the identifier, not on the name: "Big Pack" and "BigPack" are
        // different rows but would both give E_BigPack. A name made only of signs, such as "--",
        // leaves no identifier at all.
        if (row.name.empty() || row.identifier.empty())
            problems.Add(where, "named row \"" + row.name + "\" gives no accessor name");
        else if (!identifiers.insert(row.identifier).second)
            problems.Add(where, "named rows give E_" + row.identifier + " twice");
        // Depends on firstRowDefault having been read, so ReadTable must set that flag before it
        // calls this.
        if (t.firstRowDefault && row.identifier == "Default")
            problems.Add(where, "\"firstRowDefault\" already gives E_Default");
        t.rows.push_back(row);
    }
}

// One table's schema file; none when the file is missing or not an object.
std::optional<TableDef> ReadTable(const std::string& name, const std::string& domain, int order,
                                  const fs::path& schemaRoot, Model& model, Problems& problems) {
    const fs::path file = schemaRoot / domain / "schema" / (name + ".json");
    // Not a problem: the table stays known through the index, and fields that refer to it get a
    // note.
    if (!fs::exists(file)) return std::nullopt;
    const json s = ReadJson(file, problems);
    if (!s.is_object()) return std::nullopt;
    const std::string where = file.string();
    CheckKeys(s,
              {"table", "id", "owner", "readOnly", "binder", "firstRowDefault", "requiredColumns", "views", "enums",
               "rows", "fields"},
              where, problems);
    TableDef t;
    t.name = GetString(s, "table", where, problems);
    if (t.name != name) problems.Add(where, "\"table\" must be \"" + name + "\", the file's name");
    // The index name wins after a mismatch is reported, so the derived id and the later lookups by
    // name still work and do not add errors that follow from the first.
    t.name = name;
    t.domain = domain;
    t.order = order;
    t.file = file;
    // Derived from the table name unless the file states an "id", so renaming a table without one
    // changes its id.
    t.id = tabledb::DerivedTableId(name);
    if (s.contains("id"))
        if (auto id = ReadId(s["id"], where, problems)) t.id = *id;
    t.readOnly = GetBool(s, "readOnly", false, where, problems);
    t.binder = GetBool(s, "binder", true, where, problems);
    t.firstRowDefault = GetBool(s, "firstRowDefault", false, where, problems);
    // The presence of "owner" alone makes the table nested. That its three names fit the owner's
    // schema is checked in CrossCheckOwner, when the owner has been read as well.
    if (s.contains("owner")) {
        const json& o = s["owner"];
        t.nested = true;
        t.ownerTable = GetString(o, "table", where + " owner", problems);
        t.ownerField = GetString(o, "field", where + " owner", problems);
        t.ownerList = GetString(o, "list", where + " owner", problems);
    }
    if (s.contains("views")) {
        if (!s["views"].is_array()) problems.Add(where, "\"views\" must be a list of view names");
        else
            for (const json& v : s["views"])
                if (v.is_string()) t.views.push_back(v.get<std::string>());
                else problems.Add(where, "\"views\" must be a list of view names");
    }
    ReadEnums(s, domain, where, model, problems);
    // Must come before the required columns below, which look their names up in t.fields.
    ReadFields(s, t, where, problems);
    ReadNamedRows(s, t, where, problems);
    if (s.contains("requiredColumns")) {
        const json& list = s["requiredColumns"];
        if (!list.is_array()) problems.Add(where, "\"requiredColumns\" must be a list of field names");
        else
            for (const json& c : list) {
                const FieldDef* field = c.is_string() ? t.FindField(c.get<std::string>()) : nullptr;
                if (field == nullptr) {
                    problems.Add(where, "\"requiredColumns\" names " + c.dump() + ", which is no field of the table");
                    continue;
                }
                // These kinds have no column in the content, so requiring one could never be met.
                if (field->kind == "nested" || field->kind == "computed" || field->kind == "sceneref") {
                    problems.Add(where, "\"requiredColumns\" names " + c.dump() + ", which content does not give");
                    continue;
                }
                t.requiredColumns.push_back(field->name);
            }
    }
    // What content gives and the game reads must be there: a column that no row gives is refused
    // unless its default is the stated one (player state starts at it; "optional" says so).
    for (const FieldDef& field : t.fields) {
        // Assets are not in this list: an asset is no player state, but content does name it, so
        // its column is required like a plain value.
        if (field.kind == "name" || field.kind == "nested" || field.kind == "computed" || field.kind == "sceneref")
            continue;
        // Only the automatic adding is skipped here. A saved or optional field that
        // "requiredColumns" names is already in the list and stays required.
        if (field.save || field.optional) continue;
        // Keeps a column that the schema listed itself from being added again. A plain int field
        // without flags and not listed is appended here, after the listed ones.
        if (std::find(t.requiredColumns.begin(), t.requiredColumns.end(), field.name) == t.requiredColumns.end())
            t.requiredColumns.push_back(field.name);
    }
    return t;
}

// The counterpart of ReadTable for a view, with the same outcomes: none for a missing file or one
// that is no object, and otherwise a definition even when problems were found in it.
std::optional<ViewDef> ReadView(const std::string& name, const std::string& domain, const fs::path& schemaRoot,
                                Problems& problems) {
    const fs::path file = schemaRoot / domain / "schema" / (name + ".json");
    if (!fs::exists(file)) return std::nullopt;
    const json s = ReadJson(file, problems);
    if (!s.is_object()) return std::nullopt;
    const std::string where = file.string();
    CheckKeys(s, {"view", "id", "members"}, where, problems);
    ViewDef v;
    v.name = GetString(s, "view", where, problems);
    if (v.name != name) problems.Add(where, "\"view\" must be \"" + name + "\", the file's name");
    v.name = name;
    v.domain = domain;
    v.id = tabledb::DerivedViewId(name);
    if (s.contains("id"))
        if (auto id = ReadId(s["id"], where, problems)) v.id = *id;
    if (!s.contains("members") || !s["members"].is_array()) problems.Add(where, "\"members\" must be a list");
    else
        for (const json& m : s["members"]) {
            // Members go through the same reader as table fields, so their ids are derived from
            // the view's name and not from that of a table implementing it.
            FieldDef f = ReadField(m, name, where + " member", problems);
            // Members are limited to plain values and assets; kinds that refer to other rows,
            // lists, calculations or the scene are refused.
            if (f.kind == "nested" || f.kind == "computed" || f.kind == "relation" || f.kind == "view" ||
                f.kind == "sceneref")
                problems.Add(where, "view member " + f.name + ": kind " + f.kind + " is not supported in a view");
            v.members.push_back(f);
        }
    return v;
}

// A table's fields against the other schemas: enums, relation, view and nested targets.
void CrossCheckFields(const TableDef& t, Model& model, Problems& problems) {
    const std::string where = t.file.string();
    for (const FieldDef& f : t.fields) {
        if (f.kind == "enum" && !f.enumType.empty() && model.enums.count(f.enumType) == 0)
            problems.Add(where, "field " + f.name + ": enum " + f.enumType + " is declared by no schema");
        if ((f.kind == "relation" || f.kind == "nested") && !f.target.empty()) {
            // Three outcomes: a name the index lacks, or one that is a loaded view, is an error; a
            // listed table without a schema is a note; a loaded table passes without a word.
            if (model.domainOf.count(f.target) == 0 || model.FindView(f.target))
                problems.Add(where, "field " + f.name + ": \"" + f.target + "\" is not a table of the index");
            else if (!model.FindTable(f.target))
                model.notes.push_back(t.name + "." + f.name + ": table " + f.target +
                                      " has no schema yet, so its typed accessors are left out");
        }
        if (f.kind == "view" && !f.target.empty()) {
            if (model.domainOf.count(f.target) == 0)
                problems.Add(where, "field " + f.name + ": \"" + f.target + "\" is not a view of the index");
            else if (!model.FindView(f.target))
                model.notes.push_back(t.name + "." + f.name + ": view " + f.target +
                                      " has no schema yet, so its typed accessors are left out");
        }
        if (f.kind == "nested") {
            if (const TableDef* child = model.FindTable(f.target)) {
                // Both sides must agree. If table Parent has a nested field items with target
                // Child, the owner of Child must name table Parent and list items. CrossCheckOwner
                // makes the same comparison starting from Child.
                if (!child->nested || child->ownerTable != t.name || child->ownerList != f.name)
                    problems.Add(where, "field " + f.name + ": table " + f.target +
                                            " must name this table and list as its owner");
            }
        }
    }
}

// A nested table's owner relation and the owner's list of it.
void CrossCheckOwner(const TableDef& t, const Model& model, Problems& problems) {
    if (!t.nested) return;
    const std::string where = t.file.string();
    const FieldDef* ownerField = t.FindField(t.ownerField);
    // The nested table needs a field of its own that leads back to the owner row, and that field
    // must be a relation to exactly the owner table.
    if (!ownerField || ownerField->kind != "relation" || ownerField->target != t.ownerTable)
        problems.Add(where, "owner field " + t.ownerField + " must be a relation to " + t.ownerTable);
    // With the owner loaded, its list can be checked. An owner that the index lists but that has
    // no schema yet is accepted for now.
    if (const TableDef* owner = model.FindTable(t.ownerTable)) {
        const FieldDef* list = owner->FindField(t.ownerList);
        if (!list || list->kind != "nested" || list->target != t.name)
            problems.Add(where,
                         "owner list " + t.ownerTable + "." + t.ownerList + " must be a nested list of " + t.name);
    } else if (model.domainOf.count(t.ownerTable) == 0) {
        problems.Add(where, "owner table " + t.ownerTable + " is not in the index");
    }
}

// The views a table says it implements: it must hold each member, and becomes a member table.
void LinkViews(const TableDef& t, Model& model, Problems& problems) {
    const std::string where = t.file.string();
    for (const std::string& viewName : t.views) {
        // An unknown view name is an error, while a listed view without a schema only gives a note
        // below; neither is linked.
        if (model.domainOf.count(viewName) == 0) {
            problems.Add(where, "view " + viewName + " is not in the index");
            continue;
        }
        ViewDef* view = nullptr;
        for (ViewDef& v : model.views)
            if (v.name == viewName) view = &v;
        if (!view) {
            model.notes.push_back(t.name + ": view " + viewName + " has no schema yet");
            continue;
        }
        for (const FieldDef& m : view->members) {
            // Fields are matched by name and must agree in kind, asset type and enum type. The id
            // is not compared, as the view's member and the table's field derive theirs from
            // different names.
            const FieldDef* f = t.FindField(m.name);
            if (!f || f->kind != m.kind || f->asset != m.asset || f->enumType != m.enumType)
                problems.Add(where, "member of view " + viewName + " needs field " + m.name + " of kind " + m.kind);
            else if (t.readOnly && m.kind != "asset")
                problems.Add(where, "a read-only table cannot implement the settable view member " + m.name);
        }
        // Stores the address of an element of model.tables, so that list must not grow or be
        // reordered from here on. CollectInbound walks these links.
        view->memberTables.push_back(&t);
    }
}

// Inbound lists, in index order of the source table, then field order.
void CollectInbound(Model& model, Problems& problems) {
    for (const TableDef& t : model.tables) {
        for (const FieldDef& f : t.fields) {
            // The relation from a nested table to its owner gives no inbound list, because the
            // owner already reaches those rows through its nested field.
            if (f.kind == "relation" && !(t.nested && f.name == t.ownerField)) {
                if (model.FindTable(f.target)) model.inbound[f.target].push_back({&t, &f});
            } else if (f.kind == "view") {
                // A view field can point at a row of any table implementing the view, so it counts
                // as inbound for each of them: with two member tables, one field makes two
                // entries.
                if (const ViewDef* v = model.FindView(f.target))
                    for (const TableDef* member : v->memberTables) model.inbound[member->name].push_back({&t, &f});
            }
        }
    }
    for (auto& [target, lists] : model.inbound) {
        // A repeat can come from a table that names the same view twice: it is then linked twice,
        // and a field aimed at that view reaches it twice.
        std::set<std::string> seen;
        for (const Inbound& in : lists)
            if (!seen.insert(in.source->name + "." + in.field->name).second)
                problems.Add(target, "inbound list from " + in.source->name + "." + in.field->name + " twice");
    }
}

}  // namespace

// Throws std::runtime_error when anything is wrong, so a model that is returned has passed every
// check here. Its notes may still name schemas not yet written.
Model LoadModel(const fs::path& indexFile, const fs::path& schemaRoot) {
    Problems problems;
    Model model;
    const json index = ReadJson(indexFile, problems);
    // Nothing else can be checked without the index, so this error is thrown at once instead of
    // being collected.
    if (!problems.list.empty()) throw std::runtime_error(problems.list.front());

    std::set<std::string> names;
    const IndexEntries tableEntries = ReadIndexList(index, indexFile, "tables", "table", names, model, problems);
    const IndexEntries viewEntries = ReadIndexList(index, indexFile, "views", "view", names, model, problems);
    for (const auto& [name, domain] : tableEntries) model.indexTables.push_back(name);
    // Needs domainOf complete for tables and views alike, or the files of views would be reported
    // as not listed.
    CheckSchemaFilesListed(indexFile, schemaRoot, model, problems);

    int order = 0;
    // The order counter moves on for each index entry, also when there is no schema, so it is the
    // table's place in the index. For three entries of which the second has no file, the tables
    // get 0 and 2, and adding that file later leaves the others unchanged.
    for (const auto& [name, domain] : tableEntries)
        if (auto t = ReadTable(name, domain, order++, schemaRoot, model, problems))
            model.tables.push_back(std::move(*t));
    for (const auto& [name, domain] : viewEntries)
        if (auto v = ReadView(name, domain, schemaRoot, problems)) model.views.push_back(std::move(*v));

    // Starts only when all tables and views are loaded, so a schema may refer to one listed after
    // it, and the addresses LinkViews stores stay valid.
    for (TableDef& t : model.tables) {
        CrossCheckFields(t, model, problems);
        CrossCheckOwner(t, model, problems);
        LinkViews(t, model, problems);
    }
    // Runs after the whole loop, because a view's member tables are complete only when every table
    // has been linked.
    CollectInbound(model, problems);

    // Gives the count first and then one line for each problem, in the order they were found.
    if (!problems.list.empty()) {
        std::ostringstream text;
        text << problems.list.size() << " schema problem(s):";
        for (const std::string& p : problems.list) text << "\n  " << p;
        throw std::runtime_error(text.str());
    }
    // memberTables and inbound hold pointers into this model's own lists. Moving the model keeps
    // them valid, as the vectors hand over their storage, but in a copy they would still point
    // into the model it was made from.
    return model;
}

}  // namespace tablegen
