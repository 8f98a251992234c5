/*
 * Exercises clips, the clip list manager and the player's event object directly, with no player
 * running. A recording clip writes its lifecycle calls as strings into a Trace, so the timing
 * tests drive the play utility at chosen times and compare whole traces, order included. The
 * manager tests read order indices back in list order, because a clip's place in the list and its
 * place in the play order are separate things. The event tests count callbacks to tell the
 * authored list, which obeys a switch, from callbacks added in code, which do not.
 */
#include "animation/ZelvoClip.h"

#include <gtest/gtest.h>

#include "animation/ZelvoClipsManager.h"
#include "animation/ZelvoClipsPlayUtility.h"
#include "animation/tests/ZelvoTestSupport.h"

namespace Qd::Zelvo::Testing {
namespace {

// Passes no trace, so these clips record nothing and serve where only the list and its numbering
// matter.
std::shared_ptr<RecordingClip> Clip(float start, float duration, int order = 0) {
    auto clip = std::make_shared<RecordingClip>(nullptr, start, duration);
    clip->SetOrderIndex(order);
    return clip;
}

// Gives the order indices by list position, not by play order; an empty entry reads as -1 instead
// of being dereferenced.
std::vector<int> Orders(const ZelvoClipList& clips) {
    std::vector<int> out;
    for (const auto& c : clips) out.push_back(c ? c->OrderIndex() : -1);
    return out;
}

// An Eval entry holds the time, the time inside the clip and the progress: with start 0.5 and
// duration 0.5, time 0.6 gives 0.1 and 0.2. The All entry is written at each evaluation, in the
// span or not, and comes after the span's own calls.
TEST(ZelvoClipsPlayUtility, PlayPassEntersEvaluatesAndExitsBySpan) {
    struct Case {
        const char* name;
        float start, duration;
        std::vector<float> times;
        Qd_PlayDirection direction;
        Trace expected;
    };
    // A clip that is left gets one last evaluation, clamped to the edge it left by, before its
    // Exit: going backward to 0.1 past a start of 0.2 reads as Eval(0.2,0,0). With duration 0 the
    // two evaluations differ only in progress, 0 on entry and 1 on leaving, so no division by the
    // length may decide it.
    const Case cases[] = {
        {"span passed over between two evaluations",
         0.3f,
         0.1f,
         {0.2f, 0.5f},
         Qd_PlayDirection::Forward,
         {"All(0.2)", "All(0.5)"}},
        {"ends exactly at the pass end: progress 1, no exit",
         0.5f,
         0.5f,
         {0.6f, 1.f},
         Qd_PlayDirection::Forward,
         {"Enter", "Eval(0.6,0.1,0.2)", "All(0.6)", "Eval(1,0.5,1)", "All(1)"}},
        {"duration 0 at time 0: entered with progress 0, exited next",
         0.f,
         0.f,
         {0.f, 0.1f},
         Qd_PlayDirection::Forward,
         {"Enter", "Eval(0,0,0)", "All(0)", "Eval(0,0,1)", "Exit", "All(0.1)"}},
        {"backward: left below the start with progress 0",
         0.2f,
         0.4f,
         {0.5f, 0.1f, 0.f},
         Qd_PlayDirection::Backward,
         {"Enter", "Eval(0.5,0.3,0.75)", "All(0.5)", "Eval(0.2,0,0)", "Exit", "All(0.1)", "All(0)"}},
    };
    for (const Case& c : cases) {
        Trace trace;
        RecordingClip clip(&trace, c.start, c.duration);
        // Puts the clip in its pass-start state for this direction; what the reset records is then
        // cleared, so the expected lists hold only what the evaluations cause.
        clip.ResetClipBeforeStartLoop(false, c.direction);
        trace.clear();
        for (float t : c.times) ZelvoClipsPlayUtility::Evaluate(clip, t, c.direction);
        EXPECT_EQ(trace, c.expected) << c.name;
    }
}

// Scrubbing writes All before the span's calls, the reverse of the play pass, and evaluates again
// when the same time is given twice, without entering twice.
TEST(ZelvoClipsPlayUtility, ScrubIsIdempotentAndReentersSpans) {
    Trace trace;
    RecordingClip clip(&trace, 0.5f, 1.f);
    ZelvoClipsPlayUtility::EvaluateForce(clip, 0.5f);  // exactly the start enters
    ZelvoClipsPlayUtility::EvaluateForce(clip, 0.5f);
    EXPECT_EQ(trace, (Trace{"All(0.5)", "Enter", "Eval(0.5,0,0)", "All(0.5)", "Eval(0.5,0,0)"}));
    trace.clear();
    // The play pass treats this edge differently: there a clip evaluated exactly at its end gets
    // progress 1 and stays entered.
    ZelvoClipsPlayUtility::EvaluateForce(clip, 1.5f);  // exactly the end counts as past the span
    EXPECT_EQ(trace, (Trace{"All(1.5)", "Eval(1.5,1,1)", "Exit"}));
    EXPECT_TRUE(clip.IsPreviewingCompleted());
    EXPECT_FALSE(clip.HasEntered());
    trace.clear();
    ZelvoClipsPlayUtility::EvaluateForce(clip, 1.f);  // back into the span: entered again
    // Leaves the span by its start, so the closing evaluation is clamped to 0.5 with progress 0.
    ZelvoClipsPlayUtility::EvaluateForce(clip, 0.f);
    EXPECT_EQ(trace, (Trace{"All(1)", "Enter", "Eval(1,0.5,0.5)", "All(0)", "Eval(0.5,0,0)", "Exit"}));
}

// Only the two ends of the chance are tried, where the outcome is fixed: 200 passes must give
// exactly 200 or 0, so the test cannot fail by luck.
TEST(ZelvoClip, PlayChanceDecidesEachPass) {
    ZelvoScene scene;
    const std::pair<int, int> chances[] = {{100, 200}, {0, 0}};
    for (auto [chance, expected] : chances) {
        RecordingClip clip(nullptr, 0, 1);
        clip.SetPlayChance(chance);
        int passed = 0;
        for (int i = 0; i < 200; ++i) {
            clip.ResetClipBeforeStartLoop(false, Qd_PlayDirection::Forward);
            passed += clip.CanBePlayed();
        }
        EXPECT_EQ(passed, expected) << chance;
    }
    RecordingClip clip(nullptr, 0, 1);
    clip.SetPlayChance(0);
    clip.ResetClipBeforeStartLoop(true, Qd_PlayDirection::Forward);
    EXPECT_TRUE(clip.CanBePlayed()) << "a preview always passes";
    // Being inactive outranks the preview, and it counts at once: the same pass that was just let
    // through is refused without another reset.
    clip.SetIsActive(false);
    EXPECT_FALSE(clip.CanBePlayed());
}

// The constructor and the setters are both covered: -2 and -1 come out as 0, and 1.5 + 2 gives the
// end 3.5.
TEST(ZelvoClip, TimesAreNeverNegative) {
    RecordingClip clip(nullptr, -2.f, -1.f);
    EXPECT_FLOAT_EQ(clip.StartTime(), 0.f);
    EXPECT_FLOAT_EQ(clip.Duration(), 0.f);
    clip.SetStartTime(1.5f);
    clip.SetDuration(2.f);
    EXPECT_FLOAT_EQ(clip.GetEndTime(), 3.5f);
}

// The switch holds back the authored list only. The second Enter is made on a clip that was never
// exited and still raises the event.
TEST(ZelvoClip, AuthoredEventsRunOnlyWhenEnabled) {
    RecordingClip clip(nullptr, 0, 1);
    int enters = 0;
    clip.Events().onEnter.Subscribe([&] { ++enters; });
    clip.Enter();
    EXPECT_EQ(enters, 0);
    EXPECT_TRUE(clip.HasEntered()) << "the lifecycle still runs";
    clip.Events().SetEnabled(true);
    clip.Enter();
    EXPECT_EQ(enters, 1);
}

// InsertClip takes a place in the play order but appends to the list. Putting c at 0 moves a and b
// up by one, so the list a, b, c reads 1, 2, 0.
TEST(ZelvoClipsManager, InsertPlacesInPlayOrderAndAppendsToTheList) {
    Clipweave::Runtime::Qd_ClipsManager<ZelvoClip> manager;
    auto a = Clip(0, 1), b = Clip(0, 1), c = Clip(0, 1);
    manager.AddClip(a, nullptr);
    manager.AddClip(b, nullptr);
    EXPECT_TRUE(manager.InsertClip(c, nullptr, 0));
    EXPECT_EQ(Orders(manager.GetClips()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(manager.GetClipsBasedOnOrderIndex(), (ZelvoClipList{c, a, b}));

    std::string logged;
    // The handler writes to a local string and the log event does not belong to this test, so it
    // has to be removed before the test returns.
    auto sub = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType) { logged = text; });
    // With three clips in, 3 still means "after the last one" and is accepted below; 4 would leave
    // a gap, so it is refused and logged.
    EXPECT_FALSE(manager.InsertClip(Clip(0, 1), nullptr, 4));
    EXPECT_EQ(logged, "Trying to insert a clip at an invalid index (4). Valid range is [0..3].");
    EXPECT_TRUE(manager.InsertClip(Clip(0, 1), nullptr, 3));
    EXPECT_EQ(manager.GetClips().back()->OrderIndex(), 3);
    engine::Debug::logMessageReceived().Unsubscribe(sub);
}

// The copy goes to the end of the list but is numbered right after its source: b keeps 1, the copy
// takes 2 and c moves from 2 to 3, which reads 0, 1, 3, 2.
TEST(ZelvoClipsManager, RemoveAndDuplicateKeepTheNumberingGapFree) {
    Clipweave::Runtime::Qd_ClipsManager<ZelvoClip> manager;
    auto a = Clip(0, 1), b = Clip(0.5f, 2), c = Clip(0, 1);
    for (auto& clip : {a, b, c}) manager.AddClip(clip, nullptr);
    b->SetClipName("Jump");
    manager.DuplicateClip(b, nullptr);
    ASSERT_EQ(manager.GetClips().size(), 4u);
    // This is a reference into the list, not a holder of the copy, so it must not be used after
    // the removal below shifts the entries.
    const auto& copy = manager.GetClips().back();
    EXPECT_NE(copy, b);
    EXPECT_EQ(copy->ClipName(), "Jump");
    EXPECT_FLOAT_EQ(copy->StartTime(), 0.5f);
    EXPECT_EQ(Orders(manager.GetClips()), (std::vector<int>{0, 1, 3, 2}));

    // The numbers above the removed one drop by one: 1, 3, 2 becomes 0, 2, 1.
    manager.RemoveClip(a, nullptr);
    EXPECT_EQ(Orders(manager.GetClips()), (std::vector<int>{0, 2, 1}));
}

// A clip type without a copy of its own: duplicating it fails.
class UncopyableClip : public RecordingClip {
public:
    UncopyableClip() : RecordingClip(nullptr, 0, 1) {}
    // An empty pointer is how a clip says that it cannot be copied; the manager then logs and adds
    // nothing.
    std::shared_ptr<Clipweave::Runtime::Qd_ClipBase> Clone() const override { return nullptr; }
};

// A clip without a name reads as its type's readable name in the failed copy's line and in its
// text, never as the compiler's mangled name.
TEST(ZelvoClipsManager, AFailedDuplicateNamesTheClipByItsReadableType) {
    Clipweave::Runtime::Qd_ClipsManager<ZelvoClip> manager;
    auto clip = std::make_shared<UncopyableClip>();
    manager.AddClip(clip, nullptr);
    std::string logged;
    auto sub = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType) { logged = text; });
    clip->SetClipName("");
    manager.DuplicateClip(clip, nullptr);
    // The namespaces are part of the readable name, so moving or renaming the class changes this
    // text.
    EXPECT_EQ(logged,
              "Duplicating the clip 'Qd::Zelvo::Testing::(anonymous namespace)::UncopyableClip' failed: the copy "
              "could not be made.");
    clip->SetClipName("Punch");
    EXPECT_EQ(clip->ToString(), "Punch");
    engine::Debug::logMessageReceived().Unsubscribe(sub);
    EXPECT_EQ(manager.GetClips().size(), 1u);
}

TEST(ZelvoClipsManager, EmptyEntriesAreDroppedWithOrWithoutRenumbering) {
    auto a = Clip(0, 1, 5), b = Clip(0, 1, 2);
    Clipweave::Runtime::Qd_ClipsManager<ZelvoClip> manager;
    manager.PopulateWithClips({a, nullptr, b});
    manager.Init();
    EXPECT_EQ(Orders(manager.GetClips()), (std::vector<int>{5, 2})) << "Init leaves the gaps";
    manager.GetClips().push_back(nullptr);
    manager.Init();
    EXPECT_EQ(manager.GetClips().size(), 3u) << "a second Init does nothing";
    // The new numbers follow the list, not the old play order: a had 5 and b had 2, yet a becomes
    // 0 and b becomes 1.
    manager.InitForEditor();
    EXPECT_EQ(Orders(manager.GetClips()), (std::vector<int>{0, 1})) << "the editor clean-up renumbers";
    // A gap alone does not trigger renumbering; only a dropped entry does.
    a->SetOrderIndex(7);
    manager.InitForEditor();
    EXPECT_EQ(Orders(manager.GetClips()), (std::vector<int>{7, 1})) << "nothing dropped, nothing renumbered";
}

TEST(ZelvoPlayerEvents, CodeCallbacksRunWhateverTheSwitchAndRemoveTakesTheLatest) {
    ZelvoPlayerEvents events;
    Trace trace;
    int authored = 0;
    events.onStop.Subscribe([&] { ++authored; });
    auto first = events.AddOnStop([&] { trace.push_back("first"); });
    events.AddOnStop([&] { trace.push_back("second"); });
    // Declared ahead of the callback, which captures it by reference and so sees the handle that
    // AddOnStop returns later.
    engine::Subscription self = 0;
    self = events.AddOnStop([&] {
        trace.push_back("self");
        events.RemoveOnStop(self);  // still runs in this notification, not in the next
    });
    events.InvokeOnStop();
    EXPECT_EQ(authored, 0);
    EXPECT_EQ(trace, (Trace{"first", "second", "self"}));
    trace.clear();
    events.RemoveOnStop(first);
    events.SetEnabled(true);
    events.InvokeOnStop();
    EXPECT_EQ(authored, 1);
    EXPECT_EQ(trace, (Trace{"second"}));
    // Takes away the code callbacks only: the trace stays at one entry while the authored count
    // goes from 1 to 2.
    events.ClearActions();
    events.InvokeOnStop();
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(authored, 2) << "the authored list stays";
}

// Each moment's scoped callback runs on its own moment only, leaves when reset or dropped, and
// outlives the events harmlessly.
TEST(ZelvoPlayerEvents, ScopedCallbacksLeaveWithTheirHolder) {
    using Add = engine::ScopedSubscription (ZelvoPlayerEvents::*)(ZelvoPlayerEvents::Action);
    using Raise = void (ZelvoPlayerEvents::*)();
    // Pairs each scoped add with its own raise through member pointers, so one loop body checks
    // them all and an add wired to the wrong moment is caught.
    struct Moment {
        const char* name;
        Add add;
        Raise raise;
    };
    const Moment moments[] = {
        {"StartPlaying", &ZelvoPlayerEvents::AddOnStartPlayingScoped, &ZelvoPlayerEvents::InvokeOnStartPlaying},
        {"CompletePlaying", &ZelvoPlayerEvents::AddOnCompletePlayingScoped,
         &ZelvoPlayerEvents::InvokeOnCompletePlaying},
        {"StartLoop", &ZelvoPlayerEvents::AddOnStartLoopScoped, &ZelvoPlayerEvents::InvokeOnStartLoop},
        {"CompleteLoop", &ZelvoPlayerEvents::AddOnCompleteLoopScoped, &ZelvoPlayerEvents::InvokeOnCompleteLoop},
        {"Pause", &ZelvoPlayerEvents::AddOnPauseScoped, &ZelvoPlayerEvents::InvokeOnPause},
        {"Resume", &ZelvoPlayerEvents::AddOnResumeScoped, &ZelvoPlayerEvents::InvokeOnResume},
        {"Stop", &ZelvoPlayerEvents::AddOnStopScoped, &ZelvoPlayerEvents::InvokeOnStop},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        auto events = std::make_unique<ZelvoPlayerEvents>();
        int kept = 0, dropped = 0, self = 0;
        engine::ScopedSubscription keep = ((*events).*m.add)([&] { ++kept; });
        engine::ScopedSubscription selfSub;
        selfSub = ((*events).*m.add)([&] {
            ++self;
            selfSub.Reset();  // still runs in this notification, not in the next
        });
        {
            // The holder dies with this block, so its callback is gone before any moment is
            // raised.
            engine::ScopedSubscription gone = ((*events).*m.add)([&] { ++dropped; });
        }
        for (const Moment& other : moments)
            if (other.raise != m.raise) ((*events).*other.raise)();
        EXPECT_EQ(kept, 0) << "another moment ran the callback";
        ((*events).*m.raise)();
        ((*events).*m.raise)();
        EXPECT_EQ(kept, 2);
        EXPECT_EQ(self, 1);
        EXPECT_EQ(dropped, 0);
        keep.Reset();
        ((*events).*m.raise)();
        EXPECT_EQ(kept, 2);
        // Subscribes again so that a live holder exists when the events are destroyed; it must
        // then report itself inactive without having been reset.
        keep = ((*events).*m.add)([&] { ++kept; });
        events.reset();
        EXPECT_FALSE(keep.Active());
        keep.Reset();  // the events went first: nothing to undo
    }
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
