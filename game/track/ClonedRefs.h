// A copy of a level-object template first holds references into the template itself; these
// remember where each target sits below the template's root so that the copy, once awake,
// points at the same part of its own hierarchy.
#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "game/level/RunnerObject.h"
#include "game/runner/ChildRefs.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Track {

class ClonedRefs {
public:
    // copySlot takes the original's target now, and the copy's own part on Resolve when the
    // target lies below the original root. The slot must live in a heap-held component.
    template <typename T>
    void Track(const engine::Transform* _originalRoot, const engine::Ref<T>& _original, engine::Ref<T>& _copySlot) {
        _copySlot = _original;
        const T* target = _original.get();
        if (!target) return;
        const engine::Transform* at;
        if constexpr (std::is_same_v<T, engine::Transform>) at = target;
        else at = target->transform();
        auto path = RailSlideZones::PathBelow(_originalRoot, at);
        if (!path) return;
        engine::Ref<T>* slot = &_copySlot;
        fixes.push_back([slot, path](const engine::Transform* root) {
            engine::Transform* t = RailSlideZones::FindBelow(root, path);
            if constexpr (std::is_same_v<T, engine::Transform>) *slot = t;
            else *slot = t ? t->GetComponent<T>() : nullptr;
        });
    }
    template <typename T>
    void TrackAll(const engine::Transform* _root, const std::vector<engine::Ref<T>>& _original,
                  std::vector<engine::Ref<T>>& _copy) {
        _copy.resize(_original.size());
        for (std::size_t i = 0; i < _original.size(); ++i) Track(_root, _original[i], _copy[i]);
    }
    // The scene values every placed level object has.
    void TrackRunnerObject(const RunnerObject& _original, RunnerObject& _copy);

    void Resolve(const engine::Transform* _root) {
        for (const auto& fix : fixes) fix(_root);
        fixes.clear();
    }

private:
    std::vector<std::function<void(const engine::Transform*)>> fixes;
};

}  // namespace Vexa::Game::Components::Track
