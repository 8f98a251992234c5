/*
 * Checks coroutine routines at two levels: first stepped by hand through MoveNext and Current,
 * then run by the scheduler while a Harness advances frames. Scheduler tests start small coroutine
 * bodies on a Host, step frames, and compare step counters or a shared trace of strings with the
 * exact frame on which each resume is due. Counters, flags and traces are held by reference inside
 * the suspended bodies, so they and the lambdas that capture them must outlive any further resume.
 * StartCoroutine itself runs a body up to its first yield, so counts begin at 1 before any frame.
 */
#include "platform/engine/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

using testing::Harness;
using Kind = RoutineInstruction::eKind;

// Keeps log lines off stderr and counts errors and exceptions.
struct ErrorLog {
    ErrorLog() {
        Debug::SetEchoToStderr(false);
        // The handler captures this, so the object must stay where it was built and has to
        // unsubscribe before it goes away.
        id = Debug::logMessageReceived().Subscribe([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error || type == LogType::Exception) lines.push_back(text);
        });
    }
    ~ErrorLog() {
        Debug::logMessageReceived().Unsubscribe(id);
        Debug::SetEchoToStderr(true);
    }
    std::vector<std::string> lines;
    Subscription id = 0;
};

class Host : public Behaviour {
public:
    // Left null by tests that don't look at hook order; the hooks then record nothing.
    std::vector<std::string>* trace = nullptr;
    void Update() override {
        if (trace) trace->push_back("Update");
    }
    void LateUpdate() override {
        if (trace) trace->push_back("LateUpdate");
    }
};

// With a null parent the object is made without one. The name matters where a test looks for it in
// a log line.
Host* MakeHost(const std::string& name = "Host", Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Host>();
}

// Counts its steps; each step yields what `yield` gives.
Routine Counter(int& steps, int count) {
    // Ends with steps at count + 1, because the run from the last yield to the end counts too.
    // With count 3 the start gives 1 and the next three frames give 2, 3 and 4.
    for (int i = 0; i < count; ++i) {
        ++steps;
        co_yield nullptr;
    }
    ++steps;
}

// Has no end of its own, so a counter that stops rising shows that the scheduler dropped it. While
// it runs, steps equals the frames passed plus 1 for the start.
Routine Forever(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

TEST(Routine, ByHandShowsEachInstruction) {
    bool flag = true;
    // The captures live in the lambda object and not in the coroutine frame, so body has to stay
    // alive as long as r is stepped.
    auto body = [&]() -> Routine {
        co_yield nullptr;
        co_yield WaitOneFrame{};
        co_yield WaitForSeconds(0.5f);
        co_yield WaitForSecondsRealtime(2.f);
        co_yield WaitForEndOfFrame{};
        co_yield WaitUntil([&] { return flag; });
        // WaitWhile shares the kind Until with WaitUntil, so the table below expects Until twice.
        co_yield WaitWhile([&] { return flag; });
        int unused = 0;
        co_yield Counter(unused, 1);
    };
    Routine r = body();
    struct Expect {
        Kind kind;
        float seconds;
    };
    const Expect expected[] = {
        {Kind::NextFrame, 0},  {Kind::NextFrame, 0}, {Kind::Seconds, 0.5f}, {Kind::SecondsRealtime, 2.f},
        {Kind::EndOfFrame, 0}, {Kind::Until, 0},     {Kind::Until, 0},      {Kind::Nested, 0}};
    for (const Expect& e : expected) {
        // Must stop the test on failure, since Current is read right after and needs a yielded
        // instruction.
        ASSERT_TRUE(r.MoveNext());
        EXPECT_EQ(r.Current().kind, e.kind);
        EXPECT_FLOAT_EQ(r.Current().seconds, e.seconds);
        if (e.kind == Kind::Until) {
            EXPECT_TRUE(r.Current().predicate);
        }
    }
    // The eight yields are used up: the ninth call runs off the end of the body, and a call after
    // that must return false again without harm.
    EXPECT_FALSE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    EXPECT_TRUE(r.done());

    // What the body throws comes out of MoveNext.
    auto throwing = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("broken step");
    };
    Routine t = throwing();
    // The first call reaches the yield; the throw lies behind it and so belongs to the second
    // call.
    EXPECT_TRUE(t.MoveNext());
    EXPECT_THROW(t.MoveNext(), std::runtime_error);
}

TEST(RoutineScheduler, FirstStepRunsInStartThenOncePerFrame) {
    Harness h;
    Host* host = MakeHost();
    int steps = 0;
    Coroutine c = host->StartCoroutine(Counter(steps, 3));
    EXPECT_TRUE(c);
    // No frame has passed yet, so this 1 comes from StartCoroutine running the first step itself.
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(RoutineScheduler::IsRunning(c));
    h.Step();
    EXPECT_EQ(steps, 2);
    h.Step(2);
    // Two more frames: one makes the third loop step, the other leaves the loop and adds the final
    // count, which also finishes the routine.
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(RoutineScheduler::IsRunning(c));
    h.Step();
    EXPECT_EQ(steps, 4);
}

TEST(RoutineScheduler, WaitsLastTheFramesTheirClockSays) {
    struct Case {
        const char* name;
        float timeScale;
        // The flag is passed as a parameter, so the coroutine frame holds the reference itself and
        // the lambdas need no captures.
        std::function<Routine(bool&)> make;
        int expectedFrames;  // frames until done, -1: not within 120
        // Frames of slack either way. The scaled waits must match exactly; the realtime one may be
        // off by one.
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"next frame", 1.f,
         [](bool& d) -> Routine {
             co_yield nullptr;
             d = true;
         },
         1, 0},
        {"WaitForSeconds(0.5)", 1.f,
         [](bool& d) -> Routine {
             // 30 frames for 0.5 s means that a harness step is 1/60 s of game time at scale 1.
             co_yield WaitForSeconds(0.5f);
             d = true;
         },
         30, 0},
        {"WaitForSeconds at double speed", 2.f,
         [](bool& d) -> Routine {
             // At scale 2 each frame adds 1/30 s, so 0.5 s takes 15 frames.
             co_yield WaitForSeconds(0.5f);
             d = true;
         },
         15, 0},
        {"WaitForSeconds at time scale 0", 0.f,
         [](bool& d) -> Routine {
             // The scaled clock stands still, so the wait can't end and the frame count stays -1.
             co_yield WaitForSeconds(0.5f);
             d = true;
         },
         -1, 0},
        {"WaitForSeconds(0)", 1.f,
         [](bool& d) -> Routine {
             // A wait of zero still gives up the current step and resumes on the next frame, just
             // like yielding nullptr.
             co_yield WaitForSeconds(0.f);
             d = true;
         },
         1, 0},
        {"WaitForSecondsRealtime at time scale 0", 0.f,
         [](bool& d) -> Routine {
             co_yield WaitForSecondsRealtime(0.5f);
             d = true;
         },
         30, 1},
        {"two seconds in a row", 1.f,
         [](bool& d) -> Routine {
             co_yield WaitForSeconds(0.25f);
             // This wait begins in the frame that ends the first one. 15 + 15 gives 30, so no
             // frame is lost between them.
             co_yield WaitForSeconds(0.25f);
             d = true;
         },
         30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Set before the routine starts, so the whole wait runs at the case's scale.
        Time::SetTimeScale(c.timeScale);
        Host* host = MakeHost();
        bool done = false;
        host->StartCoroutine(c.make(done));
        int frames = -1;
        // Stops at the first frame that finds done set; f is then the number of frames stepped.
        // After 120 frames without it, frames keeps its -1.
        for (int f = 1; f <= 120 && frames < 0; ++f) {
            h.Step();
            if (done) frames = f;
        }
        EXPECT_NEAR(frames, c.expectedFrames, c.tolerance);
    }
}

TEST(RoutineScheduler, EndOfFrameAndPredicatesResumeWhereExpected) {
    Harness h;
    std::vector<std::string> trace;
    Host* host = MakeHost();
    host->trace = &trace;
    bool open = false;
    auto body = [&]() -> Routine {
        co_yield nullptr;
        trace.push_back("after next frame");
        co_yield WaitForEndOfFrame{};
        trace.push_back("end of frame");
        co_yield WaitForEndOfFrame{};  // yielded at the end of a frame: the next one's end
        trace.push_back("end of next frame");
        co_yield WaitUntil([&] { return open; });
        trace.push_back("open");
        co_yield WaitWhile([&] { return open; });
        trace.push_back("closed");
    };
    host->StartCoroutine(body());
    h.Step();  // the first frame also runs Start
    // Fixes the order within a frame: Update, then routines waiting for the next frame, then
    // LateUpdate, then those waiting for the end of the frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "after next frame", "LateUpdate", "end of frame"}));
    trace.clear();
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate", "end of next frame"}));
    trace.clear();
    // Two frames with the predicate false add just the hooks; the third, with open set, resumes
    // the routine between Update and LateUpdate.
    h.Step(2);
    open = true;
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate", "Update", "LateUpdate", "Update", "open",
                                               "LateUpdate"}));
    trace.clear();
    open = false;
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "closed", "LateUpdate"}));
}

TEST(RoutineScheduler, NestedRoutinesRunToTheirEndFirst) {
    Harness h;
    Host* host = MakeHost();
    std::vector<std::string> trace;
    // The name is taken by value so that the coroutine frame owns it: it is read again after the
    // yields, when the caller's argument is gone.
    std::function<Routine(std::string, int)> child = [&](std::string name, int frames) -> Routine {
        trace.push_back(name + " starts");
        for (int i = 0; i < frames; ++i) co_yield nullptr;
        trace.push_back(name + " ends");
    };
    auto parent = [&]() -> Routine {
        trace.push_back("parent starts");
        co_yield child("child", 2);
        trace.push_back("parent resumes");
        co_yield child("instant", 0);  // ends in its first step: the parent goes straight on
        trace.push_back("parent ends");
    };
    Coroutine c = host->StartCoroutine(parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent starts", "child starts"}));
    h.Step();
    // The child has used the first of its two yields, and the parent must not have moved
    // meanwhile.
    EXPECT_EQ(trace.size(), 2u);
    h.Step();
    // Everything from "child ends" on happens in one frame: the parent resumes in the frame its
    // child finishes, and the instant child costs no frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent starts", "child starts", "child ends", "parent resumes",
                                               "instant starts", "instant ends", "parent ends"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(c));
}

TEST(RoutineScheduler, HostLifetimeDecidesWhetherRoutinesGoOn) {
    struct Case {
        const char* name;
        std::function<void(Host*)> act;
        bool keepsRunning;
        // One step from the start and one from the frame before act make 2. A routine that goes on
        // adds three and reaches 5.
        int steps;  // after three more frames
    };
    const std::vector<Case> cases = {
        {"deactivating the object", [](Host* host) { host->gameObject()->SetActive(false); }, false, 2},
        {"deactivating a parent", [](Host* host) { host->transform()->parent()->gameObject()->SetActive(false); },
         false, 2},
        // Destroy takes effect at the end of the next frame, which still steps the routine.
        {"destroying the behaviour", [](Host* host) { Destroy(host); }, false, 3},
        {"destroying the object at once", [](Host* host) { DestroyImmediate(host->gameObject()); }, false, 2},
        {"disabling the behaviour", [](Host* host) { host->SetEnabled(false); }, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        GameObject* parent = GameObject::Create("Parent");
        Host* host = MakeHost("Child", parent->transform());
        int steps = 0;
        Coroutine routine = host->StartCoroutine(Forever(steps));
        h.Step();
        EXPECT_EQ(steps, 2);
        c.act(host);
        h.Step(3);
        // Asks by handle and not through host, which some of the cases have destroyed by now.
        EXPECT_EQ(RoutineScheduler::IsRunning(routine), c.keepsRunning);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(RoutineScheduler, ReactivatedHostDoesNotResumeStoppedRoutines) {
    Harness h;
    Host* host = MakeHost();
    int steps = 0;
    host->StartCoroutine(Forever(steps));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    h.Step(2);
    // Switching off and on with no frame between is enough to drop the routine, so the count stays
    // at the 1 from the start.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST(RoutineScheduler, StopCoroutineStopsOnlyItsOwnRoutine) {
    Harness h;
    Host* host = MakeHost();
    Host* other = MakeHost("Other");
    int a = 0, b = 0, c = 0;
    Coroutine ca = host->StartCoroutine(Forever(a));
    Coroutine cb = host->StartCoroutine(Forever(b));
    Coroutine cc = other->StartCoroutine(Forever(c));
    other->StopCoroutine(ca);  // not its routine: nothing
    host->StopCoroutine(ca);
    h.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host->StopAllCoroutines();
    h.Step();
    EXPECT_EQ(b, 2);
    // The other host's routine has run in both frames, untouched by StopAllCoroutines on this
    // host.
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(RoutineScheduler::IsRunning(cc));
    EXPECT_FALSE(RoutineScheduler::IsRunning(cb));
    // A routine started after StopAll runs as usual.
    Coroutine again = host->StartCoroutine(Forever(a));
    h.Step();
    // The old routine left a at 1; the new one's start makes it 2 and this frame 3.
    EXPECT_EQ(a, 3);
    EXPECT_TRUE(RoutineScheduler::IsRunning(again));
}

TEST(RoutineScheduler, RoutineMayStopItselfOrDestroyItsHost) {
    struct Case {
        const char* name;
        int action;  // 0: StopCoroutine(self), 1: StopAllCoroutines, 2: DestroyImmediate(host object)
    };
    for (const Case c : {Case{"StopCoroutine", 0}, Case{"StopAllCoroutines", 1}, Case{"DestroyImmediate", 2}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        Host* host = MakeHost();
        Coroutine self;
        int steps = 0;
        bool pastStop = false;
        auto body = [&]() -> Routine {
            // Needed because the first step runs inside StartCoroutine, before self is assigned.
            // Only from the second step on does the body hold its own handle.
            co_yield nullptr;
            ++steps;
            if (c.action == 0) host->StopCoroutine(self);
            if (c.action == 1) host->StopAllCoroutines();
            if (c.action == 2) DestroyImmediate(host->gameObject());
            // Stopping doesn't cut the running step short: the body goes on to this yield and is
            // then not resumed, so pastStop stays false. After DestroyImmediate it must not use
            // host any more.
            co_yield nullptr;
            pastStop = true;
        };
        self = host->StartCoroutine(body());
        h.Step(3);
        EXPECT_EQ(steps, 1);
        EXPECT_FALSE(pastStop);
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    }
}

TEST(RoutineScheduler, RefusedStartsAndFailingStepsAreLogged) {
    Harness h;
    ErrorLog log;
    Host* host = MakeHost("Sleeper");
    host->gameObject()->SetActive(false);
    int steps = 0;
    EXPECT_FALSE(host->StartCoroutine(Forever(steps)));
    // A refused start doesn't run even the first step.
    EXPECT_EQ(steps, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("'Sleeper' is inactive"), std::string::npos);
    EXPECT_FALSE(RoutineScheduler::Start(nullptr, Forever(steps)));
    // An empty Routine is refused as well. With the null host above, that makes three refusals and
    // one log line for each.
    EXPECT_FALSE(MakeHost()->StartCoroutine(Routine()));
    EXPECT_EQ(log.lines.size(), 3u);

    // A throwing step ends its routine only; the log names the error.
    log.lines.clear();
    Host* worker = MakeHost("Worker");
    auto failing = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("step failed");
    };
    Coroutine bad = worker->StartCoroutine(failing());
    Coroutine good = worker->StartCoroutine(Forever(steps));
    // The throw comes in the first frame; the second shows that the failed routine isn't stepped
    // and logged again.
    h.Step(2);
    EXPECT_FALSE(RoutineScheduler::IsRunning(bad));
    EXPECT_TRUE(RoutineScheduler::IsRunning(good));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("step failed"), std::string::npos);
}

TEST(RoutineScheduler, ResetFreesEveryRoutine) {
    Harness h;
    // Lives as a local in the coroutine frame, so live falls back to 0 only when the frame itself
    // is destroyed.
    struct Tracked {
        int* live;
        explicit Tracked(int* l) : live(l) { ++*live; }
        ~Tracked() { --*live; }
    };
    int live = 0;
    auto body = [&]() -> Routine {
        Tracked t(&live);
        // Far longer than the test runs, so the body is still suspended here at the reset and
        // can't have ended by itself.
        co_yield WaitForSeconds(100.f);
    };
    MakeHost()->StartCoroutine(body());
    EXPECT_EQ(live, 1);
    App::ResetAll();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

}  // namespace
}  // namespace engine
