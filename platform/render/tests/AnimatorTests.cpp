/*
 * Runs an Animator on small controllers built in code and checks what it reports: current and next
 * state, normalized time, parameters, delivered events and logged problems. MakeController
 * supplies the two-layer controller used by most tests, and MakeRig puts it on an object together
 * with a ShootCounter that records the events. Time moves in two ways: the harness steps whole
 * frames of 1/60 s, or a test calls Update itself, often with 0 so that transitions are decided
 * while no clip time passes. The closing tests use a one-state controller and several objects, to
 * see what happens when an event changes other animators in the middle of a frame.
 */
#include "platform/render/animator/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/animator/AnimationEventReceiver.h"
#include "platform/engine/testing/CopyCheck.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/render/tests/RenderTestSupport.h"

namespace engine {
namespace {
using PType = AnimatorControllerParameterType;

// Counts the "OnShoot" events it receives; ignores other names.
class ShootCounter : public Behaviour, public IAnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view name, const AnimationEvent& e) override {
        if (name != "OnShoot") return false;
        ++shots;
        // "Run" sends 7 here while the event of "Aim" leaves the field at its default, so the
        // value also tells which clip the latest shot came from.
        lastInt = e.intParameter;
        return true;
    }
    int shots = 0;
    int lastInt = 0;
};

// Sets the time and name alone; a caller that needs a payload fills it in afterwards, as the "Run"
// state does with intParameter.
AnimationEvent Event(float time, std::string name) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(name);
    return e;
}

AnimatorState MakeState(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    // The state's name is copied before the next line moves the string into the clip. In the other
    // order the state would be named from a moved-from string and lookups by name would fail.
    s.name = name;
    s.clip.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    return s;
}

// Base layer: "Run" (1 s loop, "OnShoot" at 0.5, speed from "Speed"), "Idle" (2 s loop),
// "Die" (1.5 s, once). "Shoot" moves Run to Idle; "Hurt" from any state goes to Die.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    // These defaults are what Rebind and a fresh copy must return to: "Speed" 1 and "Count" 3. The
    // 0.f in "Count" only fills the float slot that comes before the integer one.
    c->parameters = {{"Speed", PType::Float, 1.f},
                     {"Shoot", PType::Trigger},
                     {"Fast", PType::Bool},
                     {"Hurt", PType::Trigger},
                     {"Count", PType::Int, 0.f, 3}};
    AnimatorControllerLayer base;
    base.name = "Base Layer";
    // The lambda is called on the spot because the event needs its intParameter set before it goes
    // into the braced list. EventsBySpeed looks for this 7.
    base.states.push_back(MakeState("Run", 1.f, true, {[] {
                                        auto e = Event(0.5f, "OnShoot");
                                        e.intParameter = 7;
                                        return e;
                                    }()}));
    // back() is the "Run" state just pushed, so this and the transition below must come before the
    // next push_back. The parameter multiplies the state's rate, and "Speed" 0 therefore holds
    // "Run" still, which several tests use to silence the base layer.
    base.states.back().speedParameter = "Speed";
    // The move starts at the first update after the trigger is set, without waiting for the clip
    // to end, and fades over 0.1.
    base.states.back().transitions.push_back({"Idle", {{AnimatorConditionMode::If, "Shoot"}}, false, 1.f, 0.1f, true});
    base.states.push_back(MakeState("Idle", 2.f, true));
    base.states.push_back(MakeState("Die", 1.5f, false));
    // A fade of 0 makes this a cut: after a single zero-length update "Die" is already the current
    // state and no transition is reported.
    base.anyStateTransitions.push_back({"Die", {{AnimatorConditionMode::If, "Hurt"}}, false, 1.f, 0.f, true});
    c->layers.push_back(base);
    AnimatorControllerLayer upper;
    upper.name = "Upper";
    // With no weight the layer's events stay silent. Otherwise the "OnShoot" at the start of "Aim"
    // would add to the shots that the base layer tests count.
    upper.defaultWeight = 0.f;
    upper.states.push_back(MakeState("Aim", 1.f, true, {Event(0.f, "OnShoot")}));
    c->layers.push_back(upper);
    return c;
}

struct Rig {
    Animator* animator;
    ShootCounter* counter;
};

Rig MakeRig() {
    auto* go = GameObject::Create("Troop");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(MakeController());
    // Adding the counter after the controller is bound is early enough, since no event fires
    // before time advances.
    return {animator, go->AddComponent<ShootCounter>()};
}

// One row of the table: two speeds that multiply, and the shots expected after 60 frames, which is
// one second.
struct SpeedCase {
    float animatorSpeed;
    float speedParameter;
    int expectedShots;
};

class EventsBySpeed : public ::testing::TestWithParam<SpeedCase> {};

// A 1 s looping clip with an event at 0.5 fires once per play: the plays in a second are the
// animator speed times the state's speed parameter.
TEST_P(EventsBySpeed, FireOncePerPlayOfTheClip) {
    testing::Harness h;
    const SpeedCase k = GetParam();
    Rig rig = MakeRig();
    rig.animator->SetSpeed(k.animatorSpeed);
    rig.animator->SetFloat("Speed", k.speedParameter);
    h.Step(60);
    EXPECT_EQ(rig.counter->shots, k.expectedShots);
    // lastInt keeps its initial 0 when no event arrived, so rows without shots are checked as
    // well.
    EXPECT_EQ(rig.counter->lastInt, k.expectedShots > 0 ? 7 : 0);
    // Normalized time keeps the finished loops in its whole part instead of wrapping: at 2 times 2
    // it reads 4 after one second. The tolerance takes up the rounding of 60 added steps.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, k.animatorSpeed * k.speedParameter, 1e-3f);
}

// At 2 times 2 the clip time runs from 0 to 4 and passes 0.5, 1.5, 2.5 and 3.5, which gives 4
// shots. At 1 times 0.4 it stops at 0.4, short of the event, which gives none.
INSTANTIATE_TEST_SUITE_P(Table, EventsBySpeed,
                         ::testing::Values(SpeedCase{1.f, 1.f, 1}, SpeedCase{2.f, 1.f, 2}, SpeedCase{1.f, 2.f, 2},
                                           SpeedCase{2.f, 2.f, 4}, SpeedCase{0.f, 1.f, 0}, SpeedCase{1.f, 0.4f, 0}),
                         [](const auto& paramInfo) {
                             // Test names may not contain a dot, so the speeds are written in
                             // tenths: 1 and 0.4 become "Animator10Param4". Two rows that agree to
                             // a tenth in both speeds would get the same name, which GoogleTest
                             // rejects.
                             return "Animator" + std::to_string(static_cast<int>(paramInfo.param.animatorSpeed * 10)) +
                                    "Param" + std::to_string(static_cast<int>(paramInfo.param.speedParameter * 10));
                         });

struct FadeCase {
    const char* name;
    bool fixed;
    float duration;    // normalized of the 1 s "Run", or seconds
    // A normalized 0.25 of the 1 s "Run" is 0.25 s, or 15 frames; a fixed 0.1 s is 6.
    int framesInFade;  // at 1/60 s
};

class CrossFades : public ::testing::TestWithParam<FadeCase> {};

TEST_P(CrossFades, ReportInTransitionForTheirDuration) {
    testing::Harness h;
    const FadeCase k = GetParam();
    Rig rig = MakeRig();
    h.Step();
    if (k.fixed) rig.animator->CrossFadeInFixedTime("Idle", k.duration, 0);
    else rig.animator->CrossFade("Idle", k.duration, 0);

    int frames = 0;
    // While the fade lasts, the state being left stays the current one and the target is the next
    // one; they change over when it ends. The limit of 1000 turns a fade that never finishes into
    // a failed count instead of a hang.
    while (rig.animator->IsInTransition(0) && frames < 1000) {
        EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Run");
        EXPECT_TRUE(rig.animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
        h.Step();
        ++frames;
    }
    EXPECT_EQ(frames, k.framesInFade);
    // IsName takes the path with the layer's name here and the bare state name inside the loop;
    // both forms must match.
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    // Without a transition there is no next state, which shows as an empty name.
    EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).name, "");
}

// In the zero case the loop is not entered at all, so the checks after it require the cross-fade
// call itself to have switched to "Idle", before another frame runs.
INSTANTIATE_TEST_SUITE_P(Table, CrossFades,
                         ::testing::Values(FadeCase{"NormalizedQuarter", false, 0.25f, 15},
                                           FadeCase{"NormalizedHalf", false, 0.5f, 30},
                                           FadeCase{"FixedTenth", true, 0.1f, 6},
                                           FadeCase{"FixedZeroIsACut", true, 0.f, 0}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Animator, CrossFadeIntoThePlayingStateChangesNothing) {
    testing::Harness h;
    Rig rig = MakeRig();
    h.Step(30);
    rig.animator->CrossFade("Run", 0.2f);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    rig.animator->CrossFade("Idle", 0.2f);
    h.Step();
    rig.animator->CrossFade("Idle", 0.2f);  // already fading there: the fade goes on
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    // The new state has played exactly one frame, 1/60 s of its 2 s clip, or about 0.0083. Had the
    // second call restarted the fade, this would read 0.
    EXPECT_NEAR(rig.animator->GetNextAnimatorStateInfo(0).normalizedTime, (1.f / 60) / 2.f, 1e-4f);
}

TEST(Animator, TriggersDriveTransitionsAndAreUsedUp) {
    testing::Harness h;
    Rig rig = MakeRig();
    rig.animator->SetTrigger("Shoot");
    EXPECT_TRUE(rig.animator->GetBool("Shoot"));
    // A zero-length update still evaluates the transitions, so the trigger takes effect without
    // moving any clip.
    rig.animator->Update(0.f);
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    // Starting the transition uses the trigger up. If it stayed set, it could fire again the next
    // time "Run" is entered.
    EXPECT_FALSE(rig.animator->GetBool("Shoot"));

    rig.animator->SetTrigger("Hurt");
    // The trigger is withdrawn before any update sees it. Had it survived, the any-state
    // transition would have led to "Die" during the steps below.
    rig.animator->ResetTrigger("Hurt");
    // 20 frames are about 0.33 s, enough to outlast the 0.1 fade and make "Idle" the current
    // state.
    h.Step(20);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Idle");

    rig.animator->SetTrigger("Hurt");  // any state, no fade
    rig.animator->Update(0.f);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Die");
    // 120 frames are 2 s on a clip of 1.5 s, so normalized time ends near 1.33.
    h.Step(120);
    const auto info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Die");          // the any-state transition does not restart it
    EXPECT_GT(info.normalizedTime, 1.f);  // a one-shot state keeps counting past its end
    EXPECT_FLOAT_EQ(info.length, 1.5f);
}

TEST(Animator, RebindRestoresDefaults) {
    testing::Harness h;
    Rig rig = MakeRig();
    rig.animator->SetFloat("Speed", 3.f);
    rig.animator->SetInteger("Count", 9);
    rig.animator->SetBool("Fast", true);
    rig.animator->SetLayerWeight(1, 1.f);
    // Each value set so far differs from its default, and the state and its time do too, so the
    // checks below fail if Rebind leaves any of them behind.
    rig.animator->Play("Idle", 0, 0.5f);
    rig.animator->Rebind();
    // With a step of 0 the time of "Run" can be compared with exactly 0.
    rig.animator->Update(0.f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 1.f);
    EXPECT_EQ(rig.animator->GetInteger("Count"), 3);
    EXPECT_FALSE(rig.animator->GetBool("Fast"));
    EXPECT_FLOAT_EQ(rig.animator->GetLayerWeight(1), 0.f);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Run");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

// A copy keeps the controller, speed and update mode, and starts bound at the controller's
// defaults whatever the original was playing.
TEST(Animator, ACopyStartsAtTheControllersDefaults) {
    testing::Harness h;
    auto* original = GameObject::Create("Troop")->AddComponent<Animator>();
    original->SetRuntimeAnimatorController(MakeController());
    original->SetSpeed(2.f);
    original->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    original->SetFloat("Speed", 3.f);
    original->SetLayerWeight(1, 1.f);
    original->Play("Idle", 0, 0.5f);
    original->Update(0.f);

    GameObject* copy = Instantiate(original->gameObject());
    ASSERT_NE(copy, nullptr);
    // The comparison finds nothing although the two animators play different states, so playback
    // state does not count as a difference between an object and its copy.
    EXPECT_EQ(testing::CopyDifferences(original->gameObject(), copy), std::vector<std::string>{});
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController(), original->runtimeAnimatorController());
    EXPECT_FLOAT_EQ(animator->speed(), 2.f);
    EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(animator->parameterCount(), original->parameterCount());
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Run");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    // Copying must not disturb the source, which goes on playing "Idle".
    EXPECT_EQ(original->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST(Animator, LayersAndStatesByNameAndHash) {
    testing::Harness h;
    Rig rig = MakeRig();
    EXPECT_EQ(rig.animator->layerCount(), 2);
    EXPECT_EQ(rig.animator->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(rig.animator->GetLayerIndex("Legs"), -1);
    EXPECT_TRUE(rig.animator->HasState(0, Animator::StringToHash("Die")));
    // A state answers to the hash of its bare name and to that of its layer name, a dot and the
    // state name.
    EXPECT_TRUE(rig.animator->HasState(0, Animator::StringToHash("Base Layer.Die")));
    EXPECT_FALSE(rig.animator->HasState(1, Animator::StringToHash("Die")));

    rig.animator->Play(Animator::StringToHash("Die"));  // layer -1: the first layer that has it
    // Play takes effect at once; no update is needed before the state can be read.
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Die");
    const int id = Animator::StringToHash("Speed");
    // The hash and the name reach the same parameter: what is written by id is read back by name.
    rig.animator->SetFloat(id, 2.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 2.5f);
}

TEST(Animator, BadNamesAreLoggedAndChangeNothing) {
    testing::Harness h;
    engine::testing::LogCapture log;
    Rig rig = MakeRig();
    rig.animator->SetFloat("Sped", 2.f);   // missing
    rig.animator->SetBool("Speed", true);  // wrong type
    rig.animator->Play("Fly");
    rig.animator->CrossFade("Die", 0.2f, 1);  // not on that layer
    // The controller has two layers, so index 7 is out of range.
    rig.animator->SetLayerWeight(7, 1.f);
    // One problem for each of the five bad calls. The capture began before the rig was made, so
    // the count also shows that binding the normal controller logs nothing.
    EXPECT_EQ(log.Problems().size(), 5u);
    EXPECT_TRUE(log.ProblemMentions("'Sped' does not exist"));
    EXPECT_TRUE(log.ProblemMentions("'Fly' could not be found"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 1.f);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Run");
}

// Names hashed over and over (a speed parameter every frame) are kept once, and still name
// their ids in warnings, however many other names were hashed between.
TEST(Animator, WarningsNameIdsOfNamesHashedOverAndOver) {
    testing::Harness h;
    engine::testing::LogCapture log;
    Rig rig = MakeRig();
    std::vector<int> ids;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 200; ++i) {
            const int id = Animator::StringToHash("Param" + std::to_string(i));
            if (round == 0) ids.push_back(id);
            // The id of a name must be the same in each round, since callers keep ids and reuse
            // them later.
            EXPECT_EQ(id, ids[std::size_t(i)]);
        }
    for (const int i : {0, 63, 64, 130, 199}) {
        // The controller has no such parameter, so each call must warn, and the warning has to
        // turn the bare id back into its name. The quotes in the expected text keep 'Param1' from
        // matching 'Param130'.
        rig.animator->SetFloat(ids[std::size_t(i)], 1.f);
        EXPECT_TRUE(log.ProblemMentions("'Param" + std::to_string(i) + "' does not exist")) << i;
    }
}

TEST(Animator, BrokenTransitionsInTheControllerAreLoggedOnBinding) {
    testing::Harness h;
    engine::testing::LogCapture log;
    auto controller = MakeController();
    // This transition has a valid condition but no target, while the next has a valid target but
    // an unknown parameter, so each gives exactly one message.
    controller->layers[0].states[1].transitions.push_back({"Swim", {{AnimatorConditionMode::If, "Shoot"}}});
    controller->layers[0].states[1].transitions.push_back({"Run", {{AnimatorConditionMode::Greater, "Rage", 1.f}}});
    // The log capture has to exist by now, because the problems are reported when the controller
    // is set and not when the transitions are evaluated.
    auto* animator = GameObject::Create("Troop")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    EXPECT_EQ(log.Problems().size(), 2u);
    EXPECT_TRUE(log.ProblemMentions("missing state 'Swim'"));
    EXPECT_TRUE(log.ProblemMentions("missing parameter 'Rage'"));
    animator->Play("Idle");
    // "Shoot" is the condition of the transition to "Swim", so that one would be taken now if it
    // had been kept.
    animator->SetTrigger("Shoot");
    animator->Update(0.1f);  // the broken ones are skipped; nothing else changes
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST(Animator, EventsOfOtherLayersFireOnlyWithWeight) {
    testing::Harness h;
    Rig rig = MakeRig();
    rig.animator->SetFloat("Speed", 0.f);  // keep the base layer quiet
    // "Aim" passes its entry during this second without weight. That event is dropped, not held
    // back, which is why the next second brings one shot and not two.
    h.Step(60);
    EXPECT_EQ(rig.counter->shots, 0);
    rig.animator->SetLayerWeight(1, 1.f);
    h.Step(60);  // "Aim" passes its start once more
    EXPECT_EQ(rig.counter->shots, 1);
}

TEST(Animator, EventAtTheStartFiresOnEntryAndEveryLoop) {
    testing::Harness h;
    Rig rig = MakeRig();
    rig.animator->SetFloat("Speed", 0.f);
    rig.animator->SetLayerWeight(1, 1.f);
    // Play puts "Aim" back at 0 with the weight already raised, so its entry event counts too.
    rig.animator->Play("Aim", 1, 0.f);
    h.Step(150);  // 2.5 s: entry, 1.0 and 2.0
    EXPECT_EQ(rig.counter->shots, 3);
}

TEST(Animator, AZeroStepFiresNoEventButTheNextStepDoes) {
    testing::Harness h;
    Rig rig = MakeRig();
    rig.animator->SetLayerWeight(1, 1.f);  // "Aim" has an event at its very start
    rig.animator->Rebind();
    // Rebind has just put the layer's weight back to its default of 0; without this second call
    // the event would stay silent and the test would prove nothing.
    rig.animator->SetLayerWeight(1, 1.f);
    rig.animator->Update(0.f);
    EXPECT_EQ(rig.counter->shots, 0);
    // The first step that really moves time includes the clip's start, so the event is delayed by
    // the zero step and not lost. The step after it must not deliver it again.
    rig.animator->Update(0.01f);
    EXPECT_EQ(rig.counter->shots, 1);
    rig.animator->Update(0.01f);
    EXPECT_EQ(rig.counter->shots, 1);
}

TEST(Animator, EventWithoutReceiverIsLogged) {
    testing::Harness h;
    engine::testing::LogCapture log;
    auto* go = GameObject::Create("Lonely");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(MakeController());
    // 40 frames are about 0.67 s, past the event at 0.5.
    h.Step(40);
    EXPECT_TRUE(log.ProblemMentions("animation event 'OnShoot' has no receiver"));
}

TEST(Animator, ReceiverMayDestroyTheObjectDuringAnEvent) {
    testing::Harness h;
    engine::testing::LogCapture log;
    // A local class cannot use the automatic variables of the function around it, so the count is
    // static. It is cleared on the next line because it would otherwise carry over when the test
    // is repeated in one process.
    static int received;
    received = 0;
    class Destroyer : public Behaviour, public IAnimationEventReceiver {
    public:
        bool OnAnimationEvent(std::string_view, const AnimationEvent&) override {
            ++received;
            // This destroys the component whose method is running. After it the method may touch
            // no member and only returns a constant.
            DestroyImmediate(gameObject());
            return true;
        }
    };
    auto* go = GameObject::Create("Doomed");
    auto* animator = go->AddComponent<Animator>();
    auto controller = MakeController();
    // A second event at the same moment: it must not reach the object the first one destroyed.
    controller->layers[0].states[0].clip.events.push_back(Event(0.5f, "Second"));
    animator->SetRuntimeAnimatorController(controller);
    // The raw pointer dangles once the event has fired; this reference turns false instead and is
    // what the test reads afterwards.
    Ref<Animator> alive(animator);
    go->AddComponent<Destroyer>();
    h.Step(40);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(alive) << "the object is gone";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

TEST(Animator, DisabledOrInactiveAnimatorsDoNotAdvance) {
    testing::Harness h;
    Rig rig = MakeRig();
    rig.animator->SetEnabled(false);
    h.Step(60);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    rig.animator->SetEnabled(true);
    // The animator is enabled again but scaled time stands still, so in its normal update mode it
    // must not move.
    Time::SetTimeScale(0.f);
    h.Step(60);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    rig.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    h.Step(30);
    // Neither earlier stretch moved the clip, so only the 30 unscaled frames count: 0.5 s of the 1
    // s "Run".
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// One state, "Idle" (2 s loop), without events.
std::shared_ptr<AnimatorController> MakeQuietController() {
    // Without parameters, transitions or events, the state's time depends only on how many frames
    // the animator was advanced.
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer base;
    base.name = "Base Layer";
    base.states.push_back(MakeState("Idle", 2.f, true));
    c->layers.push_back(base);
    return c;
}

Animator* MakeQuiet(const char* name) {
    auto* animator = GameObject::Create(name)->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(MakeQuietController());
    return animator;
}

// For the quiet controller each advanced frame adds 1/120, as a frame is 1/60 s and the clip lasts
// 2 s. The test below counts frames this way.
float TimeOf(const Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; }

// The frame's walk over the animators, as an event of the first changes the others: one destroyed
// or disabled before its turn is passed, one shown before its turn runs that frame, one made
// then waits for the next.
TEST(Animator, AnEventMayChangeTheAnimatorsWhoseTurnIsToCome) {
    testing::Harness h;
    engine::testing::LogCapture log;
    struct Others {
        Animator *doomed, *stopped, *woken, *made = nullptr;
        float stoppedAt = -1.f;
    };
    static Others others;
    class Changer : public Behaviour, public IAnimationEventReceiver {
    public:
        bool OnAnimationEvent(std::string_view name, const AnimationEvent&) override {
            // Only the first shot makes the changes; made doubles as the flag for that. A second
            // run would destroy an object that is already gone.
            if (name != "OnShoot" || others.made != nullptr) return true;
            DestroyImmediate(others.doomed->gameObject());
            others.stopped->SetEnabled(false);
            // Taken while its turn in this frame is still to come, so an equal value at the end
            // proves that it was skipped from this very frame on.
            others.stoppedAt = TimeOf(others.stopped);
            others.woken->gameObject()->SetActive(true);
            others.made = MakeQuiet("Made");
            return true;
        }
    };
    // This object comes first so that its event fires before the others have had their turn in the
    // frame.
    auto* first = GameObject::Create("First");
    first->AddComponent<Animator>()->SetRuntimeAnimatorController(MakeController());
    first->AddComponent<Changer>();
    // The list names three pointers, so made and stoppedAt return to their initial values, which
    // also clears what an earlier run left in the static.
    others = {MakeQuiet("Doomed"), MakeQuiet("Stopped"), MakeQuiet("Woken")};
    others.woken->gameObject()->SetActive(false);
    Animator* steady = MakeQuiet("Steady");
    // Needed because others.doomed dangles after the event.
    Ref<Animator> doomed(others.doomed);
    h.Step(40);
    ASSERT_NE(others.made, nullptr) << "the event came";
    EXPECT_FALSE(doomed);
    EXPECT_EQ(TimeOf(others.stopped), others.stoppedAt) << "not advanced from the event's frame on";
    EXPECT_GT(TimeOf(others.stopped), 0.f);
    // One frame of a 2 s clip between the one shown and the one made.
    EXPECT_NEAR(TimeOf(others.woken) - TimeOf(others.made), Time::deltaTime() / 2.f, 1e-5f);
    // "Stopped" ran the frames before the event and "Woken" those from the event's frame on, so
    // together they cover the frames of "Steady". If the event came in frame 30, that would be 29
    // and 11 of 40.
    EXPECT_NEAR(TimeOf(steady), TimeOf(others.stopped) + TimeOf(others.woken), 1e-4f);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
}

}  // namespace
}  // namespace engine
