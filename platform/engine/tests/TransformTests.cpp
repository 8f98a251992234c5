/*
 * Tests transforms in a live scene: their placement maths, their hierarchy edits and the
 * bookkeeping hung on both, which is kept world matrices with serials, a move watcher told once an
 * epoch, and change marks that climb to the ancestors. Each test creates a Harness first, builds a
 * small hierarchy, usually through Make, changes it, and compares the result with numbers worked
 * out by hand or with ComposedWorld, which uses local values alone. The watcher and g_movedHeard
 * outlive a single test, so the tests using them clear the list before they count and unset the
 * watcher at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

// Passes when the straight-line distance to the expected value is under 1e-4, so it takes vectors
// of any size glm::length accepts. The tolerance is absolute, not relative. A NaN in either value
// fails the match, since NaN < 1e-4 is false.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

// With no parent the new object is a root of the scene. The tests hold the returned pointer
// without owning it and use it only while their Harness lives.
Transform* Make(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }

// A root's world matrix is its translate * rotate * scale product to the bit (zero signs too),
// whichever way it is worked out; a child's is its parent's times that.
TEST(Transform, WorldMatricesAreTheProductOfTheLocalValuesToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // The rows stress what a shortcut for simple transforms could get wrong. 1e-40 and 7e-45 lie
    // below the smallest normal float and -3e38 lies near the largest. An infinite position makes
    // the plain product multiply 0 by infinity, so NaNs turn up in the expected matrix and have to
    // be matched as well. Mirrored and zero scales bring in negative zeros.
    const Case cases[] = {
        {"unrotated", {1.5f, -2.f, 300.25f}, {1, 0, 0, 0}, {1, 1, 1}},
        {"zeros of both signs", {-0.f, 0.f, -0.f}, {1, 0, 0, 0}, {1, 1, 1}},
        {"tiny and huge", {1e-40f, -3e38f, 7e-45f}, {1, 0, 0, 0}, {1, 1, 1}},
        {"a negative zero in the rotation", {1, 2, 3}, {1, -0.f, 0, 0}, {1, 1, 1}},
        {"scaled", {1, -0.f, 3}, {1, 0, 0, 0}, {2, 1, 1}},
        {"mirrored", {-0.f, 2, 3}, {1, 0, 0, 0}, {1, 1, -1}},
        {"rotated", {4, -5, 0}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, -3))), {1, 1, 1}},
        {"rotated and scaled", {-0.f, 0, 9}, glm::angleAxis(3.1f, glm::vec3(0, 1, 0)), {0.5f, 2, 3}},
        {"turned on a slanted axis, mirrored",
         {-0.f, 2, -3},
         glm::angleAxis(1.3f, glm::normalize(glm::vec3(-1, 0.5f, 2))),
         {-2, 0.5f, 3}},
        {"turned on a slanted axis, scaled to almost nothing",
         {1, -0.f, 0},
         glm::angleAxis(0.9f, glm::normalize(glm::vec3(1, 1, 1))),
         {1e-30f, -1e-20f, 1e30f}},
        {"turned on a slanted axis, a zero scale",
         {1, 2, 3},
         glm::angleAxis(0.4f, glm::normalize(glm::vec3(2, -1, 1))),
         {1, -0.f, 2}},
        {"turned on a slanted axis, far away",
         {1, -inf, 3},
         glm::angleAxis(0.4f, glm::normalize(glm::vec3(2, -1, 1))),
         {1, 1, 1}},
        {"far away", {inf, 0, 1}, {1, 0, 0, 0}, {1, 1, 1}},
    };
    // The reference result, made with plain glm calls. Read from right to left it scales a point
    // first, then rotates it, then moves it.
    const auto product = [](const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
        return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.f), s);
    };
    // Compares bytes because == is wrong both ways here: it calls -0 and +0 equal, and it calls a
    // NaN different from itself.
    const auto sameBits = [](const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    testing::Harness h;
    // Parents rotated or not, and a chain of plain moves (the last one cancels the first).
    Transform* rotated = Make("rotated");
    rotated->SetLocalPosition({-0.f, 3, -1});
    rotated->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
    Transform* moved = Make("moved");
    moved->SetLocalPosition({-1.5f, 0.f, 2.f});
    Transform* below = Make("below", moved);
    // 1e-7 is less than half the gap between floats at 2 (about 1.2e-7), so the world z of 2 +
    // 1e-7 rounds back to 2. The kept matrix has to round in the same way as the full product.
    below->SetLocalPosition({1.5f, -0.f, 1e-7f});
    Transform* scaled = Make("scaled", below);
    scaled->SetLocalScale({1, 2, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transform* root = Make("root");
        root->SetLocalPosition(c.position);
        root->SetLocalRotation(c.rotation);
        root->SetLocalScale(c.scale);
        // Built from the values the transform hands back rather than from the row, so the check is
        // about the matrix alone and not about how a setter stores its argument.
        const glm::mat4 local = product(root->localPosition(), root->localRotation(), root->localScale());
        EXPECT_TRUE(sameBits(root->localToWorldMatrix(), local));
        for (Transform* parent : {rotated, moved, below, scaled}) {
            SCOPED_TRACE(parent->name());
            Transform* child = Make("child", parent);
            child->SetLocalPosition(c.position);
            child->SetLocalRotation(c.rotation);
            child->SetLocalScale(c.scale);
            // Float products depend on their grouping, so the child has to be the parent's
            // finished matrix times the finished local one. Multiplying the parent by the move,
            // the rotation and the scale in turn could differ in the last bits.
            EXPECT_TRUE(sameBits(child->localToWorldMatrix(), parent->localToWorldMatrix() * local));
            // Moved again, the kept values follow.
            child->SetLocalPosition(c.position * 2.f);
            const glm::mat4 again = product(child->localPosition(), child->localRotation(), child->localScale());
            EXPECT_TRUE(sameBits(child->localToWorldMatrix(), parent->localToWorldMatrix() * again));
        }
    }
    // Checks a link of the plain-move chain by itself, with the identity rotation and unit scale
    // written out instead of read from the transform.
    EXPECT_TRUE(
        sameBits(below->localToWorldMatrix(),
                 moved->localToWorldMatrix() * product(below->localPosition(), glm::quat(1, 0, 0, 0), glm::vec3(1.f))));
}

// Fixes the axis convention: +Z is forward at rest, a positive Y angle turns it towards +X, and a
// positive X angle turns it towards -Y.
TEST(Transform, ForwardRightUpFollowTheRotation) {
    testing::Harness h;
    Transform* t = Make("t");
    EXPECT_THAT(t->forward(), Near(glm::vec3(0, 0, 1)));
    t->SetEulerAngles({0, 90, 0});  // turn right
    EXPECT_THAT(t->forward(), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(t->right(), Near(glm::vec3(0, 0, -1)));
    t->SetEulerAngles({90, 0, 0});  // pitch down
    EXPECT_THAT(t->forward(), Near(glm::vec3(0, -1, 0)));
    EXPECT_THAT(t->up(), Near(glm::vec3(0, 0, 1)));
}

TEST(Transform, EulerAnglesRoundTrip) {
    testing::Harness h;
    Transform* t = Make("t");
    // Many angle triples describe one rotation, so only some can come back as they went in. These
    // keep each angle from 0 up to 360 and the pitch within 90 degrees of level, where 350 counts
    // as -10.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 300}, {0, 0, 0}};
    for (const glm::vec3& e : cases) {
        t->SetEulerAngles(e);
        EXPECT_THAT(t->eulerAngles(), Near(e)) << e.x << "," << e.y << "," << e.z;
    }
    // At a pitch of straight up, yaw and roll turn about the same axis and cannot be told apart;
    // the expected answer has both at 0. It also shows that a negative angle comes back in the 0
    // to 360 range, as -90 + 360 = 270.
    t->SetEulerAngles({-90, 0, 0});
    EXPECT_THAT(t->eulerAngles(), Near(glm::vec3(270, 0, 0)));
}

// A parent at (10, 0, 0), yawed 90 degrees and doubled in size, and a child that starts as a
// separate root at (0, 0, 5). The members call Make while the Rig is being constructed, so the
// Harness has to be declared before it.
struct Rig {
    Transform* parent = Make("parent");
    Transform* child = Make("child");
    Rig() {
        parent->SetPosition({10, 0, 0});
        parent->SetEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        child->SetPosition({0, 0, 5});
    }
};

TEST(Transform, SetParentKeepsTheWorldPlacementWhenAsked) {
    testing::Harness h;
    Rig r;
    // Leaving out the second argument keeps the world placement, so the local values are what must
    // change: a scale of 0.5 under the parent's 2 gives the world scale of 1 expected below.
    r.child->SetParent(r.parent);
    EXPECT_THAT(r.child->position(), Near(glm::vec3(0, 0, 5)));
    EXPECT_THAT(r.child->forward(), Near(glm::vec3(0, 0, 1)));
    EXPECT_THAT(r.child->lossyScale(), Near(glm::vec3(1, 1, 1)));
    EXPECT_THAT(r.child->localScale(), Near(glm::vec3(0.5f)));
    // (-10, 0, 5) from the parent, turned back a quarter and halved.
    EXPECT_THAT(r.child->localPosition(), Near(glm::vec3(-2.5f, 0, -5)));
    // Going back to the root also keeps the place, this time by turning local values that are
    // relative to the parent into world ones.
    r.child->SetParent(nullptr);
    EXPECT_THAT(r.child->position(), Near(glm::vec3(0, 0, 5)));
}

TEST(Transform, SetParentKeepsTheLocalValuesOtherwise) {
    testing::Harness h;
    Rig r;
    r.child->SetParent(r.parent, false);
    EXPECT_THAT(r.child->localPosition(), Near(glm::vec3(0, 0, 5)));
    // The local (0, 0, 5) is doubled to (0, 0, 10), yawed to (10, 0, 0) and moved by the parent's
    // 10, which gives x = 20.
    EXPECT_THAT(r.child->position(), Near(glm::vec3(20, 0, 0)));
    EXPECT_THAT(r.child->forward(), Near(glm::vec3(1, 0, 0)));
}

TEST(Transform, PointDirectionAndVectorConversionsRoundTrip) {
    testing::Harness h;
    Rig r;
    r.child->SetParent(r.parent, false);
    // Gives the child a turn of its own, so the conversions pass through two rotated levels and a
    // scaled one.
    r.child->SetLocalEulerAngles({30, 10, 0});
    const glm::vec3 p(1, 2, 3);
    EXPECT_THAT(r.child->InverseTransformPoint(r.child->TransformPoint(p)), Near(p));
    EXPECT_THAT(r.child->InverseTransformDirection(r.child->TransformDirection(p)), Near(p));
    EXPECT_THAT(r.child->InverseTransformVector(r.child->TransformVector(p)), Near(p));
    EXPECT_NEAR(glm::length(r.child->TransformDirection(p)), glm::length(p), 1e-4f);  // no scale
    // A vector takes rotation and scale but no position. The only scale in the chain is the
    // parent's uniform 2, so the length doubles whichever way the vector points; an uneven scale
    // would make it depend on direction.
    EXPECT_NEAR(glm::length(r.child->TransformVector(p)), 2 * glm::length(p), 1e-4f);
    // A point takes everything: (0, 0, 1) doubled is (0, 0, 2), yawed it is (2, 0, 0), and with
    // the parent's position it is (12, 0, 0).
    EXPECT_THAT(r.parent->TransformPoint({0, 0, 1}), Near(glm::vec3(12, 0, 0)));
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    testing::Harness h;
    Transform* t = Make("eye");
    t->SetPosition({1, 1, 1});
    // The last target lies along the up axis, where up and the view direction are parallel and
    // their cross product is zero. A right axis taken from that product alone would have no
    // direction.
    const glm::vec3 targets[] = {{1, 1, 10}, {-5, 1, 1}, {4, 5, -2}, {1, 9, 1} /* straight up */};
    for (const glm::vec3& target : targets) {
        t->LookAt(target);
        EXPECT_THAT(t->forward(), Near(glm::normalize(target - glm::vec3(1, 1, 1))));
        EXPECT_NEAR(glm::dot(t->right(), t->forward()), 0.f, 1e-4f);
    }
    // Comes after the straight-up target on purpose: whatever roll that one settled on must not
    // carry over, so a level look is upright again.
    t->LookAt(glm::vec3(1, 1, 10));
    EXPECT_THAT(t->up(), Near(glm::vec3(0, 1, 0)));
    t->LookAt(t->position());  // no direction: unchanged
    EXPECT_THAT(t->forward(), Near(glm::vec3(0, 0, 1)));
}

TEST(Transform, TranslateAndRotateInSelfOrWorldSpace) {
    testing::Harness h;
    Transform* t = Make("t");
    t->SetEulerAngles({0, 90, 0});
    // With the yaw of 90 its own forward is +X, so (0, 0, 2) in its own space moves it to (2, 0,
    // 0). The same vector in world space is added as it stands.
    t->Translate({0, 0, 2});
    EXPECT_THAT(t->position(), Near(glm::vec3(2, 0, 0)));
    t->Translate({0, 0, 2}, Transform::Space::World);
    EXPECT_THAT(t->position(), Near(glm::vec3(2, 0, 2)));
    t->Rotate({90, 0, 0});  // pitch about its own right axis
    EXPECT_THAT(t->forward(), Near(glm::vec3(0, -1, 0)));
    t->SetEulerAngles({0, 90, 0});
    // The space matters here: the same roll about the transform's own Z axis would turn it about
    // its forward and leave forward where it was.
    t->Rotate({0, 0, 90}, Transform::Space::World);  // roll about world Z turns +X into +Y
    EXPECT_THAT(t->forward(), Near(glm::vec3(0, 1, 0)));
}

TEST(Transform, HierarchyNavigation) {
    testing::Harness h;
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* b = Make("b", root);
    Transform* c = Make("c", root);
    Transform* deep = Make("deep", b);
    // Each part of the path names a child of the transform found so far, so "b/deep" is found
    // while "a/deep" is not, although an object called deep exists under root. An empty path finds
    // nothing, not the transform itself.
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("b"), b);
    EXPECT_EQ(root->Find("a/deep"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(deep->root(), root);
    EXPECT_TRUE(deep->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(deep));

    // The order goes from a, b, c to c, a, b, which puts a at index 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, giving c, b, a. Reading past either end
    // with GetChild returns null instead of clamping.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);

    // root is above deep through b, so accepting this would close a loop, and a walk up the
    // parents, such as the one in ComposedWorld, would never end. The refused call leaves both
    // ends as they were.
    root->SetParent(deep);  // a cycle: refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(deep->parent(), b);
}

TEST(Transform, RootSiblingsAreTheScenesRoots) {
    testing::Harness h;
    Transform* first = Make("first");
    Transform* second = Make("second");
    // Roots take their index from the order in which they were made. The 1 holds only while no
    // other root stands before these two in the scene.
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    second->SetAsFirstSibling();
    EXPECT_EQ(first->GetSiblingIndex(), 1);
    EXPECT_EQ(first->gameObject()->scene().GetRootGameObjects().front(), second->gameObject());
}

// Stands for RectTransform: a Transform subclass with values of its own.
class PanelTransform : public Transform {
public:
    float width = 0.f;
    // CopyLocalValuesTo brings over the transform's own local values, and the subclass adds its
    // field by hand. A field added to this class has to be copied here too, or copies will start
    // with its default.
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<PanelTransform>();
        CopyLocalValuesTo(*copy);
        copy->width = width;
        return copy;
    }
};

// The world matrix composed from every local value up the chain, with nothing kept.
glm::mat4 ComposedWorld(const Transform* t) {
    glm::mat4 m(1.f);
    // Each step up puts the ancestor's local matrix on the left of what is gathered so far, so the
    // root ends up leftmost and is applied last. A null transform gives the identity.
    for (; t; t = t->parent())
        m = glm::translate(glm::mat4(1.f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(glm::mat4(1.f), t->localScale()) * m;
    return m;
}

// Checks the world matrix and the values derived from it against ComposedWorld. It is also a read,
// so callers use it to fill the kept values. It suits chains with positive, uniform scales, like
// those built here: a zero scale has no inverse, a negative one loses its sign in a column's
// length, and an uneven one above a rotation tilts the third column away from forward.
void ExpectWorldFollowsLocals(const Transform* t) {
    const glm::mat4 expected = ComposedWorld(t);
    const glm::mat4 actual = t->localToWorldMatrix();
    // glm indexes a matrix by column: 0 to 2 are the turned and scaled axes, and 3 is the position
    // used just below.
    for (int c = 0; c < 4; ++c) EXPECT_THAT(glm::vec4(actual[c]), Near(expected[c])) << "column " << c;
    EXPECT_THAT(t->position(), Near(glm::vec3(expected[3])));
    EXPECT_THAT(t->forward(), Near(glm::normalize(glm::vec3(expected[2]))));
    EXPECT_THAT(t->lossyScale().x, ::testing::FloatNear(glm::length(glm::vec3(expected[0])), 1e-4f));
    EXPECT_THAT(t->InverseTransformPoint(t->TransformPoint({1, 2, 3})), Near(glm::vec3(1, 2, 3)));
}

// World values read once are kept; every way an ancestor or the transform itself moves must be
// seen by the next read, down to the deepest descendant.
TEST(Transform, WorldValuesFollowEveryMoveUpTheChain) {
    // One change to the four transforms of the test. All four are passed to each change, so the
    // rows share one signature and leave unnamed those they don't touch.
    struct Move {
        const char* name;
        std::function<void(Transform* top, Transform* mid, Transform* leaf, Transform* other)> apply;
    };
    const std::vector<Move> moves = {
        {"top local position",
         [](auto* top, auto*, auto*, auto*) {
             top->SetLocalPosition({3, -1, 7});
         }},
        {"top local rotation",
         [](auto* top, auto*, auto*, auto*) {
             top->SetLocalEulerAngles({0, 90, 0});
         }},
        {"top local scale",
         [](auto* top, auto*, auto*, auto*) {
             top->SetLocalScale({2, 2, 2});
         }},
        {"mid world position",
         [](auto*, auto* mid, auto*, auto*) {
             mid->SetPosition({-4, 0, 1});
         }},
        {"mid world rotation",
         [](auto*, auto* mid, auto*, auto*) {
             mid->SetEulerAngles({0, 0, 45});
         }},
        {"mid rotated",
         [](auto*, auto* mid, auto*, auto*) {
             mid->Rotate({10, 20, 0}, Transform::Space::Self);
         }},
        {"mid translated",
         [](auto*, auto* mid, auto*, auto*) {
             mid->Translate({0, 0, 2}, Transform::Space::Self);
         }},
        {"mid looks at a point", [](auto*, auto* mid, auto*, auto*) { mid->LookAt(glm::vec3(5, 5, 5)); }},
        {"mid moved under another parent", [](auto*, auto* mid, auto*, auto* other) { mid->SetParent(other, false); }},
        {"mid moved under another, keeping its place",
         [](auto*, auto* mid, auto*, auto* other) { mid->SetParent(other, true); }},
        {"mid moved to the root", [](auto*, auto* mid, auto*, auto*) { mid->SetParent(nullptr, false); }},
        {"leaf local rotation",
         [](auto*, auto*, auto* leaf, auto*) {
             // A glm::quat made from three numbers takes radians, unlike the euler setters of the
             // transform, which take degrees. 0.3 is about 17 degrees.
             leaf->SetLocalRotation(glm::quat({0.3f, 0.f, 0.f}));
         }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        // Each row gets a fresh scene, so no move builds on the one before.
        testing::Harness h;
        Transform* top = Make("top");
        Transform* mid = Make("mid", top);
        Transform* leaf = Make("leaf", mid);
        Transform* other = Make("other");
        top->SetLocalPosition({1, 0, 0});
        mid->SetLocalEulerAngles({0, 30, 0});
        mid->SetLocalScale({0.5f, 0.5f, 0.5f});
        leaf->SetLocalPosition({0, 2, 4});
        other->SetLocalPosition({0, 10, 0});
        other->SetLocalEulerAngles({0, 0, 90});
        other->SetLocalScale({2, 2, 2});  // a place kept under it takes another local scale
        for (const Transform* t : {top, mid, leaf, other}) ExpectWorldFollowsLocals(t);  // reads keep the values
        // The serial of kept values stands while they are read again, and changes below a move.
        const std::uint64_t leafSerial = leaf->worldSerial(), otherSerial = other->worldSerial();
        EXPECT_NE(leafSerial, 0u);
        ExpectWorldFollowsLocals(leaf);
        EXPECT_EQ(leaf->worldSerial(), leafSerial);
        move.apply(top, mid, leaf, other);
        // The leaf is read first, so its read has to find the stale ancestors and bring them up to
        // date itself. Starting at the top would refresh them one by one and hide a missed step.
        for (const Transform* t : {leaf, mid, top, other}) ExpectWorldFollowsLocals(t);
        // This includes the row that moves mid under other while keeping its place. The leaf then
        // stays where it was, yet its serial changes: the serial says the values were worked out
        // again, not that they differ.
        EXPECT_NE(leaf->worldSerial(), leafSerial);
        // other is not moved by any row. Getting mid as a new child must not drop its own kept
        // values.
        EXPECT_EQ(other->worldSerial(), otherSerial);
    }
}

// A move high up a long chain is worked out again down to the leaf, each link from the kept
// values above it: chains longer than the walk keeps at once, read from the leaf or from the
// middle first, and a link's own local values changed along with the move above it.
TEST(Transform, AMoveAtTheTopOfALongChainReachesTheLeaf) {
    for (const int depth : {3, 32, 33, 80}) {
        for (const bool middleFirst : {false, true}) {
            SCOPED_TRACE(::testing::Message() << depth << " links" << (middleFirst ? ", middle read first" : ""));
            testing::Harness h;
            // The root counts as a link, so a depth of 3 means the root and two links below it.
            std::vector<Transform*> chain{Make("0")};
            for (int i = 1; i < depth; ++i) {
                Transform* t = Make("link", chain.back());
                t->SetLocalPosition({0.05f, 0.f, 0.1f});
                t->SetLocalEulerAngles({0.f, 7.f * static_cast<float>(i % 5), 0.f});
                // The scales are uniform and close to 1, so the chain neither skews nor grows
                // much: at 80 links, 26 of them have 1.01, which multiplies up to about 1.3. The
                // absolute tolerance of Near stays meaningful down to the leaf.
                t->SetLocalScale(glm::vec3(i % 3 == 0 ? 1.01f : 1.f));
                chain.push_back(t);
            }
            ExpectWorldFollowsLocals(chain.back());
            for (int round = 0; round < 3; ++round) {
                chain.front()->SetLocalPosition({1.f * round, -2.f, 3.f});
                chain.front()->SetLocalEulerAngles({0.f, 30.f * round, 0.f});
                Transform* middle = chain[chain.size() / 2];
                // In round 0 this writes the scale of 1 that the middle link already holds, since
                // its index (1, 16 or 40) is no multiple of 3. Rounds 1 and 2 write 1.1 and 1.2,
                // so a change in mid-chain comes together with the move at the top.
                middle->SetLocalScale(glm::vec3(1.f + 0.1f * round));
                // Reading here refreshes the upper half only. The leaf's read that follows must
                // not take the fresh middle as a sign that the links below it are fresh too.
                if (middleFirst) ExpectWorldFollowsLocals(middle);
                ExpectWorldFollowsLocals(chain.back());
                for (const Transform* t : chain) ExpectWorldFollowsLocals(t);
            }
        }
    }
}

// What the watcher heard, in order and with repeats kept, so a transform told twice shows up as
// two entries.
std::vector<Transform*> g_movedHeard;
void HearMoved(Transform* t) { g_movedHeard.push_back(t); }

// The move mark tells a watched transform's watcher once an epoch, when the transform itself or
// anything above it changes place or parent, and never for a change beside or below it.
TEST(Transform, AWatchedTransformIsToldOnceAnEpochWhenItOrAnAncestorMoves) {
    struct Case {
        const char* what;
        std::function<void(Transform* root, Transform* mid, Transform* leaf, Transform* other)> change;
        // How many reports are expected: 0 for a change that is not the leaf's concern, 1 for any
        // number of moves within one epoch, 2 when a new epoch starts between two moves.
        int heard;
    };
    const Case cases[] = {
        {"its own local position",
         [](auto*, auto*, auto* leaf, auto*) {
             leaf->SetLocalPosition({1, 2, 3});
         },
         1},
        {"its world rotation",
         [](auto*, auto*, auto* leaf, auto*) {
             leaf->SetEulerAngles({0, 45, 0});
         },
         1},
        {"the root's position",
         [](auto* root, auto*, auto*, auto*) {
             root->SetPosition({0, 0, 9});
         },
         1},
        {"the middle's scale",
         [](auto*, auto* mid, auto*, auto*) {
             mid->SetLocalScale({2, 2, 2});
         },
         1},
        {"the middle's new parent", [](auto*, auto* mid, auto*, auto* other) { mid->SetParent(other, false); }, 1},
        {"its own new parent", [](auto*, auto*, auto* leaf, auto* other) { leaf->SetParent(other); }, 1},
        {"a copied place",
         [](auto*, auto*, auto* leaf, auto*) {
             leaf->Translate({0, 0, 1});
         },
         1},
        {"a transform beside it",
         [](auto*, auto*, auto*, auto* other) {
             other->SetPosition({5, 0, 0});
         },
         0},
        {"a child below it",
         [](auto*, auto*, auto* leaf, auto*) {
             leaf->GetChild(0)->SetLocalPosition({1, 0, 0});
         },
         0},
        {"moves of it and its parents, twice over",
         [](auto* root, auto* mid, auto* leaf, auto*) {
             // The writes reach all three levels and are repeated, but no new epoch starts among
             // them, so they make a single report.
             for (int i = 0; i < 2; ++i) {
                 leaf->SetLocalPosition({float(i), 0, 0});
                 mid->SetLocalPosition({0, float(i), 0});
                 root->SetLocalRotation(glm::angleAxis(float(i), glm::vec3(0, 1, 0)));
             }
         },
         1},
        {"a move, a new epoch, a move",
         [](auto* root, auto*, auto* leaf, auto*) {
             leaf->SetLocalPosition({1, 0, 0});
             // A new epoch lets the leaf be reported again. Without this call the root's move
             // would add nothing and the count would stay at 1.
             Transform::NextMoveEpoch();
             root->SetLocalPosition({0, 1, 0});
         },
         2},
    };
    Transform::SetMoveWatcher(&HearMoved);
    for (const Case& c : cases) {
        testing::Harness h;
        Transform* root = Make("root");
        Transform* mid = Make("mid", root);
        Transform* leaf = Make("leaf", mid);
        Make("below", leaf);
        Transform* other = Make("other");
        leaf->SetMoveWatched(true);
        // Starts the epoch after the setup, because building the hierarchy may itself count as
        // moving. A report already made in the epoch would silence the one under test, and entries
        // left in the list would be counted with it.
        Transform::NextMoveEpoch();
        g_movedHeard.clear();
        c.change(root, mid, leaf, other);
        EXPECT_EQ(static_cast<int>(g_movedHeard.size()), c.heard) << c.what;
        // Together with the size check above, this shows that the leaf alone was reported, not
        // root or mid, which moved too but are not watched.
        EXPECT_EQ(std::count(g_movedHeard.begin(), g_movedHeard.end(), leaf), c.heard) << c.what;
    }
    Transform::SetMoveWatcher(nullptr);
}

// A watched transform placed under a parent that moved in the epoch is told by the placing, once;
// one whose watched flag goes off is not told again, and a moved branch with nothing watched
// tells nobody.
TEST(Transform, TheMoveWatcherHearsOfPlacingsUnderMovedParents) {
    g_movedHeard.clear();
    Transform::SetMoveWatcher(&HearMoved);
    {
        testing::Harness h;
        Transform* root = Make("root");
        Transform* side = Make("side");
        Transform* watched = Make("watched", side);
        Transform* plain = Make("plain", root);
        Make("belowPlain", plain);
        watched->SetMoveWatched(true);
        Transform::NextMoveEpoch();
        g_movedHeard.clear();
        root->SetLocalPosition({1, 0, 0});
        EXPECT_TRUE(g_movedHeard.empty()) << "nothing watched below the root yet";
        // The root moved before watched came under it, and that move told nobody. The placing has
        // to make the report itself, and exactly one.
        watched->SetParent(root);
        EXPECT_EQ(g_movedHeard, (std::vector<Transform*>{watched}));
        // Both of these stay quiet: the root's move because watched was already told in this
        // epoch, and plain's because it is beside watched, not above it.
        root->SetLocalPosition({2, 0, 0});
        plain->SetLocalPosition({0, 1, 0});
        EXPECT_EQ(g_movedHeard.size(), 1u) << "told once an epoch";
        Transform::NextMoveEpoch();
        root->SetLocalPosition({3, 0, 0});
        EXPECT_EQ(g_movedHeard.size(), 2u);
        watched->SetMoveWatched(false);
        Transform::NextMoveEpoch();
        // Moves the parent and the former parent in a new epoch, so the silence comes from the
        // flag being off and not from an earlier report.
        root->SetLocalPosition({4, 0, 0});
        side->SetLocalPosition({4, 0, 0});
        EXPECT_EQ(g_movedHeard.size(), 2u);
        watched->SetMoveWatched(true);
        // This placing makes the third report. In the next epoch the root's move adds none, and
        // the move of side, now the parent, makes the fourth.
        watched->SetParent(side);
        Transform::NextMoveEpoch();
        root->SetLocalPosition({5, 0, 0});
        EXPECT_EQ(g_movedHeard.size(), 3u) << "moved away: the old parent's moves are not its own";
        side->SetLocalPosition({5, 0, 0});
        EXPECT_EQ(g_movedHeard.size(), 4u);
    }
    Transform::SetMoveWatcher(nullptr);
}

TEST(Transform, ACopyWorksOutItsOwnWorldValuesUnderItsParent) {
    testing::Harness h;
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* item = Make("item", a);
    a->SetLocalPosition({5, 0, 0});
    b->SetLocalPosition({0, 0, -5});
    item->SetLocalPosition({1, 1, 1});
    // Reading the position makes the item work out and keep its world values before it is copied:
    // (5, 0, 0) + (1, 1, 1) = (6, 1, 1). A copy that took those over would show the wrong place
    // under b.
    EXPECT_THAT(item->position(), Near(glm::vec3(6, 1, 1)));
    Transform* copy = Instantiate(item->gameObject(), b)->transform();
    ExpectWorldFollowsLocals(copy);
    Transform* sibling = Instantiate(item->gameObject())->transform();
    ExpectWorldFollowsLocals(sibling);
}

TEST(Transform, ASubclassCanStandInForThePlainTransform) {
    testing::Harness h;
    GameObject* panel = GameObject::Create<PanelTransform>("Panel");
    auto* t = dynamic_cast<PanelTransform*>(panel->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(panel->GetComponent<PanelTransform>(), t);
    // Asking for the base type finds one component, so the subclass takes the place of the plain
    // transform and does not sit beside it.
    EXPECT_EQ(panel->GetComponents<Transform>().size(), 1u);
    t->width = 300.f;
    t->SetLocalPosition({1, 2, 0});
    GameObject* copy = Instantiate(panel);
    auto* copied = dynamic_cast<PanelTransform*>(copy->transform());
    ASSERT_NE(copied, nullptr);
    // The copy has to keep both the subclass's own field and the local position held by the base
    // class.
    EXPECT_EQ(copied->width, 300.f);
    EXPECT_EQ(copied->localPosition(), glm::vec3(1, 2, 0));
}

// A view reads a subtree at an epoch; each change below its top marks the top past that epoch,
// tree changes mark it as such, and only the changed transform is marked as changed itself. A
// move above the subtree leaves the top unmarked.
TEST(Transform, ChangeMarksReachTheTopOfTheSubtreeTheyHappenIn) {
    struct Case {
        const char* what;
        // top is where a view would read from, child is two levels below it with a middle object
        // between, and above is the parent of top.
        std::function<void(GameObject* top, GameObject* child, GameObject* above)> change;
        bool marked, tree, here;  // top->changedAt, top->treeChangedAt, child->changedHereAt
    };
    const std::vector<Case> cases = {
        {"a child moved",
         [](auto*, GameObject* c, auto*) {
             // A move changes values but not the shape of the subtree, so top is marked as changed
             // and not as tree-changed. Hiding, adding, removing or destroying sets both.
             c->transform()->SetLocalPosition({1, 0, 0});
         },
         true, false, true},
        {"a child scaled",
         [](auto*, GameObject* c, auto*) {
             c->transform()->SetLocalScale({2, 2, 2});
         },
         true, false, true},
        {"a child hidden", [](auto*, GameObject* c, auto*) { c->SetActive(false); }, true, true, false},
        {"a part added", [](auto*, GameObject* c, auto*) { c->AddComponent<Behaviour>(); }, true, true, false},
        {"a child made", [](auto*, GameObject* c, auto*) { GameObject::Create("new", c->transform()); }, true, true,
         false},
        {"a child taken away", [](auto*, GameObject* c, auto*) { c->transform()->SetParent(nullptr); }, true, true,
         true},
        {"a child destroyed", [](auto*, GameObject* c, auto*) { DestroyImmediate(c); }, true, true, false},
        {"a part noted changed", [](auto*, GameObject* c, auto*) { c->transform()->NoteChange(); }, true, false, true},
        {"the parent above moved",
         [](auto*, auto*, GameObject* a) {
             a->transform()->SetLocalPosition({0, 3, 0});
         },
         false, false, false},
        {"the parent above hidden", [](auto*, auto*, GameObject* a) { a->SetActive(false); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness h;
        GameObject* above = GameObject::Create("above");
        GameObject* top = GameObject::Create("top", above->transform());
        GameObject* middle = GameObject::Create("middle", top->transform());
        GameObject* child = GameObject::Create("child", middle->transform());
        const Transform* t = top->transform();
        const Transform* ct = child->transform();
        // Building the hierarchy leaves marks as well. This read draws the line: marks made so far
        // are at or below the returned epoch, and marks made later lie above it.
        const std::uint64_t read = Transform::ReadChangeEpoch();
        EXPECT_LE(t->changedAt(), read);
        c.change(top, child, above);
        EXPECT_EQ(t->changedAt() > read, c.marked);
        EXPECT_EQ(t->treeChangedAt() > read, c.tree);
        // The row that destroys the child leaves ct pointing at an object that is gone, so its
        // mark may be read only while the child is live.
        if (IsLive(child)) {
            EXPECT_EQ(ct->changedHereAt() > read, c.here);
        }
        EXPECT_LE(middle->transform()->changedHereAt(), read) << "only the changed transform is marked as changed";
        // Read again: the same change repeated marks again.
        const std::uint64_t again = Transform::ReadChangeEpoch();
        EXPECT_LE(t->changedAt(), again);
    }
}

// A transform marked in this epoch taken under a new parent marks the new parent's chain: the
// walk up that stops at a marked transform would otherwise never reach it.
TEST(Transform, AMarkedTransformPlacedElsewhereMarksItsNewParents) {
    engine::testing::Harness h;
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    GameObject* moved = GameObject::Create("moved", first->transform());
    // From here to the next ReadChangeEpoch everything falls in one epoch, which is the point of
    // the test: moved is already marked when it changes parents.
    const std::uint64_t read = Transform::ReadChangeEpoch();
    moved->transform()->SetLocalPosition({1, 2, 3});  // marked in this epoch, with first
    ASSERT_GT(first->transform()->changedAt(), read);
    ASSERT_LE(second->transform()->changedAt(), read);
    // second must get its mark from the placing itself. It is a tree change for second, as it
    // gains a child.
    moved->transform()->SetParent(second->transform());
    EXPECT_GT(second->transform()->changedAt(), read);
    EXPECT_GT(second->transform()->treeChangedAt(), read);
    // Moves again within the same epoch, with marks already standing on the new chain, before the
    // read below starts a new one.
    moved->transform()->SetLocalPosition({4, 5, 6});
    const std::uint64_t next = Transform::ReadChangeEpoch();
    moved->transform()->SetLocalPosition({7, 8, 9});
    EXPECT_GT(second->transform()->changedAt(), next);
    // first is no longer above moved, so the last move must mark second's chain and leave first at
    // its older epoch.
    EXPECT_LE(first->transform()->changedAt(), next);
}

// A write of the value a transform holds, to the bit, moves nothing: no world values dropped,
// no watcher told, no change mark, no place change counted. Any other bits are a move, signed
// zeros and NaN payloads included.
TEST(Transform, OnlyAWriteOfOtherBitsCountsAsAMove) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float otherNan = nan;
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &otherNan, sizeof bits);
        // Flipping the lowest bit changes only the NaN's payload: the exponent bits stay all ones
        // and the fraction stays nonzero, so the value is still a NaN. memcpy is used to get at
        // the bits without breaking the aliasing rules.
        bits ^= 1u;
        std::memcpy(&otherNan, &bits, sizeof bits);
    }
    struct Case {
        const char* what;
        std::function<void(Transform*)> before, write;
        bool moves;
    };
    // A case of one setter: the value held before, then the value written.
    const auto by = []<typename V>(const char* what, void (Transform::*set)(const V&), V was, V now, bool moves) {
        // Captures by copy, because the two closures are stored in the table and run long after
        // this call has returned. V is deduced from the setter and from both values, so all three
        // must agree on the type.
        return Case{what, [=](Transform* t) { (t->*set)(was); }, [=](Transform* t) { (t->*set)(now); }, moves};
    };
    using V3 = glm::vec3;
    // glm::quat takes w first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    // The zero and NaN rows rule out comparing with ==. It would call -0 over +0 the same value
    // and miss a move, and it would call a NaN different from itself and report a move that is
    // none.
    const std::vector<Case> cases = {
        by("the same local position", &Transform::SetLocalPosition, V3(1, 2, 3), V3(1, 2, 3), false),
        by("another local position", &Transform::SetLocalPosition, V3(1, 2, 3), V3(1, 2, 3.5f), true),
        by("-0 over +0", &Transform::SetLocalPosition, V3(0, 0, 0), V3(-0.f, 0, 0), true),
        by("the same NaN", &Transform::SetLocalPosition, V3(nan, 0, 0), V3(nan, 0, 0), false),
        by("another NaN", &Transform::SetLocalPosition, V3(nan, 0, 0), V3(otherNan, 0, 0), true),
        by("the same local rotation", &Transform::SetLocalRotation, none, none, false),
        by("another local rotation", &Transform::SetLocalRotation, none, glm::angleAxis(0.5f, V3(0, 1, 0)), true),
        by("the same local scale", &Transform::SetLocalScale, V3(2, 2, 2), V3(2, 2, 2), false),
        by("another local scale", &Transform::SetLocalScale, V3(2, 2, 2), V3(2, 3, 2), true),
        {"the world position it has",
         [](Transform* t) {
             // Written out instead of made with by, because the value to write has to be read from
             // the transform when the write happens.
             t->SetPosition({4, 5, 6});
         },
         [](Transform* t) { t->SetPosition(t->position()); }, false},
        by("another world position", &Transform::SetPosition, V3(4, 5, 6), V3(4, 5, 7), true),
        by("the world rotation it has", &Transform::SetRotation, none, none, false),
        by("the same euler angles", &Transform::SetLocalEulerAngles, V3(0, 90, 0), V3(0, 90, 0), false),
    };
    Transform::SetMoveWatcher(&HearMoved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::Harness h;
        // A root, so its world and local values coincide. Under a parent, turning a world value
        // into a local one could round, and writing back what was read might then change bits.
        Transform* t = Make("moved");
        Transform* child = Make("child", t);
        child->SetLocalPosition({0, 1, 0});
        // The child is watched and not the transform written to, so a report also shows that the
        // move was passed down.
        child->SetMoveWatched(true);
        c.before(t);
        // Read after the first value is set, so the child has kept values and a serial that the
        // write under test could drop.
        const glm::mat4 childWorld = child->localToWorldMatrix();
        const std::uint64_t serial = child->worldSerial();
        // The new epoch, the cleared list and the two readings all come after before(t), so that
        // its effects are not taken for those of the write.
        Transform::NextMoveEpoch();
        g_movedHeard.clear();
        const std::uint64_t read = Transform::ReadChangeEpoch();
        // Only whether the count differs afterwards is checked, not by how much.
        const std::uint64_t places = PlaceChanges();
        c.write(t);
        EXPECT_EQ(!g_movedHeard.empty(), c.moves) << "the watcher below";
        EXPECT_EQ(t->changedAt() > read, c.moves);
        EXPECT_EQ(t->changedHereAt() > read, c.moves);
        EXPECT_EQ(PlaceChanges() != places, c.moves);
        if (!c.moves) {
            const glm::mat4 after = child->localToWorldMatrix();
            EXPECT_EQ(std::memcmp(&childWorld, &after, sizeof childWorld), 0);
        }
        (void)child->localToWorldMatrix();
        // Compared after the matrix has been read again, so values dropped by the write have been
        // worked out anew and have their new serial.
        EXPECT_EQ(child->worldSerial() == serial, !c.moves) << "the serial of the child's world values";
    }
    // A real move after a write that marked nothing is heard and drops the world values below.
    {
        testing::Harness h;
        Transform* t = Make("moved");
        Transform* child = Make("child", t);
        child->SetMoveWatched(true);
        t->SetLocalPosition({1, 0, 0});
        (void)child->localToWorldMatrix();
        Transform::NextMoveEpoch();
        g_movedHeard.clear();
        // Writes the value already held. If this used up the epoch's one report, or left a mark as
        // though the child were already stale, the real move that follows would go unheard or
        // unseen.
        t->SetLocalPosition({1, 0, 0});
        EXPECT_TRUE(g_movedHeard.empty());
        t->SetLocalPosition({2, 0, 0});
        EXPECT_EQ(g_movedHeard.size(), 1u);
        // Compares exactly, which is possible because the sums involve only small whole numbers. A
        // world value left over from before the move would give x = 1.
        EXPECT_EQ(child->position(), glm::vec3(2, 0, 0));
    }
    // The watcher is set for all transforms and not per scene, so leaving it in place would have
    // later tests adding to g_movedHeard.
    Transform::SetMoveWatcher(nullptr);
}

}  // namespace
}  // namespace engine::test
