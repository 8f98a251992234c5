// The ordered actions of one clip; fires the actions of a lifecycle group in list order.
#pragma once
#include <memory>
#include <vector>
#include "animation/IQd_TimelinePlayer.h"
#include "animation/ZelvoAction.h"
#include "platform/engine/Event.h"

namespace Qd::Zelvo::Runtime {

// Shares ownership of its actions but holds the clip and player as plain pointers. Initialize
// comes before the lifecycle calls, so that actions can reach their owners when they fire.
class ZelvoActionsManager {
public:
    using ActionList = std::vector<std::shared_ptr<ZelvoAction>>;

    void Initialize(ZelvoClip* clip, ZelvoPlayer* player);
    void OnValidate(ZelvoPlayer* player, ZelvoClip* clip);
    // Drops empty entries.
    void CheckActions(ZelvoPlayer* player);
    // The live list, not a copy: edits made through it record no undo step and do not raise
    // OnActionsChanged.
    ActionList& GetComponents() { return actions; }
    // Empty entries count as well, until CheckActions drops them.
    bool HasActions() const { return !actions.empty(); }
    // Returns a new list in list order. It filters by group only, so disabled actions and those
    // set for the other direction are included.
    ActionList GetComponentsBasedOnType(ZelvoActionGroup group) const;
    void AddComponent(std::shared_ptr<ZelvoAction> action, Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip>* player);
    // Appends without an undo step or a change notification: how content builders add actions.
    void AddActionDirect(std::shared_ptr<ZelvoAction> action,
                         Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip>* player = nullptr);
    void RemoveComponent(const std::shared_ptr<ZelvoAction>& action,
                         Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip>* player);
    void ResetBeforePlay(bool isPreviewing, Qd_PlayDirection playDirection);

    void Init(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player, bool isPreviewing);
    void StartPlaying(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player, bool isPreviewing);
    void StartLoop(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player, bool isPreviewing);
    void OnEnter(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player);
    void OnExit(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player);
    void CompleteLoop(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player);
    void CompletePlaying(const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player);

    // Raised by AddComponent and RemoveComponent after the list has changed.
    engine::Event<> OnActionsChanged;

private:
    void Fire(ZelvoActionGroup group, const ZelvoTargetList& targets, ZelvoClip* clip, ZelvoPlayer* player);

    ActionList actions;
    // Both pointers are null until Initialize and are read by ResetBeforePlay.
    ZelvoClip* _clip = nullptr;
    ZelvoPlayer* _player = nullptr;
};

}  // namespace Qd::Zelvo::Runtime
