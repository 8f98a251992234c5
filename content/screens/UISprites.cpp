// The sprites the tables name ("Sprites/icon_currency_cash", "Sprites/era_stone", ...): plain
// square sprites as data, one per name found in the shipped table rows, loaded by the tables'
// sprite fields.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/screens/Screens.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/tabledb/Fields.h"

namespace content::screens {

namespace {

// Scans the .json files of the database folder, collects the strings that begin with the sprite
// folder into a set, and registers a sprite factory for each distinct path. The loader installed
// at the end sends the tables' sprite fields through the same registry, so a path found in a row
// resolves to a square sprite of 128 by 128.
constexpr std::string_view kSpriteFolder = "Sprites/";
constexpr float kSpriteSize = 128.f;

void Collect(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.rfind(kSpriteFolder, 0) == 0) names.insert(text);
    } else if (value.is_array() || value.is_object()) {
        // For an object this walks the values, not the keys, so a path used as a key is not
        // collected.
        for (const auto& item : value) Collect(item, names);
    }
}

}  // namespace

void RegisterUISprites(const std::filesystem::path& databaseDir) {
    std::set<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets the error and yields no entries, so the loop is skipped
    // and the warning below reports it.
    for (const auto& entry : std::filesystem::directory_iterator(databaseDir, error)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json rows;
        if (!engine::ParseJsonBounded(text.str(), rows)) continue;  // the table loader names the broken file
        Collect(rows, names);
    }
    if (error) engine::Debug::LogWarning("UISprites: cannot read " + databaseDir.string() + ": " + error.message());
    for (const std::string& path : names) {
        // The lambda copies the path because the set is gone once this function returns.
        engine::Resources::RegisterFactory<engine::Sprite>(path, [path] {
            auto sprite = std::make_shared<engine::Sprite>();
            // The name is the part after the last slash: "Sprites/era_stone" becomes "era_stone".
            sprite->name = path.substr(path.rfind('/') + 1);
            sprite->rect = engine::Rect(0.f, 0.f, kSpriteSize, kSpriteSize);
            return sprite;
        });
    }
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Sprite, [](std::string_view path) -> void* {
        return engine::Resources::Load<engine::Sprite>(path);
    });
}

}  // namespace content::screens
