// The library's clip modules and set actions, driven by a player or scrubbed at chosen times.
#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipNestedPlayer.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "animation/modules/ZelvoClipRotation.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/ZelvoClipShakePosition.h"
#include "animation/modules/ZelvoGlyphClips.h"
#include "animation/modules/ZelvoLookClips.h"
#include "animation/modules/ZelvoRectClips.h"
#include "animation/modules/ZelvoSetActions.h"
#include "animation/modules/game/ZelvoNestedShowHide.h"
#include "animation/modules/game/ZelvoSetActive.h"
#include "animation/tests/ZelvoTestSupport.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/canvas/RectTransform.h"

namespace Qd::Zelvo::Testing {
namespace {

using namespace Qd::Zelvo::Modules;

// Checks the axes one by one, so a failure shows which of them is off; the label tells apart cases
// that share a loop.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Scrubs one clip to time t, entering and leaving its span as the time crosses it.
void ScrubClip(const std::shared_ptr<ZelvoClip>& clip, float t) {
    // No player is involved. The clip itself carries over whether it has been entered, so the
    // order of scrubs matters: going past the end and coming back makes it set up again.
    const ZelvoClipList list{clip};
    ZelvoClipsPlayUtility::EvaluateForce(&list, t);
}

engine::Transform* NewTransform(const char* name, glm::vec3 position = glm::vec3(0)) {
    auto* t = engine::GameObject::Create(name)->transform();
    t->SetPosition(position);
    return t;
}

// Where the target's forward axis points after a turn of y degrees about the vertical axis.
glm::vec3 ForwardAfterYaw(float degrees) {
    // Yaw 0 gives (0, 0, 1) and 90 gives (1, 0, 0). Tests compare this direction instead of
    // angles, so 0 and 360 count as the same turn.
    const float r = glm::radians(degrees);
    return {std::sin(r), 0, std::cos(r)};
}

TEST(ZelvoClipRotation, PlainBlendRunsBackThroughHalfTurnFixedTakesTheShortWay) {
    struct Case {
        bool fixed;
        float at;
        float expectedYaw;
    };
    const Case cases[] = {
        {false, 0.5f, 180.f},
        {false, 0.25f, 265.f},  // 350 down towards 10: -340 degrees of turn
        {true, 0.5f, 0.f},
        {true, 0.25f, 355.f},  // +20 degrees through 0
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        auto* target = NewTransform("spinner");
        std::shared_ptr<ZelvoClipRotation> clip;
        if (c.fixed) clip = std::make_shared<ZelvoClipRotationInterpolation>();
        else clip = std::make_shared<ZelvoClipRotation>();
        clip->Targets().AddTarget(target);
        // The plain clip blends the numbers as they are: at 0.25 it is at 350 - 340 * 0.25 = 265.
        // The fixed one turns by the short difference of +20, so it is at 355 there and at 360,
        // the same as 0, halfway.
        SetZelvoFromTo(clip->Rotation(), glm::vec3(0, 350, 0), glm::vec3(0, 10, 0), Linear());
        ScrubClip(clip, c.at);
        ExpectNear(target->rotation() * glm::vec3(0, 0, 1), ForwardAfterYaw(c.expectedYaw),
                   c.fixed ? "fixed" : "plain");
    }
}

TEST(ZelvoClipRotation, ShortestAngleTurnsAtMostHalfAndStopsAtTheEnd) {
    struct Case {
        float start, end, t, expected;
    };
    const Case cases[] = {
        {10, 190, 1, 190},                        // exactly 180 keeps its direction
        {10, 191, 1, -169},                       // 181 becomes -179
        {350, 10, 0.5f, 360}, {0, 90, 1.5f, 90},  // an overshooting ease is cut at the end angle
        {0, 90, -0.5f, 0},
    };
    for (const Case& c : cases) {
        // One angle fills all three axes and only x is checked. The result is not wrapped: 350 to
        // 10 is a turn of +20, so halfway reads 360 and not 0, and 10 to 191 ends at 10 - 179 =
        // -169, which points the same way as 191. A progress of 1.5 or -0.5 gives the end or the
        // start angle.
        const glm::vec3 r = ZelvoClipRotationInterpolation::LerpEulerAngles(glm::vec3(c.start), glm::vec3(c.end), c.t);
        EXPECT_NEAR(r.x, c.expected, 1e-3f) << c.start << " to " << c.end << " at " << c.t;
    }
}

TEST(ZelvoClipShakePosition, VisitsItsPointsAndReturnsToTheStartInEitherDirection) {
    for (Qd_PlayDirection direction : {Qd_PlayDirection::Forward, Qd_PlayDirection::Backward}) {
        ZelvoScene scene;
        auto* target = NewTransform("shaken", {4, 5, 6});
        auto* player = scene.NewPlayer(1.f);
        player->SetDefaultPlayDirection(direction);
        auto& shake = AddZelvoClip<ZelvoClipShakePosition>(*player, 0.f, 1.f);
        shake.Targets().AddTarget(target);
        // One point with equal minimum and maximum leaves nothing to chance: the shake goes from
        // the start to the start plus (1, 2, 3) and back, so (4, 5, 6) becomes (5, 7, 9) halfway.
        // A start off the origin shows that the offset is added to it and does not replace it.
        shake.SetShakeCount(1);
        shake.SetShakeMin({1, 2, 3});
        shake.SetShakeMax({1, 2, 3});
        shake.SetEase(Linear());

        player->PlayAnimation();
        scene.Step(1, 0.5f);  // set-up: the pass start
        scene.Step(1, 0.5f);  // halfway: on the one random point
        ExpectNear(target->position(), {5, 7, 9}, "halfway");
        // The first of these steps reaches 1 s, the end of the pass; the second gives the player
        // one more frame before its state is read.
        scene.Step(2, 0.5f);
        EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
        ExpectNear(target->position(), {4, 5, 6},
                   direction == Qd_PlayDirection::Forward ? "forward end" : "backward end");
    }
}

TEST(ZelvoClipShakePosition, CountBelowOneIsStoredAsOne) {
    ZelvoClipShakePosition shake;
    for (int count : {0, -3}) {
        shake.SetShakeCount(count);
        EXPECT_EQ(shake.ShakeCount(), 1) << count;
    }
}

TEST(ZelvoClipNestedPlayer, StretchesTheNestedTimelineOntoTheClip) {
    ZelvoScene scene;
    Trace trace;
    auto* nested = scene.NewPlayer(2.f, "nested");
    auto inner = std::make_shared<RecordingClip>(&trace, 0.f, 2.f, "N");
    nested->AddClip(inner);

    auto* outer = scene.NewPlayer(1.f, "outer");
    // The clip fills only the first half of the outer second, which leaves room to step out of its
    // span while the outer player is still running.
    auto& clip = AddZelvoClip<ZelvoClipNestedPlayer>(*outer, 0.f, 0.5f);
    clip.SetNestedPlayer(nested);

    outer->PlayAnimation();
    scene.Step(1, 0.25f);  // set-up: the nested run starts at its own 0
    EXPECT_EQ(nested->PlayState(), Qd_PlayState::Playing);
    EXPECT_FALSE(nested->IsPlayingRequested()) << "driven by the outer clip, not by its own update";
    scene.Step(1, 0.25f);  // outer 0.25 s: the nested 2 s timeline is four times as fast
    EXPECT_FLOAT_EQ(inner->lastTime, 1.f);
    EXPECT_FLOAT_EQ(inner->lastNormalized, 0.5f);
    // This lands on 0.75 s, after the clip's end at 0.5 and before the outer end at 1, so it is
    // the clip's exit that completes the nested player and not the end of the outer run.
    scene.Step(1, 0.5f);  // past the span: the nested player completes
    EXPECT_EQ(nested->PlayState(), Qd_PlayState::Stopped);
}

// A nested clip that switches its own player's object off stops the nested run inside the
// scrub: the run's list stays readable to the end of that walk, and no later clip of it is told
// anything after the stop. Both clips that drive a nested player: the nested player clip, and the
// nested show of an element's show player.
TEST(ZelvoClipNestedPlayer, ANestedRunStoppedInsideTheScrubGoesNoFurther) {
    using namespace Vexa::Core::CustomZelvoModules;
    for (bool elementShow : {false, true}) {
        SCOPED_TRACE(elementShow ? "nested show" : "nested player");
        ZelvoScene scene;
        Trace trace;
        ZelvoPlayer* nested = nullptr;
        auto* outer = scene.NewPlayer(1.f, "outer");
        if (elementShow) {
            auto* element = engine::GameObject::Create("element")->AddComponent<UIElement>();
            // The show case needs more than a player: the element gets a content object as its
            // container, and its show player on a child object, which the clip later reaches
            // through FbShow.
            element->Container =
                engine::Ref<engine::GameObject>(engine::GameObject::Create("content", element->transform()));
            nested = engine::GameObject::Create("show", element->transform())->AddComponent<ZelvoPlayer>();
            element->FbShow = engine::Ref<ZelvoPlayer>(nested);
            AddZelvoClip<ZelvoNestedShow>(*outer, 0.f, 1.f).uiElement = engine::Ref<UIElement>(element);
        } else {
            nested = scene.NewPlayer(1.f, "nested");
            AddZelvoClip<ZelvoClipNestedPlayer>(*outer, 0.f, 1.f).SetNestedPlayer(nested);
        }
        nested->SetTimelineDuration(1.f);
        // This clip switches off the very object its player sits on as soon as it is entered. It
        // is added before the recording clip, so the walk still has that one ahead of it when the
        // run stops.
        auto& off = AddZelvoClip<ZelvoSetActive>(*nested, 0.f, 1.f);
        off.Targets().AddTarget(nested->transform());
        off.activeOnEnter = ZelvoSetActive::ActiveType::Disabled;
        nested->AddClip(std::make_shared<RecordingClip>(&trace, 0.f, 1.f, "B"));

        outer->PlayAnimation();
        scene.Step(1, 0.25f);  // the outer clip enters and scrubs the nested run at 0

        EXPECT_FALSE(nested->gameObject()->activeSelf());
        EXPECT_EQ(nested->PlayState(), Qd_PlayState::Stopped);
        // The stop has let go of the run's list by now, although the walk that caused the stop was
        // going through it.
        EXPECT_EQ(nested->ClipsToPlay(), nullptr);
        const auto stop = std::find(trace.begin(), trace.end(), "B.Stop");
        ASSERT_NE(stop, trace.end());
        // The number of trace entries up to and including the stop. The slice from there on has to
        // be empty, and the same number is compared again after more outer steps, so a late call
        // would show up as a longer trace.
        const std::size_t stopped = static_cast<std::size_t>(stop - trace.begin()) + 1;
        EXPECT_EQ(Trace(trace.begin() + static_cast<std::ptrdiff_t>(stopped), trace.end()), Trace{})
            << "nothing of the nested run after its stop";
        scene.Step(3, 0.25f);  // later scrubs find no run
        EXPECT_EQ(trace.size(), stopped);
    }
}

TEST(ZelvoClipNestedPlayer, ZeroLengthClipMapsProgressWithoutDividing) {
    ZelvoScene scene;
    auto* nested = scene.NewPlayer(2.f, "nested");
    ZelvoClipNestedPlayer clip;
    clip.SetDuration(0.f);
    clip.SetNestedPlayer(nested);
    struct Case {
        float normalized;
        float expected;
    };
    for (const Case c : {Case{0.f, 0.f}, Case{1.f, 2.f}}) {
        // Clip time is 0 in both cases, so only the progress tells them apart: 0 * 2 s = 0 and 1 *
        // 2 s = 2. Dividing the 2 s by a duration of 0 would give infinity, and infinity times a
        // clip time of 0 is not a number, which the finite check would catch.
        const float t = clip.NestedTime(0.f, c.normalized);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_FLOAT_EQ(t, c.expected);
    }
    std::string error;
    ZelvoClipNestedPlayer unset;
    EXPECT_TRUE(unset.HasError(error));
    EXPECT_EQ(error, "Nested Player is not set");
}

// A scale clip on [0.5, 0.7] of a 1 s timeline, with one set-position action in the group given.
TEST(ZelvoSetActions, WriteAtTheStepOfTheirGroup) {
    struct Case {
        ZelvoActionGroup group;
        int firstFrameWritten;
    };  // frames of 0.25 s; frame 1 sets up
    // Frame n evaluates at (n - 1) * 0.25 s. Entry at 0.5 is therefore frame 3, the first
    // evaluation past the end at 0.7 is frame 4, and the end of the timeline at 1 s is frame 5.
    const Case cases[] = {
        {ZelvoActionGroup::OnInit, 1},
        {ZelvoActionGroup::OnEnterClip, 3},
        {ZelvoActionGroup::OnExitClip, 4},  // left at 0.75
        {ZelvoActionGroup::OnCompletePlaying, 5},
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        auto* target = NewTransform("moved");
        auto* player = scene.NewPlayer(1.f);
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.5f, 0.2f);
        clip.Targets().AddTarget(target);
        SetZelvoFromTo(clip.Scale(), glm::vec3(1), glm::vec3(2), Linear());
        auto& set = AddZelvoAction<ZelvoActionSetPosition>(clip, c.group);
        // The clip itself animates only scale, so a change in position can come from this action
        // alone.
        set.Position().SetValue({3, 0, 0}, false);
        EXPECT_EQ(set.ActionName(), "Set Position");

        player->PlayAnimation();
        int written = 0;
        // The loop ends at the first frame that shows the new position. If it never shows, written
        // stays 0, which matches none of the expected frames.
        for (int frame = 1; frame <= 5 && !written; ++frame) {
            scene.Step(1, 0.25f);
            if (target->position().x == 3.f) written = frame;
        }
        EXPECT_EQ(written, c.firstFrameWritten) << "group " << static_cast<int>(c.group);
    }
}

TEST(ZelvoSetActions, DisabledOrOtherDirectionActionsDoNotFire) {
    struct Case {
        bool enabled;
        ZelvoActionPlayDirection direction;
        bool fires;
    };
    // The run goes forward. The last row proves that the set-up can fire at all; without it the
    // two silent rows would pass even if no action ever ran.
    const Case cases[] = {
        {false, ZelvoActionPlayDirection::ForwardAndBackward, false},
        {true, ZelvoActionPlayDirection::Backward, false},
        {true, ZelvoActionPlayDirection::Forward, true},
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        auto* target = NewTransform("t");
        auto* player = scene.NewPlayer(1.f);
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.f, 1.f);
        clip.Targets().AddTarget(target);
        auto& set = AddZelvoAction<ZelvoActionSetScale>(clip, ZelvoActionGroup::OnStartPlaying, c.enabled);
        set.SetPlayDirection(c.direction);
        set.Scale().SetValue(glm::vec3(4), false);
        // With the clip's own blend off, a scale of 4 can come only from the action, so an exact
        // comparison is enough.
        clip.Scale().SetEnabled(false);
        player->PlayAnimation();
        scene.Step(1, 0.1f);
        EXPECT_EQ(target->localScale() == glm::vec3(4), c.fires) << static_cast<int>(c.direction) << c.enabled;
    }
}

TEST(ZelvoSetActions, RandomScaleDrawsPerTargetAndCustomTargetsLeaveTheClipsAlone) {
    ZelvoScene scene;
    auto* player = scene.NewPlayer(1.f);
    auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.f, 1.f);
    clip.Scale().SetEnabled(false);
    engine::Transform* clipTargets[3] = {NewTransform("a"), NewTransform("b"), NewTransform("c")};
    for (auto* t : clipTargets) clip.Targets().AddTarget(t);
    auto& random = AddZelvoAction<ZelvoActionSetScale>(clip, ZelvoActionGroup::OnInit);
    // Two values make a range to draw from, here 1 to 2 on each axis, in place of one fixed value.
    random.Scale() = ZelvoValue<glm::vec3>(glm::vec3(1), glm::vec3(2));
    auto* own = NewTransform("own");
    auto& custom = AddZelvoAction<ZelvoActionSetPosition>(clip, ZelvoActionGroup::OnInit);
    // From here the action works on its own list. The clip's three targets start at the origin and
    // have to stay there, while only the separate object goes to (0, 9, 0).
    custom.SetUseCustomTargets(true);
    custom.CustomTargets().emplace_back(own);
    custom.Position().SetValue({0, 9, 0}, false);

    player->PlayAnimation();
    scene.Step(1, 0.1f);
    for (auto* t : clipTargets) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(t->localScale()[axis], 1.f);
            EXPECT_LE(t->localScale()[axis], 2.f);
        }
        EXPECT_EQ(t->position(), glm::vec3(0)) << "the custom-target action left the clip's targets alone";
    }
    // Two targets with the same scale would mean one draw shared by all. Separate draws could in
    // principle agree on all three axes, but that is too unlikely to matter here.
    EXPECT_NE(clipTargets[0]->localScale(), clipTargets[1]->localScale());
    EXPECT_EQ(own->position(), glm::vec3(0, 9, 0));
}

TEST(ZelvoSetActions, DurationAndStartTimeStayWithinTheTimeline) {
    struct Case {
        bool duration;
        ZelvoSetType type;
        float value;
        float start, length;
        float expected;
    };
    // The timeline is 10 s long. A duration of 5 from start 8 is cut to the 2 s that remain, and a
    // start of 9 with a length of 3 is pulled back to 10 - 3 = 7. At the low end both fields stop
    // at 0.001 and not at 0, as the rows that set 0 and -5 show. Add works on the clip's current
    // value: 3 + 1 = 4 for the duration and 2 + 1 = 3 for the start.
    const Case cases[] = {
        {true, ZelvoSetType::Set, 5, 8, 1, 2},  // capped by the rest of the timeline
        {true, ZelvoSetType::Set, 0, 8, 1, 0.001f}, {true, ZelvoSetType::Add, 1, 2, 3, 4},
        {false, ZelvoSetType::Add, 1, 2, 3, 3},     {false, ZelvoSetType::Set, -5, 2, 3, 0.001f},
        {false, ZelvoSetType::Set, 9, 2, 3, 7},  // the timeline less the duration
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        auto* player = scene.NewPlayer(10.f);
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, c.start, c.length);
        clip.Targets().AddTarget(NewTransform("t"));
        if (c.duration) {
            auto& set = AddZelvoAction<ZelvoActionSetDuration>(clip, ZelvoActionGroup::OnInit);
            set.SetSetType(c.type);
            set.Duration().SetValue(c.value, false);
        } else {
            auto& set = AddZelvoAction<ZelvoActionSetStartTime>(clip, ZelvoActionGroup::OnInit);
            set.SetSetType(c.type);
            set.StartTime().SetValue(c.value, false);
        }
        player->PlayAnimation();
        scene.Step(1, 0.1f);
        // Only the field the action was meant to change is read, with a tolerance well below the
        // 0.001 floor, so a result of 0 would still fail.
        EXPECT_NEAR(c.duration ? clip.GetDuration() : clip.GetStartTime(), c.expected, 1e-5f)
            << (c.duration ? "duration " : "start ") << c.value;
    }
}

// Set Active at start of playing on every clip target; Disabled leaves them as they are.
TEST(ZelvoSetActions, SetActiveSwitchesEveryClipTarget) {
    struct Case {
        ZelvoSetBool active;
        bool startActive;
        bool expected;
    };
    // This setting has three states, and Disabled means leave alone, not switch off. It takes two
    // rows with opposite start states to show that, since a single row could not tell leaving a
    // state from writing the same one.
    const Case cases[] = {
        {ZelvoSetBool::Disabled, true, true},
        {ZelvoSetBool::Disabled, false, false},
        {ZelvoSetBool::False, true, false},
        {ZelvoSetBool::True, false, true},
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        auto* player = scene.NewPlayer(1.f);
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.f, 1.f);
        clip.Scale().SetEnabled(false);
        engine::Transform* targets[3] = {NewTransform("a"), NewTransform("b"), NewTransform("c")};
        for (auto* t : targets) {
            // The start state is set on the objects before the run, and the action is the only
            // thing in this test that changes it afterwards.
            t->gameObject()->SetActive(c.startActive);
            clip.Targets().AddTarget(t);
        }
        auto& set = AddZelvoAction<ZelvoActionSetActive>(clip, ZelvoActionGroup::OnStartPlaying);
        set.SetActive(c.active);
        EXPECT_EQ(set.ActionName(), "Set Active Action");
        player->PlayAnimation();
        scene.Step(1, 0.1f);
        for (auto* t : targets)
            EXPECT_EQ(t->gameObject()->activeSelf(), c.expected) << static_cast<int>(c.active) << " " << t->name();
    }
}

// A camera action on a clip of transforms works on each target's camera; a target without one
// is warned about at every firing and skipped, the others still written.
TEST(ZelvoSetActions, ActionOfAnotherKindUsesTheTargetsOwnComponent) {
    ZelvoScene scene;
    engine::testing::LogCapture log;
    auto* player = scene.NewPlayer(1.f);
    player->SetPlayLoopType(ZelvoPlayLoopType::Loop);
    // Two loops make the loop-start group fire twice, which is what the warning count at the end
    // rests on.
    player->SetLoopCount(2);
    auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.f, 1.f);
    clip.Scale().SetEnabled(false);
    auto* first = NewTransform("first");
    auto* bare = NewTransform("bare");
    auto* last = NewTransform("last");
    engine::Camera* cameras[] = {first->gameObject()->AddComponent<engine::Camera>(),
                                 last->gameObject()->AddComponent<engine::Camera>()};
    // The target without a camera stands between the other two. If the action gave up at the first
    // missing component, the last camera would keep its old field of view.
    for (auto* t : {first, bare, last}) clip.Targets().AddTarget(t);
    auto& fov = AddZelvoAction<ZelvoActionSetCameraFieldOfView>(clip, ZelvoActionGroup::OnStartLoop);
    fov.FieldOfView().SetValue(30.f, false);

    player->PlayAnimation();
    // After the step that sets up, five steps of 0.5 s cover 2.5 s, enough for both 1 s loops.
    scene.Step(6, 0.5f);
    for (auto* camera : cameras) EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.f);
    int warnings = 0;
    // Searching backwards from position 0 matches only at the start of a line, so a line counts
    // only if it opens with this target's name and also holds the skip text. The result is a bool,
    // which adds 0 or 1.
    for (const std::string& line : log.Texts())
        warnings += line.rfind("Target bare", 0) == 0 && line.find("Skipping action logic") != std::string::npos;
    EXPECT_EQ(warnings, 2) << "one warning per loop started";
}

// Angles in degrees, written as the rotation they make, in the action's space, under a turned parent.
TEST(ZelvoSetActions, SetRotationWritesTheAnglesInItsSpace) {
    struct Case {
        ZelvoSpace space;
        float expectedWorldYaw;
    };
    // The parent is already turned by 45 degrees. In its own space the target's 90 is added to
    // that, giving 135 in the world; in world space the parent's turn is left out of the result,
    // giving 90.
    const Case cases[] = {{ZelvoSpace::Self, 135.f}, {ZelvoSpace::World, 90.f}};
    for (const Case& c : cases) {
        ZelvoScene scene;
        auto* parent = NewTransform("parent");
        parent->SetEulerAngles({0, 45, 0});
        auto* target = NewTransform("turned");
        target->SetParent(parent);
        auto* player = scene.NewPlayer(1.f);
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.f, 1.f);
        clip.Scale().SetEnabled(false);
        clip.Targets().AddTarget(target);
        auto& set = AddZelvoAction<ZelvoActionSetRotation>(clip, ZelvoActionGroup::OnInit);
        set.SetSpace(c.space);
        // The three numbers are angles in degrees, and the test looks at where the target faces
        // afterwards, so another set of angles for the same rotation would pass too.
        set.Rotation().SetValue({0, 90, 0}, false);
        player->PlayAnimation();
        scene.Step(1, 0.1f);
        ExpectNear(target->forward(), ForwardAfterYaw(c.expectedWorldYaw),
                   c.space == ZelvoSpace::Self ? "self" : "world");
    }
}

TEST(ZelvoClipPosition, RelativeMoveAddsOnEveryPass) {
    ZelvoScene scene;
    auto* target = NewTransform("climber", {2, 3, 0});
    auto* player = scene.NewPlayer(1.f);
    player->SetLoopCount(2);
    auto& clip = AddZelvoClip<ZelvoClipPosition>(*player, 0.f, 1.f);
    clip.Targets().AddTarget(target);
    // A relative end is worked out again at each entry. The first pass goes from 3 to 4 and the
    // second from 4 to 5; an end kept from the first entry would finish at 4 instead.
    SetZelvoFromCurrent(clip.Position(), ZelvoInterpolationType::FromCurrentByOne, glm::vec3(0, 1, 0), Linear());
    player->PlayAnimation();
    scene.Step(1, 0.5f);
    scene.Step(1, 0.5f);
    ExpectNear(target->position(), {2, 3.5f, 0}, "halfway through the first pass");
    // The clock is at 0.5 s here, so four more steps go past the end of the second pass at 2 s.
    scene.Step(4, 0.5f);
    ExpectNear(target->position(), {2, 5, 0}, "two passes, one unit each");
}

// A flier's position clip from the origin to (1, 1, 1), and a button at (5, 6, 7) to aim it at.
struct AimedFlight {
    // The order of these members matters, because they are initialised from top to bottom: the
    // player is made by the scene, and the clip is a reference to what is added to that player.
    // Destruction runs the other way, so the scene goes last.
    ZelvoScene scene;
    engine::Transform* flier = NewTransform("flier", {0, 0, 0});
    engine::Transform* button = NewTransform("button", {5, 6, 7});
    ZelvoPlayer* player = scene.NewPlayer(1.f);
    ZelvoClipPosition& clip = AddZelvoClip<ZelvoClipPosition>(*player, 0.f, 1.f, "Position");

    AimedFlight() {
        clip.Targets().AddTarget(flier);
        SetZelvoFromTo(clip.Position(), glm::vec3(0), glm::vec3(1, 1, 1), Linear());
    }
    // What game code does: the "one" member, on whose value it then writes by name.
    ZelvoValue<glm::vec3>* One() { return std::any_cast<ZelvoValue<glm::vec3>*>(clip.Position().GetMember("one")); }
    // The three steps evaluate at 0, 0.5 and 1 s, which takes the 1 s flight to its end. Each call
    // starts a fresh run and with it a fresh entry.
    void Play() {
        player->PlayAnimation();
        scene.Step(3, 0.5f);
    }
};

TEST(ZelvoClipPosition, RetargetingByMemberNameEndsOnTheTransformAtEntry) {
    AimedFlight flight;
    // The cast inside One needs the member to hold exactly this pointer type; with another type it
    // throws and does not return null.
    auto* one = flight.One();
    ASSERT_NE(one, nullptr);
    // The three writes belong together: which transform to follow, that the value comes from a
    // target at all, and which of the target's vectors to take. The last two are given as
    // enumerator names in strings, the form the next test does not use.
    ASSERT_TRUE(one->SetMember("targetTransform", flight.button));
    ASSERT_TRUE(one->SetMember("valueType", std::string("Target")));
    ASSERT_TRUE(one->SetMember("vector3Type", std::string("Position")));

    for (glm::vec3 destination : {glm::vec3(5, 6, 7), glm::vec3(-1, 0, 2)}) {
        flight.button->SetPosition(destination);  // read again at every entry
        flight.Play();
        // The second destination differs from the first on each axis, so an end value kept from
        // the first flight could not pass.
        ExpectNear(flight.flier->position(), destination);
    }
}

// A number outside the enumerators written by name, on the value or on its interpolation, is
// refused with an error, and the aimed flight still ends by its transform: a relative one from
// off the origin, so that a lost value, a fallback to the fixed value or a start from zero shows.
TEST(ZelvoClipPosition, RetargetingRefusesANumberOutsideTheEnumerators) {
    struct Case {
        const char* member;
        std::any number;
    };
    // The bad numbers come both as plain integers and already cast to the enum type, because the
    // member access takes either kind inside the any and has to refuse both.
    const Case cases[] = {
        {"valueType", 3},
        {"valueType", -1},
        {"valueType", static_cast<ZelvoValueType>(7)},
        {"vector3Type", 6},
        {"vector3Type", -2},
        {"vector3Type", static_cast<ZelvoValueVector3Type>(9)},
        {"interpolationType", static_cast<ZelvoInterpolationType>(3)},
        {"interpolationType", static_cast<ZelvoInterpolationType>(-1)},
    };
    for (const Case& c : cases) {
        AimedFlight flight;
        engine::testing::LogCapture log;
        // Placed before the flight, since a relative move reads its start at entry.
        flight.flier->SetPosition({1, 0, 0});
        ASSERT_TRUE(flight.clip.Position().SetMember("interpolationType", ZelvoInterpolationType::FromCurrentByOne));
        auto* one = flight.One();
        ASSERT_NE(one, nullptr);
        ASSERT_TRUE(one->SetMember("targetTransform", flight.button));
        ASSERT_TRUE(one->SetMember("valueType", ZelvoValueType::Target));
        ASSERT_TRUE(one->SetMember("vector3Type", ZelvoValueVector3Type::Position));

        // The interpolation type is a member of the interpolation, while the other two belong to
        // its end value. The cast gives both branches one common type, so the choice can bind to a
        // single reference.
        IZelvoMemberAccess& owner = std::string_view(c.member) == "interpolationType"
                                        ? static_cast<IZelvoMemberAccess&>(flight.clip.Position())
                                        : *one;
        EXPECT_FALSE(owner.SetMember(c.member, c.number)) << c.member;
        EXPECT_TRUE(log.ErrorMentions(std::string("cannot set member '") + c.member + "'")) << c.member;
        flight.Play();
        // From (1, 0, 0) by the button's (5, 6, 7) ends at (6, 6, 7). Each way of losing a setting
        // lands elsewhere: without the relative type, or with a start from zero, the flight would
        // end at (5, 6, 7), and with the fixed value (1, 1, 1) at (2, 1, 1).
        ExpectNear(flight.flier->position(), {6, 6, 7}, c.member);
    }
}

TEST(ZelvoLookClips, RelativeColourMultipliesAndFromCurrentStartsWhereTheTargetIs) {
    ZelvoScene scene;
    auto* graphicObject = engine::GameObject::Create<engine::RectTransform>("graphic");
    auto* graphic = graphicObject->AddComponent<engine::Image>();
    graphic->SetColor({1, 0, 0, 0.8f});
    auto colour = std::make_shared<ZelvoClipGraphicColor>();
    colour->Targets().AddTarget(graphic);
    // For colours, a relative end is the product with the current one: (1, 0, 0, 0.8) times (1, 1,
    // 1, 0) is (1, 0, 0, 0), so alpha is 0.4 halfway and red stays 1. With a sum, alpha would stay
    // at 0.8.
    SetZelvoFromCurrent(colour->Color(), ZelvoInterpolationType::FromCurrentByOne, glm::vec4(1, 1, 1, 0), Linear());
    ScrubClip(colour, 0.5f);
    EXPECT_NEAR(graphic->color().a, 0.4f, 1e-5f);
    ScrubClip(colour, 0.999f);
    EXPECT_EQ(graphic->color().r, 1.f) << "hue kept";
    EXPECT_NEAR(graphic->color().a, 0.f, 1e-2f);

    auto* groupObject = engine::GameObject::Create<engine::RectTransform>("group");
    auto* group = groupObject->AddComponent<engine::CanvasGroup>();
    // An alpha other than 1 tells the two possible starts apart: halfway to 0 is 0.3 from here but
    // would be 0.5 from 1.
    group->SetAlpha(0.6f);
    auto alpha = std::make_shared<ZelvoClipCanvasGroupAlpha>();
    alpha->Targets().AddTarget(group);
    SetZelvoFromCurrent(alpha->Alpha(), ZelvoInterpolationType::FromCurrentToOne, 0.f, Linear());
    ScrubClip(alpha, 0.5f);
    EXPECT_NEAR(group->alpha(), 0.3f, 1e-5f) << "from the alpha at entry, not from 1";
}

TEST(ZelvoClipGlyphSpacing, OnlyEnabledSpacingsAreWritten) {
    ZelvoScene scene;
    auto* textObject = engine::GameObject::Create<engine::RectTransform>("label");
    auto* text = textObject->AddComponent<engine::Text>();
    text->SetCharacterSpacing(3);
    text->SetWordSpacing(7);
    auto clip = std::make_shared<GLYPH::ZelvoClipGlyphSpacing>();
    clip->Targets().AddTarget(text);
    // Line spacing is the only one of the three given a blend so far, so the 3 and 7 set above
    // have to come through untouched.
    SetZelvoFromTo(clip->LineSpacing(), 0.f, 10.f, Linear());
    ScrubClip(clip, 0.5f);
    EXPECT_FLOAT_EQ(text->lineSpacing(), 5.f);
    EXPECT_FLOAT_EQ(text->characterSpacing(), 3.f);
    EXPECT_FLOAT_EQ(text->wordSpacing(), 7.f);

    ScrubClip(clip, 1.f);  // leave the span; the next entry sets up afresh
    // Word spacing now goes from its current 7 to 7 - 4 = 3 and is at 5 in the middle. Character
    // spacing still has no blend and keeps its 3.
    SetZelvoFromCurrent(clip->WordSpacing(), ZelvoInterpolationType::FromCurrentByOne, -4.f, Linear());
    ScrubClip(clip, 0.5f);
    EXPECT_FLOAT_EQ(text->wordSpacing(), 5.f) << "7 by -4, halfway";
    EXPECT_FLOAT_EQ(text->characterSpacing(), 3.f);
}

TEST(ZelvoRectClips, FillScreenAndSlideToScreenSizeFromTheParent) {
    ZelvoScene scene;
    auto* parentObject = engine::GameObject::Create<engine::RectTransform>("parent");
    auto* parent = static_cast<engine::RectTransform*>(parentObject->transform());
    parent->SetSizeDelta({1080, 1920});
    auto* child = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("panel", parent)->transform());
    child->SetSizeDelta({100, 100});
    child->SetAnchoredPosition({30, 40});

    auto fill = std::make_shared<ZelvoClipFillScreen>();
    fill->Targets().AddTarget(child);
    // The offset is taken off the parent's size: 1080 - 40 = 1040 and 1920 - 80 = 1840. The
    // panel's own position of (30, 40) blends to 0 at the same time.
    fill->SetOffset({40, 80});
    fill->SetEase(Linear());
    ScrubClip(fill, 0.f);
    EXPECT_EQ(child->sizeDelta(), glm::vec2(100, 100));
    // Just short of 1, so the clip is still inside its span; what is missing from the full size is
    // about 0.002 at most, below the tolerance.
    ScrubClip(fill, 0.999999f);
    EXPECT_NEAR(child->sizeDelta().x, 1040.f, 0.01f);
    EXPECT_NEAR(child->sizeDelta().y, 1840.f, 0.01f);
    EXPECT_NEAR(child->anchoredPosition().x, 0.f, 0.01f);

    struct Case {
        ScreenSlideType type;
        glm::vec2 start;
    };
    // A slide starts one full parent size away on its side: 1080 to the left or 1920 below. A
    // number that matches no side starts at (0, 0), which is also the end, so that panel does not
    // move.
    const Case cases[] = {{ScreenSlideType::FromLeft, {-1080, 0}},
                          {ScreenSlideType::FromBottom, {0, -1920}},
                          {static_cast<ScreenSlideType>(7), {0, 0}}};
    for (const Case& c : cases) {
        // Each case uses a new clip on the same panel. The position left by the case before must
        // not show, because the start comes from the slide type and not from where the panel is.
        auto slide = std::make_shared<ZelvoClipSlideToScreen>();
        slide->Targets().AddTarget(child);
        slide->SetSlideType(c.type);
        slide->SetEase(Linear());
        ScrubClip(slide, 0.f);
        EXPECT_EQ(child->anchoredPosition(), c.start) << static_cast<int>(c.type);
        // The panel has the parent's full size from the very first evaluation; only its position
        // is blended.
        EXPECT_EQ(child->sizeDelta(), glm::vec2(1080, 1920));
        ScrubClip(slide, 0.5f);
        EXPECT_EQ(child->anchoredPosition(), c.start * 0.5f);
    }
}

}  // namespace
}  // namespace Qd::Zelvo::Testing

namespace Qd::Zelvo::Testing {
namespace {

// A pooled copy of a template carries its own player: the position clips are copied with their
// values, and what they aim at inside the template is the copy's own part; what lies outside
// stays. A player with a clip that cannot be copied is left out, as before.
TEST(ZelvoPlayerCopy, APositionFlightIsCopiedOntoTheCopysOwnParts) {
    ZelvoScene scene;
    auto* outside = NewTransform("outside", {10, 0, 0});
    engine::GameObject* templ = engine::GameObject::Create("Particle");
    templ->SetActive(false);
    engine::Transform* model = engine::GameObject::Create("Model", templ->transform())->transform();
    auto* show = engine::GameObject::Create("FbShow", templ->transform())->AddComponent<ZelvoPlayer>();
    show->SetTimelineDuration(1.f);
    show->SetPlayLoopType(ZelvoPlayLoopType::Once);
    auto& fly = AddZelvoClip<ZelvoClipPositionUpdate>(*show, 0.f, 1.f, "Position2");
    // The clip refers to two transforms on purpose: the model is a child of the template, so the
    // copy must use its own, while the outside object is no part of it, so the copy must keep
    // pointing at the same one.
    fly.Targets().AddTarget(model);
    // Start and fixed end are both zero, so a copy that lost the settings made next would leave
    // the model at the origin instead of taking it to x = 10.
    SetZelvoFromTo(fly.Position(), glm::vec3(0), glm::vec3(0), Linear());
    fly.Position().One()->SetValueType(ZelvoValueType::Target);
    fly.Position().One()->SetVector3Type(ZelvoValueVector3Type::Position);
    fly.Position().One()->SetTargetTransform(outside);

    engine::GameObject* copy = engine::Instantiate(templ);
    // The template was switched off while it was put together, so its copy is switched on before
    // it is asked to play.
    copy->SetActive(true);
    auto* copied = copy->GetComponentInChildren<ZelvoPlayer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, show);
    ASSERT_EQ(copied->GetClips().size(), 1u);
    auto* clip = dynamic_cast<ZelvoClipPositionUpdate*>(copied->GetClips()[0].get());
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip, &fly);
    EXPECT_EQ(clip->ClipName(), "Position2");
    ASSERT_EQ(clip->Targets().GetTargets().size(), 1u);
    engine::Transform* copiedModel = copy->transform()->Find("Model");
    EXPECT_EQ(clip->Targets().GetFirstTarget(), copiedModel);
    EXPECT_NE(clip->Position().One(), fly.Position().One()) << "the values are the copy's own";
    EXPECT_EQ(clip->Position().One()->TargetTransform(), outside);
    // With separate event objects, the callback added below hears the copy's run and not one of
    // the template's player.
    EXPECT_NE(copied->GetZelvoPlayerEvents(), show->GetZelvoPlayerEvents());

    bool completed = false;
    copied->GetZelvoPlayerEvents()->AddOnCompletePlaying([&completed] { completed = true; });
    copied->PlayAnimation();
    scene.Step(4, 0.5f);
    EXPECT_TRUE(completed);
    // Both models are checked, because a clip still bound to the template's part would move that
    // one and leave the copy's at the origin.
    ExpectNear(copiedModel->position(), {10, 0, 0}, "the copy's model flew; the template's did not");
    ExpectNear(model->position(), {0, 0, 0});

    // A clip kind without a copy: the player stays out of the copy.
    AddZelvoClip<ZelvoClipScale>(*show, 0.f, 1.f, "Shrink").Targets().AddTarget(model);
    // The added scale clip keeps the whole player out of this copy, although the position clip
    // beside it could be copied a moment ago: a player is copied with all its clips or not at all.
    engine::GameObject* second = engine::Instantiate(templ);
    EXPECT_EQ(second->GetComponentInChildren<ZelvoPlayer>(true), nullptr);
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
