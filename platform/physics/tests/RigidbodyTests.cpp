// The fixed step's motion of bodies: gravity, force modes, drag, constraints, explosions.
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

// At this step fifty steps make one second, and the expected motions below are written as
// multiples of it.
constexpr float kBodyStep = 0.02f;

// Sets the transform before adding the component, so the start position is already in place when
// the body is added. Every test builds its Harness before calling this.
Rigidbody* Body(const glm::vec3& position = glm::vec3(0.f)) {
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition(position);
    return go->AddComponent<Rigidbody>();
}

// Compares by the length of the difference, so one tolerance covers all three axes together. A NaN
// component fails the check too, because a NaN distance is never within the tolerance.
void ExpectNearWithin(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::length(actual - expected), 0.f, tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Rigidbody, GravityPullsDynamicBodiesAndLeavesKinematicOnesAlone) {
    testing::Harness h;
    Rigidbody* falling = Body();
    Rigidbody* kinematic = Body({5, 0, 0});
    kinematic->SetIsKinematic(true);
    Rigidbody* floating = Body({10, 0, 0});
    floating->SetUseGravity(false);

    // The sum 1 + 2 + ... + 50 is 1275, so the fall comes to about 5.00 units, not the 4.905 of
    // the continuous formula. The tolerance of 1e-3 is tight enough to tell the two apart and
    // still allows for rounding over fifty additions.
    h.Step(50, kBodyStep);  // one second
    ExpectNearWithin(falling->velocity(), {0, -9.81f, 0}, 1e-3f);
    // Velocity first, then position, each step: y = -g dt^2 (1 + 2 + ... + 50).
    EXPECT_NEAR(falling->position().y, -9.81f * kBodyStep * kBodyStep * 50 * 51 / 2, 1e-3f);
    ExpectNearWithin(kinematic->position(), {5, 0, 0});
    ExpectNearWithin(floating->position(), {10, 0, 0});

    // Z velocity is still zero here, so pointing gravity along Z isolates what one step adds: 1 *
    // 0.02 for the falling body and nothing for the floating one. It also shows that a changed
    // gravity applies to bodies that already exist.
    Physics::SetGravity({0, 0, 1});
    h.Step(1, kBodyStep);
    EXPECT_NEAR(floating->velocity().z, 0.f, 1e-6f);
    EXPECT_NEAR(falling->velocity().z, kBodyStep, 1e-6f);
}

// A body kept kinematic for a while, on an active object or a hidden one, moves again from the
// step after it is made dynamic.
TEST(Rigidbody, AKinematicBodyMadeDynamicAgainFallsFromTheNextStep) {
    for (const bool hiddenMeanwhile : {false, true}) {
        SCOPED_TRACE(hiddenMeanwhile ? "hidden while kinematic" : "shown throughout");
        testing::Harness h;
        Rigidbody* body = Body();
        body->SetIsKinematic(true);
        h.Step(5, kBodyStep);
        if (hiddenMeanwhile) body->gameObject()->SetActive(false);
        h.Step(5, kBodyStep);
        ExpectNearWithin(body->position(), glm::vec3(0.f));
        // In the hidden pass this call is made on an inactive object, so the change has to survive
        // until the object is activated again.
        body->SetIsKinematic(false);
        if (hiddenMeanwhile) {
            h.Step(2, kBodyStep);
            ExpectNearWithin(body->position(), glm::vec3(0.f));  // an inactive body stays put
            body->gameObject()->SetActive(true);
        }
        h.Step(1, kBodyStep);
        // One step from rest gives y = -9.81 * 0.02 * 0.02, about -0.0039. A larger drop would
        // mean gravity had been building up during the kinematic or hidden steps.
        EXPECT_NEAR(body->position().y, -9.81f * kBodyStep * kBodyStep, 1e-5f);
        body->SetIsKinematic(true);
        h.Step(3, kBodyStep);
        EXPECT_NEAR(body->position().y, -9.81f * kBodyStep * kBodyStep, 1e-5f);
        body->SetIsKinematic(false);  // SetIsKinematic clears what was pending, not the velocity
        h.Step(1, kBodyStep);
        // Call the first drop d. With the velocity kept, this step moves the body by 2d, for 3d in
        // total; had the velocity been cleared it would move by d and stop at 2d. The strict bound
        // at 2d therefore separates the two.
        EXPECT_LT(body->position().y, -9.81f * kBodyStep * kBodyStep * 2);
    }
}

TEST(Rigidbody, ForceModesChangeVelocityByMassAndTime) {
    struct Case {
        ForceMode mode;
        float beforeStep;  // velocity right after AddForce
        float afterStep;
    };
    // Mass 2, a push of 10 along Z, no gravity, one 0.02 s step.
    const Case cases[] = {
        {ForceMode::Force, 0.f, 10.f / 2 * kBodyStep},
        {ForceMode::Acceleration, 0.f, 10.f * kBodyStep},
        {ForceMode::Impulse, 5.f, 5.f},
        {ForceMode::VelocityChange, 10.f, 10.f},
    };
    // Force gives 10 / 2 * 0.02 = 0.1 and Acceleration, which ignores mass, 0.2, both only once
    // the step runs. Impulse gives 10 / 2 = 5 and VelocityChange 10 at once, and the step adds
    // nothing more to them.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        testing::Harness h;
        Rigidbody* body = Body();
        body->SetUseGravity(false);
        body->SetMass(2.f);
        body->AddForce({0, 0, 10}, c.mode);
        EXPECT_NEAR(body->velocity().z, c.beforeStep, 1e-6f);
        h.Step(1, kBodyStep);
        EXPECT_NEAR(body->velocity().z, c.afterStep, 1e-6f);
        // The step moves the body with the already updated velocity, so even a Force shows in the
        // position of the same step: 0.1 * 0.02 = 0.002.
        EXPECT_NEAR(body->position().z, c.afterStep * kBodyStep, 1e-6f);
        h.Step(1, kBodyStep);
        EXPECT_NEAR(body->velocity().z, c.afterStep, 1e-6f) << "a force lasts one step";

        Rigidbody* kinematic = Body();
        kinematic->SetIsKinematic(true);
        kinematic->AddForce({0, 0, 10}, c.mode);
        kinematic->AddTorque({0, 10, 0}, c.mode);
        // The step is needed before checking, since a Force or Acceleration wrongly kept for a
        // kinematic body would only show then.
        h.Step(1, kBodyStep);
        ExpectNearWithin(kinematic->velocity(), glm::vec3(0.f));
        ExpectNearWithin(kinematic->angularVelocity(), glm::vec3(0.f));
    }
}

TEST(Rigidbody, DragConstraintsAndSpin) {
    testing::Harness h;
    Rigidbody* body = Body();
    body->SetUseGravity(false);
    body->SetDrag(5.f);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
    // The constraints are already set, and the velocity is read back before any step, so the
    // frozen axes must be dropped by the setter itself.
    body->SetVelocity({3, 3, 3});
    {
        SCOPED_TRACE("frozen axes lose their velocity");
        ExpectNearWithin(body->velocity(), {0, 0, 3});
    }
    h.Step(1, kBodyStep);
    // Drag divides the velocity: 3 / (1 + 5 * 0.02) is about 2.727, where multiplying by 1 - 0.1
    // would give 2.7.
    EXPECT_NEAR(body->velocity().z, 3.f / (1.f + 5.f * kBodyStep), 1e-5f);
    EXPECT_EQ(body->position().x, 0.f);
    EXPECT_EQ(body->position().y, 0.f);

    body->SetDrag(0.f);
    // Angular drag is not zero by default, and any left over would make the turn fall short of 90
    // degrees.
    body->SetAngularDrag(0.f);
    body->SetConstraints(RigidbodyConstraints::None);
    // 25 steps last half a second, so the rate is pi radians per second. A quarter turn about +Y
    // carries forward from +Z to +X.
    body->SetAngularVelocity({0, glm::radians(90.f) / (25 * kBodyStep), 0});  // a quarter turn in 25 steps
    h.Step(25, kBodyStep);
    ExpectNearWithin(body->transform()->forward(), {1, 0, 0}, 1e-3f);
    // Freezing clears the spin that is still running at once, with no step in between.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    ExpectNearWithin(body->angularVelocity(), glm::vec3(0.f));
}

TEST(Rigidbody, ExplosionPushesBodiesAwayWithFalloff) {
    struct Case {
        glm::vec3 position;
        float radius, upwards;
        glm::vec3 velocity;  // after an impulse of 10 on mass 1 from the origin
    };
    // The push scales with 1 - distance / radius: at 1 of 5 it is 10 * 0.8 = 8, at 2.5 it is 5, at
    // 4 it is 2. In the lifted case the direction is taken from a centre lowered by 3, giving (3,
    // 3, 0), while the distance stays 3, so the strength is 10 * 0.4 = 4.
    const Case cases[] = {
        {{1, 0, 0}, 5.f, 0.f, {8, 0, 0}},
        {{0, 0, 2.5f}, 5.f, 0.f, {0, 0, 5}},
        {{0, 0, -4}, 5.f, 0.f, {0, 0, -2}},
        {{6, 0, 0}, 5.f, 0.f, {0, 0, 0}},                                 // beyond the radius
        {{20, 0, 0}, 0.f, 0.f, {10, 0, 0}},                               // radius 0: full force at any distance
        {{3, 0, 0}, 5.f, 3.f, glm::normalize(glm::vec3(3, 3, 0)) * 4.f},  // lifted, falloff by the true distance
    };
    for (const Case& c : cases) {
        // The sum of x and z differs for each case, which is enough to label it.
        SCOPED_TRACE(c.position.x + c.position.z);
        testing::Harness h;
        Rigidbody* body = Body(c.position);
        // An impulse acts at once, so the velocity is read without a step and gravity never enters
        // the result.
        body->AddExplosionForce(10.f, glm::vec3(0.f), c.radius, c.upwards, ForceMode::Impulse);
        ExpectNearWithin(body->velocity(), c.velocity);
    }
}

TEST(Rigidbody, BadValuesAreRefusedWithAnErrorAndKeepTheOldOnes) {
    testing::Harness h;
    // The errors below are expected, so they are kept off stderr until the echo is turned on again
    // at the end.
    Debug::SetEchoToStderr(false);
    int errors = 0;
    auto sub = Debug::logMessageReceived().Subscribe([&](const std::string&, const std::string&, LogType type) {
        if (type == LogType::Error) ++errors;
    });
    Rigidbody* body = Body();
    // Values other than the defaults show that a refused call keeps the old value and does not
    // reset it.
    body->SetMass(3.f);
    body->SetVelocity({1, 2, 3});
    body->SetMass(0.f);
    body->SetMass(NAN);
    body->SetDrag(-1.f);
    body->SetAngularDrag(INFINITY);
    body->SetVelocity({NAN, 0, 0});
    body->AddForce({INFINITY, 0, 0}, ForceMode::Impulse);
    body->AddExplosionForce(NAN, glm::vec3(0.f), 1.f);
    Debug::logMessageReceived().Unsubscribe(sub);
    Debug::SetEchoToStderr(true);
    // One error for each refused call: two masses, drag, angular drag, velocity, force and
    // explosion.
    EXPECT_EQ(errors, 7);
    EXPECT_EQ(body->mass(), 3.f);
    EXPECT_EQ(body->drag(), 0.f);
    // Never set successfully in this test, so this is the default angular drag.
    EXPECT_EQ(body->angularDrag(), 0.05f);
    ExpectNearWithin(body->velocity(), {1, 2, 3});
}

// Every setter of the pose, the motion and the forces: a value that is not finite leaves the
// body's pose and motion as they were, through the next step too, and is named in an error.
TEST(Rigidbody, NonFiniteMotionAndPoseAreRefusedByEverySetter) {
    testing::Harness h;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the bad value
        // comes in as an argument.
        void (*apply)(Rigidbody&, float bad);
    };
    const Case cases[] = {
        {"SetVelocity",
         [](Rigidbody& b, float bad) {
             b.SetVelocity({0, bad, 0});
         }},
        {"SetAngularVelocity",
         [](Rigidbody& b, float bad) {
             b.SetAngularVelocity({bad, 0, 0});
         }},
        {"MovePosition",
         [](Rigidbody& b, float bad) {
             b.MovePosition({0, 0, bad});
         }},
        {"MoveRotation", [](Rigidbody& b, float bad) { b.MoveRotation(glm::quat(bad, 0, 0, 0)); }},
        {"MoveRotation", [](Rigidbody& b, float bad) { b.MoveRotation(glm::quat(1, 0, bad, 0)); }},
        {"AddForce",
         [](Rigidbody& b, float bad) {
             // Forces and torques are each tried in a mode that waits for the step and in one that
             // acts at once, so both paths have to refuse the value.
             b.AddForce({bad, 0, 0}, ForceMode::Force);
         }},
        {"AddForce",
         [](Rigidbody& b, float bad) {
             b.AddForce({0, bad, 0}, ForceMode::VelocityChange);
         }},
        {"AddTorque",
         [](Rigidbody& b, float bad) {
             b.AddTorque({0, 0, bad}, ForceMode::Acceleration);
         }},
        {"AddTorque",
         [](Rigidbody& b, float bad) {
             b.AddTorque({bad, 0, 0}, ForceMode::Impulse);
         }},
        {"AddExplosionForce",
         [](Rigidbody& b, float bad) {
             b.AddExplosionForce(10.f, {bad, 0, 0}, 5.f);
         }},
        {"AddExplosionForce",
         [](Rigidbody& b, float bad) {
             b.AddExplosionForce(10.f, {0, 0, 1}, bad);
         }},
    };
    for (const Case& c : cases)
        for (const float bad : {NAN, INFINITY, -INFINITY}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            Rigidbody* body = Body({1, 2, 3});
            body->SetUseGravity(false);
            body->SetVelocity({0, 0, 1});
            const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
            // A valid turn is requested before the bad call and checked after the step, so a
            // refused call must not discard it either.
            body->MoveRotation(turn);
            {
                // The capture spans just the bad call, so the single error counted is the one that
                // call logged.
                testing::LogCapture log;
                c.apply(*body, bad);
                EXPECT_EQ(log.Errors().size(), 1u);
            }
            h.Step(1, kBodyStep);
            // The body still moves by its old velocity, from z = 3 to 3.02, so refusing a value
            // must not stop it.
            ExpectNearWithin(body->position(), {1, 2, 3 + kBodyStep});
            ExpectNearWithin(body->velocity(), {0, 0, 1});
            ExpectNearWithin(body->angularVelocity(), glm::vec3(0.f));
            // A quaternion and its negation are the same rotation, so the sign of the dot product
            // is ignored.
            EXPECT_NEAR(std::abs(glm::dot(body->rotation(), turn)), 1.f, 1e-6f);
            // The Harness is shared by all the cases, so each body is removed before the next is
            // made at the same place.
            DestroyImmediate(body->gameObject());
        }
}

}  // namespace
}  // namespace engine
