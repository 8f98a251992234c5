#include "ui/framework/layout/LayoutBuildSettings.h"

#include <utility>

#include "platform/tasks/FrameAwaitables.h"
#include "core/SaturatingCast.h"

namespace Vexa::Core::UI::Components::Layout {

void CancelAndDispose(std::optional<tasks::CancellationTokenSource>& cts) {
    if (!cts) return;
    if (!cts->IsCancellationRequested()) cts->Cancel();
    cts->Dispose();
    cts.reset();
}

LayoutBuildSettings::~LayoutBuildSettings() { CancelToken(); }

void LayoutBuildSettings::StartUpdateAction(std::function<void()> _action) {
    CreateToken();
    updateAction = std::move(_action);
    DOUpdateLayoutAsync().Forget();
}

void LayoutBuildSettings::StopUpdateAction() {
    updateAction = nullptr;
    CancelToken();
}

void LayoutBuildSettings::CreateToken() {
    CancelToken();
    cts.emplace();
}

void LayoutBuildSettings::CancelToken() { CancelAndDispose(cts); }

tasks::Task<> LayoutBuildSettings::DOUpdateLayoutAsync() {
    // The loop keeps its own token: a newer source (CreateToken) cancels this one, and once the
    // record is gone only the token is read before the cancelled wait ends the task.
    const tasks::CancellationToken token = cts ? cts->Token() : tasks::CancellationToken::None();
    if (!token.CanBeCanceled()) co_return;
    while (OnUpdate && !token.IsCancellationRequested()) {
        if (updateAction) updateAction();
        if (UseInterval)
            co_await tasks::Delay(::Vexa::Core::Utilities::TruncateSaturated<int>(UpdateInterval * 1000.f),
                                  tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        else co_await tasks::NextFrame(token, PlayerLoopTiming);
    }
}

}  // namespace Vexa::Core::UI::Components::Layout
