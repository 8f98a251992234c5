/*
 * Hides shell 1's children one by one and, once they run out, recolours the shells and shows the
 * children again. HideForHit drives this through HideOrCycle, which joins TryHideNext to the two
 * ways into Cycle. They share nextIndex, the place in the child list: Initialize must set it to 0
 * before anything can be hidden, and Cycle returns it there. After a recolouring cycle, shell 2
 * and the core sit one and two steps past shell 1 in the colour list, wrapping at its end.
 */
#include "game/track/BreakLayerShells.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::Collectibles {

// May run again on the same object: direct children hidden earlier are shown and the list is
// rebuilt. On the early return nextIndex stays -1, so TryHideNext refuses.
void BreakLayerShells::Initialize(bool _enabled) {
    enabled = _enabled;
    children.clear();
    nextIndex = -1;
    engine::Transform* root = layer1.get();
    if (!enabled || !root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        child->gameObject()->SetActive(true);
        children.emplace_back(child);
    }
    nextIndex = 0;
    ApplyInitialColors();
}

engine::Transform* BreakLayerShells::TryHideNext() {
    if (!enabled || children.empty() || nextIndex < 0 || nextIndex >= ChildCount()) return nullptr;
    // The index moves on even if this child's reference is null, so a null result can mean a
    // missing child as well as a used-up shell.
    engine::Transform* child = children[static_cast<std::size_t>(nextIndex++)].get();
    if (child) child->gameObject()->SetActive(false);
    return child;
}

bool BreakLayerShells::TryCycleWhenLayer1Processed() {
    if (!enabled || !layer1 || !layer2 || !core || children.empty() || cycling) return false;
    for (const auto& child : children) {
        // Goes by active state, not nextIndex; a null child counts as hidden.
        if (child && child->gameObject()->activeSelf()) return false;
    }
    Cycle();
    return true;
}

bool BreakLayerShells::ForceCycle() {
    if (!enabled || !layer1 || children.empty() || cycling) return false;
    Cycle();
    return true;
}

// Tries a plain hide, then a cycle that needs shell 2, the core and no child still shown, then a
// forced one, which lets a pile without shell 2 or core go on.
engine::Transform* BreakLayerShells::HideOrCycle() {
    engine::Transform* child = TryHideNext();
    if (!child) {
        TryCycleWhenLayer1Processed();
        child = TryHideNext();
    }
    if (!child && ChildCount() > 0) {
        ForceCycle();
        child = TryHideNext();
    }
    return child;
}

int BreakLayerShells::HideForHit(int _count, std::size_t _keep,
                                 std::vector<engine::Ref<engine::Transform>>& _recorded) {
    int hidden = 0;
    // A hide that cycled and went on always leaves the same state (shell back, child 0 hidden),
    // so from one such hide to the next the shell repeats itself.
    int lastCycledHide = -1;
    std::int64_t cyclesAtLast = 0;
    for (int i = 0; i < _count; ++i) {
        const std::int64_t cyclesBefore = cyclesRun;
        engine::Transform* child = HideOrCycle();
        if (!child) break;
        ++hidden;
        if (_recorded.size() < _keep) _recorded.emplace_back(child);
        if (cyclesRun == cyclesBefore) continue;
        // The first cycled hide gives no period, as the shell may have been partly hidden before
        // the hit. Skipped hides are not recorded, so _recorded must be full first.
        if (lastCycledHide >= 0 && _recorded.size() >= _keep) {
            // With 4 children, all shown, and _count 14, the hides at i = 4 and i = 8 cycle. At 8
            // the period is 4 and rounds is (14 - 1 - 8) / 4 = 1, so hidden goes from 9 to 13, i
            // to 12, and only i = 13 is still walked.
            const int period = i - lastCycledHide;
            const int rounds = (_count - 1 - i) / period;
            SkipCycles(static_cast<std::int64_t>(rounds) * (cyclesRun - cyclesAtLast));
            hidden += rounds * period;
            i += rounds * period;
        }
        lastCycledHide = i;
        cyclesAtLast = cyclesRun;
    }
    return hidden;
}

// The colours of _cycles more cycles; the children are where those cycles would leave them.
void BreakLayerShells::SkipCycles(std::int64_t _cycles) {
    if (_cycles <= 0) return;
    cyclesRun += _cycles;
    if (!layer2 || !core || cycle.empty()) return;
    const auto length = static_cast<std::int64_t>(cycle.size());
    // ApplyInitialColors can leave -2; as -1, one cycle lands on 0, as Next does. With 3 colours,
    // index 1 and 4 cycles give (1 + 4) % 3 = 2.
    const std::int64_t from = layer1Index < 0 ? -1 : layer1Index;
    layer1Index = static_cast<int>((from + _cycles) % length);
    Paint(layer1.get(), layer1Index);
    layer2Index = Next(layer1Index);
    Paint(layer2.get(), layer2Index);
    coreIndex = Next(layer2Index);
    Paint(core.get(), coreIndex);
}

bool BreakLayerShells::ShouldClose() const {
    return enabled && !layer2 && !children.empty() && nextIndex >= ChildCount();
}

void BreakLayerShells::Cycle() {
    if (cycling) return;
    // Turns away a nested cycle should painting or SetActive lead back here.
    cycling = true;
    ++cyclesRun;
    if (layer2 && core && !cycle.empty()) {
        layer1Index = Next(layer1Index);
        Paint(layer1.get(), layer1Index);
        layer2Index = Next(layer1Index);
        Paint(layer2.get(), layer2Index);
        coreIndex = Next(layer2Index);
        Paint(core.get(), coreIndex);
    }
    for (const auto& child : children) {
        if (child) child->gameObject()->SetActive(true);
    }
    nextIndex = 0;
    cycling = false;
}

void BreakLayerShells::ApplyInitialColors() {
    if (cycle.size() >= 3) {
        layer1Index = 0;
        layer2Index = 1;
        coreIndex = 2;
        Paint(layer1.get(), 0);
        Paint(layer2.get(), 1);
        Paint(core.get(), 2);
        return;
    }
    // With fewer than three colours nothing is painted; the indices come from the materials shown.
    // If shell 2 shows colour 1 of 2, shell 1 gets index 0, and the next cycle moves it to 1, the
    // colour shell 2 had.
    layer2Index = IndexOfShownMaterial(layer2.get());
    coreIndex = IndexOfShownMaterial(core.get());
    layer1Index = layer2Index - 1;
}

int BreakLayerShells::Next(int _index) const {
    if (cycle.empty()) return -1;
    return _index < 0 ? 0 : (_index + 1) % static_cast<int>(cycle.size());
}

int BreakLayerShells::IndexOfShownMaterial(const engine::Transform* _root) const {
    if (!_root || cycle.empty()) return -1;
    const auto renderers = _root->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
    if (renderers.empty()) return -1;
    const std::shared_ptr<engine::Material> shown = renderers.front()->sharedMaterial();
    const auto it = std::find(cycle.begin(), cycle.end(), shown);
    return it == cycle.end() || !shown ? -1 : static_cast<int>(it - cycle.begin());
}

void BreakLayerShells::Paint(const engine::Transform* _root, int _index) const {
    if (!_root || cycle.empty() || _index < 0) return;
    const std::shared_ptr<engine::Material>& material = cycle[static_cast<std::size_t>(_index) % cycle.size()];
    for (engine::Renderer* renderer : _root->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        // An empty block clears per-renderer values that would otherwise override the new
        // material's.
        renderer->SetPropertyBlock(engine::MaterialPropertyBlock());
        renderer->SetMaterial(material);
    }
}

}  // namespace Vexa::Game::Components::Collectibles
