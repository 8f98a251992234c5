// A clip that owns a list of target components of one kind and the clip's actions; each
// lifecycle step runs the base clip's step, then fires the actions of that moment on the targets.
#pragma once
#include <memory>
#include <typeindex>
#include <vector>
#include "animation/ZelvoActionsManager.h"
#include "animation/ZelvoClip.h"
#include "animation/ZelvoTargets.h"

namespace Qd::Zelvo::Runtime {

class IZelvoComponentsManagerOwner {
public:
    virtual ~IZelvoComponentsManagerOwner() = default;
    virtual ZelvoActionsManager& ActionsManager() = 0;
};

template <typename T>
class ZelvoClipWithTarget : public ZelvoClip, public IZelvoComponentsManagerOwner {
public:
    ZelvoTargets<T>& Targets() { return targets; }
    const ZelvoTargets<T>& Targets() const { return targets; }
    ZelvoActionsManager& ActionsManager() override { return actionsManager; }

    // Base check first, then the target list's.
    bool HasError(std::string& error) const override {
        if (ZelvoClip::HasError(error)) return true;
        return targets.HasError(error);
    }
    void OnValidate(ZelvoPlayer* player) override {
        ZelvoClip::OnValidate(player);
        actionsManager.OnValidate(player, this);
    }
    void ResetBeforePlay(bool isPreviewing, Qd_PlayDirection playDirection) override {
        ZelvoClip::ResetBeforePlay(isPreviewing, playDirection);
        actionsManager.ResetBeforePlay(isPreviewing, playDirection);
    }
    void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override {
        ZelvoClip::OnInit(player, isPreviewing, playDirection);
        actionsManager.Initialize(this, player);
        actionsManager.Init(TargetComponents(), this, player, isPreviewing);
    }
    void OnStartPlaying(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override {
        ZelvoClip::OnStartPlaying(player, isPreviewing, playDirection);
        actionsManager.StartPlaying(TargetComponents(), this, player, isPreviewing);
    }
    void OnCompletePlaying() override {
        ZelvoClip::OnCompletePlaying();
        actionsManager.CompletePlaying(TargetComponents(), this, Player());
    }
    void OnStartLoop(bool isPreviewing, Qd_PlayDirection playDirection) override {
        ZelvoClip::OnStartLoop(isPreviewing, playDirection);
        actionsManager.StartLoop(TargetComponents(), this, Player(), isPreviewing);
    }
    void OnCompleteLoop() override {
        ZelvoClip::OnCompleteLoop();
        actionsManager.CompleteLoop(TargetComponents(), this, Player());
    }
    void Exit() override {
        ZelvoClip::Exit();
        actionsManager.OnExit(TargetComponents(), this, Player());
    }
    void Enter() override {
        ZelvoClip::Enter();
        actionsManager.OnEnter(TargetComponents(), this, Player());
    }

    std::type_index GetTargetType() const override { return typeid(T); }
    std::vector<engine::Object*> GetTargets() const override {
        std::vector<engine::Object*> list;
        for (const auto& t : targets.GetTargets()) list.push_back(t.get());
        return list;
    }

protected:
    // A copy's settings and targets (the copy's references are turned to a copied object's own
    // parts by the copy that runs this); false for a clip with actions, which are not copied.
    bool CopyTargetClipTo(ZelvoClipWithTarget& copy) const {
        if (actionsManager.HasActions()) return false;
        CopyClipSettingsTo(copy);
        copy.targets = targets;
        return true;
    }

    // The same targets in the same order (a copy's own parts read as the same while compared).
    bool SameTargets(const ZelvoClipWithTarget& other) const {
        return targets.GetTargets() == other.targets.GetTargets() && !actionsManager.HasActions() &&
               !other.actionsManager.HasActions();
    }

    // The targets as components, absent ones null, in list order.
    ZelvoTargetList TargetComponents() const {
        ZelvoTargetList list;
        list.reserve(targets.GetTargets().size());
        for (const auto& t : targets.GetTargets()) list.push_back(t.get());
        return list;
    }

    ZelvoTargets<T> targets;
    ZelvoActionsManager actionsManager;
};

}  // namespace Qd::Zelvo::Runtime
