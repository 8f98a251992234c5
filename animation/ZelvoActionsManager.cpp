/*
 * Keeps a clip's actions and runs those of one lifecycle group at a time. Each lifecycle method
 * hands its own group to Fire, which asks an action's CanBePlayed before triggering it. The list
 * position alone sets the firing order; an action's OrderIndex is not read here. Initialize stores
 * the clip and player for ResetBeforePlay, while the lifecycle methods take theirs as arguments.
 */
#include "animation/ZelvoActionsManager.h"

#include <algorithm>

namespace Qd::Zelvo::Runtime {

void ZelvoActionsManager::Initialize(ZelvoClip* clip, ZelvoPlayer* player) {
    _clip = clip;
    _player = player;
    // Only actions in the list now receive these pointers; one added later goes without them until
    // the next call.
    for (auto& action : actions)
        if (action) action->InitializeComponent(player, this, clip);
}

void ZelvoActionsManager::OnValidate(ZelvoPlayer* player, ZelvoClip* clip) {
    for (auto& action : actions)
        if (action) action->OnValidate(player, clip);
}

void ZelvoActionsManager::CheckActions(ZelvoPlayer*) {
    // Walking from the back means an erase shifts only entries already checked, so none is
    // skipped.
    for (std::size_t i = actions.size(); i-- > 0;)
        if (!actions[i]) actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
}

ZelvoActionsManager::ActionList ZelvoActionsManager::GetComponentsBasedOnType(ZelvoActionGroup group) const {
    ActionList found;
    for (const auto& action : actions)
        if (action && action->ActionGroup() == group) found.push_back(action);
    return found;
}

void ZelvoActionsManager::AddComponent(std::shared_ptr<ZelvoAction> action,
                                       Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip>* player) {
    // The undo step is recorded while the list still has its old content, and listeners hear of
    // the change only once it is complete.
    if (player) player->RecordUndo("Add Action");
    actions.push_back(std::move(action));
    OnActionsChanged.Invoke();
}

void ZelvoActionsManager::AddActionDirect(std::shared_ptr<ZelvoAction> action,
                                          Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip>*) {
    actions.push_back(std::move(action));
}

void ZelvoActionsManager::RemoveComponent(const std::shared_ptr<ZelvoAction>& action,
                                          Clipweave::Runtime::IQd_TimelinePlayer<ZelvoClip>* player) {
    auto it = std::find(actions.begin(), actions.end(), action);
    // Leaving here keeps a removal that finds nothing from recording an undo step or raising the
    // event.
    if (it == actions.end()) return;
    if (player) player->RecordUndo("Remove Action");
    actions.erase(it);
    OnActionsChanged.Invoke();
}

void ZelvoActionsManager::ResetBeforePlay(bool isPreviewing, Qd_PlayDirection playDirection) {
    for (auto& action : actions)
        if (action) action->ResetBeforePlay(isPreviewing, playDirection, _player, _clip);
}

void ZelvoActionsManager::Fire(ZelvoActionGroup group, const ZelvoTargetList& targets, ZelvoClip* clip,
                               ZelvoPlayer* player) {
    // The copied shared pointers also keep a removed action alive until the loop ends: it still
    // gets its turn, while one added meanwhile waits for the next firing.
    const ActionList snapshot = actions;  // an action may edit the list
    for (const auto& action : snapshot)
        if (action && action->CanBePlayed(group, clip, player)) action->TriggerAction(targets, player, clip);
}

void ZelvoActionsManager::Init(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p, bool) {
    Fire(ZelvoActionGroup::OnInit, t, c, p);
}
void ZelvoActionsManager::StartPlaying(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p, bool) {
    Fire(ZelvoActionGroup::OnStartPlaying, t, c, p);
}
void ZelvoActionsManager::StartLoop(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p, bool) {
    Fire(ZelvoActionGroup::OnStartLoop, t, c, p);
}
void ZelvoActionsManager::OnEnter(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p) {
    Fire(ZelvoActionGroup::OnEnterClip, t, c, p);
}
// The direction comes from the clip: on a backward pass, an OnExitClip action set to Forward is
// skipped.
void ZelvoActionsManager::OnExit(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p) {
    Fire(ZelvoActionGroup::OnExitClip, t, c, p);
}
void ZelvoActionsManager::CompleteLoop(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p) {
    Fire(ZelvoActionGroup::OnCompleteLoop, t, c, p);
}
void ZelvoActionsManager::CompletePlaying(const ZelvoTargetList& t, ZelvoClip* c, ZelvoPlayer* p) {
    Fire(ZelvoActionGroup::OnCompletePlaying, t, c, p);
}

}  // namespace Qd::Zelvo::Runtime
