// Scene queries: casts and overlaps against every shape, masks, triggers, buffers and bad input.
#include "platform/physics/Physics.h"

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/tests/RunOnce.h"

namespace engine {
namespace {

const glm::vec3 kForward(0.f, 0.f, 1.f);

GameObject* Place(const std::string& name, const glm::vec3& position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    return go;
}

BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.f),
                 int layer = 0) {
    auto* box = Place(name, position, layer)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

SphereCollider* Sphere(const std::string& name, const glm::vec3& position, float radius, int layer = 0) {
    auto* sphere = Place(name, position, layer)->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
}

// Counts error lines while alive.
struct ErrorCounter {
    // The handler captures this, so the counter has to stay at one address while subscribed. The
    // destructor unsubscribes before the members go and turns the echo back on.
    ErrorCounter() {
        Debug::SetEchoToStderr(false);
        id = Debug::logMessageReceived().Subscribe([this](const std::string&, const std::string&, LogType type) {
            if (type == LogType::Error) ++errors;
        });
    }
    ~ErrorCounter() {
        Debug::logMessageReceived().Unsubscribe(id);
        Debug::SetEchoToStderr(true);
    }
    int errors = 0;
    // The operand of decltype is never evaluated, so this takes the type of the subscription
    // handle without subscribing anything.
    decltype(Debug::logMessageReceived().Subscribe(nullptr)) id{};
};

// A bullet's cast along +Z through a lane holding a trigger, a collider on another layer and
// two targets, with the mask and trigger handling varied.
struct LaneCase {
    const char* label;
    int mask;
    QueryTriggerInteraction triggers;
    // Matters only for rows that use UseGlobal; the others set the opposite value in places to
    // show that it is ignored.
    bool globalHitsTriggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    // How far the sphere's centre travels before contact, not the distance to the surface. It is
    // not read for rows that expect no hit.
    float distance;
};

// Expected distances are front face minus the cast radius of 0.15. The target at z 8 has its face
// at 7.5, giving 7.35; the trigger at z 3 gives 2.5 - 0.15 = 2.35; the sphere at z 5 with radius
// 0.5 gives 4.35. Limits of 7.3 and 7.4 therefore fall just short of the target and just past it.
TEST(Physics, SphereCastAlongZHitsTheNearestColliderOnTheMask) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int collectible = LayerMask::NameToLayer("Collectible");
    const int character = LayerMask::NameToLayer("Character");
    const int defaultMask = LayerMask::GetMask("Default");
    const LaneCase cases[] = {
        {"every layer, triggers ignored", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, Physics::kInfinity,
         "OtherLayer", 4.35f},
        {"default layer only", defaultMask, QueryTriggerInteraction::Ignore, true, Physics::kInfinity, "Target", 7.35f},
        {"triggers asked for", defaultMask | (1 << collectible), QueryTriggerInteraction::Collide, false,
         Physics::kInfinity, "Trigger", 2.35f},
        {"global setting hits triggers", defaultMask | (1 << collectible), QueryTriggerInteraction::UseGlobal, true,
         Physics::kInfinity, "Trigger", 2.35f},
        {"global setting skips triggers", defaultMask | (1 << collectible), QueryTriggerInteraction::UseGlobal, false,
         Physics::kInfinity, "Target", 7.35f},
        {"nothing on the mask", 1 << ground, QueryTriggerInteraction::Collide, true, Physics::kInfinity, nullptr, 0.f},
        {"target beyond the distance", defaultMask, QueryTriggerInteraction::Ignore, true, 7.3f, nullptr, 0.f},
        {"target just within the distance", defaultMask, QueryTriggerInteraction::Ignore, true, 7.4f, "Target", 7.35f},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A harness for each case, so neither colliders nor the global trigger setting carry over
        // to the next row.
        testing::Harness h;
        // Stands behind the origin on the default layer, so a cast that also looked backwards
        // would meet it.
        Box("Behind", {0, 0, -5});
        Box("Trigger", {0, 0, 3}, glm::vec3(1.f), collectible)->SetIsTrigger(true);
        Sphere("OtherLayer", {0, 0, 5}, 0.5f, character);
        Box("Target", {0, 0, 8});
        // On the same layer as the target and also in the path, so the query has to choose the
        // nearer one.
        Box("Far", {0, 0, 12});
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);

        RaycastHit hit;
        const bool found = Physics::SphereCast({0, 0, 0}, 0.15f, kForward, hit, c.maxDistance, c.mask, c.triggers);
        // Stops on a mismatch, because the lines below dereference the collider of the hit.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
        // The hit point lies on the surface, one radius ahead of the sphere's centre: 7.35 + 0.15
        // = 7.5 for the target.
        EXPECT_NEAR(hit.point.z, c.distance + 0.15f, 1e-4f);
    }
}

// Casts against each shape where the answer is known in closed form.
struct ShapeCase {
    const char* label;
    float radius;  // 0: a ray
    glm::vec3 origin;
    float distance;  // < 0: no hit
    glm::vec3 normal;
};

TEST(Physics, CastsMeetEveryShapeWhereGeometrySaysTheyShould) {
    // The sphere of radius 0.2 has its centre 0.1 outside the side face, so it touches the edge
    // while still sqrt(0.2² - 0.1²) = sqrt(0.03), about 0.173, short of the front face. That face
    // is at z 39, 4 from the origin, which makes about 3.827.
    const float edge = 4.f - std::sqrt(0.03f);  // see the rounded-edge case below
    // The turned box reaches sqrt(2) towards the ray, and its faces recede at 45 degrees, so a ray
    // 0.1 to the side travels 0.1 further: about 8.686. The upright capsule starts at 19.5, 4.5
    // from z 15. The scaled sphere has radius 1 and starts at 29, so 4 - 0.25 = 3.75 from z 25.
    // The lying capsule's height of 4 includes its caps, so it starts at 48, 3 from z 45.
    const ShapeCase cases[] = {
        // Box of size 2 at z = 10 turned 45 degrees about Y: a ray just left of its front edge.
        {"ray on a turned box's face", 0.f, {-0.1f, 0, 0}, 10.f - std::sqrt(2.f) + 0.1f, {-0.7071f, 0, -0.7071f}},
        // Same box, sphere cast offset to pass its corner at 1.1 m off-axis: clear miss.
        {"sphere passing wide of the turned box", 0.2f, {2.f, 0, 0}, -1.f, {}},
        // Upright capsule at z = 20, radius 0.5: the side faces the cast.
        {"ray on a capsule's side", 0.f, {0, 0, 15}, 4.5f, {0, 0, -1}},
        // Scaled sphere (radius 0.5, scale 2) at z = 30.
        {"sphere cast on a scaled sphere", 0.25f, {0, 0, 25}, 3.75f, {0, 0, -1}},
        // Axis-aligned box of size 2 at z = 40; a sphere of 0.2 passing 0.1 beyond its side face
        // only touches the rounded edge.
        {"sphere grazing a box edge", 0.2f, {1.1f, 0, 35}, edge, glm::normalize(glm::vec3(0.1f, 0, -std::sqrt(0.03f)))},
        // Capsule lying along Z at z = 50 (height 4): the cast meets its end cap.
        {"ray on a capsule's end", 0.f, {0, 0, 45}, 3.f, {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // All five shapes stand in the scene for every case. The origins and the limit of 9 keep
        // them apart: a cast from z 15 ends at 24, past the turned box and short of the scaled
        // sphere.
        testing::Harness h;
        auto* turned = Box("Turned", {0, 0, 10}, glm::vec3(2.f));
        turned->transform()->SetRotation(glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)));
        auto* upright = Place("Upright", {0, 0, 20})->AddComponent<CapsuleCollider>();
        upright->SetRadius(0.5f);
        auto* scaled = Sphere("Scaled", {0, 0, 30}, 0.5f);
        scaled->transform()->SetLocalScale(glm::vec3(2.f));
        Box("Square", {0, 0, 40}, glm::vec3(2.f));
        auto* lying = Place("Lying", {0, 0, 50})->AddComponent<CapsuleCollider>();
        lying->SetDirection(2);
        lying->SetHeight(4.f);
        lying->SetRadius(0.5f);

        RaycastHit hit;
        const bool found = c.radius > 0.f ? Physics::SphereCast(c.origin, c.radius, kForward, hit, 9.f)
                                          : Physics::Raycast(c.origin, kForward, hit, 9.f);
        ASSERT_EQ(found, c.distance >= 0.f);
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 2e-3f);
        // Stepping back from the contact along the normal by the radius must give the swept
        // centre. In the grazing case the centre is (1.1, 0, 38.827) and the normal times 0.2 is
        // (0.1, 0, -0.173), so the point is (1, 0, 39), exactly on the edge. For a ray the last
        // term vanishes.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + kForward * hit.distance) + hit.normal * c.radius), 0.f, 2e-3f)
            << "the point lies where the swept sphere touches the surface";
    }
}

// The first box spans -1 to 1 on each axis and so contains the start of every forward cast.
// Queries for one hit pass over it and report the box ahead, while the query for all hits lists it
// first.
TEST(Physics, CastsStartingInsideAColliderSkipItUnlessAllHitsAreAsked) {
    testing::Harness h;
    Box("Around", {0, 0, 0}, glm::vec3(2.f));
    Box("Ahead", {0, 0, 5});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, kForward, hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
    ASSERT_TRUE(Physics::SphereCast(Ray{{0, 0, 0}, kForward}, 0.3f, hit));
    // The near face is at 4.5, less the radius 0.3. The ray back from z 9 meets the far face at
    // 5.5 instead, 3.5 away.
    EXPECT_NEAR(hit.distance, 4.2f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 9}, -kForward}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);

    const auto all = Physics::SphereCastAll({0, 0, 0}, 0.3f, kForward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Around");
    // A collider that is already overlapped at the start has no contact to compute, so it gets
    // fixed values: distance 0, a zero point and a normal against the cast. That is why these
    // compare exactly, unlike the real contact below.
    EXPECT_EQ(all[0].distance, 0.f);
    EXPECT_EQ(all[0].point, glm::vec3(0.f));
    EXPECT_EQ(all[0].normal, -kForward);
    EXPECT_EQ(all[1].collider->name(), "Ahead");
    EXPECT_NEAR(all[1].distance, 4.2f, 1e-4f);
}

TEST(Physics, SphereCastNonAllocKeepsTheNearestHitsInOrder) {
    testing::Harness h;
    // Created farthest first, so the order of creation is the reverse of the order along the cast,
    // and a buffer filled as colliders are found would fail.
    for (int i = 5; i >= 1; --i) Box("Box" + std::to_string(i), {0, 0, 4.f * i});

    std::array<RaycastHit, 3> buffer{};
    // Five boxes lie in the path and the span has room for two. The nearest two must be kept, not
    // the first two met, and the third element shows that the span's end is respected.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.1f, kForward, std::span(buffer).first(2)), 2);
    EXPECT_EQ(buffer[0].collider->name(), "Box1");
    EXPECT_EQ(buffer[1].collider->name(), "Box2");
    EXPECT_EQ(buffer[2].collider, nullptr) << "nothing is written past the span";
    // Here the distance is the limit and not the room: contacts are at 3.4, 7.4 and 11.4, and only
    // the first two are within 9.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.1f, kForward, buffer, 9.f), 2) << "only two lie within 9 m";
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.1f, kForward, std::span<RaycastHit>()), 0);
    // Cast the other way, meeting the colliders farthest first.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 24}, 0.1f, -kForward, std::span(buffer).first(2)), 2);
    EXPECT_EQ(buffer[0].collider->name(), "Box5");
    EXPECT_EQ(buffer[1].collider->name(), "Box4");
    // The box at z 16 shows its far face, at 16.5, to a cast coming from z 24, so the distance is
    // again 7.4.
    EXPECT_NEAR(buffer[1].distance, 24.f - 16.5f - 0.1f, 1e-4f);
}

TEST(Physics, OverlapSphereNonAllocReportsTheCountAndTruncatesSafely) {
    // The counts lie on both sides of the 64 places offered, including one below, exactly full and
    // one above.
    for (int placed : {0, 10, 63, 64, 65, 100}) {
        SCOPED_TRACE(placed);
        testing::Harness h;
        for (int i = 0; i < placed; ++i) {
            // Appended, not "S" + to_string: GCC 12 warns falsely of overlapping copies (-Wrestrict) on that form.
            std::string name = "S";
            name += std::to_string(i);
            // A circle of radius 2 with small spheres keeps all of them within the query radius of
            // 3, however many there are.
            Sphere(name, {std::cos(i * 0.7f) * 2.f, 0.f, std::sin(i * 0.7f) * 2.f}, 0.1f);
        }
        // Its nearest point is 8.5 from the centre, so it must be neither returned nor counted.
        Sphere("Outside", {0, 0, 9}, 0.5f);

        std::array<Collider*, 65> storage{};
        // The marker fills the one element past the span. It is only compared and never
        // dereferenced.
        storage[64] = reinterpret_cast<Collider*>(&storage);  // a value the query must not touch
        const int count = Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.f, std::span(storage).first(64));
        // The result is the number written, not the number found: with 100 placed it is 64.
        EXPECT_EQ(count, std::min(placed, 64));
        EXPECT_EQ(storage[64], reinterpret_cast<Collider*>(&storage));
        std::set<Collider*> distinct(storage.begin(), storage.begin() + count);
        // A set drops repeats, so equal sizes mean that no collider was reported twice.
        EXPECT_EQ(static_cast<int>(distinct.size()), count);
        for (int i = 0; i < count; ++i) EXPECT_NE(storage[i]->name(), "Outside");

        EXPECT_EQ(static_cast<int>(Physics::OverlapSphere({0, 0, 0}, 3.f).size()), placed)
            << "the allocating query reaches every collider in the radius";
    }
}

// Each collider differs from the plain one in a single respect, so a name missing from or added to
// a result points to the rule that went wrong.
TEST(Physics, OverlapSphereHonoursMaskTriggersAndActivity) {
    testing::Harness h;
    Sphere("Plain", {0, 0, 0}, 0.5f);
    Sphere("Trigger", {0, 0, 0.5f}, 0.5f)->SetIsTrigger(true);
    Sphere("Disabled", {0, 0, 0}, 0.5f)->SetEnabled(false);
    Sphere("Inactive", {0, 0, 0}, 0.5f)->gameObject()->SetActive(false);
    Sphere("Ground", {0, 0, 0}, 0.5f, LayerMask::NameToLayer("Ground"));

    auto names = [](const std::vector<Collider*>& found) {
        std::set<std::string> result;
        for (Collider* c : found) result.insert(c->name());
        return result;
    };
    // With neither mask nor trigger handling given, every layer counts and the global setting
    // decides about triggers; it is on in a new harness. The disabled and the inactive collider
    // stay out whatever is asked.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f)), (std::set<std::string>{"Plain", "Trigger", "Ground"}));
    EXPECT_EQ(
        names(Physics::OverlapSphere({0, 0, 0}, 1.f, LayerMask::GetMask("Default"), QueryTriggerInteraction::Ignore)),
        (std::set<std::string>{"Plain"}));
    Physics::SetQueriesHitTriggers(false);
    // The trigger argument is left out here, so only the changed global setting can remove the
    // trigger.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f, LayerMask::GetMask("Default"))),
              (std::set<std::string>{"Plain"}));

    // Destroyed colliders are gone at once and stay gone once freed at the end of the frame.
    Physics::SetQueriesHitTriggers(true);
    // Exactly one collider is on this layer, so index 0 is sure to be it. Its object is destroyed
    // at once, and the next query must already miss it without a frame in between.
    DestroyImmediate(Physics::OverlapSphere({0, 0, 0}, 1.f, LayerMask::GetMask("Ground"))[0]->gameObject());
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f)), (std::set<std::string>{"Plain", "Trigger"}));
    // Ignoring triggers leaves the plain sphere as the only result. Only the collider is
    // destroyed, and at the end of the frame, so the step has to run before the next query.
    Destroy(Physics::OverlapSphere({0, 0, 0}, 1.f, LayerMask::GetMask("Default"), QueryTriggerInteraction::Ignore)[0]);
    h.Step();
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.f)), (std::set<std::string>{"Trigger"}));
}

// The mover is asked about after each change of place, with a frame in between or without, so that
// a position remembered from an earlier query would be noticed.
TEST(Physics, QueriesFollowMovedCollidersAndLongOnes) {
    testing::Harness h;
    auto* box = Box("Mover", {0, 0, 10});
    Box("Road", {0, -0.5f, 200.f}, {6.f, 1.f, 400.f});  // one collider along the whole track
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 20.f, LayerMask::GetMask("Default")));

    // A small move within a phase is seen at once.
    box->transform()->SetPosition({0, 0, 12});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
    // The box now at z 12 has its near face at 11.5; the old position would give 9.5.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-4f);

    // So is a teleport.
    box->transform()->SetPosition({0, 0, 300});
    // The box has left the first 20 metres, so the old place must be empty as well as the new one,
    // at z 300, filled.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 20.f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 290}, kForward, hit, 20.f));
    EXPECT_EQ(hit.collider->name(), "Mover");
    box->transform()->SetPosition({0, 0, 150});
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 140}, kForward, hit, 20.f));
    EXPECT_EQ(hit.collider->name(), "Mover");

    // The road runs from z 0 to 400 with its top at y 0. The probes stand just inside both ends
    // and in between, so a collider found only near its centre would be missed at the others.
    for (float z : {0.5f, 123.f, 399.5f}) {
        SCOPED_TRACE(z);
        ASSERT_TRUE(Physics::Raycast({0, 5, z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider->name(), "Road");
        EXPECT_NEAR(hit.distance, 5.f, 1e-4f);
    }
    // One metre before the road begins, a ray without an end finds nothing, so the collider's
    // reach is not overestimated either.
    EXPECT_FALSE(Physics::Raycast({0, 5, -1.f}, {0, -1, 0}));
}

TEST(Physics, BadQueryInputIsLoggedAndHitsNothing) {
    testing::Harness h;
    // Stands where a valid cast would hit it, so an empty result comes from the refused input and
    // not from an empty scene.
    Box("Target", {0, 0, 5});
    ErrorCounter log;
    RaycastHit hit;
    std::array<Collider*, 4> colliders{};
    std::array<RaycastHit, 4> hits{};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, glm::vec3(0.f), hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.f, kForward, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.1f, glm::vec3(NAN, 0, 1), hit));
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.1f, kForward, NAN).empty());
    EXPECT_EQ(Physics::SphereCastNonAlloc({NAN, 0, 0}, 0.1f, kForward, hits), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, -2.f, colliders), 0);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, INFINITY}, 1.f).empty());
    // One error for each of the seven calls above, covering a direction of zero length, negative
    // radii, and origins, directions and distances that are not finite numbers.
    EXPECT_EQ(log.errors, 7);
    // A negative limit counts as a valid question with an empty answer, so the error count must
    // stay at seven.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, -1.f)) << "a negative distance finds nothing without an error";
    EXPECT_EQ(log.errors, 7);
}

// Every query kind, asked in an Update pass right after a query there and a change of the target
// collider, finds the target exactly when it takes part and meets the query at that moment.
TEST(Physics, EveryQuerySeesEveryChangeMadeEarlierInItsPhase) {
    const int defaultMask = LayerMask::GetMask("Default");
    const int ground = LayerMask::NameToLayer("Ground");
    using Finds = std::function<bool(const Collider*, QueryTriggerInteraction)>;
    const glm::vec3 origin(0.f);
    // Cast along +Z from the origin; the overlap sphere stands where the target meets them.
    const struct {
        const char* name;
        Finds finds;
    } queries[] = {
        {"Raycast",
         [&](const Collider*, QueryTriggerInteraction t) {
             // This form returns no hit, so it can only tell that something was met. The target is
             // the only collider in the scene, which makes that enough.
             return Physics::Raycast(origin, kForward, 50.f, defaultMask, t);
         }},
        {"Raycast with a hit",
         [&](const Collider* c, QueryTriggerInteraction t) {
             RaycastHit hit;
             return Physics::Raycast(origin, kForward, hit, 50.f, defaultMask, t) && hit.collider == c;
         }},
        {"Raycast without an end, down onto the target",
         [&](const Collider* c, QueryTriggerInteraction t) {
             RaycastHit hit;
             // Comes from above at z 10 with no limit, so it reaches the target from another side
             // than the casts along +Z.
             return Physics::Raycast({0, 20, 10}, {0, -1, 0}, hit, Physics::kInfinity, defaultMask, t) &&
                    hit.collider == c;
         }},
        {"Raycast along a ray",
         [&](const Collider* c, QueryTriggerInteraction t) {
             RaycastHit hit;
             return Physics::Raycast(Ray{origin, kForward}, hit, 50.f, defaultMask, t) && hit.collider == c;
         }},
        {"SphereCast",
         [&](const Collider* c, QueryTriggerInteraction t) {
             RaycastHit hit;
             return Physics::SphereCast(origin, 0.25f, kForward, hit, 50.f, defaultMask, t) && hit.collider == c;
         }},
        {"SphereCast along a ray",
         [&](const Collider* c, QueryTriggerInteraction t) {
             RaycastHit hit;
             return Physics::SphereCast(Ray{origin, kForward}, 0.25f, hit, 50.f, defaultMask, t) && hit.collider == c;
         }},
        {"SphereCastAll",
         [&](const Collider* c, QueryTriggerInteraction t) {
             const std::vector<RaycastHit> hits = Physics::SphereCastAll(origin, 0.25f, kForward, 50.f, defaultMask, t);
             // Demands exactly one hit, so a target reported twice, or once at its old and once at
             // its new place, fails too.
             return hits.size() == 1 && hits[0].collider == c;
         }},
        {"SphereCastNonAlloc",
         [&](const Collider* c, QueryTriggerInteraction t) {
             // The buffer has more room than the single expected hit needs, so a surplus one would
             // show in the count instead of being cut off.
             std::array<RaycastHit, 4> hits{};
             return Physics::SphereCastNonAlloc(origin, 0.25f, kForward, hits, 50.f, defaultMask, t) == 1 &&
                    hits[0].collider == c;
         }},
        {"OverlapSphere",
         [&](const Collider* c, QueryTriggerInteraction t) {
             const std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 10}, 1.f, defaultMask, t);
             return found.size() == 1 && found[0] == c;
         }},
        {"OverlapSphereNonAlloc",
         [&](const Collider* c, QueryTriggerInteraction t) {
             std::array<Collider*, 4> found{};
             return Physics::OverlapSphereNonAlloc({0, 0, 10}, 1.f, found, defaultMask, t) == 1 && found[0] == c;
         }},
    };

    // The target: a unit box at z = 10 under an active holder at the origin, unless set up
    // otherwise; "Elsewhere" is an active holder at z = 290 and "Off" an inactive one.
    struct Scene {
        // Filled anew for every combination of change, query and trigger handling. The box pointer
        // may be null or refer to a destroyed collider after some changes; the queries only
        // compare it.
        GameObject* holder;
        GameObject* elsewhere;
        GameObject* off;
        GameObject* target;
        BoxCollider* box;
    };
    using Step = std::function<void(Scene&)>;
    const Step nothing = [](Scene&) {};
    // The steps are built before any scene exists, so they name an object by pointer to member and
    // look it up when run. The inner lambda captures by copy because it outlives the parameters of
    // the outer one.
    const auto active = [](GameObject* Scene::*object, bool on) -> Step {
        return [=](Scene& s) { (s.*object)->SetActive(on); };
    };
    const auto at = [](GameObject* Scene::*object, glm::vec3 position) -> Step {
        return [=](Scene& s) { (s.*object)->transform()->SetPosition(position); };
    };
    // Holder and off both stand at the origin, so changing between them alters only whether the
    // target is active, not where it is.
    const auto under = [](GameObject* Scene::*parent) -> Step {
        return [=](Scene& s) { s.target->transform()->SetParent((s.*parent)->transform()); };
    };
    const auto enabled = [](bool on) -> Step { return [=](Scene& s) { s.box->SetEnabled(on); }; };
    const auto layer = [](int to) -> Step { return [=](Scene& s) { s.target->SetLayer(to); }; };
    const auto trigger = [](bool on) -> Step { return [=](Scene& s) { s.box->SetIsTrigger(on); }; };
    const auto centre = [](glm::vec3 to) -> Step { return [=](Scene& s) { s.box->SetCenter(to); }; };
    const auto size = [](glm::vec3 to) -> Step { return [=](Scene& s) { s.box->SetSize(to); }; };
    const auto body = [](bool on) -> Step {
        return [=](Scene& s) {
            // Kinematic, so the frames stepped around the query do not let the body move the
            // target away from where the casts look.
            if (on) s.target->AddComponent<Rigidbody>()->SetIsKinematic(true);
            else DestroyImmediate(s.target->GetComponent<Rigidbody>());
        };
    };
    enum class Trigger { No, After, Before };  // the target is a trigger after the change, before it
    // The set-up runs before any frame and the change inside Update. The size changes work at x 5:
    // one unit wide the box spans 4.5 to 5.5 and is clear of every query, 12 wide it spans -1 to
    // 11 and covers x 0. Moving the holder under the one at z 290 keeps its local position, which
    // carries the target to z 300.
    const struct {
        const char* name;
        Step setUp, change;
        bool before, after;  // found by a query that hits triggers
        Trigger trigger;
        bool goneAfterTheFrame = false;  // destroyed: live until the end of the frame
    } changes[] = {
        {"object activated", active(&Scene::target, false), active(&Scene::target, true), false, true, Trigger::No},
        {"object deactivated", nothing, active(&Scene::target, false), true, false, Trigger::No},
        {"parent activated", active(&Scene::holder, false), active(&Scene::holder, true), false, true, Trigger::No},
        {"parent deactivated", nothing, active(&Scene::holder, false), true, false, Trigger::No},
        {"moved under an active parent", under(&Scene::off), under(&Scene::holder), false, true, Trigger::No},
        {"moved under an inactive parent", nothing, under(&Scene::off), true, false, Trigger::No},
        {"enabled", enabled(false), enabled(true), false, true, Trigger::No},
        {"disabled", nothing, enabled(false), true, false, Trigger::No},
        {"layer into the mask", layer(ground), layer(0), false, true, Trigger::No},
        {"layer out of the mask", nothing, layer(ground), true, false, Trigger::No},
        {"made a trigger", nothing, trigger(true), true, true, Trigger::After},
        {"no longer a trigger", trigger(true), trigger(false), true, true, Trigger::Before},
        {"moved in", at(&Scene::target, {0, 0, 300}), at(&Scene::target, {0, 0, 10}), false, true, Trigger::No},
        {"moved out", nothing, at(&Scene::target, {0, 0, 300}), true, false, Trigger::No},
        {"parent moved in", at(&Scene::holder, {0, 0, 290}), at(&Scene::holder, {0, 0, 0}), false, true, Trigger::No},
        {"parent moved out", nothing, at(&Scene::holder, {0, 0, 290}), true, false, Trigger::No},
        {"moved with its parent under another", nothing,
         [](Scene& s) { s.holder->transform()->SetParent(s.elsewhere->transform(), false); }, true, false, Trigger::No},
        {"centre moved in", centre({0, 0, 290}), centre({0, 0, 0}), false, true, Trigger::No},
        {"centre moved out", nothing, centre({0, 0, 290}), true, false, Trigger::No},
        {"grown into the way", at(&Scene::target, {5, 0, 10}), size({12, 1, 1}), false, true, Trigger::No},
        {"shrunk out of the way",
         [&](Scene& s) {
             // Each call builds a step and runs it straight away on this scene, so a set-up can be
             // put together from several of them.
             at(&Scene::target, {5, 0, 10})(s);
             size({12, 1, 1})(s);
         },
         size({1, 1, 1}), true, false, Trigger::No},
        {"added",
         [](Scene& s) {
             // Removed at once, so the query before the change finds an empty lane. The pointer is
             // cleared until the change stores the new box in it.
             DestroyImmediate(s.box);
             s.box = nullptr;
         },
         [](Scene& s) { s.box = s.target->AddComponent<BoxCollider>(); }, false, true, Trigger::No},
        {"destroyed", nothing, [](Scene& s) { Destroy(s.box); }, true, true, Trigger::No, true},
        {"destroyed at once", nothing, [](Scene& s) { DestroyImmediate(s.box); }, true, false, Trigger::No},
        {"object destroyed", nothing, [](Scene& s) { Destroy(s.target); }, true, true, Trigger::No, true},
        {"a body added", nothing, body(true), true, true, Trigger::No},
        {"its body removed", body(true), body(false), true, true, Trigger::No},
    };

    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // One harness serves all the queries of a change, which is why every pass has to clear
        // away its own objects at the end.
        testing::Harness h;
        for (const auto& query : queries)
            for (const QueryTriggerInteraction triggers :
                 {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Collide,
                  QueryTriggerInteraction::Ignore}) {
                SCOPED_TRACE(std::string(query.name) + " triggers " + std::to_string(static_cast<int>(triggers)));
                Scene s{};
                s.holder = Place("Holder", {0, 0, 0});
                s.elsewhere = Place("Elsewhere", {0, 0, 290});
                s.off = Place("Off", {0, 0, 0});
                s.off->SetActive(false);
                s.target = GameObject::Create("Target", s.holder->transform());
                s.target->transform()->SetLocalPosition({0, 0, 10});
                s.box = s.target->AddComponent<BoxCollider>();
                change.setUp(s);
                auto* prober = Place("Prober", {0, 0, -50})->AddComponent<testing::RunOnce>();
                // Lets the set-up go through whole frames before anything is asked. The prober has
                // no callback yet, so these frames check nothing.
                h.Step(2);
                const bool hitsTriggers = triggers != QueryTriggerInteraction::Ignore;
                // The trigger column matters only when triggers are ignored; UseGlobal counts as
                // hitting them, as the global setting is on. With Ignore, "made a trigger" goes
                // from found to not found, and "no longer a trigger" the other way round, though
                // both rows say true twice.
                const bool before = change.before && (hitsTriggers || change.trigger != Trigger::Before);
                const bool after = change.after && (hitsTriggers || change.trigger != Trigger::After);
                // Without this flag a callback that never ran would leave the checks inside it
                // undone and the test would pass.
                bool ran = false;
                prober->inUpdate = [&] {
                    ran = true;
                    // This query is needed as well as checked: anything it leaves prepared for the
                    // phase is out of date after the change, and the next query must not rely on
                    // it.
                    EXPECT_EQ(query.finds(s.box, triggers), before) << "before the change";
                    change.change(s);
                    EXPECT_EQ(query.finds(s.box, triggers), after) << "right after it";
                    // Asks a second time with no change in between, so an answer that is right
                    // once and then falls back is caught.
                    EXPECT_EQ(query.finds(s.box, triggers), after) << "again";
                };
                // The callback refers to locals of this pass by reference, which works because it
                // runs within this call.
                h.Step(1);
                EXPECT_TRUE(ran);
                // After the frame, as then (the destroyed are gone by now).
                EXPECT_EQ(query.finds(s.box, triggers), after && !change.goneAfterTheFrame) << "after the frame";
                // The target is not listed because it goes with whichever holder it is under.
                // Leaving any of them would put a second target in the way of the next query. The
                // check for live objects skips those that are already gone.
                for (GameObject* go : {s.holder, s.elsewhere, s.off, prober->gameObject()})
                    if (IsLive(go)) DestroyImmediate(go);
            }
    }
}

}  // namespace
}  // namespace engine
