/*
 * Loads and unloads tutorial group prefabs to follow the player's progress. Each pass builds the
 * set of wanted names from the player's position and the permanent rows, destroys loaded groups
 * outside that set, then instantiates the absent ones under this object. Names that could not be
 * loaded are remembered and not tried again by this loader.
 */
#include "ui/flow/tutorial/TutorialGroupLoader.h"

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/world/DB_Tutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "ui/flow/tutorial/TutorialProgressIndices.h"

namespace Vexa::Game::UI::Tutorial {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which files
// initialise.
engine::Ref<TutorialGroupLoader>& ActiveSlot() {
    static engine::Ref<TutorialGroupLoader> active;
    return active;
}
}  // namespace

TutorialGroupLoader* TutorialGroupLoader::Active() { return ActiveSlot().get(); }

void TutorialGroupLoader::EnsureCurrentGroups() {
    if (TutorialGroupLoader* loader = Active()) loader->EnsureCurrentGroupsInternal();
}

std::string TutorialGroupLoader::GroupName(int _timelineIndex, int _eraIndexInTimeline) {
    // Indices count from zero and names from one: (0, 2) gives "T1_E3".
    return fmt::format("T{}_E{}", _timelineIndex + 1, _eraIndexInTimeline + 1);
}

void TutorialGroupLoader::Awake() { ActiveSlot() = this; }

void TutorialGroupLoader::OnDestroy() {
    // If another loader has taken the slot since, its entry stays.
    if (ActiveSlot().get() == this) ActiveSlot() = nullptr;
}

engine::GameObject* TutorialGroupLoader::LoadedGroup(const std::string& name) const {
    const auto it = loadedGroups.find(name);
    return it == loadedGroups.end() ? nullptr : it->second.get();
}

void TutorialGroupLoader::EnsureCurrentGroupsInternal() {
    int pt = 0, pe = 0, pl = 0;
    TutorialProgressIndices::GetCurrentPlayerIndices(pt, pe, pl);
    std::set<std::string> wanted{GroupName(pt, pe)};
    DB_Tutorial::ForEachEntity([&](DB_Tutorial* row) {
        if (!row->isPermanent() || row->Level() == nullptr) return;
        int t = 0, e = 0, l = 0;
        if (!TutorialProgressIndices::TryGetIndicesFromLevelPrefab(row->Level(), t, e, l)) return;
        // A player at (0, 1, 2) has reached a row at (0, 1, 0). A completed row keeps its group
        // even when the player now stands before it.
        if (TutorialProgressIndices::Compare(pt, pe, pl, t, e, l) >= 0 || row->isCompleted())
            wanted.insert(GroupName(t, e));
    });

    // Names are gathered first because erasing from the map inside the range loop would invalidate
    // its iterator.
    toUnload.clear();
    for (const auto& [name, group] : loadedGroups)
        if (wanted.count(name) == 0) toUnload.push_back(name);
    for (const std::string& name : toUnload) {
        // At once, so the group's steps are gone before this pass walks them.
        if (engine::GameObject* group = loadedGroups[name].get()) engine::DestroyImmediate(group);
        loadedGroups.erase(name);
        Core::Utilities::LogSystem::Log("TutorialGroupLoader", "Unloaded group " + name + ".");
    }

    for (const std::string& name : wanted) {
        const auto it = loadedGroups.find(name);
        // An entry whose object has gone counts as not loaded and is instantiated again.
        if ((it != loadedGroups.end() && it->second) || missingGroups.count(name) > 0) continue;
        const std::string path = std::string(ResourcePathPrefix) + name;
        if (!engine::Prefabs::IsRegistered(path)) {
            // Remembering the name also limits the warning to one per group.
            missingGroups.insert(name);
            Core::Utilities::LogSystem::LogWarning("TutorialGroupLoader", "Grup prefab'ı bulunamadı: " + name);
            continue;
        }
        engine::GameObject* group = engine::Instantiate(path, transform());
        if (group == nullptr) {
            missingGroups.insert(name);
            continue;
        }
        group->SetName(name);
        loadedGroups[name] = group;
        Core::Utilities::LogSystem::Log("TutorialGroupLoader", "Loaded group " + name + ".");
    }
}

}  // namespace Vexa::Game::UI::Tutorial
