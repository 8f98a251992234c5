// The break shells of a collectible pile: shell 1's children are hidden one per point of
// damage; when they are used up the colours move one shell outward and shell 1 comes back, or,
// without a shell 2, the pile closes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Collectibles {

class BreakLayerShells {
public:
    // Shell-1 children in child order, all active, next index 0, initial colours applied; with
    // the shells off or no shell 1, no children and next index -1.
    void Initialize(bool _enabled);
    // The next child, now hidden; none when used up.
    engine::Transform* TryHideNext();
    // A cycle when every shell-1 child is hidden; returns whether one ran.
    bool TryCycleWhenLayer1Processed();
    // A cycle whether or not children are still shown (shell 2 and the core may be missing).
    bool ForceCycle();
    // One hit's hiding: up to _count children, the shell cycled whenever it is used up, as one
    // hide per point of damage; once the shell repeats, whole rounds are counted, not walked.
    // The first _keep children hidden go to _recorded. Returns how many were hidden.
    int HideForHit(int _count, std::size_t _keep, std::vector<engine::Ref<engine::Transform>>& _recorded);
    // The pile closes once: shells on, no shell 2, children used up.
    bool ShouldClose() const;

    int NextIndex() const { return nextIndex; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    int Layer1Index() const { return layer1Index; }
    int Layer2Index() const { return layer2Index; }
    int CoreIndex() const { return coreIndex; }

    // Scene values, from the pile.
    bool enabled = false;
    engine::Ref<engine::Transform> layer1;
    engine::Ref<engine::Transform> layer2;
    engine::Ref<engine::Transform> core;
    std::vector<std::shared_ptr<engine::Material>> cycle;

private:
    engine::Transform* HideOrCycle();
    void SkipCycles(std::int64_t _cycles);
    void Cycle();
    void ApplyInitialColors();
    int Next(int _index) const;
    int IndexOfShownMaterial(const engine::Transform* _root) const;
    void Paint(const engine::Transform* _root, int _index) const;

    std::vector<engine::Ref<engine::Transform>> children;
    int nextIndex = -1;
    int layer1Index = -1;
    int layer2Index = -1;
    int coreIndex = -1;
    bool cycling = false;
    std::int64_t cyclesRun = 0;
};

}  // namespace Vexa::Game::Components::Collectibles
