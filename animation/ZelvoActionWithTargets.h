// An action on components of one kind: the clip's targets converted to that kind, or its own.
#pragma once
#include <vector>
#include "animation/ZelvoAction.h"
#include "platform/engine/Ref.h"

namespace Qd::Zelvo::Runtime {

template <typename T>
class ZelvoActionWithTargets : public ZelvoAction {
public:
    bool UseCustomTargets() const { return useCustomTargets; }
    void SetUseCustomTargets(bool use) { useCustomTargets = use; }
    std::vector<engine::Ref<T>>& CustomTargets() { return customTargets; }

    // Custom targets (absent ones skipped), or each clip target as a T; a clip target without a
    // T on its object is warned about and skipped.
    virtual std::vector<T*> GetTargets(const ZelvoTargetList& targets) const {
        std::vector<T*> resolved;
        if (useCustomTargets) {
            for (const auto& t : customTargets)
                if (T* p = t.get()) resolved.push_back(p);
            return resolved;
        }
        for (engine::Component* c : targets)
            if (T* p = TryGetTarget<T>(c)) resolved.push_back(p);
        return resolved;
    }

private:
    bool useCustomTargets = false;
    std::vector<engine::Ref<T>> customTargets;
};

}  // namespace Qd::Zelvo::Runtime
