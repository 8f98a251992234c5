/*
 * Checks the path of a single hop on a rigidbody at its middle and at its landing.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/PhysicsTweens.h"

namespace tween {
namespace {

TEST(PhysicsTweens, ABodyJumpsThroughMovePosition) {
    engine::testing::Harness h;
    engine::GameObject* go = engine::GameObject::Create("Coin");
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the simulation adds no motion of its own to the tween's.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    DOJump(body, {0, 0, 4}, 1.f, 1, 1.f).SetEase(Ease::Linear);
    h.Step(4, 0.125f);
    // Half way, the hop is at its peak, 4 * 0.5 * 0.5 * 1 = 1, and z has covered 2 of 4.
    EXPECT_NEAR(body->position().y, 1.f, 1e-4f);
    EXPECT_NEAR(body->position().z, 2.f, 1e-4f);
    h.Step(4, 0.125f);
    EXPECT_NEAR(body->position().y, 0.f, 1e-4f);
    EXPECT_NEAR(body->position().z, 4.f, 1e-4f);
}

}  // namespace
}  // namespace tween
