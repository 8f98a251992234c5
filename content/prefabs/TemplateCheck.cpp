/*
 * Gathers the gaps in three passes that append to one list: the tables' Prefab and Material
 * columns, the level end's platform path, then the object kinds in the layout JSON files. The
 * first two passes look names up in the engine's registries, while the last looks for a row in the
 * LevelObject table. Results come back as data, in pass order.
 */
#include "content/prefabs/TemplateCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/layouts/LevelLayouts.h"
#include "game/finish/LevelEndController.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Fields.h"
#include "platform/tabledb/Row.h"
#include "platform/tabledb/Table.h"

namespace content {
namespace {

// Templates are registered in two places: the track's through Resources factories, the tutorial
// groups through Prefabs. Asking only one would report the other's names as missing.
bool IsRegistered(const std::string& name) {
    return engine::Resources::Exists(name) || engine::Prefabs::IsRegistered(name);
}

// A null or unnamed row is labelled by its zero-based position, so index 4 gives "#4".
std::string RowLabel(const tabledb::Table& table, int index) {
    const tabledb::Row* row = table.GetByIndex(index);
    if (row != nullptr && !row->RowName().empty()) return row->RowName();
    return fmt::format("#{}", index);
}

}  // namespace

std::string MissingTemplate::ToString() const {
    return fmt::format("{}: \"{}\" has no registered template", usedBy, name);
}

std::vector<MissingTemplate> FindMissingTemplates(const tabledb::Database& db, const std::filesystem::path& layoutDir) {
    std::vector<MissingTemplate> missing;
    for (const tabledb::Table* table : db.Tables())
        for (const tabledb::Field* field : table->Fields()) {
            if (field->Kind() != tabledb::FieldKind::Asset) continue;
            // The cast is unchecked and relies on the Kind test above.
            const auto* asset = static_cast<const tabledb::AssetField*>(field);
            if (asset->Asset() != tabledb::AssetKind::Prefab && asset->Asset() != tabledb::AssetKind::Material)
                continue;
            for (int i = 0; i < table->Count(); ++i) {
                const std::string& path = asset->Path(i);
                // An empty cell names no asset, so it is no gap. A path used by two rows is listed
                // twice, once per row.
                if (!path.empty() && !IsRegistered(path))
                    missing.push_back(
                        {path, fmt::format("{}.{} ({})", table->Name(), field->Name(), RowLabel(*table, i))});
            }
        }

    if (!IsRegistered(Vexa::Game::Components::LevelEnd::LevelEndController::PlatformPrefabPath))
        missing.push_back({Vexa::Game::Components::LevelEnd::LevelEndController::PlatformPrefabPath, "the level end"});

    // A kind's template is its LevelObject row's, checked with the tables above; here only kinds
    // without a row.
    const tabledb::Table* levelObjects = db.FindTableByName("LevelObject");
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that can't be opened yields no entries instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(layoutDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report's order stable between runs.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json json;
        std::string error;
        const std::optional<LevelLayout> layout =
            engine::ParseJsonBounded(text.str(), json) ? ParseLevelLayout(json, error) : std::nullopt;
        if (!layout) continue;  // an unreadable layout is reported by the layout loader
        // A kind placed ten times in one layout is reported once for that layout.
        std::set<std::string> kinds;
        for (const LayoutObject& object : layout->objects) kinds.insert(object.kind);
        for (const std::string& kind : kinds) {
            // Without a LevelObject table, every kind is reported.
            if (levelObjects == nullptr || levelObjects->FindByName(kind) == nullptr)
                missing.push_back({kind, fmt::format("layout {}: kind with no LevelObject row", file.stem().string())});
        }
    }
    return missing;
}

}  // namespace content
