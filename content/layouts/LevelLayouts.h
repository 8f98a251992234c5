// The shipped level layouts (content/layouts/<name>.json) as engine templates: each file becomes
// the prefab "Layouts/<name>" that the era's level rows point at. A template holds the level's
// road (path controller with road, edges, conveyor, environment and level end) and, under
// "LevelItems", its placed level objects copied from their kinds' prefabs.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

struct LayoutObject {
    std::string kind;  // a DB_LevelObject row name
    float x = 0.f;
    float z = 0.f;
    nlohmann::json params = nlohmann::json::object();
    // A gate placed by a gate generator: the era's own gate template, made when the level runs.
    bool generator = false;
};

struct LayoutSpan {
    std::string type;  // empty for rail-slide zones
    float zStart = 0.f;
    float zEnd = 0.f;
};

struct LevelLayout {
    std::string name;
    std::string era;
    float length = 0.f;  // the road's authored length
    std::vector<LayoutObject> objects;
    std::vector<LayoutSpan> areas;
    std::vector<LayoutSpan> railSlides;
};

// Reads one layout; none with the reason in `error` when a required member is missing or has
// the wrong type, or the length is not positive.
std::optional<LevelLayout> ParseLevelLayout(const nlohmann::json& json, std::string& error);

// Builds the template of a layout under parent. A kind without a prefab is placed as an empty
// object of that name (warned once per kind).
engine::GameObject* BuildLevelLayout(const LevelLayout& layout, engine::Transform* parent);

// Registers "Layouts/<file stem>" for every .json in dir; each template is built on first load
// under an inactive holder kept across scenes. A file that cannot be read is logged and skipped.
// Returns how many layouts were registered.
int RegisterLevelLayouts(const std::filesystem::path& dir);

// Every layout file in dir that cannot be read, as "layout <file>: <reason>" (the check of the
// content; the game itself finds them only when it loads them).
std::vector<std::string> LevelLayoutProblems(const std::filesystem::path& dir);

}  // namespace content
