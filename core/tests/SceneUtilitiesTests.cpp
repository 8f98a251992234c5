/*
 * Checks the scene helpers: canvases that face or pick a camera, a follower that copies a
 * transform, play-mode guards on creating and destroying objects, and conversion of positions
 * between cameras. Tests build small scenes, usually keeping an object inactive until its
 * components are wired, then step the harness and compare transforms. The fixture gathers error
 * lines so that a test can require either silence or certain messages. Destruction is deferred, so
 * tests step a frame before they expect an object to be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/CanvasCameraLookAt.h"
#include "core/CanvasCameraSelector.h"
#include "core/GameObjectExtensions.h"
#include "core/TransformFollower.h"
#include "core/Utilities.h"
#include "platform/canvas/Canvas.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

using namespace Vexa::Core::Utilities;

namespace {

// Rotations leave small rounding errors, so vectors are compared by distance and not for equality.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-4f; }

class SceneUtilitiesTest : public testing::Test {
protected:
    SceneUtilitiesTest() {
        engine::Debug::SetEchoToStderr(false);
        recording = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                // Only errors are kept, so warnings and plain lines do not disturb the counts in
                // the tests.
                if (type == engine::LogType::Error) errors.push_back(text);
            });
    }

    // The tag is what the camera selector goes by, and the yaw turns the camera about the vertical
    // axis: 0 looks along +z, 90 along +x.
    engine::Camera* AddCamera(const std::string& name, const std::string& tag, float yawDegrees) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->transform()->SetEulerAngles({0, yawDegrees, 0});
        return go->AddComponent<engine::Camera>();
    }

    engine::testing::Harness harness;
    engine::Subscription recording = 0;
    std::vector<std::string> errors;
};

TEST_F(SceneUtilitiesTest, LookAtTurnsTheCanvasEachFrameOnlyWhileAsked) {
    engine::Camera* camera = AddCamera("Camera", "MainCamera", 90);
    engine::GameObject* go = engine::GameObject::Create("Label");
    // Kept inactive while the canvas, its camera and the flag are set, so that the component is
    // first enabled with the whole setup in place.
    go->SetActive(false);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    auto* look = go->AddComponent<CanvasCameraLookAt>();
    look->LookAtCamera = false;
    go->SetActive(true);
    harness.Step(2);
    EXPECT_TRUE(Near(go->transform()->forward(), {0, 0, 1}));  // never turned, loop still running

    look->LookAtCamera = true;
    harness.Step();
    // The canvas takes the camera's own direction: a yaw of 90 gives (1, 0, 0). Both objects stand
    // at the origin, so the result can't come from their positions.
    EXPECT_TRUE(Near(go->transform()->forward(), {1, 0, 0}));
    look->SetEnabled(false);
    // If the loop were still running, this turn would bring the canvas to (0, 0, -1).
    camera->transform()->SetEulerAngles({0, 180, 0});
    harness.Step(2);
    EXPECT_TRUE(Near(go->transform()->forward(), {1, 0, 0}));  // disabled: the task ended
}

TEST_F(SceneUtilitiesTest, SelectorPicksTheCameraOfItsKind) {
    engine::Camera* main = AddCamera("Main", "MainCamera", 0);
    engine::Camera* ui = AddCamera("UI", "UICamera", 0);
    const struct {
        CanvasCameraSelector::eCameraType type;
        engine::Camera* expected;
    } cases[] = {{CanvasCameraSelector::eCameraType::MainCamera, main},
                 {CanvasCameraSelector::eCameraType::UICamera, ui}};
    for (const auto& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        // The selector assigns the camera when it is enabled, so the object is activated only
        // after the canvas and the selector are both there.
        go->SetActive(false);
        auto* canvas = go->AddComponent<engine::Canvas>();
        go->AddComponent<CanvasCameraSelector>(c.type);
        go->SetActive(true);
        EXPECT_EQ(canvas->worldCamera(), c.expected);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneUtilitiesTest, SelectorLogsAMissingCameraOrCanvas) {
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    go->SetActive(false);
    auto* canvas = go->AddComponent<engine::Canvas>();
    go->AddComponent<CanvasCameraSelector>(CanvasCameraSelector::eCameraType::UICamera);
    go->SetActive(true);
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    // This object is already active, so adding the selector enables it at once and the missing
    // canvas is logged during the call. That makes it the second error, after the missing camera.
    engine::GameObject::Create("Bare")->AddComponent<CanvasCameraSelector>();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Selected camera is null, please check the camera type.");
    EXPECT_NE(errors[1].find("Canvas component is missing"), std::string::npos);
}

TEST_F(SceneUtilitiesTest, FollowerCopiesOnlyInItsPhase) {
    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    target->SetPosition({1, 0, 0});
    target->SetEulerAngles({0, 90, 0});
    target->SetLocalScale({2, 2, 2});
    auto* follower = engine::GameObject::Create("Follower")->AddComponent<TransformFollower>();
    follower->offsetPos = {0, 0, 1};  // one unit ahead of the target, in its frame
    follower->offsetScale = 0.5f;
    follower->updateType = TransformFollower::eUpdateType::FixedStep;

    // The follower has no target yet, and stepping it in that state must leave it where it is.
    harness.Step(1, 0.01f);  // no fixed step is due yet
    EXPECT_TRUE(Near(follower->transform()->position(), {0, 0, 0}));

    follower->target = target;
    harness.Step(1, 0.005f);  // 0.015 s gathered: still short of the 0.02 s step
    EXPECT_TRUE(Near(follower->transform()->position(), {0, 0, 0}));
    // 0.025 s are gathered now, so one fixed step of 0.02 s runs.
    harness.Step(1, 0.01f);
    // The offset is turned by the target's yaw: (0, 0, 1) becomes (1, 0, 0), and added to (1, 0,
    // 0) it gives (2, 0, 0). The scale is 2 x 0.5 = 1.
    EXPECT_TRUE(Near(follower->transform()->position(), {2, 0, 0}));
    EXPECT_NEAR(follower->transform()->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_TRUE(Near(follower->transform()->localScale(), {1, 1, 1}));

    follower->updateType = TransformFollower::eUpdateType::PerFrame;
    target->SetPosition({5, 0, 0});
    // About 0.006 s are gathered, too little for a fixed step, so the move to 5 + 1 = 6 can come
    // only from the per-frame phase.
    harness.Step(1, 0.001f);
    EXPECT_TRUE(Near(follower->transform()->position(), {6, 0, 0}));
}

TEST_F(SceneUtilitiesTest, InstantiateAndDestroyOnlyInPlay) {
    engine::GameObject* original = engine::GameObject::Create("Original");
    engine::Transform* parent = engine::GameObject::Create("Parent")->transform();
    engine::Application::SetIsPlaying(false);
    EXPECT_EQ(GameObjectExtensions::InstantiateObject(original, parent), nullptr);
    GameObjectExtensions::DestroyObject(original);
    // Destruction takes effect at the end of a frame, so a step is needed before survival proves
    // that the call did nothing outside play.
    harness.Step();
    EXPECT_TRUE(engine::IsLive(original));

    engine::Application::SetIsPlaying(true);
    engine::GameObject* copy = GameObjectExtensions::InstantiateObject(original, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent);
    // Taken before the destroy, because the raw pointer must not be used to ask whether the object
    // is gone.
    engine::Ref<engine::GameObject> ref(original);
    GameObjectExtensions::DestroyObject(original);
    EXPECT_TRUE(ref);  // at the end of the frame
    harness.Step();
    EXPECT_FALSE(ref);
}

TEST_F(SceneUtilitiesTest, PositionsMoveBetweenCamerasAtTheSameDepth) {
    engine::Camera* source = AddCamera("Source", "Untagged", 0);
    engine::Camera* target = AddCamera("Target", "Untagged", 0);
    target->transform()->SetPosition({10, 0, 0});
    // The point keeps its place relative to the camera. Both cameras face the same way and the
    // target stands 10 units along x, so (1, 2, 5) becomes (11, 2, 5) with the depth of 5
    // unchanged.
    const glm::vec3 moved = Utilities::ConvertPosBetweenCameras(source, target, glm::vec3(1, 2, 5));
    EXPECT_TRUE(Near(moved, {11, 2, 5}));
    engine::Transform* point = engine::GameObject::Create("Point")->transform();
    point->SetPosition({-1, 0, 3});
    // The transform form uses the position of the object: -1 + 10 = 9.
    EXPECT_TRUE(Near(Utilities::ConvertPosBetweenCameras(source, target, point), {9, 0, 3}));
}

TEST(Utilities, ProportionAndAdvertisingId) {
    // 2 x 10 / 5 = 4, so 4 stands to 10 as 2 stands to 5.
    EXPECT_DOUBLE_EQ(Utilities::Proportion(2, 10, 5), 4);
    EXPECT_EQ(Utilities::GetAdvertisingId(), "");  // no Android runtime here
}

}  // namespace
