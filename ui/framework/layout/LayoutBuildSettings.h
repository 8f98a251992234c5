// Which notifications ask a layout component for a rebuild, and an optional repeating update
// action. Every layout group and size fitter of the game owns one.
#pragma once
#include <functional>
#include <optional>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/PlayerLoop.h"
#include "platform/tasks/Task.h"

namespace Vexa::Core::UI::Components::Layout {

// The authored values: copied and compared as a whole, so a new one needs no hand list.
struct LayoutBuildValues {
    bool OnEnable = true;
    bool OnDisable = true;
    bool OnDidApplyAnimationProperties = true;
    bool OnRectTransformDimensionsChange = true;  // groups: only a root group asks
    bool OnTransformChildrenChanged = true;
    bool OnUpdate = false;
    bool UseInterval = false;
    tasks::ePlayerLoopTiming PlayerLoopTiming = tasks::ePlayerLoopTiming::Update;
    float UpdateInterval = 0.1f;  // seconds of scaled game time

    bool operator==(const LayoutBuildValues&) const = default;
};

class LayoutBuildSettings : public LayoutBuildValues {
public:
    LayoutBuildSettings() = default;
    // Copies the authored values only: a copy has no running update loop, and an assignment keeps
    // the loop of the record assigned to.
    LayoutBuildSettings(const LayoutBuildSettings& other) : LayoutBuildValues(other) {}
    LayoutBuildSettings& operator=(const LayoutBuildSettings& other) {
        LayoutBuildValues::operator=(other);
        return *this;
    }
    // The loop reads this record, so it must not outlive it.
    ~LayoutBuildSettings();

    // Equal when the authored values are.
    bool operator==(const LayoutBuildSettings& other) const {
        return static_cast<const LayoutBuildValues&>(*this) == other;
    }

    // Runs action now and then once a frame (or every UpdateInterval) while OnUpdate stays set.
    void StartUpdateAction(std::function<void()> _action);
    void StopUpdateAction();
    // Cancels the running loop, if any, and makes a fresh source.
    void CreateToken();

    std::optional<tasks::CancellationTokenSource> cts;
    std::function<void()> updateAction;

    tasks::Task<> DOUpdateLayoutAsync();

private:
    void CancelToken();
};

// Nothing for an absent source; otherwise cancel (once) and release it.
void CancelAndDispose(std::optional<tasks::CancellationTokenSource>& cts);

}  // namespace Vexa::Core::UI::Components::Layout
