/*
 * Adds to the problems noted at load time those that show only in the finished tables: required
 * tables that are unknown or empty, and promised rows that are absent.
 */
#include "platform/tabledb/ContentCheck.h"

#include <algorithm>

#include "platform/tabledb/Database.h"
#include "platform/tabledb/Table.h"

namespace tabledb {

std::vector<std::string> ContentCheck::Problems(const Database& db, const std::vector<std::string>& required) {
    if (!db.ContentLoaded()) return {};
    std::vector<std::string> problems = db.ContentProblems();
    for (const std::string& name : required)
        if (db.FindTableByName(name) == nullptr) problems.push_back(name + ".json: the table is not registered");
    for (const Table* table : db.Tables()) {
        // Having named rows makes a table needed even if the caller did not list it.
        const bool needed =
            !table->NamedRows().empty() || std::find(required.begin(), required.end(), table->Name()) != required.end();
        if (needed && table->Count() == 0) {
            problems.push_back(table->Name() + ".json: the table is empty and the game needs its rows");
            // Without this, an empty table would also report each of its named rows.
            continue;
        }
        for (const auto& [name, id] : table->NamedRows())
            if (table->FindByName(name) == nullptr)
                problems.push_back(table->Name() + ".json: named row \"" + name + "\" is missing");
    }
    return problems;
}

}  // namespace tabledb
