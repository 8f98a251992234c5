// Finds every template and material name that the tables use and that nothing registered (the
// table fields holding object templates and materials), and every layout object kind without a
// LevelObject row.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tabledb {
class Database;
}

namespace content {

struct MissingTemplate {
    std::string name;    // the asset name, or the layout kind when its row is missing
    std::string usedBy;  // "Table.Field (row)" or "layout <name>: kind <kind>"
    std::string ToString() const;
};

// Checked against what is registered now, so run it after the content registered its templates.
std::vector<MissingTemplate> FindMissingTemplates(const tabledb::Database& db, const std::filesystem::path& layoutDir);

}  // namespace content
