#include "platform/engine/PlayerPrefs.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonMember.h"
#include "platform/engine/KeptAside.h"
#include "platform/engine/ProcessState.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

// The in-memory copy of one folder's file. File layout:
// {"ints": {...}, "floats": {...}, "strings": {...}}; floats that JSON cannot hold
// (NaN, infinities) are written as the strings "NaN", "Infinity", "-Infinity".
struct Prefs {
    bool loaded = false;
    std::string folder;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool saveBlocked = false;  // the unreadable file could not be moved aside
    bool unreadable = false;   // the file was there but could not be read
    bool missing = false;      // there was no file when the settings were first read
};

// One copy per data folder, so switching folders (tests, --data-dir) loses no unsaved change.
std::map<std::string, Prefs>& P() {
    static std::map<std::string, Prefs>& prefs = engine::ProcessState::Make<std::map<std::string, Prefs>>();
    static const bool installed = [] {
        App::AddResetHook([] { P().clear(); });
        return true;
    }();
    (void)installed;
    return prefs;
}

nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

// Throws std::runtime_error describing the first problem.
std::map<std::string, Value, std::less<>> Decode(const std::string& text) {
    nlohmann::json doc;
    std::string why;
    if (!ParseJsonBounded(text, doc, &why)) throw std::runtime_error(why);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [section, entries] : doc.items()) {
        if (section != "ints" && section != "floats" && section != "strings")
            throw std::runtime_error(fmt::format("unknown section \"{}\"", section));
        if (!entries.is_object()) throw std::runtime_error(fmt::format("\"{}\" is not an object", section));
        for (const auto& [key, v] : entries.items()) {
            auto bad = [&key = key, &section = section] {
                return std::runtime_error(fmt::format("\"{}\" in \"{}\" has a bad value", key, section));
            };
            if (section == "ints") {
                // Past 2^63 a number would read as a wrapped negative one.
                int n = 0;
                if (!JsonToInt(v, n)) throw bad();
                values[key] = n;
            } else if (section == "floats") {
                float f = 0;
                if (v.is_number()) {
                    // Past the float range it would read as infinity.
                    if (!JsonToFloat(v, f)) throw bad();
                    values[key] = f;
                } else if (v == "NaN") {
                    values[key] = std::numeric_limits<float>::quiet_NaN();
                } else if (v == "Infinity" || v == "-Infinity") {
                    values[key] = (v == "Infinity" ? 1.f : -1.f) * std::numeric_limits<float>::infinity();
                } else {
                    throw bad();
                }
            } else {
                if (!v.is_string()) throw bad();
                values[key] = v.get<std::string>();
            }
        }
    }
    return values;
}

std::string Encode(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json doc = {{"floats", nlohmann::json::object()},
                          {"ints", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) doc["floats"][key] = FloatToJson(*f);
        else doc["strings"][key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a stored string is written as U+FFFD rather than failing the whole save.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Load(Prefs& p, const std::string& folder) {
    p = Prefs{};
    p.loaded = true;
    p.folder = folder;
    const fs::path file = fs::path(folder) / "PlayerPrefs.json";
    // Temporaries of saves cut short (the process was killed mid-write): those of processes that
    // are gone; a live one's may be a save in progress.
    RemoveKilledTemporaries(file);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        p.missing = true;
        return;
    }
    std::string problem;
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) {
            problem = "it cannot be read";
        } else {
            try {
                p.values = Decode(text.str());
                return;
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
    }
    p.values.clear();
    p.unreadable = true;
    std::error_code asideError;
    const std::string aside = MoveAside(file, asideError);
    if (!aside.empty()) {
        Debug::LogError(
            fmt::format("PlayerPrefs: {} could not be read ({}); it was kept as {} and the settings start "
                        "empty. Repair or delete that file to recover the old values.",
                        file.string(), problem, aside));
    } else {
        // Without a copy aside, saving would destroy the only copy: leave the file alone.
        Debug::LogError(
            fmt::format("PlayerPrefs: {} could not be read ({}) and could not be renamed aside; the "
                        "settings start empty and will not be saved over it. Check the folder's "
                        "permissions.",
                        file.string(), problem));
        p.saveBlocked = true;
    }
}

Prefs& Current() {
    const std::string folder = Application::persistentDataPath();
    Prefs& p = P()[folder];
    if (!p.loaded) Load(p, folder);
    return p;
}

template <typename T>
const T* Find(std::string_view key) {
    Prefs& p = Current();
    const auto it = p.values.find(key);
    return it == p.values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Store(std::string_view key, Value value) {
    Prefs& p = Current();
    auto it = p.values.find(key);
    if (it == p.values.end()) p.values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    p.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return Current().values.contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Prefs& p = Current();
    const auto it = p.values.find(key);
    if (it == p.values.end()) return;
    p.values.erase(it);
    p.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Prefs& p = Current();
    p.values.clear();
    p.dirty = true;
}

std::string PlayerPrefs::FilePath() {
    return (fs::path(Application::persistentDataPath()) / "PlayerPrefs.json").string();
}

bool PlayerPrefs::StartedEmptyFromUnreadableFile() { return Current().unreadable; }

bool PlayerPrefs::StartedWithoutFile() { return Current().missing; }

bool PlayerPrefs::Save() {
    Prefs& p = Current();
    if (!p.dirty) return true;
    if (p.saveBlocked) {
        Debug::LogError(
            "PlayerPrefs: not saved, the unreadable settings file is still in the way; move it and save "
            "again.");
        return false;
    }
    const fs::path file = fs::path(p.folder) / "PlayerPrefs.json";
    // Flushed, renamed over the old file and the folder synced, as the save is: a power cut
    // leaves the old settings or the new ones.
    std::string error;
    const bool written = WriteFileAtomically(file, Encode(p.values), &error);
    if (!written) {
        Debug::LogError(
            fmt::format("PlayerPrefs: could not write {} ({}); the settings are kept in memory. Check that the "
                        "data folder exists and is writable.",
                        file.string(), error));
        return false;
    }
    p.dirty = false;
    return true;
}

}  // namespace engine
