// A fresh database of the fixture tables with the fixture content, made current for the test.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fixture/Tables.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/RowId.h"

struct FixtureDb {
    explicit FixtureDb(bool loadContent = true) : db(std::make_unique<tabledb::Database>()) {
        tabledb::RowId::SeedRandom(42);
        fixture::RegisterTables(*db);
        tabledb::Database::SetCurrent(db.get());
        if (loadContent) {
            problems = tabledb::ContentLoader::LoadDirectory(*db, std::string(TABLEDB_FIXTURE_DIR) + "/content");
        }
    }
    ~FixtureDb() {
        db.reset();  // unload callbacks empty the class caches
        tabledb::Database::SetCurrent(nullptr);
    }

    std::unique_ptr<tabledb::Database> db;
    std::vector<tabledb::ContentProblem> problems;
};
