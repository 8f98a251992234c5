// The table generator's model of data/index.json and the schema files, with their checks.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/tabledb/RowId.h"

namespace tablegen {

using tabledb::RowId;

struct FieldDef {
    std::string name;
    std::string kind;  // the schema word: "int", "relation", ...
    RowId id;
    bool save = false;
    bool optional = false;     // content may leave it out of every row: it takes its kind's default
    std::string target;        // relation, view, nested
    std::string enumType;      // enum
    std::string asset;         // asset: prefab, sprite, material, texture
    std::string computedType;  // computed: int, float, bool, object
    std::string calculator;    // computed
};

struct EnumDef {
    std::string name;
    std::string domain;
    std::vector<std::pair<std::string, long long>> values;
};

struct NamedRow {
    std::string name;
    std::string identifier;  // behind E_
    std::optional<RowId> id;
};

struct TableDef {
    std::string name;
    std::string domain;
    int order = 0;  // position in the index
    RowId id;
    bool nested = false;
    std::string ownerTable, ownerField, ownerList;
    bool readOnly = false;
    bool binder = true;
    bool firstRowDefault = false;
    // Content columns that the table's rows must have: content in which no row gives one is refused.
    std::vector<std::string> requiredColumns;
    std::vector<std::string> views;
    std::vector<NamedRow> rows;
    std::vector<FieldDef> fields;
    std::filesystem::path file;

    const FieldDef* FindField(const std::string& field) const;
};

struct ViewDef {
    std::string name;
    std::string domain;
    RowId id;
    std::vector<FieldDef> members;
    std::vector<const TableDef*> memberTables;  // present ones, index order
};

// An inbound relation list that a table gets from another table's relation or view field.
struct Inbound {
    const TableDef* source;
    const FieldDef* field;
};

struct Model {
    std::vector<TableDef> tables;                 // present schemas, index order
    std::vector<std::string> indexTables;         // every name of the index, in order
    std::map<std::string, std::string> domainOf;  // table or view name -> domain
    std::vector<ViewDef> views;                   // present view schemas
    std::map<std::string, EnumDef> enums;
    std::map<std::string, std::vector<Inbound>> inbound;  // target table -> lists
    std::vector<std::string> notes;

    const TableDef* FindTable(const std::string& name) const;
    const ViewDef* FindView(const std::string& name) const;
};

// Reads the index and every schema it names that exists under `schemaRoot/<domain>/schema/`.
// Throws std::runtime_error listing every problem found.
Model LoadModel(const std::filesystem::path& index, const std::filesystem::path& schemaRoot);

// The C++ identifier of a row name: every character other than A-Z a-z 0-9 _ removed.
std::string RowIdentifier(const std::string& rowName);

}  // namespace tablegen
