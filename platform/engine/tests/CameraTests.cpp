/*
 * Exercises the choice of the main camera and the conversions between world, viewport and screen
 * points and rays. Each test builds its own harness before it makes any object, then reads the
 * results through the camera's public calls. Expected points come from plain geometry, from a
 * round trip back to the start, or from a second camera set up afresh with the same values.
 */
#include "platform/engine/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

using namespace engine;

namespace {

// The tag is set before the camera is added, so the component never exists here under another tag.
Camera* MakeCamera(const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    return go->AddComponent<Camera>();
}

// Compares each axis by itself. The default margin suits plain float rounding; callers with longer
// chains of arithmetic pass a wider one.
void ExpectNear(glm::vec3 got, glm::vec3 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

}  // namespace

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    engine::testing::Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera("UI", "UICamera");
    Camera* first = MakeCamera("First", "MainCamera");
    Camera* second = MakeCamera("Second", "MainCamera");
    // The camera made earliest is passed over because its tag differs; of the two that match, the
    // one made first wins.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Here the object is switched off, not the component, and that rules the camera out just the
    // same.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera still exists, but its object is inactive, so it is missing from this list
    // too.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{ui});
}

TEST(Camera, ConversionsRoundTripForBothProjections) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        engine::testing::Harness h;
        Camera* cam = MakeCamera("Cam", "MainCamera");
        cam->SetOrthographic(ortho);
        cam->transform()->SetPosition({1, 5, -10});
        cam->transform()->SetEulerAngles({20, 10, 0});
        const glm::vec3 world(2, 3, 8);
        const glm::vec3 screen = cam->WorldToScreenPoint(world);
        ExpectNear(cam->ScreenToWorldPoint(screen), world);
        ExpectNear(cam->ViewportToScreenPoint(cam->WorldToViewportPoint(world)), screen);
        // The ray through the point's screen position passes through the point.
        const Ray ray = cam->ScreenPointToRay(screen);
        // The offset from the ray's origin is projected onto its direction, which gives the
        // distance along the ray provided the direction has unit length.
        const float along = glm::dot(world - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 1e-2f);
    }
}

TEST(Camera, ScreenCentreIsStraightAheadAndEdgesFollowTheFieldOfView) {
    engine::testing::Harness h;
    Camera* cam = MakeCamera("Cam", "MainCamera");
    cam->SetFieldOfView(90);  // tan(45) = 1: at distance d the half height is d
    const float d = 10;
    // The centre (540, 960) is half of a 1080 by 1920 screen, and z carries the distance ahead of
    // the camera, not a pixel value.
    ExpectNear(cam->WorldToScreenPoint({0, 0, d}), {540, 960, d});
    ExpectNear(cam->WorldToViewportPoint({0, d, d}), {0.5f, 1, d});
    // The half width is the half height times the aspect: 10 * 1080 / 1920 = 5.625 reaches the
    // right edge.
    ExpectNear(cam->WorldToViewportPoint({d * cam->aspect(), 0, d}), {1, 0.5f, d});
    const Ray ray = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(ray.direction, {0, 0, 1});

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    // Without perspective the half height is the size itself, so y = 5 touches the top edge at
    // depth 3 as at any other.
    ExpectNear(cam->WorldToViewportPoint({0, 5, 3}), {0.5f, 1, 3});
    cam->SetFieldOfView(500);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.f);

    // Not a number: refused with an error, and the points project as before.
    cam->SetOrthographic(false);
    cam->SetFieldOfView(90);
    {
        engine::testing::LogCapture log;
        // NaN fails every ordered comparison, so a range clamp alone could let it through and
        // spoil the projection.
        cam->SetFieldOfView(NAN);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 90.f);
    ExpectNear(cam->WorldToViewportPoint({0, d, d}), {0.5f, 1, d});
    ExpectNear(cam->WorldToViewportPoint({0, 0, d}), {0.5f, 0.5f, d});
}

// The main camera is kept between asks: a tag given, a camera made, enabled or destroyed each
// change the answer at once.
TEST(Camera, MainFollowsTagsGivenAfterItWasAsked) {
    engine::testing::Harness h;
    Camera* first = MakeCamera("First", "Untagged");
    Camera* second = MakeCamera("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), second);
    // The first camera was made earlier, so once tagged it takes over from the second, which is
    // still enabled and tagged.
    first->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetTag("UICamera");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* third = MakeCamera("Third", "MainCamera");
    EXPECT_EQ(Camera::main(), third);
}

// A camera's mapping taken once maps as the camera's own conversions do, bit for bit, and both
// follow every move, turn and change of projection of the camera or of its parent.
TEST(Camera, TheProjectionMapsAsTheConversionsAfterEveryChange) {
    engine::testing::Harness h;
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = MakeCamera("Cam", "MainCamera");
    cam->transform()->SetParent(rig->transform(), false);
    // The changes pile up on one camera, so their order matters: the field of view must change
    // while the view is still in perspective, and the orthographic size after the switch, or the
    // mapping would stay the same and the last check of the loop would fail.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"first look", [] {}},
        {"moved",
         [&] {
             cam->transform()->SetPosition({1, 5, -10});
         }},
        {"turned",
         [&] {
             cam->transform()->SetEulerAngles({20, 10, 0});
         }},
        {"its parent moved",
         [&] {
             rig->transform()->SetPosition({0, 2, 30});
         }},
        {"its parent turned",
         [&] {
             rig->transform()->SetEulerAngles({0, 45, 0});
         }},
        {"field of view", [&] { cam->SetFieldOfView(40); }},
        {"orthographic", [&] { cam->SetOrthographic(true); }},
        {"orthographic size", [&] { cam->SetOrthographicSize(9); }},
        {"screen size", [&] { Camera::SetScreenSize(720, 1280); }},
    };
    // At the first look the camera has not been moved, and the third point lies behind it.
    const std::vector<glm::vec3> points = {{2, 3, 8}, {-4, 0, 40}, {0, 0, -5}};
    glm::vec3 last(0.f);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // A camera made at the same place now works everything out afresh.
        Camera* fresh = MakeCamera("Fresh", "Untagged");
        // The fresh camera has no parent, so it is given the world position and rotation that the
        // rig and the camera produce together.
        fresh->transform()->SetPosition(cam->transform()->position());
        fresh->transform()->SetRotation(cam->transform()->rotation());
        fresh->SetFieldOfView(cam->fieldOfView());
        fresh->SetOrthographic(cam->orthographic());
        fresh->SetOrthographicSize(cam->orthographicSize());
        const Camera::Projection projection = cam->projection();
        for (const glm::vec3& p : points) {
            // Exact equality is wanted between the projection and the camera; the fresh camera
            // gets a margin, since its pose is reached by another route and may round differently.
            EXPECT_EQ(projection.WorldToScreenPoint(p), cam->WorldToScreenPoint(p));
            EXPECT_EQ(projection.WorldToViewportPoint(p), cam->WorldToViewportPoint(p));
            ExpectNear(cam->WorldToScreenPoint(p), fresh->WorldToScreenPoint(p));
        }
        // Compared with the step before; the first step compares with zero, which the point's
        // depth of 8 already rules out.
        EXPECT_NE(cam->WorldToScreenPoint(points[0]), last) << "the mapping did not follow the change";
        last = cam->WorldToScreenPoint(points[0]);
        DestroyImmediate(fresh->gameObject());
    }
}
