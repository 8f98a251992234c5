/*
 * Builds small camera scenes and checks where the view ends up. MakeMainCamera gives the real
 * Camera its CameraBrain and default blend, and MakeVcam adds the virtual cameras competing for
 * it. When a frame is stepped, the brain takes the live virtual camera, blends the real camera
 * towards it if the live one has changed, and writes position, direction and field of view. Tests
 * of curves, priorities and paths ask those classes directly and need no main camera.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/camera/CameraBrain.h"
#include "platform/render/camera/CameraPath.h"
#include "platform/render/camera/ImpulseListener.h"
#include "platform/render/camera/ImpulseSource.h"
#include "platform/render/camera/VirtualCamera.h"

namespace engine {
namespace {
using Style = CameraBlendDefinition::Style;
constexpr float kDt = 1.f / 16;  // exact in binary, so blend times land on whole frames

struct Scene {
    Camera* camera;
    CameraBrain* brain;
};

Scene MakeMainCamera(CameraBlendDefinition blend) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // A braced list is evaluated from left to right, so the Camera is already on the object when
    // the CameraBrain is added.
    Scene s{go->AddComponent<Camera>(), go->AddComponent<CameraBrain>()};
    s.brain->SetDefaultBlend(blend);
    return s;
}

// The call order matters when priorities are equal: the camera enabled last wins, so the one made
// later goes live.
VirtualCamera* MakeVcam(const char* name, glm::vec3 at, float fov, int priority) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* v = go->AddComponent<VirtualCamera>();
    v->SetFieldOfView(fov);
    v->SetPriority(priority);
    return v;
}

// One row: a blend from x 0 to x 16, the frames it should last at 1/16 s each, and the x expected
// a quarter of the way through.
struct BlendCase {
    const char* name;
    Style style;
    float time;
    int framesBlending;
    float xAtQuarter;  // camera x a quarter of the way through
};

class BrainBlends : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BrainBlends, FromTheLiveCameraToTheNewOneOverTheDefaultBlend) {
    testing::Harness h;
    const BlendCase k = GetParam();
    Scene s = MakeMainCamera({k.style, k.time, {}});
    MakeVcam("A", {0, 0, 0}, 60.f, 10);
    h.Step(1, kDt);
    EXPECT_EQ(s.camera->transform()->position(), glm::vec3(0.f));  // the first camera is a cut
    EXPECT_FALSE(s.brain->IsBlending());

    auto* b = MakeVcam("B", {16, 0, 0}, 40.f, 20);
    int frames = 0;
    // Lies outside the path from 0 to 16, so a sample that was never taken cannot pass as a
    // correct one.
    float xAtQuarter = -1.f;
    // The brain notices the new camera only when a frame runs, so one step must come before
    // IsBlending is asked.
    h.Step(1, kDt);
    while (s.brain->IsBlending() && frames < 1000) {
        ++frames;
        // The first blending frame shows the start of the blend, with no time elapsed. A quarter
        // of 16 frames has therefore passed in the fifth, hence the + 1.
        if (frames == static_cast<int>(k.framesBlending / 4) + 1) xAtQuarter = s.camera->transform()->position().x;
        h.Step(1, kDt);
    }
    EXPECT_EQ(frames, k.framesBlending);
    if (k.framesBlending > 0) {
        EXPECT_NEAR(xAtQuarter, k.xAtQuarter, 1e-3f);
    }
    EXPECT_EQ(s.brain->ActiveVirtualCamera(), b);
    EXPECT_EQ(s.camera->transform()->position(), glm::vec3(16, 0, 0));
    EXPECT_FLOAT_EQ(s.camera->fieldOfView(), 40.f);
}

// Easing in and out follows 3t² - 2t³, which at t = 0.25 is 0.1875 - 0.03125 = 0.15625 of the 16
// units, or 2.5. The "Cut" row has a time of 2 s to show that the style overrides the time.
INSTANTIATE_TEST_SUITE_P(Table, BrainBlends,
                         ::testing::Values(BlendCase{"LinearOneSecond", Style::Linear, 1.f, 16, 4.f},
                                           BlendCase{"EaseInOutTwoSeconds", Style::EaseInOut, 2.f, 32, 16.f * 0.15625f},
                                           BlendCase{"Cut", Style::Cut, 2.f, 0, 0.f},
                                           BlendCase{"ZeroTimeIsACut", Style::Linear, 0.f, 0, 0.f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CameraBrain, CustomCurveAndTheOtherStylesStayInRange) {
    CameraBlendDefinition custom{Style::Custom, 1.f, AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f)};
    EXPECT_FLOAT_EQ(custom.Weight(0.25f), 0.25f);
    // A custom curve is used as it stands, even when it does not run from 0 to 1: this flat one
    // gives 0.5 throughout.
    custom.customCurve = AnimationCurve::Constant(0.f, 1.f, 0.5f);
    EXPECT_FLOAT_EQ(custom.Weight(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(CameraBlendDefinition({Style::Custom, 1.f, {}}).Weight(0.3f), 0.3f);  // empty: linear
    // Equality takes the curve into account, not just the style and the time.
    EXPECT_FALSE(custom == CameraBlendDefinition({Style::Custom, 1.f, {}}));
    for (Style st : {Style::EaseInOut, Style::EaseIn, Style::EaseOut, Style::HardIn, Style::HardOut, Style::Linear}) {
        CameraBlendDefinition d{st, 1.f, {}};
        EXPECT_FLOAT_EQ(d.Weight(0.f), 0.f);
        EXPECT_FLOAT_EQ(d.Weight(1.f), 1.f);
        // Beyond its end a blend holds full weight instead of overshooting.
        EXPECT_FLOAT_EQ(d.Weight(2.f), 1.f);
        EXPECT_GT(d.Weight(0.5f), 0.f);
        EXPECT_LT(d.Weight(0.5f), 1.f);
    }
}

TEST(CameraBrain, OverridingTheDefaultBlendTimeAndRestoringIt) {
    testing::Harness h;
    Scene s = MakeMainCamera({Style::EaseInOut, 0.5f, {}});
    MakeVcam("Runner", {0, 0, 0}, 60.f, 10);
    h.Step(1, kDt);
    // This has to be a copy, as the default is replaced on the next line and restored from here
    // later.
    const CameraBlendDefinition saved = s.brain->defaultBlend();
    s.brain->SetDefaultBlend({saved.style, 2.f, saved.customCurve});
    auto* fall = MakeVcam("Fall", {8, 0, 0}, 60.f, 20);
    int frames = 0;
    // The blend does not begin until a frame has run, so the step comes before the test; a plain
    // while loop would end at once.
    do {
        h.Step(1, kDt);
        ++frames;
    } while (s.brain->IsBlending() && frames < 1000);
    EXPECT_EQ(frames, 33);  // the 2 s blend, plus the frame that ended it
    s.brain->SetDefaultBlend(saved);
    EXPECT_EQ(s.brain->defaultBlend(), saved);
    EXPECT_EQ(s.brain->ActiveVirtualCamera(), fall);
}

TEST(VirtualCamera, LiveIsTheHighestPriorityAndTheLastEnabledOnATie) {
    testing::Harness h;
    auto* a = MakeVcam("A", {}, 60.f, 10);
    auto* b = MakeVcam("B", {}, 60.f, 10);
    EXPECT_EQ(VirtualCamera::Live(), b);
    // Switching the object off and on enables A again, now later than B, which reverses the tie.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(VirtualCamera::Live(), a);
    b->SetPriority(11);
    EXPECT_EQ(VirtualCamera::Live(), b);
    // Disabling the component takes a camera out of the choice just as deactivating its object
    // does further down.
    b->SetEnabled(false);
    EXPECT_EQ(VirtualCamera::Live(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(VirtualCamera::Live(), nullptr);
}

TEST(VirtualCamera, FollowBodyKeepsTheOffsetFromTheTargetAndLooksAtIt) {
    testing::Harness h;
    Scene s = MakeMainCamera({Style::Cut, 0.f, {}});
    auto* player = GameObject::Create("Player");
    auto* v = MakeVcam("Runner", {}, 55.f, 10);
    v->SetFollow(player->transform());
    v->SetLookAt(player->transform());
    v->AddFollowBody().SetFollowOffset({0, 5, -10});
    EXPECT_EQ(v->pathBody(), nullptr);

    player->transform()->SetPosition({2, 0, 30});
    h.Step(1, kDt);
    // The target at (2, 0, 30) plus the offset (0, 5, -10) gives (2, 5, 20).
    EXPECT_EQ(s.camera->transform()->position(), glm::vec3(2, 5, 20));
    const glm::vec3 f = s.camera->transform()->forward();
    // The direction from the camera to the target is (0, -5, 10); a dot product of 1 between unit
    // vectors means the two directions agree.
    EXPECT_NEAR(glm::dot(f, glm::normalize(glm::vec3(0, -5, 10))), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(s.camera->fieldOfView(), 55.f);

    // The offset turns with the target's heading, unless bound in world space.
    player->transform()->SetEulerAngles({0, 90, 0});
    h.Step(1, kDt);
    // A heading of 90 degrees turns the offset (0, 5, -10) into (-10, 5, 0), and from (2, 0, 30)
    // that leads to (-8, 5, 30).
    EXPECT_NEAR(glm::distance(s.camera->transform()->position(), glm::vec3(-8, 5, 30)), 0.f, 1e-4f);
    v->followBody()->SetBindingMode(FollowBody::BindingMode::WorldSpace);
    h.Step(1, kDt);
    EXPECT_NEAR(glm::distance(s.camera->transform()->position(), glm::vec3(2, 5, 20)), 0.f, 1e-4f);
}

struct PathCase {
    PathPositionUnits units;
    float position;
    glm::vec3 expected;
};

class PathBodies : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathBodies, PlaceTheCameraOnThePath) {
    testing::Harness h;
    const PathCase k = GetParam();
    auto* pathObject = GameObject::Create("Dolly");
    // Waypoints are relative to the path's object, so raising it by 10 accounts for the y of 10 in
    // each expected point.
    pathObject->transform()->SetPosition({0, 10, 0});
    auto* path = pathObject->AddComponent<CameraPath>();
    // Straight segments make the length exactly 30, so the expected points can be worked out by
    // hand.
    path->SetSmooth(false);
    path->SetWaypoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});  // 30 long, two segments

    auto* v = MakeVcam("Fly", {}, 60.f, 10);
    auto& body = v->AddPathBody();
    body.SetPath(path);
    body.SetPositionUnits(k.units);
    body.SetPathPosition(k.position);
    // Computes the state on request, without a brain or a frame.
    const CameraState& st = v->UpdateCameraState();
    EXPECT_NEAR(glm::distance(st.position, k.expected), 0.f, 1e-3f);
}

// Normalized positions go by length, not by waypoint: 0.5 is 15 of 30, although the middle
// waypoint lies at 10. Path units count waypoints: 1.5 is halfway between the second at 10 and the
// third at 30, which is 20.
INSTANTIATE_TEST_SUITE_P(Table, PathBodies,
                         ::testing::Values(PathCase{PathPositionUnits::Normalized, 1.f, {0, 10, 30}},
                                           PathCase{PathPositionUnits::Normalized, 0.f, {0, 10, 0}},
                                           PathCase{PathPositionUnits::Normalized, 0.5f, {0, 10, 15}},
                                           PathCase{PathPositionUnits::Distance, 5.f, {0, 10, 5}},
                                           PathCase{PathPositionUnits::Distance, 99.f, {0, 10, 30}},  // clamped
                                           PathCase{PathPositionUnits::PathUnits, 1.5f, {0, 10, 20}}));

TEST(CameraPath, RangeAndSmoothCurveThroughTheWaypoints) {
    testing::Harness h;
    auto* path = GameObject::Create("Path")->AddComponent<CameraPath>();
    EXPECT_EQ(path->MaxPos(), path->MinPos());  // empty: not usable
    path->SetWaypoints({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}});
    EXPECT_FLOAT_EQ(path->MaxPos(), 2.f);
    for (float u : {0.f, 1.f, 2.f})
        EXPECT_NEAR(glm::distance(path->EvaluatePositionAtUnit(u, PathPositionUnits::PathUnits),
                                  path->waypoints()[static_cast<std::size_t>(u)]),
                    0.f, 1e-4f);
    // The straight lines between the waypoints are √200, about 14.14, each. A curve through the
    // same points cannot be shorter than their sum.
    EXPECT_GT(path->PathLength(), 2.f * std::sqrt(200.f) - 1e-3f);
    path->SetLooped(true);
    // Looping adds the segment from the last waypoint back to the first, so three waypoints give a
    // range of 3 instead of 2.
    EXPECT_FLOAT_EQ(path->MaxPos(), 3.f);
}

TEST(Impulse, ShakesTheCameraAndSettles) {
    testing::Harness h;
    Scene s = MakeMainCamera({Style::Cut, 0.f, {}});
    auto* v = MakeVcam("Runner", {0, 0, 0}, 60.f, 10);
    v->gameObject()->AddComponent<ImpulseListener>();
    auto* source = GameObject::Create("Rails")->AddComponent<ImpulseSource>();
    source->SetDuration(0.5f);
    // Makes the virtual camera live and places the main camera before the impulse starts.
    h.Step(1, kDt);

    source->GenerateImpulse(glm::vec3(0.4f, -0.2f, 0.f));
    EXPECT_EQ(ImpulseSource::activeImpulseCount(), 1);
    // The impulse lasts 0.5 s, which is 8 frames, so 4 frames reach its middle, where the offset
    // equals the given vector.
    h.Step(4, kDt);  // half way: the peak
    EXPECT_NEAR(s.camera->transform()->position().x, 0.4f, 1e-4f);
    EXPECT_NEAR(s.camera->transform()->position().y, -0.2f, 1e-4f);
    // This makes 9 frames in all, one more than the impulse lasts, so it has expired and the
    // offset is gone.
    h.Step(5, kDt);
    EXPECT_EQ(s.camera->transform()->position(), glm::vec3(0.f));
    EXPECT_EQ(ImpulseSource::activeImpulseCount(), 0);
    EXPECT_EQ(v->transform()->position(), glm::vec3(0.f));  // the shake never moves the camera's body
}

}  // namespace
}  // namespace engine
