// The components a clip or action works on. Entries may be absent (unset or destroyed) and may
// repeat; the list is content, handed live to every lifecycle step.
#pragma once
#include <string>
#include <vector>
#include <fmt/format.h>
#include "platform/engine/Debug.h"
#include "platform/engine/Ref.h"

namespace Qd::Zelvo::Runtime {

class ZelvoTargetBase {
public:
    virtual ~ZelvoTargetBase() = default;
    virtual bool HasErrors(std::string& error) const {
        error.clear();
        return false;
    }
};

template <typename T>
class ZelvoTargets : public ZelvoTargetBase {
public:
    std::vector<engine::Ref<T>>& GetTargets() { return directTargets; }
    const std::vector<engine::Ref<T>>& GetTargets() const { return directTargets; }

    T* GetFirstTarget() const { return directTargets.empty() ? nullptr : directTargets.front().get(); }

    T* GetTargetAt(int i) const {
        const int count = static_cast<int>(directTargets.size());
        if (i >= 0 && i < count) return directTargets[i].get();
        engine::Debug::LogError(
            fmt::format("Index {0} is out of range for targets list (Count: {1}). Cannot get target.", i, count),
            directTargets.empty() ? nullptr : directTargets.front().get());
        return nullptr;
    }

    // Present targets only; repeats allowed.
    void AddTarget(T* target) {
        if (target && engine::IsLive(target)) directTargets.emplace_back(target);
    }

    // Replaces the list with the present entries of targets; null changes nothing.
    void SetTargets(const std::vector<T*>* targets) {
        if (!targets) return;
        directTargets.clear();
        for (T* t : *targets) AddTarget(t);
    }

    bool HasErrors(std::string& error) const override {
        if (directTargets.empty() || HasAbsent()) {
            error = "Direct targets are not set or contain null entries.";
            return true;
        }
        error.clear();
        return false;
    }

    bool HasError(std::string& error) const {
        if (directTargets.empty()) {
            error = "Direct targets are not set.";
            return true;
        }
        if (HasAbsent()) {
            error = "Direct targets contain null entries.";
            return true;
        }
        error.clear();
        return false;
    }

private:
    bool HasAbsent() const {
        for (const auto& t : directTargets)
            if (!t) return true;
        return false;
    }

    std::vector<engine::Ref<T>> directTargets;
};

}  // namespace Qd::Zelvo::Runtime
