/*
 * Runs players in a stepped test scene and checks what they tell their clips and listeners, frame
 * by frame. Recording clips and the scene's observer write into one shared Trace, so the order
 * among state changes, clip steps and events is checked along with their presence. A play call
 * only files a request; the next step opens the run at the start of the timeline and later steps
 * advance it, so the time reached is one frame less than the number of steps. The interruption
 * tests let a hook or listener stop or replay the run once, then examine what was written after
 * "ev:Stop".
 */
#include "animation/ZelvoPlayer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "animation/tests/ZelvoTestSupport.h"
#include "platform/engine/Time.h"

namespace Qd::Zelvo::Testing {
namespace {

// Returns the trace entries added since the last call.
struct TraceCursor {
    // Refers to the live trace, so later entries are picked up. Clearing the trace while a cursor
    // is in use would leave seen past its end, and Next would then build an invalid range.
    Trace& trace;
    std::size_t seen = 0;
    Trace Next() {
        Trace out(trace.begin() + static_cast<std::ptrdiff_t>(seen), trace.end());
        seen = trace.size();
        return out;
    }
};

// One pass is the opening at 0 and four frames of 0.25. The clip spans 0.2 to 0.6, so the frame at
// 0.75 lands past its end: the clip gets a closing evaluation at 0.6 with progress 1, then Exit.
TEST(ZelvoPlayer, WorkedRunMatchesFrameByFrame) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    player->SetLoopCount(2);
    player->AddClip(std::make_shared<RecordingClip>(&trace, 0.2f, 0.4f));
    ZelvoScene::Observe(player, trace);
    player->PlayAnimation();
    EXPECT_TRUE(trace.empty()) << "a play request alone does nothing";

    const Trace pass[] = {
        {"Enter", "Eval(0.25,0.05,0.125)", "All(0.25)"},
        {"Eval(0.5,0.3,0.75)", "All(0.5)"},
        {"Eval(0.6,0.4,1)", "Exit", "All(0.75)"},
    };
    TraceCursor cursor{trace};
    scene.Step(1, 0.25f);
    EXPECT_EQ(cursor.Next(), (Trace{"Init", "ResetBeforePlay", "ResetLoop", "state:Playing", "ev:StartPlaying",
                                    "StartPlaying", "ev:StartLoop", "StartLoop", "All(0)"}));
    for (const Trace& expected : pass) {
        scene.Step(1, 0.25f);
        EXPECT_EQ(cursor.Next(), expected);
    }
    // One update both ends a pass and opens the next: time 1 is evaluated, the loop is completed,
    // and the time returns to 0 and is evaluated there too. Here the clip hears of the new loop
    // before the listeners, while in the set-up above the listeners hear first.
    scene.Step(1, 0.25f);
    EXPECT_EQ(cursor.Next(),
              (Trace{"All(1)", "CompleteLoop", "ev:CompleteLoop", "ResetLoop", "StartLoop", "ev:StartLoop", "All(0)"}));
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f);
    // The same entries must come again, Enter included, which shows that the clip's per-pass state
    // was reset.
    for (const Trace& expected : pass) {
        scene.Step(1, 0.25f);
        EXPECT_EQ(cursor.Next(), expected);
    }
    // The last pass opens no other. The state turns to Stopped before the completion is announced,
    // so a completion listener already sees a stopped player and may ask for a new run.
    scene.Step(1, 0.25f);
    EXPECT_EQ(cursor.Next(), (Trace{"All(1)", "CompleteLoop", "ev:CompleteLoop", "state:Stopped", "CompletePlaying",
                                    "ev:CompletePlaying"}));
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
    EXPECT_EQ(player->ClipsToPlay(), nullptr);
    scene.Step(3, 0.25f);
    EXPECT_TRUE(cursor.Next().empty());
}

TEST(ZelvoPlayer, PlayRequestStartsAtTheNextFrame) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    ZelvoScene::Observe(player, trace);
    player->PlayAnimation();
    player->PlayAnimation();  // two requests in one frame: one run
    player->StopAnimation();  // still Stopped: does nothing, the run still starts
    // There is no run to hold yet, so the pause neither cancels the request nor leaves the player
    // Paused.
    player->PauseAnimation();
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
    EXPECT_TRUE(trace.empty());
    scene.Step(1, 0.1f);
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:StartPlaying"), 1);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f) << "the first update shows the start of the timeline";
}

TEST(ZelvoPlayer, StopRaisesStopAndNeverComplete) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    player->AddClip(std::make_shared<RecordingClip>(&trace, 0.f, 1.f));
    ZelvoScene::Observe(player, trace);
    player->PlayAnimation();
    scene.Step(3, 0.1f);
    trace.clear();
    player->StopAnimation();
    // The clip was entered at time 0, yet a stop sends it no Exit: it gets Stop instead, after the
    // state change and before the listeners.
    EXPECT_EQ(trace, (Trace{"state:Stopped", "Stop", "ev:Stop"}));
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f);
    scene.Step(20, 0.1f);
    player->StopAnimation();
    EXPECT_EQ(trace.size(), 3u) << "no completion later, and a second stop does nothing";

    // The other way round: a run that completes raises no stop, and a stop after it does nothing.
    trace.clear();
    player->PlayAnimation();
    // The run needs the opening frame and ten frames of 0.1, so 20 steps carry it well past its
    // end.
    scene.Step(20, 0.1f);
    player->StopAnimation();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:CompletePlaying"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:Stop"), 0);
}

TEST(ZelvoPlayer, PlayWhileRunningStopsAndRestarts) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    ZelvoScene::Observe(player, trace);
    player->PlayAnimation();
    scene.Step(2, 0.1f);
    player->PauseAnimation();
    trace.clear();
    player->PlayAnimation();  // Paused is not Stopped: the run is stopped first
    // The stop happens inside the play call itself, while the new run waits for the next step.
    EXPECT_EQ(trace, (Trace{"state:Stopped", "ev:Stop"}));
    scene.Step(1, 0.1f);
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f);
}

// Once ignores the count, a Loop count of 0 still gives one pass, and a PingPong count of 2 means
// one pass forward and one back, not two round trips.
TEST(ZelvoPlayer, PassCountFollowsLoopTypeAndCount) {
    struct Case {
        ZelvoPlayLoopType type;
        int loopCount;
        int passes;  // -1: still running after many frames
    };
    const Case cases[] = {
        {ZelvoPlayLoopType::Loop, 3, 3},     {ZelvoPlayLoopType::Loop, 1, 1},  {ZelvoPlayLoopType::Loop, 0, 1},
        {ZelvoPlayLoopType::Loop, -1, -1},   {ZelvoPlayLoopType::Once, -1, 1}, {ZelvoPlayLoopType::Once, 4, 1},
        {ZelvoPlayLoopType::PingPong, 2, 2},
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        Trace trace;
        ZelvoPlayer* player = scene.NewPlayer(1.f);
        player->SetPlayLoopType(c.type);
        player->SetLoopCount(c.loopCount);
        ZelvoScene::Observe(player, trace);
        player->PlayAnimation();
        scene.Step(60, 0.25f);  // a frame is 0.25 s, a pass 4 frames
        const auto loops = std::count(trace.begin(), trace.end(), "ev:CompleteLoop");
        const auto starts = std::count(trace.begin(), trace.end(), "ev:StartLoop");
        const auto completes = std::count(trace.begin(), trace.end(), "ev:CompletePlaying");
        SCOPED_TRACE(fmt::format("type {} loopCount {}", static_cast<int>(c.type), c.loopCount));
        if (c.passes < 0) {
            // The first step opens the run and 59 remain; 59 / 4 gives 14 whole passes, so more
            // than 10 is a bound with room to spare.
            EXPECT_GT(loops, 10);
            EXPECT_EQ(completes, 0);
            EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
        } else {
            EXPECT_EQ(loops, c.passes);
            EXPECT_EQ(starts, c.passes);
            EXPECT_EQ(completes, 1);
            EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
            EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f);
        }
    }
}

// Going backward, the run opens at the duration, 1, and ends at 0. Progress is still measured from
// the clip's start, so the clip from 0 to 0.5 is entered with progress 1 and finishes with 0.
TEST(ZelvoPlayer, BackwardPlayRunsFromTheEndToTheStart) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    player->SetDefaultPlayDirection(Qd_PlayDirection::Backward);
    player->AddClip(std::make_shared<RecordingClip>(&trace, 0.f, 0.5f));
    player->PlayAnimation();
    scene.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 1.f);
    EXPECT_EQ(trace.back(), "All(1)");
    scene.Step(2, 0.25f);  // 0.75, then 0.5: the span is entered from its end
    EXPECT_EQ(Trace(trace.end() - 4, trace.end()), (Trace{"All(0.75)", "Enter", "Eval(0.5,0.5,1)", "All(0.5)"}));
    scene.Step(2, 0.25f);  // 0.25, then 0: the pass ends; a clip starting at 0 is not exited
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Exit"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Eval(0,0,0)"), 1);
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
}

TEST(ZelvoPlayer, PingPongEndsInItsStartState) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    player->SetPlayLoopType(ZelvoPlayLoopType::PingPong);
    player->SetLoopCount(2);
    auto clip = std::make_shared<RecordingClip>(&trace, 0.f, 1.f);
    player->AddClip(clip);
    player->PlayAnimation();
    // One step opens the run and four bring it to 1, where the same update turns the direction and
    // opens the second pass at the duration.
    scene.Step(5, 0.25f);
    EXPECT_FLOAT_EQ(clip->lastNormalized, 1.f) << "the forward pass ends on the clip's end";
    EXPECT_EQ(clip->CurrentPlayDirection(), Qd_PlayDirection::Backward);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 1.f) << "the backward pass starts at the duration";
    // Four frames of 0.25 bring the time from 1 back to 0, which ends the second and last pass.
    scene.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(clip->lastNormalized, 0.f);
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
}

TEST(ZelvoPlayer, TimeModeSelectsScaledOrUnscaledTime) {
    ZelvoScene scene;
    ZelvoPlayer* scaled = scene.NewPlayer(1.f, "scaled");
    ZelvoPlayer* unscaled = scene.NewPlayer(1.f, "unscaled");
    unscaled->SetTimeMode(Qd_TimeMode::UnscaledTime);
    // The scale belongs to the engine, not to this scene, so it is set back to 1 at the end;
    // otherwise the tests that follow would run with time standing still.
    engine::Time::SetTimeScale(0.f);
    scaled->PlayAnimation();
    unscaled->PlayAnimation();
    scene.Step(3, 0.25f);
    EXPECT_FLOAT_EQ(scaled->ElapsedTime(), 0.f);
    EXPECT_EQ(scaled->PlayState(), Qd_PlayState::Playing);
    // Three steps are the opening and two frames: 2 x 0.25 = 0.5. The scaled player has opened as
    // well, but its frames last 0.
    EXPECT_FLOAT_EQ(unscaled->ElapsedTime(), 0.5f);
    scene.Step(2, 0.25f);
    EXPECT_EQ(unscaled->PlayState(), Qd_PlayState::Stopped);
    engine::Time::SetTimeScale(1.f);
}

TEST(ZelvoPlayer, NegativeSettingsAreCorrected) {
    ZelvoScene scene;
    ZelvoPlayer* player = scene.NewPlayer();
    const std::pair<float, float> speeds[] = {{-1.f, 0.f}, {0.f, 0.f}, {2.5f, 2.5f}};
    for (auto [given, stored] : speeds) {
        player->SetPlaybackSpeed(given);
        EXPECT_FLOAT_EQ(player->PlaybackSpeed(), stored);
    }
    player->SetTimelineDuration(-3.f);
    EXPECT_FLOAT_EQ(player->GetTimelineDuration(), 0.f);
    // A count below -1 becomes -1, the endless value, and not 0 or 1.
    player->SetLoopCount(-5);
    EXPECT_EQ(player->LoopCount(), -1);

    // Speed 0 holds a running player where it is, still Playing.
    player->SetTimelineDuration(1.f);
    player->SetPlaybackSpeed(0.f);
    player->PlayAnimation();
    scene.Step(10, 0.25f);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f);
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
}

TEST(ZelvoPlayer, EmptyTimelinesComplete) {
    // No clips: the run still lasts its timeline; a zero-length one completes on the update after set-up.
    const std::pair<float, int> cases[] = {{0.f, 2}, {0.5f, 3}};
    // For 0.5 the frames stand at 0, 0.25 and 0.5, so the third completes the run; for 0 the
    // opening is followed directly by the completing frame.
    for (auto [duration, frames] : cases) {
        ZelvoScene scene;
        Trace trace;
        ZelvoPlayer* player = scene.NewPlayer(duration);
        ZelvoScene::Observe(player, trace);
        player->PlayAnimation();
        // One frame short of the end the run must still be going, which pins the completion to one
        // exact frame.
        scene.Step(frames - 1, 0.25f);
        EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing) << duration;
        scene.Step(1, 0.25f);
        EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped) << duration;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:CompletePlaying"), 1);
    }
}

// A pass of length 0 is over as soon as it is updated. Ending at most one pass in an update keeps
// an endless loop from spinning forever within a single frame.
TEST(ZelvoPlayer, ZeroLengthEndlessLoopEndsOnePassPerUpdate) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(0.f);
    player->SetLoopCount(-1);
    player->AddClip(std::make_shared<RecordingClip>(nullptr, 0.f, 0.f));
    ZelvoScene::Observe(player, trace);
    player->PlayAnimation();
    for (int frame = 1; frame <= 5; ++frame) {
        scene.Step(1, 0.1f);
        // The first frame only opens the run, so the number of ended passes stays one behind: four
        // after five frames.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:CompleteLoop"), frame - 1);
    }
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
}

TEST(ZelvoPlayer, LargeFrameCompletesThePassExactlyAtTheEnd) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    player->SetLoopCount(2);
    auto clip = std::make_shared<RecordingClip>(&trace, 0.f, 1.f);
    player->AddClip(clip);
    player->PlayAnimation();
    scene.Step(1, 0.1f);
    // A step of 3 against a timeline of 1: the time is held at 1, so the clip sees its end once
    // with progress 1. The surplus of 2 is dropped and neither shortens nor completes the second
    // pass.
    scene.Step(1, 3.f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Eval(1,1,1)"), 1);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f) << "the next pass starts at 0, not at the overshoot";
    scene.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.25f);
}

// Three steps bring the time to 0.5. The two steps while inactive add nothing, so a kept run reads
// 0.75 one frame after it is enabled again; a stopped one stays stopped and does not restart by
// itself.
TEST(ZelvoPlayer, DisableStopsOrKeepsTheRun) {
    for (bool stopOnDisable : {true, false}) {
        ZelvoScene scene;
        ZelvoPlayer* player = scene.NewPlayer(1.f);
        player->SetStopAnimationOnDisable(stopOnDisable);
        player->PlayAnimation();
        scene.Step(3, 0.25f);
        player->gameObject()->SetActive(false);
        scene.Step(2, 0.25f);
        player->gameObject()->SetActive(true);
        scene.Step(1, 0.25f);
        if (stopOnDisable) {
            EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
            EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.f);
        } else {
            EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
            EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.75f);
        }
    }
}

TEST(ZelvoPlayer, CompleteListenerMayRequestANewRun) {
    ZelvoScene scene;
    ZelvoPlayer* player = scene.NewPlayer(0.5f);
    int runs = 0;
    player->GetZelvoPlayerEvents()->AddOnCompletePlaying([&] {
        // The count allows a single replay; without it, each completion would request another run.
        // A run takes three frames here, at 0, 0.25 and 0.5, so two fit in ten steps.
        if (++runs < 2) player->PlayAnimation();
    });
    player->PlayAnimation();
    scene.Step(10, 0.25f);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
}

// A recording clip that runs a hook once, at the first call of one of its run steps.
class HookedClip : public RecordingClip {
public:
    HookedClip(Trace* trace, float start, float length) : RecordingClip(trace, start, length) {}
    // Here and in the overrides below the base step runs first, so its trace entry is written
    // before the hook can stop the run and does not show up as something that came after the stop.
    void OnStartPlaying(ZelvoPlayer* pl, bool p, Qd_PlayDirection d) override {
        RecordingClip::OnStartPlaying(pl, p, d);
        Fire("StartPlaying");
    }
    void OnStartLoop(bool p, Qd_PlayDirection d) override {
        RecordingClip::OnStartLoop(p, d);
        // The first start comes from the run's set-up and a later one from a pass end, two
        // separate paths in the player's order of calls, so they get separate step names.
        Fire(++_loops == 1 ? "StartLoop" : "StartLoop2");
    }
    void Exit() override {
        RecordingClip::Exit();
        Fire("Exit");
    }
    void OnCompleteLoop() override {
        RecordingClip::OnCompleteLoop();
        Fire("CompleteLoop");
    }
    std::string step;
    std::function<void()> hook;

private:
    void Fire(const char* name) {
        // The hook is taken out of the member before it is called: a call that leads back into
        // this clip finds it empty and cannot fire it twice.
        if (hook && step == name) std::exchange(hook, nullptr)();
    }
    int _loops = 0;
};

// Every step of a run that calls out (state change, notifications, clip steps, in the set-up, at
// a pass end and at the next pass's start) may stop the run or ask for a new one. A stopped run
// goes no further: nothing is called after the stop notification (not even on the clips after the
// one that stopped it) and no error is logged; a new request starts its run at the next update.
TEST(ZelvoPlayer, ARunStoppedInsideOneOfItsStepsGoesNoFurther) {
    struct Case {
        const char* step;
        bool fromClip;
        Trace tail;  // what the interrupted clip step still does after the stop
    };
    // Only Exit has a tail. It is called from within the clip's own evaluation, which still writes
    // All(1) once the hook returns; the second clip, "B", gets nothing.
    const Case cases[] = {
        {"state", false, {}},
        {"ev:StartPlaying", false, {}},
        {"StartPlaying", true, {}},
        {"ev:StartLoop", false, {}},
        {"StartLoop", true, {}},
        {"Exit", true, {"All(1)"}},
        {"CompleteLoop", true, {}},
        {"ev:CompleteLoop", false, {}},
        {"StartLoop2", true, {}},
        {"ev:StartLoop2", false, {}},
        // The elapsed-time event: inside a pass; at the next pass's start, first as it opens, then
        // as it is evaluated there; at the run's end.
        {"elapsed:0.5", false, {}},
        {"elapsed:0#1", false, {}},
        {"elapsed:0#2", false, {}},
        {"elapsed:0#5", false, {}},
    };
    for (bool replay : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} {}", c.step, replay ? "replay" : "stop"));
            ZelvoScene scene;
            Trace trace;
            ZelvoPlayer* player = scene.NewPlayer(1.f);
            player->SetLoopCount(3);
            // The end at 0.9 lies between the frames at 0.75 and 1, so the frame that ends the
            // pass also exits the clip. A span ending at 1 would stay entered there, and the Exit
            // case would never be reached.
            auto clip = std::make_shared<HookedClip>(&trace, 0.f, 0.9f);  // exits at the pass end
            player->AddClip(clip);
            // A later clip of the same walk: it is told nothing after the stop either.
            player->AddClip(std::make_shared<RecordingClip>(&trace, 0.f, 0.9f, "B"));
            ZelvoScene::Observe(player, trace);
            int errors = 0;
            // Held in a scope because the handler writes to a local: it leaves at the end of the
            // round, even when an ASSERT returns early.
            auto logSub = engine::Debug::logMessageReceived().SubscribeScoped(
                [&](const std::string&, const std::string&, engine::LogType type) {
                    errors += type == engine::LogType::Error;
                });
            std::function<void()> act = [&] {
                if (replay) player->PlayAnimation();
                else player->StopAnimation();
            };
            // Emptying act before calling it prevents a second firing from inside the stop or the
            // replay, and makes act the sign that the step was reached, which the frame loop and
            // the assertion below rely on.
            auto fire = [&] {
                if (act) std::exchange(act, nullptr)();
            };
            int startLoops = 0;
            auto* events = player->GetZelvoPlayerEvents();
            const std::string step = c.step;
            if (c.fromClip) {
                clip->step = step;
                clip->hook = fire;
            } else if (step == "state") {
                player->OnPlayStateChanged.Subscribe([&](Qd_PlayState s) {
                    if (s == Qd_PlayState::Playing) fire();
                });
            } else if (step == "ev:StartPlaying") {
                events->AddOnStartPlaying(fire);
            } else if (step == "ev:CompleteLoop") {
                events->AddOnCompleteLoop(fire);
            } else if (step.starts_with("elapsed:")) {
                // Each later pass start sets the time to 0 twice (opened, then evaluated), the run's
                // end once more (the fifth with three passes); the first pass starts without the event.
                const int zeroAt = step == "elapsed:0.5" ? 0 : step.back() - '0';
                // zeroAt 0 selects the 0.5 case. Otherwise zeros, kept inside the stored callback,
                // counts the returns to 0: two later pass starts give 2 x 2 = 4, and the run's end
                // is the fifth. Comparing floats exactly works because multiples of 0.25 have an
                // exact binary form.
                player->OnElapsedTimeChangedCallback.Subscribe([&, zeroAt, zeros = 0](float t) mutable {
                    if (zeroAt == 0 ? t == 0.5f : t == 0.f && ++zeros == zeroAt) fire();
                });
            } else {
                events->AddOnStartLoop([&] {
                    if (++startLoops == (step == "ev:StartLoop" ? 1 : 2)) fire();
                });
            }

            player->PlayAnimation();
            // Three passes take one opening frame and twelve more, so 16 frames reach any of the
            // steps. Stepping ends with the frame in which act ran, so a replay has not started
            // yet when the checks begin.
            for (int frame = 0; frame < 16 && act; ++frame) scene.Step(1, 0.25f);
            ASSERT_FALSE(act) << "the step was reached";
            // Searches from the back; base() of the reverse iterator points just past "ev:Stop",
            // so the range up to the end holds exactly what was written after it.
            const auto stop = std::find(trace.rbegin(), trace.rend(), "ev:Stop");
            ASSERT_NE(stop, trace.rend());
            EXPECT_EQ(Trace(stop.base(), trace.end()), c.tail) << "nothing of the run goes on after the stop";
            const std::size_t stopped = trace.size();
            EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
            EXPECT_EQ(player->ClipsToPlay(), nullptr);
            EXPECT_EQ(player->IsPlayingRequested(), replay);
            // Counted, not assumed to be 1: a run stopped from its change to Playing never got as
            // far as StartPlaying, so the count is still 0 in that case.
            const auto starts = std::count(trace.begin(), trace.end(), "ev:StartPlaying");
            scene.Step(1, 0.25f);
            if (replay) {
                EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:StartPlaying"), starts + 1)
                    << "the new run starts at the next update";
                EXPECT_EQ(player->PlayState(), Qd_PlayState::Playing);
            } else {
                EXPECT_EQ(trace.size(), stopped) << "and nothing later";
            }
            EXPECT_EQ(errors, 0);
        }
    }
}

// The waiting play entries request a run and end with it: when it completes, or when it is
// stopped.
TEST(ZelvoPlayer, WaitingPlayEntriesEndWithTheRun) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "completed");
        ZelvoScene scene;
        ZelvoPlayer* routinePlayer = scene.NewPlayer(1.f, "routine");
        ZelvoPlayer* taskPlayer = scene.NewPlayer(1.f, "task");
        // One player is waited for by a coroutine and the other by a task. Both must have filed
        // their play request by the time these calls return, before any scene step.
        const engine::Coroutine routine = routinePlayer->StartCoroutine(routinePlayer->PlayAnimationCoroutine());
        tasks::Task<> task = taskPlayer->PlayAnimationAsync();
        EXPECT_TRUE(routinePlayer->IsPlayingRequested());
        EXPECT_TRUE(taskPlayer->IsPlayingRequested());
        scene.Step(2, 0.25f);
        EXPECT_TRUE(engine::RoutineScheduler::IsRunning(routine));
        EXPECT_FALSE(task.IsCompleted());
        if (stop) {
            routinePlayer->StopAnimation();
            taskPlayer->StopAnimation();
            // Gives the waiting routine frames in which to notice that the run is over.
            scene.Step(2, 0.25f);
        } else {
            // Two steps have brought the time to 0.25; three more reach 1, and the fourth lets the
            // waits finish.
            scene.Step(4, 0.25f);
        }
        EXPECT_EQ(routinePlayer->PlayState(), Qd_PlayState::Stopped);
        EXPECT_FALSE(engine::RoutineScheduler::IsRunning(routine));
        // A stopped run ends the wait as a success too, so a caller cannot tell a stop from a
        // completion by the task alone.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
}

// A clip removed by the list's own entry is the one the removal notification names, still
// readable there, wherever it stood in the list.
TEST(ZelvoPlayer, RemovingAClipByItsListEntryNotifiesThatClip) {
    for (std::size_t position : {0u, 1u}) {
        SCOPED_TRACE(position);
        ZelvoScene scene;
        ZelvoPlayer* player = scene.NewPlayer(1.f);
        player->AddClip(std::make_shared<RecordingClip>(nullptr, 0.f, 1.f));
        player->AddClip(std::make_shared<RecordingClip>(nullptr, 0.f, 1.f));
        player->GetClips()[0]->SetClipName("A");
        player->GetClips()[1]->SetClipName("B");
        const std::string expected = position == 0 ? "A" : "B";
        std::vector<std::string> removed;
        // The listener gets a raw pointer that keeps nothing alive, so the name is copied during
        // the call.
        player->OnClipRemoved.Subscribe([&](ZelvoClip* clip) { removed.push_back(clip->ClipName()); });
        // At position 0 the next clip slides into the freed place, and at position 1 the place is
        // gone, so looking the clip up by its entry after the removal would go wrong in a
        // different way for each.
        player->RemoveClip(player->GetClips()[position]);
        EXPECT_EQ(removed, std::vector<std::string>{expected});
        ASSERT_EQ(player->GetClips().size(), 1u);
        EXPECT_NE(player->GetClips()[0]->ClipName(), expected);
    }
}

// A recording clip that also writes its pause and resume steps, and runs a hook at the first.
class PausedClip : public RecordingClip {
public:
    PausedClip(Trace* trace, std::string name) : RecordingClip(trace, 0.f, 1.f, name), _trace(trace), _name(name) {}
    void OnPause() override { Step("Pause"); }
    void OnResume() override { Step("Resume"); }
    std::string step;
    std::function<void()> hook;

private:
    void Step(const std::string& what) {
        // The entry carries the clip's name, so a call on the clip after the stopped one can be
        // told apart, and it is written before the hook may stop the run.
        _trace->push_back(_name + "." + what);
        if (hook && step == what) std::exchange(hook, nullptr)();
    }
    // Not owned, and written to without a check: a PausedClip needs a real trace that outlives it.
    Trace* _trace;
    std::string _name;
};

// A pause or a resume stopped (or replayed) from its state change, from a clip's step or from
// its notification tells nothing more after the stop: no later clip, no pause or resume
// notification; a replay starts at the next update.
TEST(ZelvoPlayer, APauseOrResumeStoppedInsideGoesNoFurther) {
    for (bool replay : {false, true}) {
        for (const char* step : {"state:Paused", "Pause", "state:Playing", "Resume"}) {
            SCOPED_TRACE(fmt::format("{} {}", step, replay ? "replay" : "stop"));
            ZelvoScene scene;
            Trace trace;
            ZelvoPlayer* player = scene.NewPlayer(1.f);
            auto first = std::make_shared<PausedClip>(&trace, "A");
            player->AddClip(first);
            player->AddClip(std::make_shared<PausedClip>(&trace, "B"));
            ZelvoScene::Observe(player, trace);
            auto* events = player->GetZelvoPlayerEvents();
            events->AddOnPause([&] { trace.push_back("ev:Pause"); });
            events->AddOnResume([&] { trace.push_back("ev:Resume"); });
            std::function<void()> act = [&] {
                if (replay) player->PlayAnimation();
                else player->StopAnimation();
            };
            const auto fire = [&] {
                if (act) std::exchange(act, nullptr)();
            };
            const std::string name = step;
            if (name.starts_with("state:")) {
                const Qd_PlayState at = name == "state:Paused" ? Qd_PlayState::Paused : Qd_PlayState::Playing;
                // Playing is announced both at the set-up, with time 0, and at the resume, with
                // time 0.25; the time check picks the second.
                player->OnPlayStateChanged.Subscribe([&, at](Qd_PlayState s) {
                    if (s == at && player->ElapsedTime() > 0) fire();  // not the run's first Playing
                });
            } else {
                first->step = name;
                first->hook = fire;
            }

            player->PlayAnimation();
            scene.Step(2, 0.25f);
            player->PauseAnimation();
            // If a step of the pause already ended the run, there is nothing to resume. Otherwise
            // the pause went through, and the resume has to reach its own step.
            if (act) player->ResumeAnimation();
            ASSERT_FALSE(act) << "the step was reached";
            const auto stop = std::find(trace.rbegin(), trace.rend(), "ev:Stop");
            ASSERT_NE(stop, trace.rend());
            // No scene step is needed before this check, because pause and resume do their work
            // inside the call.
            EXPECT_EQ(Trace(stop.base(), trace.end()), Trace{}) << "nothing is told after the stop";
            EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
            EXPECT_EQ(player->IsPlayingRequested(), replay);
            const auto starts = std::count(trace.begin(), trace.end(), "ev:StartPlaying");
            scene.Step(1, 0.25f);
            // A replay adds exactly one start, in this frame; a plain stop adds none.
            EXPECT_EQ(std::count(trace.begin(), trace.end(), "ev:StartPlaying"), starts + (replay ? 1 : 0));
        }
    }
}

// A skip to the end (an instant toggle) is no run of the player: every clip is shown at its end
// and completes its loop, however the run walks stop when a run ends inside them.
TEST(ZelvoPlayer, SkipToTheEndCompletesEveryClipOfAnIdlePlayer) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    player->AddClip(std::make_shared<RecordingClip>(&trace, 0.f, 0.5f, "A"));
    player->AddClip(std::make_shared<RecordingClip>(&trace, 0.5f, 0.5f, "B"));
    ZelvoScene::Observe(player, trace);
    // Each clip is taken through enter, end and exit in turn, and only then do the loops complete,
    // with the event last. No state change or start is announced. "B" ends at 1, the timeline's
    // end, and is exited all the same, unlike in a normal pass.
    player->SkipToTheEnd(Qd_PlayDirection::Forward);
    EXPECT_EQ(trace, (Trace{"A.Enter", "A.Eval(0.5,0.5,1)", "A.Exit", "B.Enter", "B.Eval(1,0.5,1)", "B.Exit",
                            "A.CompleteLoop", "B.CompleteLoop", "ev:CompleteLoop"}));
}

TEST(ZelvoPlayer, PauseHoldsTimeAndResumeContinues) {
    ZelvoScene scene;
    Trace trace;
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    ZelvoScene::Observe(player, trace);
    player->PlayAnimation();
    scene.Step(2, 0.25f);
    player->PauseAnimation();
    // These frames would have carried the time from 0.25 to 1 and ended the run. Paused time is
    // not made up later: one frame after the resume the time reads 0.5.
    scene.Step(3, 0.25f);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.25f);
    player->ResumeAnimation();
    scene.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(player->ElapsedTime(), 0.5f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "state:Paused"), 1);
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
