// Feeds arbitrary bytes as one hand-edited table file, loaded with the shipped files of the tables
// it points at (its owner and its relations' targets). A file refused as a whole must leave every
// table as it loads without it; any file must leave a database whose player state saves and
// merges back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "data/Tables.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/SaveData.h"
#include "platform/tabledb/Table.h"

namespace fs = std::filesystem;
using fuzz::Files;

namespace {

void Check(bool ok, const char* what) { fuzz::Check("content_table", ok, what); }

// The table the bytes claim, when they name a shipped one; the currencies otherwise.
std::string FileFor(const std::string& bytes) {
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_object() && doc.contains("table") && doc["table"].is_string()) {
        const std::string file = doc["table"].get<std::string>() + ".json";
        for (const auto& [name, text] : fuzz::ShippedFiles())
            if (name == file) return file;
    }
    return "Currency.json";
}

std::map<std::string, int> RowCounts(const tabledb::Database& db) {
    std::map<std::string, int> counts;
    for (const tabledb::Table* table : db.Tables()) counts[table->Name()] = table->Count();
    return counts;
}

// The shipped files the table of `file` needs beside it.
Files CompanionsOf(const std::string& file) {
    tabledb::Database db;
    data::RegisterTables(db);
    const tabledb::Table* table = db.FindTableByName(fs::path(file).stem().string());
    std::vector<std::string> names;
    if (table != nullptr) {
        if (const auto* nested = dynamic_cast<const tabledb::NestedTable*>(table))
            if (const tabledb::Table* owner = db.FindTable(nested->OwnerTableId()))
                names.push_back(owner->Name() + ".json");
        for (const tabledb::Field* field : table->Fields())
            if (const auto* relation = dynamic_cast<const tabledb::RelationFieldBase*>(field))
                if (const tabledb::Table* target = db.FindTable(relation->TargetTableId()))
                    names.push_back(target->Name() + ".json");
    }
    Files out;
    for (const auto& entry : fuzz::ShippedFiles())
        if (entry.first != file && std::find(names.begin(), names.end(), entry.first) != names.end())
            out.push_back(entry);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEchoToStderr(false);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = FileFor(bytes);
    static std::map<std::string, Files> companions;
    if (!companions.count(file)) companions[file] = CompanionsOf(file);
    const Files& others = companions[file];
    Files edited = others;
    edited.emplace_back(file, bytes);

    tabledb::Database db;
    data::RegisterTables(db);
    tabledb::Database::SetCurrent(&db);
    const auto problems = tabledb::ContentLoader::LoadTexts(db, edited);

    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    const bool refusedWhole =
        doc.is_discarded() || !doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array();
    if (refusedWhole) {
        Check(!problems.empty(), "a file that is not a table file raised no problem");
        tabledb::Database without;
        data::RegisterTables(without);
        tabledb::Database::SetCurrent(&without);
        tabledb::ContentLoader::LoadTexts(without, others);
        Check(RowCounts(db) == RowCounts(without), "a refused file changed the rows of the database");
        tabledb::Database::SetCurrent(&db);
    }

    // Whatever loaded, the player state must go through the save and back unchanged.
    const std::string saved = tabledb::SaveData::Write(db);
    tabledb::SaveData::Merge(db, saved);
    Check(tabledb::SaveData::Write(db) == saved, "player state changed through a save and merge");
    tabledb::Database::SetCurrent(nullptr);
    return 0;
}
