/*
 * Runs a per-fixed-step loop that turns the linked bar's regeneration row into countdown text and
 * shows or hides this element to match. Enabling in play mode starts the loop with a new
 * cancellation source; disabling or destroying cancels it. The loop finds its row once at the
 * start, so a balance assigned to the bar later is picked up only at the next enable.
 */
#include "ui/framework/UIResourceRegenerationBar.h"

#include <any>

#include "data/core/DB_CurrencyRegeneration.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/tasks/FrameAwaitables.h"
#include "ui/framework/UIResourceBar.h"

namespace Vexa::UI::Core::Components::ResourceBar {

namespace {

// The next refill time to the whole second, as its text form would carry it.
engine::DateTime WholeSeconds(const engine::DateTime& time) {
    constexpr std::int64_t ticksPerSecond = 10'000'000;
    // Drops the fraction of a second: 25,000,000 ticks (2.5 s) less the remainder 5,000,000 gives
    // 20,000,000 (2 s). The time's kind is kept.
    return engine::DateTime(time.Ticks() - time.Ticks() % ticksPerSecond, time.Kind());
}

}  // namespace

tasks::Task<> UIResourceRegenerationBar::DOUpdateTime() {
    const engine::Ref<UIResourceRegenerationBar> self(this);
    DB_CurrencyBalance* balance = resourceBar ? resourceBar->BalanceData() : nullptr;
    regenerationData =
        balance == nullptr ? nullptr : DB_CurrencyRegeneration::FindEntity([&](DB_CurrencyRegeneration* row) {
            return row->Balance() == balance;
        });
    if (regenerationData == nullptr) {
        engine::Debug::LogError("No regeneration data found for the resource bar.");
        co_return;
    }
    const tasks::CancellationToken token = cts.Token();
    try {
        while (!token.IsCancellationRequested()) {
            if (regenerationData->IsGenerating()) {
                const std::any next = regenerationData->NextGenerationTime();
                if (const auto* when = std::any_cast<engine::DateTime>(&next)) {
                    countdown.Show(txtTime.get(), WholeSeconds(*when) - engine::DateTime::Now());
                }
                // Visibility is tested first so that Show and Hide run on a change, not on every
                // step.
                if (!IsVisible()) Show(false);
            } else if (IsVisible()) {
                Hide(false);
            }
            // Cancelling ends the wait with OperationCanceled, caught below, so a stopped loop
            // finishes quietly.
            co_await tasks::Yield(tasks::ePlayerLoopTiming::FixedUpdate, token);
            // The element may have been destroyed during the wait; self is checked before any
            // member is touched again.
            if (!self) co_return;
        }
    } catch (const tasks::OperationCanceled&) {}
}

void UIResourceRegenerationBar::OnEnable() {
    UIElement::OnEnable();
    if (!engine::Application::isPlaying()) return;
    StopLoop();
    // The new source must be in place before the loop starts, because the loop takes its token
    // from cts once.
    cts = tasks::CancellationTokenSource();
    DOUpdateTime().Forget();
}

void UIResourceRegenerationBar::OnDisable() {
    UIElement::OnDisable();
    StopLoop();
}

void UIResourceRegenerationBar::OnDestroy() {
    UIElement::OnDestroy();
    StopLoop();
}

void UIResourceRegenerationBar::StopLoop() {
    cts.Cancel();
    cts.Dispose();
}

}  // namespace Vexa::UI::Core::Components::ResourceBar
