/*
 * Keeps a process-wide table of assets by normalized path, each entry holding a finished asset, a
 * factory, or both. Registration fills the table; loads look a path up, check the type and build
 * the asset through its factory the first time it is wanted. Later loads share that same asset. A
 * reset of the engine empties the table and zeroes the unload counter.
 */
#include "platform/engine/Resources.h"

#include <map>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"

namespace engine {

namespace {

struct Entry {
    // Compared exactly on load: asking for a base type does not find an asset registered as a
    // derived one.
    std::type_index type;
    std::shared_ptr<void> asset;
    Resources::Factory factory;
};

struct Registry {
    std::map<std::string, Entry, std::less<>> entries;
    int unloadCalls = 0;
};

Registry& R() {
    static Registry& registry = engine::ProcessState::Make<Registry>();
    static const bool installed = [] {
        // Replaces the whole registry, counter included, whereas Clear drops only the entries.
        App::AddResetHook([] { R() = Registry{}; });
        return true;
    }();
    (void)installed;
    return registry;
}

// "/Prefabs//Ui/" and "Prefabs/Ui" name the same asset.
std::string Normalize(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        // Drops leading and repeated slashes, so at most one trailing slash is left to remove
        // after the loop.
        if (c == '/' && (out.empty() || out.back() == '/')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

// Builds a factory's asset on first use; null (logged) when the factory fails.
std::shared_ptr<void> Materialize(const std::string& path, Entry& entry) {
    if (entry.asset || !entry.factory) return entry.asset;
    try {
        // On failure the asset stays null and the factory stays in place, so the next load tries
        // again.
        entry.asset = entry.factory();
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Error in Resources.Load({}): {}", path, e.what()));
        return nullptr;
    }
    if (!entry.asset) Debug::LogError(fmt::format("Resources: the builder of {} returned nothing", path));
    return entry.asset;
}

}  // namespace

void Resources::RegisterErased(std::string_view path, std::type_index type, std::shared_ptr<void> asset,
                               Factory factory) {
    const std::string key = Normalize(path);
    // A path made only of slashes normalizes to empty and is refused too.
    if (key.empty() || (!asset && !factory)) {
        Debug::LogError(
            fmt::format("Resources: nothing registered at \"{}\": the path and the asset must not be empty", path));
        return;
    }
    Registry& r = R();
    if (r.entries.contains(key))
        Debug::LogWarning(fmt::format("Resources: {} was registered twice; the later one is kept", key));
    r.entries.insert_or_assign(key, Entry{type, std::move(asset), std::move(factory)});
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type) {
    Registry& r = R();
    const std::string key = Normalize(path);
    const auto it = r.entries.find(key);
    // A type mismatch gives null without logging and without running the factory.
    if (it == r.entries.end() || it->second.type != type) return nullptr;
    return Materialize(key, it->second);
}

std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::string_view folder, std::type_index type) {
    Registry& r = R();
    std::string prefix = Normalize(folder);
    // The slash keeps folder "Ui" from matching "UiKit/Icon"; an empty folder gets none and so
    // matches every path.
    if (!prefix.empty()) prefix += '/';
    std::vector<std::shared_ptr<void>> result;
    // Keys are sorted, so those sharing the prefix are adjacent and the scan ends at the first one
    // without it. Subfolders are included.
    for (auto it = r.entries.lower_bound(prefix); it != r.entries.end() && it->first.starts_with(prefix); ++it) {
        if (it->second.type != type) continue;
        if (auto asset = Materialize(it->first, it->second)) result.push_back(std::move(asset));
    }
    return result;
}

bool Resources::Exists(std::string_view path) { return R().entries.contains(Normalize(path)); }

bool Resources::Unregister(std::string_view path) {
    Registry& r = R();
    const auto it = r.entries.find(Normalize(path));
    if (it == r.entries.end()) return false;
    // Drops only the registry's share; an asset still held elsewhere lives on.
    r.entries.erase(it);
    return true;
}

void Resources::Clear() { R().entries.clear(); }

// Only counts the call; no entry or asset is released.
void Resources::UnloadUnusedAssets() { ++R().unloadCalls; }
int Resources::unloadUnusedAssetsCalls() { return R().unloadCalls; }

}  // namespace engine
