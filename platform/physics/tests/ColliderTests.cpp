// Collider shapes in world space, their settings, attached bodies and copies.
#include "platform/physics/Collider.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

// Measures the length of the difference, so 1e-4 bounds the whole distance and not each axis on
// its own. A NaN in the actual value fails too, because no comparison with NaN holds. The
// components are printed since the macro alone would show only the distance.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.f, 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

// All expected values come from one parent at z 10 with scale 2, whose child stands at local x 1.
// Every collider sits on that child, so each one inherits the same scale and, once it is set, the
// same rotation.
TEST(Collider, BoundsFollowCentreSizeScaleAndRotation) {
    testing::Harness h;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({0, 0, 10});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* go = GameObject::Create("Shape", parent->transform());
    go->transform()->SetLocalPosition({1, 0, 0});

    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 1, 0});
    box->SetSize({1, 2, 4});
    // Centre and local position add before the parent applies: (1, 0, 0) + (0, 1, 0) = (1, 1, 0),
    // doubled to (2, 2, 0), then shifted by z 10 to (2, 2, 10). The size only doubles.
    ExpectNear(box->bounds().center, {2, 2, 10});
    ExpectNear(box->bounds().size(), {2, 4, 8});
    go->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    {
        SCOPED_TRACE("a quarter turn about Y swaps X and Z");
        ExpectNear(box->bounds().size(), {8, 4, 2});
    }

    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(0.75f);
    // Radius 0.75 gives a diameter of 1.5, doubled by the scale to 3. The quarter turn already on
    // the object leaves a sphere's bounds alone.
    ExpectNear(sphere->bounds().size(), glm::vec3(3.f));

    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);  // local X, turned onto world -Z
    capsule->SetHeight(3.f);
    capsule->SetRadius(0.25f);
    // The height includes the round caps: 3 doubled is 6 along Z, where adding the caps on top
    // would give 7. Across, the diameter 0.5 doubles to 1.
    ExpectNear(capsule->bounds().size(), {1, 1, 6});

    // A collider that takes no part has empty bounds. The box is switched off by itself, while the
    // sphere stays enabled and loses its bounds through its inactive object.
    box->SetEnabled(false);
    ExpectNear(box->bounds().size(), glm::vec3(0.f));
    sphere->gameObject()->SetActive(false);
    ExpectNear(sphere->bounds().size(), glm::vec3(0.f));
}

TEST(Collider, BadShapeValuesAreRefusedWithAnError) {
    testing::Harness h;
    Debug::SetEchoToStderr(false);
    int errors = 0;
    // The handler writes to a local by reference, so it has to be unsubscribed before the test
    // returns. Echo is off meanwhile to keep the expected errors out of the test output.
    auto sub = Debug::logMessageReceived().Subscribe([&](const std::string&, const std::string&, LogType type) {
        if (type == LogType::Error) ++errors;
    });
    GameObject* go = GameObject::Create("Shape");
    auto* box = go->AddComponent<BoxCollider>();
    auto* sphere = go->AddComponent<SphereCollider>();
    auto* capsule = go->AddComponent<CapsuleCollider>();
    box->SetSize({1, -1, 1});
    box->SetSize({NAN, 1, 1});
    sphere->SetRadius(-0.1f);
    capsule->SetHeight(NAN);
    capsule->SetRadius(-1.f);
    capsule->SetDirection(3);
    Debug::logMessageReceived().Unsubscribe(sub);
    Debug::SetEchoToStderr(true);
    // One error for each of the six refused calls. No valid value was set before them, so the
    // getters below must still return what a new component starts with.
    EXPECT_EQ(errors, 6);
    EXPECT_EQ(box->size(), glm::vec3(1.f));
    EXPECT_EQ(sphere->radius(), 0.5f);
    EXPECT_EQ(capsule->height(), 2.f);
    EXPECT_EQ(capsule->radius(), 0.5f);
    EXPECT_EQ(capsule->direction(), 1);
}

// A collider of kind T at z 20 with its centre at y 1 is given a centre that is not finite:
// refused with an error naming the kind, and it is still met where it stood by a query.
template <typename T>
void ExpectCentreRefused(const char* kind, const glm::vec3& bad) {
    SCOPED_TRACE(std::string(kind) + " " + std::to_string(bad.x) + " " + std::to_string(bad.y) + " " +
                 std::to_string(bad.z));
    GameObject* go = GameObject::Create("Shape");
    go->transform()->SetPosition({0, 0, 20});
    T* collider = go->AddComponent<T>();
    collider->SetCenter({0, 1, 0});
    // Asked before the refusal as a baseline for the same query below. Exact equality with a
    // single pointer also requires that no collider from an earlier call is left at this spot.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 20}, 0.1f), std::vector<Collider*>{collider});
    {
        testing::LogCapture log;
        collider->SetCenter(bad);
        const std::vector<std::string> errors = log.Errors();
        // An assertion, because the first element is read next. It returns from this helper only,
        // so the calling test goes on with the next kind.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(kind), std::string::npos) << errors[0];
    }
    EXPECT_EQ(collider->center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 20}, 0.1f), std::vector<Collider*>{collider});
    ExpectNear(collider->bounds().center, {0, 1, 20});
    // The next call places its collider at the same point under the same harness, so this one has
    // to go at once.
    DestroyImmediate(go);
}

TEST(Collider, ACentreThatIsNotFiniteIsRefusedByEveryKind) {
    testing::Harness h;
    // Each vector spoils a different axis with a different value, so a check that looked at one
    // component only, or only for NaN, would let one of them through.
    for (const glm::vec3 bad : {glm::vec3(NAN, 0, 0), glm::vec3(0, INFINITY, 0), glm::vec3(0, 0, -INFINITY)}) {
        ExpectCentreRefused<BoxCollider>("BoxCollider", bad);
        ExpectCentreRefused<SphereCollider>("SphereCollider", bad);
        ExpectCentreRefused<CapsuleCollider>("CapsuleCollider", bad);
    }
}

TEST(Collider, AttachedBodyAndMaterials) {
    testing::Harness h;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* collider = child->AddComponent<SphereCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* body = root->AddComponent<Rigidbody>();
    // The body sits on the parent, so the lookup climbs from the collider's own object. Adding a
    // body later changes the answer without touching the collider.
    EXPECT_EQ(collider->attachedRigidbody(), body);
    auto* own = child->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), own) << "the nearest body wins";

    auto shared = std::make_shared<PhysicMaterial>();
    shared->bounciness = 0.25f;
    auto* other = root->AddComponent<BoxCollider>();
    collider->SetSharedMaterial(shared);
    other->SetSharedMaterial(shared);
    // Both colliders hold the same material until this call, which gives this collider its own
    // copy. Writing 1 to it must therefore leave the other collider at 0.25.
    PhysicMaterial* mine = collider->material();
    mine->bounciness = 1.f;
    EXPECT_EQ(other->sharedMaterial()->bounciness, 0.25f) << "material() copies before it is changed";
    EXPECT_EQ(collider->material(), mine) << "and keeps the copy";
}

// The settings differ from those of a new component, such as direction 2 instead of 1, so a copy
// that merely added fresh components would fail.
TEST(Collider, InstantiateCopiesCollidersAndBodies) {
    testing::Harness h;
    GameObject* original = GameObject::Create("Bullet");
    auto* box = original->AddComponent<BoxCollider>();
    box->SetSize({0.2f, 0.3f, 0.4f});
    box->SetCenter({0, 0.5f, 0});
    box->SetIsTrigger(true);
    auto* capsule = original->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetEnabled(false);
    auto* body = original->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX);

    GameObject* copy = Instantiate(original);
    auto* copiedBox = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(copiedBox->size(), box->size());
    EXPECT_EQ(copiedBox->center(), box->center());
    EXPECT_TRUE(copiedBox->isTrigger());
    ASSERT_NE(copy->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider>()->direction(), 2);
    EXPECT_FALSE(copy->GetComponent<CapsuleCollider>()->enabled());
    ASSERT_NE(copy->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezePositionX);
    // The copied box must find the body on its own object, not the one on the original it was
    // copied from.
    EXPECT_EQ(copiedBox->attachedRigidbody(), copy->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace engine
