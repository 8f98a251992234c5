/*
 * Pins the results of the Qd_Utility helpers: number and label text, circle and grid points, range
 * and type checks, screen anchors, picking by ray, and delayed or bulk work on objects. Pure
 * helpers are compared with tables of inputs and expected values. The scene tests share a fixture
 * with a harness, a fixed screen size and one camera, so that expected pixels and positions can be
 * written as constants. Where time or frames matter, the test steps the harness itself and then
 * looks at the result.
 */
#include "core/shared/Qd_Utility.h"

#include <gtest/gtest.h>

#include "platform/canvas/Screen.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"

namespace Qd {
namespace {

// Digits are cut, not rounded: 1999 is 1.999 thousands and reads 1.9k. 999000 still reads 999k,
// but 999100 has already moved to the next suffix, as 0.9991 millions cut to 0.9M. Negative input
// is not shortened. After T come aa and ab, so INT64_MAX, about 9.22e18, reads 9.2ab.
TEST(Qd_Utility, FormatNumberWithSuffixTable) {
    struct Case {
        std::int64_t input;
        const char* text;
    };
    const Case cases[] = {{999, "999"},
                          {1000, "1k"},
                          {1999, "1.9k"},
                          {12345678, "12.3M"},
                          {999000, "999k"},
                          {999100, "0.9M"},
                          {1000000, "1M"},
                          {0, "0"},
                          {-5000, "-5000"},
                          {1000000000000LL, "1T"},
                          {1000000000000000LL, "1aa"},
                          {INT64_MAX, "9.2ab"}};
    for (const Case& c : cases) EXPECT_EQ(Qd_Utility::FormatNumberWithSuffix(c.input), c.text) << c.input;
}

TEST(Qd_Utility, CirclePoints) {
    const glm::vec3 center(10.f, 20.f, 30.f);
    const auto flat = Qd_Utility::GetCirclePoints2D(center, 1.f, 4);
    // Points start on +x and go round towards +y in steps of 360 / 4 = 90 degrees; z stays at the
    // centre's.
    const glm::vec3 expected[] = {{11, 20, 30}, {10, 21, 30}, {9, 20, 30}, {10, 19, 30}};
    ASSERT_EQ(flat.size(), 4u);
    for (int k = 0; k < 4; ++k)
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(flat[k][axis], expected[k][axis], 1e-5f) << k;
    const auto ground = Qd_Utility::GetCirclePoints3D(center, 2.f, 4);
    // The 3D variant lies in the xz plane: a quarter turn at radius 2 gives z = 30 + 2 = 32 and
    // leaves y alone.
    EXPECT_NEAR(ground[1].z, 32.f, 1e-5f);
    EXPECT_NEAR(ground[1].y, 20.f, 1e-5f);
    // The last argument is a start angle in radians; a quarter turn moves the first point from +x
    // to +y.
    const auto turned = Qd_Utility::GetCirclePoints2DWithAngle(glm::vec3(0.f), 1.f, 2, 1.5707964f);
    EXPECT_NEAR(turned[0].y, 1.f, 1e-5f);
    EXPECT_TRUE(Qd_Utility::GetCirclePoints2D(center, 1.f, 0).empty());
}

TEST(Qd_Utility, PointsBoxOrderAndHollowRing) {
    engine::testing::Harness h;
    // Offsets start at minus half the size and rise by one, so a size of 3 gives -1.5, -0.5 and
    // 0.5. The grid is not symmetric about its centre.
    const auto full = Qd_Utility::EvaluatePointsBox(glm::vec3(0.f), 3, 3, 1.f, 0.f, false);
    ASSERT_EQ(full.size(), 9u);
    // With no noise every point is offset on x and z by the noise field's value at the origin.
    const float n = engine::Mathf::PerlinNoise(0.f, 0.f);
    const glm::vec3 expected[] = {{-1.5f, 0, -1.5f}, {-1.5f, 0, -0.5f}, {-1.5f, 0, 0.5f},  // z is the inner loop
                                  {-0.5f, 0, -1.5f}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f},
                                  {0.5f, 0, -1.5f},  {0.5f, 0, -0.5f},  {0.5f, 0, 0.5f}};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(full[k].x, expected[k].x + n, 1e-5f) << k;
        EXPECT_NEAR(full[k].y, 0.f, 1e-5f) << k;
        EXPECT_NEAR(full[k].z, expected[k].z + n, 1e-5f) << k;
    }
    // Noise moves each point by the field sampled at its own grid position.
    const auto noisy = Qd_Utility::EvaluatePointsBox(glm::vec3(0.f), 3, 3, 1.f, 0.37f, false);
    EXPECT_NEAR(noisy[0].x, -1.5f + engine::Mathf::PerlinNoise(-1.5f * 0.37f, -1.5f * 0.37f), 1e-5f);
    // Index 5 is 1 * 3 + 2, the second x and the third z, which is grid position (-0.5, 0.5).
    EXPECT_NEAR(noisy[5].z, 0.5f + engine::Mathf::PerlinNoise(-0.5f * 0.37f, 0.5f * 0.37f), 1e-5f);
    // Hollow keeps the outer ring: 9 points less the single inner one.
    EXPECT_EQ(Qd_Utility::EvaluatePointsBox(glm::vec3(0.f), 3, 3, 1.f, 0.f, true).size(), 8u);
    EXPECT_TRUE(Qd_Utility::EvaluatePointsBox(glm::vec3(0.f), 0, 3, 1.f, 0.f, false).empty());
    // The centre is scaled by the spread too.
    const auto spread = Qd_Utility::EvaluatePointsBox(glm::vec3(2.f, 0.f, 0.f), 1, 1, 2.f, 0.f, false);
    // A 1 by 1 grid has the one offset -0.5, so x is (2 - 0.5) * 2 = 3 before the noise value is
    // added.
    EXPECT_NEAR(spread[0].x, (2.f - 0.5f) * 2.f + n, 1e-5f);
}

// A space goes in before a capital that follows a lower-case letter or a digit. Capitals in a row
// stay together, as in UIRoot, and a capital already behind a space gets no second one.
TEST(Qd_Utility, FormatLabelTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"maxHealthPoints", "max Health Points"},
                          {"UIRoot", "UIRoot"},
                          {"A B", "A B"},
                          {"", ""},
                          {"lower", "lower"},
                          {"x1Y", "x1 Y"}};
    for (const Case& c : cases) EXPECT_EQ(Qd_Utility::FormatLabel(c.in), c.out) << c.in;
}

struct Animal {};
struct Dog : Animal {};
TEST(Qd_Utility, TypeAncestryAndRange) {
    // These run at compile time, so the helper has to stay constexpr or the tests no longer build.
    // A type counts as derived from itself.
    static_assert(Qd_Utility::IsDerivedFromBaseType<Dog, Animal>());
    static_assert(Qd_Utility::IsDerivedFromBaseType<Dog, Dog>());
    static_assert(!Qd_Utility::IsDerivedFromBaseType<Animal, Dog>());
    // The limit is inclusive: 1.5 lies exactly 0.5 from 1, and these three values are exact in
    // binary floating point.
    EXPECT_TRUE(Qd_Utility::IsWithinRange(1.5f, 1.f, 0.5f));
    EXPECT_FALSE(Qd_Utility::IsWithinRange(1.6f, 1.f, 0.5f));
}

// Puts the camera at z = -10, so the world origin lies 10 units ahead of it under the middle
// pixel. The harness member is built before the constructor body runs, which lets the body create
// objects.
class SceneUtilityFixture : public ::testing::Test {
protected:
    SceneUtilityFixture() {
        engine::Screen::SetResolution(1080, 1920);
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0.f, 0.f, -10.f});
    }
    engine::testing::Harness h;
    engine::Camera* camera = nullptr;
    // Half of the 1080 by 1920 resolution set above; the two have to change together.
    const glm::vec3 centre{540.f, 960.f, 0.f};
};

TEST_F(SceneUtilityFixture, ScreenAnchors) {
    struct Case {
        Qd_Anchor anchor;
        glm::vec2 point;
    };
    // Pixels count from the bottom left, so Top has y = 1920. The value 42 matches no listed
    // anchor and falls back to the centre.
    const Case cases[] = {{Qd_Anchor::Top, {540, 1920}},       {Qd_Anchor::Bottom, {540, 0}},
                          {Qd_Anchor::Right, {1080, 960}},     {Qd_Anchor::Left, {0, 960}},
                          {Qd_Anchor::TopRight, {1080, 1920}}, {Qd_Anchor::TopLeft, {0, 1920}},
                          {Qd_Anchor::BottomRight, {1080, 0}}, {Qd_Anchor::BottomLeft, {0, 0}},
                          {Qd_Anchor::Center, {540, 960}},     {static_cast<Qd_Anchor>(42), {540, 960}}};
    for (const Case& c : cases) EXPECT_EQ(Qd_Utility::GetScreenAnchor(c.anchor), c.point) << static_cast<int>(c.anchor);
    EXPECT_EQ(Qd_Utility::GetScreenAnchor(glm::vec2(0.25f, 0.5f)), glm::vec2(270.f, 960.f));
}

TEST_F(SceneUtilityFixture, PlanePicking) {
    const glm::vec3 onForward = Qd_Utility::GetWorldPositionOnPlaneForward(centre, camera);
    EXPECT_NEAR(glm::length(onForward), 0.f, 1e-4f);
    // Parallel to y = 0: the ray's origin.
    const float originZ = camera->ScreenPointToRay(centre).origin.z;
    const glm::vec3 parallel = Qd_Utility::GetWorldPositionOnPlaneDown(centre, camera);
    EXPECT_NEAR(parallel.z, originZ, 1e-4f);
    // A plane behind the camera gives a point behind it.
    const glm::vec3 behind = Qd_Utility::GetMouseWorldPositionOnPlane(centre, camera, {0, 0, 5}, {0, 0, -20});
    // The normal has length 5, which does not move the plane from z = -20. The hit is at a
    // negative distance along the ray and is still returned.
    EXPECT_NEAR(behind.z, -20.f, 1e-4f);
    // A zero normal counts as no plane.
    EXPECT_NEAR(Qd_Utility::GetMouseWorldPositionOnPlane(centre, camera, glm::vec3(0.f), glm::vec3(0.f)).z, originZ,
                1e-4f);
}

struct Marker : engine::Behaviour {};

TEST_F(SceneUtilityFixture, ObjectUnderThePointerIsFoundThroughItsAncestors) {
    auto* root = engine::GameObject::Create("Target");
    Marker* marker = root->AddComponent<Marker>();
    // The collider is on the child and the Marker on the root, so a hit has to be followed up the
    // parent chain.
    auto* child = engine::GameObject::Create("Box", root->transform());
    child->AddComponent<engine::BoxCollider>();
    child->transform()->SetPosition({0.f, 0.f, 0.f});
    h.Step();

    Marker* found = nullptr;
    EXPECT_TRUE(Qd_Utility::TryGetObjectUnderMouse3D(centre, camera, ~0, found));
    EXPECT_EQ(found, marker);
    // Cleared so that the next check cannot pass on the pointer left by the 3D call.
    found = nullptr;
    EXPECT_TRUE(Qd_Utility::TryGetObjectUnderMouse2D(centre, camera, ~0, found));
    EXPECT_EQ(found, marker);
    // The box is centred 10 units away, well beyond the reach of 5. A miss also resets the out
    // parameter, which still held the marker.
    EXPECT_FALSE(Qd_Utility::TryGetObjectUnderMouse3D(centre, camera, ~0, found, 5.f));  // out of reach
    EXPECT_EQ(found, nullptr);
    engine::Camera* noCamera = nullptr;
    EXPECT_FALSE(Qd_Utility::TryGetObjectUnderMouse3D(glm::vec3(0.f), camera, ~0, noCamera));
}

TEST_F(SceneUtilityFixture, ChildrenCentreDestroyAndDelayedCalls) {
    auto* parent = engine::GameObject::Create("Parent");
    // With no children there is nothing to average, and the result is zero.
    EXPECT_EQ(Qd_Utility::GetCenterOfChildren(parent->transform()), glm::vec3(0.f));
    engine::GameObject::Create("A", parent->transform())->transform()->SetPosition({2, 0, 0});
    engine::GameObject::Create("B", parent->transform())->transform()->SetPosition({4, 2, 0});
    EXPECT_EQ(Qd_Utility::GetCenterOfChildren(parent->transform()), glm::vec3(3, 1, 0));
    Qd_Utility::DestroyChildren(parent->transform());
    h.Step();
    EXPECT_EQ(parent->transform()->childCount(), 0);

    bool called = false;
    Qd_Utility::After(parent, 0.3f, [&] { called = true; });
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, unlike
    // a raw pointer.
    engine::Ref<engine::GameObject> doomed(engine::GameObject::Create("Doomed"));
    Qd_Utility::KillAfter(doomed.get(), 0.3f);
    // 0.2 s is short of the 0.3 s delay; the second step makes 0.4 s in total and passes it for
    // both calls.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(doomed);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(Qd_Utility::IsOverUI());  // no event system
}

}  // namespace
}  // namespace Qd
