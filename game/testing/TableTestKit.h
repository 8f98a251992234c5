// Shared by the table tests of every domain: the shipped database with the shop's calculators
// registered, each domain's list of saved fields checked against every table of the domain, and
// a round trip of every saved field of a set of tables through a save and a merge into a second
// fresh database.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/shop/ShopCalculators.h"
#include "game/testing/ShippedDatabase.h"
#include "platform/engine/DateTime.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Row.h"
#include "platform/tabledb/RowId.h"
#include "platform/tabledb/SaveData.h"
#include "platform/tabledb/Table.h"

namespace Vexa::Data::Testing {

// The shipped database with the shop's calculators registered.
struct Shipped : ShippedDatabase {
    explicit Shipped(bool loadContent = true) : ShippedDatabase(loadContent, 11, &Shop::RegisterShopCalculators) {}
};

inline std::vector<std::string> SavedFieldNames(const tabledb::Table& table) {
    std::vector<std::string> names;
    for (const tabledb::Field* field : table.Fields())
        if (field->IsSaved()) names.push_back(field->Name());
    return names;
}

// The tables data/index.json puts in `domain`, in index order.
inline std::vector<std::string> DomainTables(const std::string& domain) {
    std::ifstream file(std::filesystem::path(VEXA_CONTENT_DIR).parent_path() / "data/index.json");
    const nlohmann::json index = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> tables;
    if (!index.is_object() || !index.contains("tables")) {
        ADD_FAILURE() << "data/index.json cannot be read";
        return tables;
    }
    for (const nlohmann::json& entry : index["tables"])
        if (entry.value("domain", "") == domain) tables.push_back(entry.value("table", ""));
    return tables;
}

// One table of a domain and the names of its saved fields in schema order.
struct SavedCase {
    const char* table;
    std::vector<std::string> saved;
};

// Every table of the domain saves exactly the fields its entry lists, and a table without an
// entry saves nothing, so a table that gains player state cannot slip past the save checks.
inline void ExpectExactlyTheseSavedFields(const std::string& domain, const std::vector<SavedCase>& cases) {
    Shipped shipped(false);
    std::map<std::string, std::vector<std::string>> listed;
    for (const SavedCase& c : cases) listed[c.table] = c.saved;
    const std::vector<std::string> tables = DomainTables(domain);
    EXPECT_FALSE(tables.empty()) << "no table of the domain " << domain;
    for (const std::string& table : tables) {
        const auto entry = listed.find(table);
        EXPECT_EQ(SavedFieldNames(shipped.Table(table)),
                  entry != listed.end() ? entry->second : std::vector<std::string>{})
            << table;
        if (entry != listed.end()) listed.erase(entry);
    }
    for (const auto& [table, saved] : listed) ADD_FAILURE() << table << " is not a table of the domain " << domain;
}

// The listed tables that save something.
inline std::vector<std::string> TablesWithSavedFields(const std::vector<SavedCase>& cases) {
    std::vector<std::string> tables;
    for (const SavedCase& c : cases)
        if (!c.saved.empty()) tables.push_back(c.table);
    return tables;
}

// A value for `field` of row number `n` that differs from what the row holds now.
inline tabledb::Value StampFor(const tabledb::Database& db, const tabledb::Field& field, const tabledb::Row& row,
                               int n) {
    using tabledb::FieldKind;
    const tabledb::Value now = field.GetValue(row);
    switch (field.Kind()) {
        case FieldKind::Name: return std::string("saved row ") + std::to_string(n);
        case FieldKind::String:
        case FieldKind::Text: return std::string("saved text ") + std::to_string(n);
        case FieldKind::Int: return std::int32_t{7001 + n};
        case FieldKind::Long: return std::int64_t{9'000'000'000LL + n};
        case FieldKind::Float: return 12.25f + static_cast<float>(n);
        case FieldKind::Bool: return !std::get<bool>(now);
        case FieldKind::DateTime: return engine::DateTime(2026, 5, 17, 9, 30, 0).AddMinutes(n);
        case FieldKind::Enum: {
            const auto& values = static_cast<const tabledb::EnumFieldBase&>(field).EnumValues();
            for (auto it = values.rbegin(); it != values.rend(); ++it)
                if (it->second != std::get<std::int32_t>(now)) return it->second;
            return std::get<std::int32_t>(now);
        }
        case FieldKind::Relation: {
            const auto& relation = static_cast<const tabledb::RelationFieldBase&>(field);
            const tabledb::Table* target = db.FindTable(relation.TargetTableId());
            if (target == nullptr || target->Count() == 0) return now;
            const tabledb::Row* pick = target->Rows()[static_cast<std::size_t>(n) % target->Rows().size()];
            if (pick->Id() == std::get<tabledb::RowId>(now) && target->Count() > 1)
                pick = target->Rows()[static_cast<std::size_t>(n + 1) % target->Rows().size()];
            return pick->Id();
        }
        default: return now;
    }
}

// Writes a fresh value into every saved field of every row of `tables` (creating `newRows`
// run-time rows first in tables that ship without rows), saves, merges the bytes into a second
// fresh database and expects every one of those values back, row by row.
inline void ExpectSavedFieldsSurviveSaveAndMerge(const std::vector<std::string>& tables, int newRows = 2) {
    std::map<std::string, std::map<tabledb::RowId, std::map<std::string, tabledb::Value>>> expected;
    std::string bytes;
    {
        Shipped first;
        for (const std::string& name : tables) {
            tabledb::Table& table = first.Table(name);
            if (table.Count() == 0 && !table.IsNested())
                for (int i = 0; i < newRows; ++i) table.CreateRow();
            int n = 0;
            int stamped = 0;
            for (tabledb::Row* row : table.Rows()) {
                for (tabledb::Field* field : table.Fields()) {
                    if (!field->IsSaved()) continue;
                    const tabledb::Value value = StampFor(*first.db, *field, *row, n);
                    field->SetValueRaw(*row, value);
                    expected[name][row->Id()][field->Name()] = value;
                    ++stamped;
                }
                ++n;
            }
            // A table with nothing saved proves nothing: the list or the save setting is wrong.
            if (stamped == 0) ADD_FAILURE() << name << " has no saved field in any row";
        }
        bytes = tabledb::SaveData::Write(*first.db);
    }
    Shipped second;
    tabledb::SaveData::Merge(*second.db, bytes);
    for (const auto& [name, rows] : expected) {
        tabledb::Table& table = second.Table(name);
        for (const auto& [id, fields] : rows) {
            const tabledb::Row* row = table.FindById(id);
            ASSERT_NE(row, nullptr) << name << " row " << id.ToString() << " is gone after the merge";
            for (const auto& [fieldName, value] : fields)
                EXPECT_TRUE(table.FindFieldByName(fieldName)->GetValue(*row) == value)
                    << name << "." << fieldName << " of row " << row->RowIndex() << " did not survive";
        }
    }
}

}  // namespace Vexa::Data::Testing
