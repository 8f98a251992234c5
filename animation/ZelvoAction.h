// A one-shot operation attached to a clip that fires at a chosen step of the clip's lifecycle
// (its action group), in the pass directions it is set for.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>
#include <fmt/format.h>
#include "core/shared/Qd_PlayDirection.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace engine {
class Component;
}

namespace Qd::Zelvo::Runtime {

class ZelvoPlayer;
class ZelvoClip;
class ZelvoActionsManager;

enum class ZelvoActionGroup : std::int32_t {
    OnInit = 0,
    OnStartPlaying = 1,
    OnStartLoop = 2,
    OnEnterClip = 3,
    OnExitClip = 4,
    OnCompleteLoop = 5,
    OnCompletePlaying = 6,
};
enum class ZelvoActionPlayDirection : std::int32_t { Forward = 0, Backward = 1, ForwardAndBackward = 2 };

// A clip's targets as plain components; absent entries are null.
using ZelvoTargetList = std::vector<engine::Component*>;

std::string ZelvoTargetText(const engine::Component* component);

// The type's own name without its namespaces, as a new action is named.
std::string ZelvoShortTypeName(const std::type_info& type);

class ZelvoAction {
public:
    virtual ~ZelvoAction() = default;

    const std::string& ActionName() const { return actionName; }
    void SetActionName(std::string name) { actionName = std::move(name); }
    ZelvoActionGroup ActionGroup() const { return actionGroup; }
    void SetActionGroup(ZelvoActionGroup group) { actionGroup = group; }
    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool enabled) { isEnabled = enabled; }
    int OrderIndex() const { return orderIndex; }
    void SetOrderIndex(int index) { orderIndex = index; }
    ZelvoActionPlayDirection PlayDirection() const { return playDirection; }
    void SetPlayDirection(ZelvoActionPlayDirection direction) { playDirection = direction; }
    ZelvoPlayer* Player() const { return _player; }
    ZelvoActionsManager* ActionsManager() const { return _actionsManager; }
    ZelvoClip* Clip() const { return _clip; }

    virtual void OnValidate(ZelvoPlayer* player, ZelvoClip* clip) {}
    // Direction of the clip's pass, enabled, and of the group asked for.
    virtual bool CanBePlayed(ZelvoActionGroup fromGroup, ZelvoClip* clip, ZelvoPlayer* player) const;
    virtual void OnTriggerAction(const ZelvoTargetList& targets, ZelvoPlayer* player, ZelvoClip* clip) {}
    virtual void ResetBeforePlay(bool isPreviewing, Qd_PlayDirection direction, ZelvoPlayer* player, ZelvoClip* clip) {}

    void InitializeComponent(ZelvoPlayer* player, ZelvoActionsManager* actionsManager, ZelvoClip* clip) {
        _player = player;
        _actionsManager = actionsManager;
        _clip = clip;
    }
    void TriggerAction(const ZelvoTargetList& targets, ZelvoPlayer* player, ZelvoClip* clip) {
        OnTriggerAction(targets, player, clip);
    }

    // The component itself, or the T on its object; else a warning and null.
    template <typename T>
    static T* TryGetTarget(engine::Component* component) {
        if (auto* t = dynamic_cast<T*>(component)) return t;
        if (component && engine::IsLive(component))
            if (T* sibling = component->gameObject()->template GetComponent<T>()) return sibling;
        engine::Debug::LogWarning(fmt::format("Target {0} is not a {1}. Skipping action logic for this target.",
                                              ZelvoTargetText(component), TargetTypeName<T>()));
        return nullptr;
    }

    // A new T named after its kZelvoName (or its type name), enabled and grouped as given.
    template <typename T>
    static std::shared_ptr<T> CreateInstance(bool isEnabled, ZelvoActionGroup group) {
        auto action = std::make_shared<T>();
        if constexpr (requires { T::kZelvoName; }) action->SetActionName(std::string(T::kZelvoName));
        else action->SetActionName(ZelvoShortTypeName(typeid(T)));
        action->SetIsEnabled(isEnabled);
        action->SetActionGroup(group);
        return action;
    }

    template <typename T>
    static std::string TargetTypeName();

private:
    std::string actionName;
    ZelvoActionGroup actionGroup = ZelvoActionGroup::OnInit;
    bool isEnabled = true;
    int orderIndex = 0;
    ZelvoActionPlayDirection playDirection = ZelvoActionPlayDirection::ForwardAndBackward;
    ZelvoPlayer* _player = nullptr;
    ZelvoActionsManager* _actionsManager = nullptr;
    ZelvoClip* _clip = nullptr;
};

std::string ZelvoDemangledName(const std::type_info& type);

template <typename T>
std::string ZelvoAction::TargetTypeName() {
    return ZelvoDemangledName(typeid(T));
}

// Chainable setters for actions built in code; each returns the action it was given.
struct ZelvoActionExtension {
    template <typename A>
    static A& SetActionName(A& a, std::string name) {
        a.SetActionName(std::move(name));
        return a;
    }
    template <typename A>
    static A& SetIsEnabled(A& a, bool enabled) {
        a.SetIsEnabled(enabled);
        return a;
    }
    template <typename A>
    static A& SetComponentGroup(A& a, ZelvoActionGroup g) {
        a.SetActionGroup(g);
        return a;
    }
    template <typename A>
    static A& SetOrderIndex(A& a, int index) {
        a.SetOrderIndex(index);
        return a;
    }
    template <typename A>
    static A& SetPlayDirection(A& a, ZelvoActionPlayDirection d) {
        a.SetPlayDirection(d);
        return a;
    }
};

}  // namespace Qd::Zelvo::Runtime
