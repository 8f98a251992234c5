// The in-game debug options panel stand-in: a registry of options (read-only values, editable
// values and buttons) grouped by category, which the command line (`vexa debug list|run`) and
// later the viewer show and run. Every run and edit is recorded as one JSON line in
// "<data folder>/sdk/debug.jsonl".
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class DebugOptionKind { Value, Edit, Button };

struct DebugOption {
    std::string category;
    std::string name;  // what the panel shows
    DebugOptionKind kind = DebugOptionKind::Value;
    int sort = 0;                                    // order within the category; equal sorts keep registration order
    std::function<std::string()> get;                // values and edits
    std::function<bool(std::string_view text)> set;  // edits: false when the text does not fit
    std::function<void()> invoke;                    // buttons
};

class DebugPanel {
public:
    // Brings the panel up (debug users only; the registry works without it).
    static void Initialize();
    static bool IsInitialized();

    // A group of options under one owner name; registering the owner again replaces its group.
    static void AddOptions(std::string_view owner, std::vector<DebugOption> options);
    static void RemoveOptions(std::string_view owner);
    static bool HasOptions(std::string_view owner);

    // Every option, by category (in first-registration order), then sort, then registration.
    static std::vector<const DebugOption*> Options();
    // By shown name, or "Category/Name" where two categories share a name; null when unknown.
    static const DebugOption* Find(std::string_view name);

    // A button runs; a value or edit is read. False (with the reason) for an unknown name.
    static bool Run(std::string_view name, std::string* message = nullptr);
    // An edit takes the text. False (with the reason) for an unknown name, a non-edit option or
    // a text the option refuses.
    static bool Set(std::string_view name, std::string_view text, std::string* message = nullptr);

    // The container's change notice: how many times each option name was reported changed.
    static void NotifyChanged(std::string_view name);
    static int ChangeCount(std::string_view name);

    static std::string_view KindName(DebugOptionKind kind);
};

}  // namespace sdk
