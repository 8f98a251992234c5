// Loads the shipped rows, content/database/<Table>.json, into the tables of a database.
// The file format is described in tools/tablegen/SCHEMA.md ("Content rows").
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tabledb {

class Database;

// One problem of the content, naming file, row and field.
struct ContentProblem {
    std::string file;
    int row = -1;  // -1 when the problem is not about one row
    std::string rowName;
    std::string field;
    std::string message;

    std::string ToString() const;
};

class ContentLoader {
public:
    // Loads every <Table>.json of `dir` into the (empty) tables of `db`; a table without a file
    // keeps no rows. Every problem is logged as an error and returned; values of a problem field
    // keep their defaults. Notifications are off while loading. When `db` is the current
    // database, its table class initializer runs afterwards.
    static std::vector<ContentProblem> LoadDirectory(Database& db, const std::filesystem::path& dir);

    // The same for content given as (file name, JSON text) pairs.
    static std::vector<ContentProblem> LoadTexts(Database& db,
                                                 const std::vector<std::pair<std::string, std::string>>& files);

    // The columns that the rows of a table must have (the schema's "requiredColumns"), set when
    // the table is registered: content in which no row of the table gives one is a problem.
    static void RequireColumns(const std::string& table, std::vector<std::string> columns);
    static const std::vector<std::string>& RequiredColumns(const std::string& table);
};

}  // namespace tabledb
