#include "platform/engine/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

using namespace engine;

namespace {

Camera* MakeCamera(const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    return go->AddComponent<Camera>();
}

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
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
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
        const float along = glm::dot(world - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 1e-2f);
    }
}

TEST(Camera, ScreenCentreIsStraightAheadAndEdgesFollowTheFieldOfView) {
    engine::testing::Harness h;
    Camera* cam = MakeCamera("Cam", "MainCamera");
    cam->SetFieldOfView(90);  // tan(45) = 1: at distance d the half height is d
    const float d = 10;
    ExpectNear(cam->WorldToScreenPoint({0, 0, d}), {540, 960, d});
    ExpectNear(cam->WorldToViewportPoint({0, d, d}), {0.5f, 1, d});
    ExpectNear(cam->WorldToViewportPoint({d * cam->aspect(), 0, d}), {1, 0.5f, d});
    const Ray ray = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(ray.direction, {0, 0, 1});

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    ExpectNear(cam->WorldToViewportPoint({0, 5, 3}), {0.5f, 1, 3});
    cam->SetFieldOfView(500);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.f);
}
