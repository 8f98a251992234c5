// A fresh database of every table, loaded with the shipped content and made current for the
// test. Needs only data/, so the table tests below the game use it too.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/RowId.h"
#include "platform/tabledb/Table.h"

namespace Vexa::Data::Testing {

inline std::filesystem::path ShippedContentDir() { return std::filesystem::path(VEXA_CONTENT_DIR) / "database"; }
inline std::filesystem::path ContentDir() { return ShippedContentDir(); }

struct ShippedDatabase {
    // Run-time row ids come from `seed`; `registerCalculators` runs before the rows load.
    explicit ShippedDatabase(bool loadContent = true, std::uint64_t seed = 7, void (*registerCalculators)() = nullptr)
        : db(std::make_unique<tabledb::Database>()) {
        tabledb::RowId::SeedRandom(seed);
        data::RegisterTables(*db);
        tabledb::Database::SetCurrent(db.get());
        if (registerCalculators) registerCalculators();
        if (loadContent) problems = tabledb::ContentLoader::LoadDirectory(*db, ShippedContentDir());
        db->RunCodeGenInitializer();
    }
    ~ShippedDatabase() {
        db.reset();
        tabledb::Database::SetCurrent(nullptr);
    }
    ShippedDatabase(const ShippedDatabase&) = delete;
    ShippedDatabase& operator=(const ShippedDatabase&) = delete;

    tabledb::Table& Table(const std::string& name) const {
        tabledb::Table* table = db->FindTableByName(name);
        if (table == nullptr) throw std::runtime_error("no table " + name);
        return *table;
    }

    // The problems reported for the given content files ("Anvil.json") or tables ("Anvil").
    std::vector<std::string> ProblemsIn(const std::set<std::string>& filesOrTables) const {
        std::vector<std::string> found;
        for (const auto& p : problems)
            if (filesOrTables.count(p.file) != 0 ||
                filesOrTables.count(std::filesystem::path(p.file).stem().string()) != 0)
                found.push_back(p.ToString());
        return found;
    }

    std::unique_ptr<tabledb::Database> db;
    std::vector<tabledb::ContentProblem> problems;
};

}  // namespace Vexa::Data::Testing
