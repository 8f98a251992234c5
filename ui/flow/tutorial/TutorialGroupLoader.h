// Keeps exactly the tutorial groups that the player's position needs loaded, as its children:
// the player's own era's group and those of permanent steps already reached or completed.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::UI::Tutorial {

class TutorialGroupLoader final : public engine::Behaviour {
public:
    static constexpr const char* ResourcePathPrefix = "Prefabs/Tutorial/Groups/PF_TutorialGroup_";

    // Runs on the active loader; nothing without one.
    static void EnsureCurrentGroups();
    // "T" + (timeline + 1) + "_E" + (era + 1).
    static std::string GroupName(int _timelineIndex, int _eraIndexInTimeline);
    static TutorialGroupLoader* Active();

    void EnsureCurrentGroupsInternal();
    engine::GameObject* LoadedGroup(const std::string& name) const;
    bool IsKnownMissing(const std::string& name) const { return missingGroups.count(name) > 0; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::Ref<engine::GameObject>> loadedGroups;
    std::set<std::string> missingGroups;
    std::vector<std::string> toUnload;
};

}  // namespace Vexa::Game::UI::Tutorial
