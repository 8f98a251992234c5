/*
 * Keeps debug options in one group per owner and finds, runs and edits them by name. Options()
 * flattens the groups into an ordered list of pointers, Find walks that list, and Run and Set both
 * start from Find, so the listing order also decides which option a shared name reaches. Button
 * runs and accepted edits go to the log through Record; reads and refused edits do not. The
 * returned pointers point into the stored groups, so they hold only until options are added or
 * removed.
 */
#include "platform/sdk/DebugPanel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct Group {
    std::string owner;
    std::vector<DebugOption> options;
};

struct State {
    bool initialized = false;
    std::vector<Group> groups;  // registration order
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, int, std::less<>> changes;
    SdkLog log{"debug.jsonl"};
};

State& S() { return StandInState<State>(); }

void Record(std::string_view action, const DebugOption& option, std::string_view detail) {
    S().log.WriteLine(
        nlohmann::json{{"action", action}, {"category", option.category}, {"name", option.name}, {"detail", detail}}
            .dump());
}

}  // namespace

void DebugPanel::Initialize() { S().initialized = true; }
bool DebugPanel::IsInitialized() { return S().initialized; }

void DebugPanel::AddOptions(std::string_view owner, std::vector<DebugOption> options) {
    for (Group& group : S().groups)
        if (group.owner == owner) {
            // Replaced in place, so the owner keeps its position and its categories keep their
            // rank in Options().
            group.options = std::move(options);
            return;
        }
    S().groups.push_back({std::string(owner), std::move(options)});
}

void DebugPanel::RemoveOptions(std::string_view owner) {
    std::erase_if(S().groups, [&](const Group& g) { return g.owner == owner; });
}

bool DebugPanel::HasOptions(std::string_view owner) {
    return std::any_of(S().groups.begin(), S().groups.end(), [&](const Group& g) { return g.owner == owner; });
}

std::vector<const DebugOption*> DebugPanel::Options() {
    std::vector<const DebugOption*> all;
    // Category names in the order first seen; the index is the rank. Options in categories B, A, B
    // give B rank 0 and A rank 1.
    std::vector<std::string> categories;
    for (const Group& group : S().groups)
        for (const DebugOption& option : group.options) {
            all.push_back(&option);
            if (std::find(categories.begin(), categories.end(), option.category) == categories.end())
                categories.push_back(option.category);
        }
    auto rank = [&](const DebugOption* o) {
        return std::find(categories.begin(), categories.end(), o->category) - categories.begin();
    };
    // The sort must be stable to keep registration order for equal sorts. Ads with sort 5, Game
    // with 0 and Ads with 1 come out as Ads 1, Ads 5, Game 0.
    std::stable_sort(all.begin(), all.end(), [&](const DebugOption* a, const DebugOption* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a->sort < b->sort;
    });
    return all;
}

const DebugOption* DebugPanel::Find(std::string_view name) {
    const DebugOption* byName = nullptr;
    for (const DebugOption* option : Options()) {
        // A full "Category/Name" match wins even after a bare name was remembered; otherwise the
        // first bare match in listing order is used.
        if (option->category + "/" + option->name == name) return option;
        if (option->name == name && byName == nullptr) byName = option;
    }
    return byName;
}

bool DebugPanel::Run(std::string_view name, std::string* message) {
    const DebugOption* option = Find(name);
    if (option == nullptr) {
        if (message) *message = "no debug option named '" + std::string(name) + "'";
        return false;
    }
    if (option->kind == DebugOptionKind::Button) {
        // Recorded before the callback, so a callback that throws has still been recorded.
        Record("run", *option, "");
        if (option->invoke) option->invoke();
        if (message) *message = option->name + ": done";
    } else if (message) {
        *message = option->name + " = " + (option->get ? option->get() : std::string());
    }
    return true;
}

bool DebugPanel::Set(std::string_view name, std::string_view text, std::string* message) {
    const DebugOption* option = Find(name);
    if (option == nullptr) {
        if (message) *message = "no debug option named '" + std::string(name) + "'";
        return false;
    }
    if (option->kind != DebugOptionKind::Edit || !option->set) {
        if (message) *message = "debug option '" + option->name + "' cannot be edited";
        return false;
    }
    // The setter is also the validator: false means refused, and nothing is recorded.
    if (!option->set(text)) {
        if (message) *message = "debug option '" + option->name + "' does not take '" + std::string(text) + "'";
        return false;
    }
    Record("set", *option, text);
    // Read back through the getter, since the setter may store the text in another form; without a
    // getter the given text is echoed.
    if (message) *message = option->name + " = " + (option->get ? option->get() : std::string(text));
    return true;
}

void DebugPanel::NotifyChanged(std::string_view name) {
    auto it = S().changes.find(name);
    if (it == S().changes.end()) S().changes.emplace(std::string(name), 1);
    else ++it->second;
}

int DebugPanel::ChangeCount(std::string_view name) {
    auto it = S().changes.find(name);
    // Reading an unknown name gives 0 and adds no entry.
    return it == S().changes.end() ? 0 : it->second;
}

std::string_view DebugPanel::KindName(DebugOptionKind kind) {
    switch (kind) {
        case DebugOptionKind::Value: return "value";
        case DebugOptionKind::Edit: return "edit";
        case DebugOptionKind::Button: return "button";
    }
    return "value";
}

}  // namespace sdk
