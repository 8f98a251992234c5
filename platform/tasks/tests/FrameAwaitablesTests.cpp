#include "platform/tasks/FrameAwaitables.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tasks/PlayerLoop.h"
#include "platform/engine/testing/LogCapture.h"

namespace tasks {
namespace {

using engine::testing::Harness;

// Frames stepped (of 1/60 s) until task ends, or -1 if it has not after maxFrames.
template <typename T>
int FramesUntilDone(Harness& h, const Task<T>& task, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        h.Step();
        if (task.IsCompleted()) return frame;
    }
    return -1;
}

TEST(Delay, CountsItsClockAtEachTimeScale) {
    struct Case {
        DelayType type;
        float timeScale;
        int expectedFrames;  // for 500 ms at 60 frames a second; -1: never
    };
    const Case cases[] = {
        {DelayType::DeltaTime, 1.f, 30},         {DelayType::DeltaTime, 2.f, 15},
        {DelayType::DeltaTime, 0.f, -1},         {DelayType::UnscaledDeltaTime, 1.f, 30},
        {DelayType::UnscaledDeltaTime, 0.f, 30}, {DelayType::Realtime, 0.f, 30},
        {DelayType::Realtime, 2.f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " at time scale " +
                     std::to_string(c.timeScale));
        Harness h;
        engine::Time::SetTimeScale(c.timeScale);
        Task<> delay = Delay(500, c.type);
        const int frames = FramesUntilDone(h, delay, 120);
        if (c.type == DelayType::Realtime && c.expectedFrames > 0) {
            EXPECT_NEAR(frames, c.expectedFrames, 1);  // the real clock is a float sum
        } else {
            EXPECT_EQ(frames, c.expectedFrames);
        }
        if (c.expectedFrames < 0) {
            engine::Time::SetTimeScale(1.f);  // a scaled delay goes on once time runs again
            EXPECT_EQ(FramesUntilDone(h, delay, 120), 30);
        }
    }
}

TEST(Delay, FrameCountsAndZeroWaits) {
    struct Case {
        const char* name;
        std::function<Task<>()> start;
        int expectedFrames;  // 0: done before any frame
    };
    const std::vector<Case> cases = {
        {"Delay(0) waits a frame", [] { return Delay(0); }, 1},
        {"Delay(-5) is Delay(0)", [] { return Delay(-5); }, 1},
        {"DelayFrame(3)", [] { return DelayFrame(3); }, 3},
        {"DelayFrame(0) ends at once", [] { return DelayFrame(0); }, 0},
        {"NextFrame", [] { return NextFrame(); }, 1},
        {"Yield", [] { return Yield(); }, 1},
        {"fixed-update delay at time scale 1",
         [] { return Delay(100, DelayType::DeltaTime, ePlayerLoopTiming::FixedUpdate); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        engine::testing::LogCapture log;
        Task<> task = c.start();
        if (c.expectedFrames == 0) {
            EXPECT_TRUE(task.IsCompleted());
        } else {
            EXPECT_EQ(FramesUntilDone(h, task, 60), c.expectedFrames);
        }
    }
}

TEST(Delay, NegativeValuesAreLogged) {
    Harness h;
    engine::testing::LogCapture log;
    Delay(-5).Forget();
    DelayFrame(-1).Forget();
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains("Delay: negative value -5"));
}

TEST(Delay, CancellationBeforeAndDuring) {
    struct Case {
        const char* name;
        int cancelAfterFrames;  // -1: cancelled before the wait starts
        int expectedFrames;
    };
    for (const Case c : {Case{"before", -1, 0}, Case{"during", 5, 6}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        CancellationTokenSource cts;
        if (c.cancelAfterFrames < 0) cts.Cancel();
        Task<> delay = Delay(1000, DelayType::DeltaTime, ePlayerLoopTiming::Update, cts.Token());
        if (c.cancelAfterFrames >= 0) {
            h.Step(c.cancelAfterFrames);
            cts.Cancel();
            h.Step();
            EXPECT_EQ(c.cancelAfterFrames + 1, c.expectedFrames);
        }
        EXPECT_TRUE(delay.IsCanceled());
        EXPECT_THROW(delay.GetResult(), OperationCanceled);
    }
}

TEST(WaitUntil, ChecksNowThenOncePerPass) {
    Harness h;
    int calls = 0;
    bool flag = false;
    Task<> until = WaitUntil([&] {
        ++calls;
        return flag;
    });
    EXPECT_EQ(calls, 1);
    h.Step(3);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(until.IsCompleted());
    flag = true;
    h.Step();
    EXPECT_TRUE(until.IsCompletedSuccessfully());
    h.Step();
    EXPECT_EQ(calls, 5);  // no more checks once done

    Task<> whileTrue = WaitWhile([&] { return flag; });
    EXPECT_FALSE(whileTrue.IsCompleted());
    flag = false;
    h.Step();
    EXPECT_TRUE(whileTrue.IsCompleted());
    EXPECT_TRUE(WaitUntil([] { return true; }).IsCompleted());

    // A throwing predicate ends the wait with its exception.
    int n = 0;
    Task<> throwing = WaitUntil([&]() -> bool {
        if (++n == 2) throw std::runtime_error("predicate broke");
        return false;
    });
    h.Step();
    EXPECT_TRUE(throwing.IsFaulted());
    EXPECT_THROW(throwing.GetResult(), std::runtime_error);
}

// The same frames as a loop of NextFrame checking after each: never now nor later in the frame it
// was asked in, then once per pass.
TEST(NextFrameUntil, ChecksOncePerPassOfLaterFrames) {
    Harness h;
    h.Step();
    int calls = 0;
    bool flag = true;
    const auto check = [&] {
        ++calls;
        return flag;
    };
    // Asked before this frame's update pass: that pass does not check it yet.
    Task<> until;
    const engine::HookId ask = engine::App::AddHook(engine::ePhase::FrameBegin, [&] {
        if (!until.state()) until = NextFrameUntil(check);
    });
    h.Step();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(until.IsCompleted());
    engine::App::RemoveHook(ask);
    h.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(until.IsCompletedSuccessfully());

    flag = false;
    calls = 0;
    Task<> later = NextFrameUntil(check);
    h.Step(3);
    EXPECT_EQ(calls, 3);
    flag = true;
    h.Step();
    EXPECT_TRUE(later.IsCompletedSuccessfully());
    h.Step();
    EXPECT_EQ(calls, 4);  // no more checks once done

    CancellationTokenSource cts;
    Task<> cancelled = NextFrameUntil([] { return false; }, cts.Token());
    h.Step();
    cts.Cancel();
    h.Step();
    EXPECT_TRUE(cancelled.IsCanceled());
    Task<> throwing = NextFrameUntil([]() -> bool { throw std::runtime_error("predicate broke"); });
    h.Step();
    EXPECT_TRUE(throwing.IsFaulted());
    EXPECT_THROW(throwing.GetResult(), std::runtime_error);
}

// Among the other waits of a pass it resumes where the loop of NextFrame it stands for would: such
// a loop waits again behind the waits that were already pending.
TEST(NextFrameUntil, ResumesInTheLoopsPlaceAmongOtherWaits) {
    const auto order = [](bool looped) {
        Harness h;
        std::vector<std::string> trace;
        int frames = 0;
        auto watcher = [&]() -> Task<> {
            if (looped) {
                do co_await NextFrame();
                while (frames < 2);
            } else {
                co_await NextFrameUntil([&] { return frames >= 2; });
            }
            trace.push_back("watcher");
        };
        auto delayed = [&]() -> Task<> {
            co_await DelayFrame(3);
            trace.push_back("delay");
        };
        Task<> a = watcher(), b = delayed();
        for (; frames < 4; ++frames) h.Step();
        return trace;
    };
    const std::vector<std::string> expected = {"delay", "watcher"};
    EXPECT_EQ(order(true), expected);
    EXPECT_EQ(order(false), expected);
}

// Records, per frame, the phases in which tasks of each timing resumed.
class PhaseProbe : public engine::Behaviour {
public:
    std::vector<std::string>* trace = nullptr;
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
    void FixedUpdate() override { trace->push_back("FixedUpdate"); }
};

TEST(Yield, ResumesInThePhaseOfItsTiming) {
    Harness h;
    std::vector<std::string> trace;
    engine::GameObject* go = engine::GameObject::Create("Probe");
    go->AddComponent<PhaseProbe>()->trace = &trace;
    auto resumeIn = [&trace](ePlayerLoopTiming timing, std::string name) -> Task<> {
        co_await NextFrame({}, timing);
        trace.push_back(name);
    };
    engine::Time::SetFixedDeltaTime(1.f / 60);
    h.Step();  // Start and the first frame
    trace.clear();
    Task<> end = resumeIn(ePlayerLoopTiming::EndOfFrame, "task:EndOfFrame");
    Task<> late = resumeIn(ePlayerLoopTiming::LateUpdate, "task:LateUpdate");
    Task<> update = resumeIn(ePlayerLoopTiming::Update, "task:Update");
    Task<> fixed = resumeIn(ePlayerLoopTiming::FixedUpdate, "task:FixedUpdate");
    h.Step();
    const std::vector<std::string> expected = {"task:FixedUpdate", "FixedUpdate",     "task:Update",    "Update",
                                               "LateUpdate",       "task:LateUpdate", "task:EndOfFrame"};
    EXPECT_EQ(trace, expected);
}

TEST(PlayerLoop, ManyDelaysEndTogether) {
    Harness h;
    std::vector<Task<>> delays;
    for (int i = 0; i < 1000; ++i) delays.push_back(Delay(100 + (i % 2) * 100));
    EXPECT_EQ(PlayerLoop::PendingCount(), 1000u);
    h.Step(6);
    EXPECT_EQ(PlayerLoop::PendingCount(), 500u);
    h.Step(6);
    EXPECT_EQ(PlayerLoop::PendingCount(), 0u);
    for (const Task<>& d : delays) EXPECT_TRUE(d.IsCompletedSuccessfully());
}

// A wait resumes its task after it is off the loop: a task that waits again at once waits for
// the next pass, one wait pending at a time, and a reset frees it whichever wait it is in.
TEST(PlayerLoop, ATaskWaitingAgainAsItResumesWaitsOnePassEach) {
    const std::function<Task<>()> waits[] = {
        [] { return NextFrame(); },
        [] { return Delay(0); },
        [] { return DelayFrame(1); },
        [] { return WaitUntil([frame = engine::Time::frameCount()] { return engine::Time::frameCount() > frame; }); },
        [] { return NextFrameUntil([] { return true; }); },
    };
    for (std::size_t w = 0; w < std::size(waits); ++w) {
        SCOPED_TRACE("wait " + std::to_string(w));
        Harness h;
        int resumed = 0;
        auto loop = [&]() -> Task<> {
            for (int i = 0; i < 5; ++i) {
                co_await waits[w]();
                ++resumed;
            }
        };
        Task<> task = loop();
        for (int frame = 1; frame <= 3; ++frame) {
            EXPECT_EQ(PlayerLoop::PendingCount(), 1u);
            h.Step();
            EXPECT_EQ(resumed, frame);
        }
        engine::App::ResetAll();
        EXPECT_EQ(PlayerLoop::PendingCount(), 0u);
        EXPECT_FALSE(task.IsCompleted());
    }
}

TEST(WaitUntil, WithoutAPredicateTheTaskFails) {
    Harness h;
    Task<> tasks[] = {WaitUntil({}), WaitWhile({}), NextFrameUntil({})};
    for (const Task<>& task : tasks) {
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.GetResult(), std::invalid_argument);
    }
}

}  // namespace
}  // namespace tasks
