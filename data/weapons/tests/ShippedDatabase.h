// A fresh database of every table, loaded with the shipped content and made current.
#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/RowId.h"

namespace Vexa::Data::Testing {

inline std::filesystem::path ShippedContentDir() {
#ifdef VEXA_CONTENT_DIR
    return std::filesystem::path(VEXA_CONTENT_DIR) / "database";
#else
    return std::filesystem::path(VEXA_CONTENT_DIR) / "database";
#endif
}

// Creating one replaces the current database and destroying it leaves none current, so a test
// should hold just one at a time.
struct ShippedDatabase {
    explicit ShippedDatabase(bool loadContent = true) : db(std::make_unique<tabledb::Database>()) {
        // A fixed seed makes the row ids drawn after it repeat from run to run.
        tabledb::RowId::SeedRandom(7);
        // The tables must be registered before the loader can fill them.
        data::RegisterTables(*db);
        tabledb::Database::SetCurrent(db.get());
        // Problems are kept rather than raised, so a test has to ask for them through ProblemsIn.
        // Without loading, the list stays empty.
        if (loadContent) problems = tabledb::ContentLoader::LoadDirectory(*db, ShippedContentDir());
        db->RunCodeGenInitializer();
    }
    ~ShippedDatabase() {
        db.reset();
        // Leaves no pointer to the destroyed database behind.
        tabledb::Database::SetCurrent(nullptr);
    }

    // The problems reported for the given content files ("Anvil.json", ...).
    std::vector<std::string> ProblemsIn(const std::set<std::string>& files) const {
        std::vector<std::string> found;
        for (const auto& p : problems)
            if (files.count(p.file) != 0) found.push_back(p.ToString());
        return found;
    }

    std::unique_ptr<tabledb::Database> db;
    std::vector<tabledb::ContentProblem> problems;
};

}  // namespace Vexa::Data::Testing
