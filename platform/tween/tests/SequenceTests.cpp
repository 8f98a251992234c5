/*
 * Plays sequences frame by frame and checks both the tweened values and the exact frame in which
 * each callback fires. The fixture supplies the clock, linear tweens on plain floats and recorders
 * that note a name with the current frame. The tests then cover placing items, looping, easing the
 * timeline, nesting, jumping in time and killing from inside a callback. The last two check
 * delayed calls and eased floats made without a sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/Sequence.h"
#include "platform/engine/testing/LogCapture.h"

namespace tween {
namespace {

// An eighth of a second is exact in binary, so sums of frames land precisely on the times used
// below and float results can be compared closely.
constexpr float kDt = 0.125f;

struct SequenceFixture {
    engine::testing::Harness h;
    int frame = 0;
    std::vector<std::pair<std::string, int>> fired;  // callback name, frame it fired in

    std::function<void()> Record(std::string name) {
        // The frame is read when the callback fires, not when it is made. The lambda keeps the
        // fixture's address, so the fixture must stay in place while the tween lives.
        return [this, name] { fired.emplace_back(name, frame); };
    }
    Tween Value(float& value, float end, float duration) {
        // Both lambdas refer to the caller's float, which must outlive the tween. The start is
        // read when the tween first plays, so a second tween on the same float picks up where the
        // first left it.
        return To([&value] { return value; }, [&value](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before stepping, so callbacks of the first step are recorded under frame 1.
            ++frame;
            h.Step(1, kDt);
        }
    }
};

// The timeline is a tween to 0.5, a gap to 0.75 with a callback at its end, and an inserted tween
// from 1.0 to 1.25. At 0.125 a frame, 0.75 is frame 6 and 1.25 is frame 10.
TEST(Sequence, InsertIntervalAndCallbacksFireAtTheirFrames) {
    SequenceFixture f;
    float a = 0.f;
    Sequence seq = Sequence::Create();
    seq.AppendCallback(f.Record("start"))
        .Append(f.Value(a, 1.f, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback(f.Record("after interval"))
        .InsertCallback(0.25f, f.Record("inserted"))
        .Insert(1.f, f.Value(a, 3.f, 0.25f));
    seq.OnComplete(f.Record("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    f.Step(1);
    EXPECT_FLOAT_EQ(a, 0.25f);
    // Runs two frames past the end, which would reveal a callback firing again.
    f.Step(11);
    EXPECT_FLOAT_EQ(a, 3.f);
    const std::vector<std::pair<std::string, int>> expected = {
        {"start", 1}, {"inserted", 2}, {"after interval", 6}, {"complete", 10}};
    EXPECT_EQ(f.fired, expected);
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, JoinRunsAlongsideAndPrependGoesFirst) {
    SequenceFixture f;
    float a = 0.f, b = 0.f, c = 0.f;
    Sequence seq = Sequence::Create();
    // Prepending pushes the other two back by 0.25: c runs from 0 to 0.25, a from 0.25 to 0.75,
    // and b from 0.25 to 0.5. At frame 3 the time is 0.375, a quarter through a and half through
    // b.
    seq.Append(f.Value(a, 1.f, 0.5f)).Join(f.Value(b, 1.f, 0.25f)).Prepend(f.Value(c, 1.f, 0.25f));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    f.Step(2);
    EXPECT_FLOAT_EQ(c, 1.f);
    EXPECT_FLOAT_EQ(a, 0.f);
    EXPECT_FLOAT_EQ(b, 0.f);
    f.Step(1);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    f.Step(3);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 1.f);
}

TEST(Sequence, TweensOnOneValueHandOverAcrossRestartLoops) {
    SequenceFixture f;
    float v = 0.f;
    int childStarts = 0, childCompletes = 0, steps = 0;
    Sequence seq = Sequence::Create();
    seq.Append(f.Value(v, 1.f, 0.5f).OnStart([&] { ++childStarts; })).Append(f.Value(v, 2.f, 0.5f).OnComplete([&] {
        ++childCompletes;
    }));
    seq.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++steps; });
    // At 0.75 the second tween is half way from 1 to 2, giving 1.5. That holds only if it took its
    // start from where the first one ended.
    f.Step(6);
    EXPECT_FLOAT_EQ(v, 1.5f);
    f.Step(4);  // 0.25 into the second loop: the first tween plays again from 0
    EXPECT_FLOAT_EQ(v, 0.5f);
    f.Step(6);
    EXPECT_FLOAT_EQ(v, 2.f);
    // A child starts once for the whole run, since its start value is kept between loops, but it
    // completes once in each loop.
    EXPECT_EQ(childStarts, 1);
    EXPECT_EQ(childCompletes, 2);
    EXPECT_EQ(steps, 2);
}

TEST(Sequence, AnEaseOnTheSequenceReshapesItsTimeline) {
    SequenceFixture f;
    float v = 0.f;
    Sequence seq = Sequence::Create();
    seq.Append(f.Value(v, 1.f, 1.f)).InsertCallback(0.25f, f.Record("quarter"));
    seq.SetEase(Ease::InQuad);
    // 0.375 of the time is eased to 0.375 * 0.375 = 0.140625 of the timeline, still short of the
    // callback at 0.25.
    f.Step(3);
    EXPECT_FLOAT_EQ(v, 0.140625f);
    EXPECT_TRUE(f.fired.empty());
    f.Step(1);  // half the time: a quarter of the timeline
    EXPECT_FLOAT_EQ(v, 0.25f);
    ASSERT_EQ(f.fired.size(), 1u);
    EXPECT_EQ(f.fired[0].second, 4);
    f.Step(4);
    EXPECT_FLOAT_EQ(v, 1.f);
}

TEST(Sequence, YoyoWithTwoLoopsEndsAtItsStart) {
    SequenceFixture f;
    float v = 0.f;
    Sequence seq = Sequence::Create();
    seq.Append(f.Value(v, 1.f, 0.5f)).Append(f.Value(v, 3.f, 0.5f));
    seq.SetLoops(2, LoopType::Yoyo);
    // Frame 12 is 1.5 seconds, so the return loop stands at the joint of the two tweens, where the
    // value is 1. Two frames later the first tween is half undone.
    f.Step(12);  // half way back
    EXPECT_FLOAT_EQ(v, 1.f);
    f.Step(2);
    EXPECT_FLOAT_EQ(v, 0.5f);
    f.Step(2);
    EXPECT_FLOAT_EQ(v, 0.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, ItemsAreRefusedOnceItRunsAndNestedTweensObeyOnlyIt) {
    SequenceFixture f;
    engine::testing::LogCapture log;
    float v = 0.f;
    Tween child = f.Value(v, 1.f, 0.5f);
    Sequence seq = Sequence::Create();
    seq.Append(child);
    seq.Append(child);  // already inside
    EXPECT_EQ(log.Errors().size(), 1u);
    child.Pause();  // refused
    EXPECT_EQ(log.Warnings().size(), 1u);
    f.Step(1);
    seq.AppendInterval(3.f);  // started
    EXPECT_EQ(log.Errors().size(), 2u);
    // The refused interval leaves the length as it was, and the child plays on: 0.125 of 0.5
    // seconds is 0.25.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(TotalActiveTweens(), 1);  // the child is the sequence's

    // Killing the sequence must reach the child, which the registry no longer plays itself.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST(Sequence, RestartAndGotoReplayTheCallbacksTheyPass) {
    SequenceFixture f;
    float v = 0.f;
    Sequence inner = Sequence::Create();
    inner.AppendCallback(f.Record("inner")).Append(f.Value(v, 1.f, 0.25f));
    Sequence seq = Sequence::Create();
    // The inner sequence begins where the interval ends, at 0.5, so its own callback at time zero
    // fires in frame 4.
    seq.AppendCallback(f.Record("zero")).AppendInterval(0.5f).InsertCallback(0.25f, f.Record("quarter")).Append(inner);
    // Without this the finished sequence would be killed and could not be restarted.
    seq.SetAutoKill(false);
    f.Step(6);
    EXPECT_FLOAT_EQ(v, 1.f);
    EXPECT_TRUE(seq.IsComplete());
    const std::vector<std::pair<std::string, int>> once = {{"zero", 1}, {"quarter", 2}, {"inner", 4}};
    EXPECT_EQ(f.fired, once);

    f.fired.clear();
    seq.Restart();
    EXPECT_FLOAT_EQ(v, 0.f);  // the inner tween is back at its start
    EXPECT_TRUE(f.fired.empty());
    // The frame counter carries on from 6, so the replayed callbacks land in frames 7 and 8.
    f.Step(2);
    const std::vector<std::pair<std::string, int>> again = {{"zero", 7}, {"quarter", 8}};
    EXPECT_EQ(f.fired, again);

    f.fired.clear();
    // Goto acts at once, outside a step, so what it fires is recorded under the current frame, 8.
    seq.Goto(0.1f);  // back: replayed from the start
    const std::vector<std::pair<std::string, int>> fromStart = {{"zero", 8}};
    EXPECT_EQ(f.fired, fromStart);
    f.fired.clear();
    // Moving from 0.1 to 0.625 passes both callbacks and leaves the inner tween at 0.125 of its
    // 0.25 seconds, so v is 0.5.
    seq.Goto(0.625f);
    const std::vector<std::pair<std::string, int>> passed = {{"quarter", 8}, {"inner", 8}};
    EXPECT_EQ(f.fired, passed);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST(Sequence, CallbacksMayKillTheirOwnSequenceOrTween) {
    SequenceFixture f;
    float a = 0.f, b = 0.f;
    int completes = 0, kills = 0;
    Sequence seq = Sequence::Create();
    Tween child = f.Value(b, 1.f, 0.5f);
    // The callback at time zero kills the sequence before the child behind it is shown, so b stays
    // 0. OnKill fires once and OnComplete does not.
    seq.AppendCallback([&] { seq.Kill(); }).Append(child).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tween self = f.Value(a, 1.f, 1.f);
    self.OnUpdate([&] {
        // The limit is reached in frame 2, and the later frames must leave the value there.
        if (a >= 0.25f) self.Kill();
    });
    f.Step(4);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FLOAT_EQ(b, 0.f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FALSE(self.IsActive());
}

TEST(Sequence, UnscaledDelayedCallIgnoresTheTimeScale) {
    struct Case {
        bool ignoreTimeScale;
        int expectedFrame;  // 0: never in 8 frames
    };
    for (const Case c : {Case{true, 4}, Case{false, 0}}) {
        SequenceFixture f;
        engine::Time::SetTimeScale(0.f);
        DOVirtual::DelayedCall(0.5f, f.Record("call"), c.ignoreTimeScale);
        f.Step(8);
        // The time scale outlives the fixture's use of it, so it is put back before the next case
        // runs.
        engine::Time::SetTimeScale(1.f);
        if (c.expectedFrame == 0) {
            EXPECT_TRUE(f.fired.empty());
        } else {
            ASSERT_EQ(f.fired.size(), 1u);
            EXPECT_EQ(f.fired[0].second, c.expectedFrame);
        }
    }
}

TEST(Sequence, VirtualFloatReportsEasedValues) {
    SequenceFixture f;
    std::vector<float> values;
    DOVirtual::Float(10.f, 20.f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    // The tween lasts four frames; the fifth checks that nothing more is reported after the end.
    f.Step(5);
    EXPECT_EQ(values, (std::vector<float>{12.5f, 15.f, 17.5f, 20.f}));
}

}  // namespace
}  // namespace tween
