/*
 * Checks that asynchronous work tied to a component ends when the component's activation ends. A
 * small component starts a frame-counting loop on each enable with the token of that activation,
 * and the tests disable, deactivate or destroy it and compare the frame count and the tokens. The
 * same rule is then checked for delayed actions, which run on a carrier object found in the scene.
 * Frames and seconds pass only when a test steps the harness, so the counts are exact.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/AsyncTaskStarter.h"
#include "core/CancellationTokenSourceExtensions.h"
#include "core/MonoBehaviourAsync.h"
#include "core/Utilities.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tasks/FrameAwaitables.h"

using Vexa::Core::Utilities::AsyncTaskStarter;
using Vexa::Core::Utilities::CancellationTokenSourceExtensions;
using Vexa::Core::Utilities::MonoBehaviourAsync;
using Vexa::Core::Utilities::Utilities;

namespace {

// Starts a task per activation that counts frames until its token is cancelled.
class FrameCounter final : public MonoBehaviourAsync {
public:
    // Keeps adding up over activations, because a new enable does not reset it.
    int frames = 0;
    int endedByCancel = 0;
    tasks::CancellationToken lastToken;

protected:
    void OnEnable() override {
        // The base call comes first because the next line reads the token source, which has to
        // belong to this activation.
        MonoBehaviourAsync::OnEnable();
        lastToken = cts->Token();
        // Nobody awaits the loop, so it is let go here and the token is what ends it.
        Count(lastToken).Forget();
    }

private:
    // The token is taken by value, so a running loop keeps the one it started with when lastToken
    // is replaced on the next enable.
    tasks::Task<> Count(tasks::CancellationToken token) {
        try {
            for (;;) {
                // Cancellation arrives as an exception from this wait, so a cancelled frame does
                // not reach the increment.
                co_await tasks::NextFrame(token);
                ++frames;
            }
        } catch (const tasks::OperationCanceled&) {
            ++endedByCancel;
            // Passed on after counting, so the task ends as cancelled and not as a normal return.
            throw;
        }
    }
};

class CancellationOwnerTest : public testing::Test {
protected:
    CancellationOwnerTest() { engine::Debug::SetEchoToStderr(false); }
    engine::testing::Harness harness;
};

TEST_F(CancellationOwnerTest, CancelAndDisposeHandlesEmptyAndCancelledSources) {
    std::optional<tasks::CancellationTokenSource> none;
    CancellationTokenSourceExtensions::CancelAndDispose(none);
    // The cast picks the pointer form of the call. A null pointer and an empty optional are both
    // accepted and do nothing that the test can see.
    CancellationTokenSourceExtensions::CancelAndDispose(static_cast<tasks::CancellationTokenSource*>(nullptr));

    tasks::CancellationTokenSource live;
    CancellationTokenSourceExtensions::CancelAndDispose(&live);
    EXPECT_TRUE(live.Token().IsCancellationRequested());

    tasks::CancellationTokenSource cancelled;
    int callbacks = 0;
    cancelled.Token().Register([&] { ++callbacks; });
    cancelled.Cancel();
    // Cancelling a source that was already cancelled must not run its callbacks again, so the
    // count stays at 1. The token still reports the cancellation after the source is disposed.
    CancellationTokenSourceExtensions::CancelAndDispose(&cancelled);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(cancelled.Token().IsCancellationRequested());
}

TEST_F(CancellationOwnerTest, EachActivationHasItsOwnToken) {
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<FrameCounter>();
    // Copied, because the component overwrites lastToken on the next enable and this test still
    // has to ask about the first one.
    const tasks::CancellationToken first = counter->lastToken;
    harness.Step(3);
    EXPECT_EQ(counter->frames, 3);

    counter->SetEnabled(false);
    EXPECT_TRUE(first.IsCancellationRequested());
    harness.Step(2);
    EXPECT_EQ(counter->frames, 3);  // the work of the first activation stopped
    EXPECT_EQ(counter->endedByCancel, 1);

    counter->SetEnabled(true);
    EXPECT_FALSE(counter->lastToken.IsCancellationRequested());
    harness.Step(2);
    // Three frames from the first activation plus two from the second. A first loop that was still
    // running would have added two more and given 7.
    EXPECT_EQ(counter->frames, 5);

    counter->gameObject()->SetActive(false);  // deactivating the object disables too
    EXPECT_TRUE(counter->lastToken.IsCancellationRequested());
    counter->gameObject()->SetActive(true);
    // Copied before the destroy, since the component can't be read once it is gone.
    const tasks::CancellationToken last = counter->lastToken;
    engine::Destroy(counter->gameObject());
    harness.Step();
    EXPECT_TRUE(last.IsCancellationRequested());
}

// Every way an activation ends stops its work at once; coming back (where it can) starts new
// work with a fresh token while the old one stays cancelled.
TEST(CancellationOwner, EveryEndOfAnActivationStopsItsWork) {
    // The two functions of a row are lambdas without captures, which is what lets them convert to
    // plain function pointers.
    struct Case {
        const char* name;
        void (*end)(FrameCounter*);
        void (*resume)(FrameCounter*);  // null when the object is gone
    };
    const Case cases[] = {
        {"DisableComponent", [](FrameCounter* c) { c->SetEnabled(false); },
         [](FrameCounter* c) { c->SetEnabled(true); }},
        {"DeactivateObject", [](FrameCounter* c) { c->gameObject()->SetActive(false); },
         [](FrameCounter* c) { c->gameObject()->SetActive(true); }},
        {"DestroyComponent", [](FrameCounter* c) { engine::DestroyImmediate(c); }, nullptr},
        {"DestroyObject", [](FrameCounter* c) { engine::DestroyImmediate(c->gameObject()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop so that objects and time from one row do not reach the next.
        engine::testing::Harness harness;
        engine::Debug::SetEchoToStderr(false);
        engine::GameObject* holder = engine::GameObject::Create("Counter");
        auto* counter = holder->AddComponent<FrameCounter>();
        // The raw pointer can't tell whether the component still exists. This reference turns
        // false once it is destroyed.
        engine::Ref<FrameCounter> alive(counter);
        harness.Step(2);
        const tasks::CancellationToken first = counter->lastToken;
        const int framesBefore = counter->frames;
        EXPECT_EQ(framesBefore, 2);

        c.end(counter);
        // Asked before the next step, so the cancellation has to happen inside the call that ends
        // the activation.
        EXPECT_TRUE(first.IsCancellationRequested());
        harness.Step(2);
        // In the destroy rows the component is gone, so the loop moves on before anything below
        // reads through the pointer.
        if (!c.resume) {
            EXPECT_FALSE(alive);
            continue;
        }
        EXPECT_EQ(counter->frames, framesBefore);
        EXPECT_EQ(counter->endedByCancel, 1);

        c.resume(counter);
        EXPECT_FALSE(counter->lastToken.IsCancellationRequested());
        EXPECT_TRUE(first.IsCancellationRequested());
        harness.Step(2);
        // 2 frames before and 2 after give 4. If the old loop had come back as well, the count
        // would be 6.
        EXPECT_EQ(counter->frames, framesBefore + 2);
    }
}

// Finds the object that a delayed action runs on through its starter component. The result is null
// when no such component is in the scene, for instance after the action has finished.
engine::GameObject* Carrier() {
    auto* starter = engine::SceneManager::FindFirstObjectByType<AsyncTaskStarter>();
    return starter ? starter->gameObject() : nullptr;
}

TEST_F(CancellationOwnerTest, DelayedActionRunsOnceAndRemovesItsCarrier) {
    int calls = 0;
    Utilities::DelayedAction(0.5f, [&] { ++calls; });
    engine::GameObject* carrier = Carrier();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->name(), "DelayedAction");
    engine::Ref<engine::GameObject> ref(carrier);
    // 0.4 s is short of the 0.5 s delay. The next step brings the total to 0.6 s, and within it
    // the action runs and the carrier is destroyed.
    harness.StepSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    harness.StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref);
}

TEST_F(CancellationOwnerTest, DisablingTheCarrierCancelsTheAction) {
    int calls = 0;
    Utilities::DelayedAction(0.2f, [&] { ++calls; });
    engine::Ref<engine::GameObject> carrier(Carrier());
    // Deactivation cancels the wait, so stepping 1 s, five times the delay, does not run the
    // action. The carrier is removed only when the action completes, so here it stays.
    carrier->SetActive(false);
    harness.StepSeconds(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(carrier);  // left for someone else to destroy
}

TEST_F(CancellationOwnerTest, DelayedActionStandsStillAtTimeScaleZero) {
    int calls = 0;
    // The delay counts scaled time. At scale zero the 1 s step adds nothing to it, and after the
    // scale returns to 1 a step of 0.2 s covers the whole 0.1 s.
    engine::Time::SetTimeScale(0.f);
    Utilities::DelayedAction(0.1f, [&] { ++calls; });
    harness.StepSeconds(1.f);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1.f);
    harness.StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
