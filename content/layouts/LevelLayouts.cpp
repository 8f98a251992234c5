/*
 * Turns layout JSON files into level templates that the resource registry hands out by path.
 * Registration lists the folder and stores one factory per file; reading and building happen
 * inside that factory, when the path is loaded. The factory parses the file into a LevelLayout,
 * then builds the road, the placed objects, the rail slides and the areas under one inactive
 * holder. The readers report failure as a false or empty result with the reason in an error
 * string, and their caller either logs it, as the factory's read does, or collects it, as
 * LevelLayoutProblems does.
 */
#include "content/layouts/LevelLayouts.h"
#include "content/layouts/LevelLayoutParts.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonMember.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace content {
namespace {

// A missing key and a value of the wrong type end in the same message: a length left out and a
// length of "long" both report that it must be a number. The where text leads the message, so it
// should name the entry being read, such as objects[0].
bool ReadFloat(const nlohmann::json& json, const char* key, float& out, std::string& error, const std::string& where) {
    if (engine::ReadJsonMember(json, key, out) == engine::eJsonMember::Read) return true;
    error = fmt::format("{}: \"{}\" must be a number", where, key);
    return false;
}

// An absent key counts as an empty list, which makes areas and railSlides optional, yet an entry
// that is present needs both of its ends. Spans read before a bad entry stay in out, so a caller
// must discard the list on false, as ParseLevelLayout does by returning no layout.
bool ReadSpans(const nlohmann::json& json, const char* key, const char* typeKey, std::vector<LayoutSpan>& out,
               std::string& error) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) {
        error = fmt::format("\"{}\" must be a list", key);
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& entry = (*it)[i];
        const std::string where = fmt::format("{}[{}]", key, i);
        if (!entry.is_object()) {
            error = where + ": must be an object";
            return false;
        }
        LayoutSpan span;
        if (typeKey != nullptr) span.type = entry.value(typeKey, "");
        if (!ReadFloat(entry, "zStart", span.zStart, error, where) ||
            !ReadFloat(entry, "zEnd", span.zEnd, error, where))
            return false;
        out.push_back(std::move(span));
    }
    return true;
}

// Templates live here: an inactive holder kept across scene loads, so copies wake, templates don't.
engine::Transform* TemplateHolder() {
    static engine::Ref<engine::GameObject> holder;
    // Created on the first call, and again whenever the reference reads empty. It is made inactive
    // before the first template is parented to it, since a template built under an active parent
    // would wake.
    if (!holder) {
        holder = engine::GameObject::Create("Layout Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

std::optional<LevelLayout> TryReadLayoutFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    if (!engine::ParseJsonBounded(text.str(), json, &error)) {
        // The parser writes its own reason into error first; this wraps that text instead of
        // replacing it.
        error = "not valid JSON (" + error + ")";
        return std::nullopt;
    }
    return ParseLevelLayout(json, error);
}

std::optional<LevelLayout> ReadLayoutFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<LevelLayout> layout = TryReadLayoutFile(file, error);
    if (!layout) engine::Debug::LogError("LevelLayouts: layout " + file.string() + " skipped: " + error);
    return layout;
}

std::vector<std::filesystem::path> LayoutFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps registration and the list of
    // problems the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::optional<LevelLayout> ParseLevelLayout(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a layout must be an object";
        return std::nullopt;
    }
    LevelLayout layout;
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "\"name\" must be a non-empty text";
        return std::nullopt;
    }
    layout.name = name->get<std::string>();
    layout.era = json.value("era", "");
    if (!ReadFloat(json, "length", layout.length, error, layout.name)) return std::nullopt;
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(layout.length > 0.f)) {
        error = layout.name + ": \"length\" must be above 0";
        return std::nullopt;
    }
    const auto objects = json.find("objects");
    if (objects != json.end()) {
        if (!objects->is_array()) {
            error = "\"objects\" must be a list";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const nlohmann::json& entry = (*objects)[i];
            const std::string where = fmt::format("objects[{}]", i);
            LayoutObject object;
            if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string()) {
                error = where + ": \"kind\" must be a text";
                return std::nullopt;
            }
            object.kind = entry["kind"].get<std::string>();
            if (!ReadFloat(entry, "z", object.z, error, where)) return std::nullopt;
            // Only x may be left out, which keeps the default of 0, the middle of its range of
            // sides; an x that is present must still be a number.
            if (entry.contains("x") && !ReadFloat(entry, "x", object.x, error, where)) return std::nullopt;
            if (entry.contains("params")) object.params = entry["params"];
            if (entry.contains("generator")) {
                if (!entry["generator"].is_boolean()) {
                    error = where + ": \"generator\" must be true or false";
                    return std::nullopt;
                }
                object.generator = entry["generator"].get<bool>();
            }
            layout.objects.push_back(std::move(object));
        }
    }
    if (!ReadSpans(json, "areas", "type", layout.areas, error)) return std::nullopt;
    if (!ReadSpans(json, "railSlides", nullptr, layout.railSlides, error)) return std::nullopt;
    return layout;
}

engine::GameObject* BuildLevelLayout(const LevelLayout& layout, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(layout.name, parent);
    BuildRoad(layout, root->transform());
    engine::Transform* items = engine::GameObject::Create("LevelItems", root->transform())->transform();
    // Objects are placed in road order so the hierarchy reads front to back.
    std::vector<const LayoutObject*> ordered;
    // These pointers refer into layout.objects, which stays unchanged for the whole build.
    for (const LayoutObject& object : layout.objects) ordered.push_back(&object);
    // Objects at the same z keep their order from the file. Entries at z 150, 40 and 90 are placed
    // as 40, 90, 150.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->z < b->z; });
    for (const LayoutObject* object : ordered) PlaceObject(*object, items);
    // Zones first: a stick growth area stands inside the zone whose rails follow it.
    BuildRailSlides(layout, root->transform());
    BuildAreas(layout, items);
    return root;
}

int RegisterLevelLayouts(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        engine::Debug::LogError("LevelLayouts: no layout folder at " + dir.string());
        return 0;
    }
    int registered = 0;
    for (const std::filesystem::path& file : LayoutFiles(dir)) {
        // The key comes from the file's stem, not from the name inside it, so stone_01.json loads
        // as "Layouts/stone_01". The lambda holds its own copy of the path because it runs long
        // after this loop has ended.
        engine::Resources::RegisterFactory<engine::GameObject>(
            "Layouts/" + file.stem().string(), [file]() -> std::shared_ptr<engine::GameObject> {
                const std::optional<LevelLayout> layout = ReadLayoutFile(file);
                if (!layout) return nullptr;
                // The holder owns the template; the registry only points at it.
                return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{},
                                                           BuildLevelLayout(*layout, TemplateHolder()));
            });
        // Counts factories, not readable layouts: a broken file is counted here and gives null
        // when it is loaded.
        ++registered;
    }
    return registered;
}

std::vector<std::string> LevelLayoutProblems(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {"layouts: no layout folder at " + dir.string()};
    std::vector<std::string> problems;
    for (const std::filesystem::path& file : LayoutFiles(dir)) {
        std::string error;
        // Uses the reader that doesn't log, so each reason appears once, in the result. A file
        // bad_01.json with only a name gives: layout bad_01.json: bad_01: "length" must be a
        // number.
        if (!TryReadLayoutFile(file, error)) problems.push_back("layout " + file.filename().string() + ": " + error);
    }
    return problems;
}

}  // namespace content
