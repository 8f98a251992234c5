#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/engine/testing/LogCapture.h"

namespace tween {
namespace {

constexpr float kTransformDt = 0.125f;
using engine::Transform;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct TransformFixture {
    engine::testing::Harness h;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* go = engine::GameObject::Create("Mover", parent->transform());
    Transform* t = go->transform();
    TransformFixture() { parent->transform()->SetPosition({10, 0, 0}); }
    void Step(int frames) { h.Step(frames, kTransformDt); }
};

TEST(TransformTweens, MovesAndScalesReachTheirEnds) {
    struct Case {
        std::string name;
        std::function<Tween(Transform*)> make;
        std::function<glm::vec3(Transform*)> read;
        glm::vec3 expected;
    };
    const glm::vec3 start{1, 2, 3};
    const Case cases[] = {
        {"move",
         [](Transform* t) {
             return DOMove(t, {5, 5, 5}, 1);
         },
         [](Transform* t) { return t->position(); },
         {5, 5, 5}},
        {"move x",
         [](Transform* t) { return DOMoveX(t, 20, 1); },
         [](Transform* t) { return t->position(); },
         {20, 2, 3}},
        {"move y",
         [](Transform* t) { return DOMoveY(t, 7, 1); },
         [](Transform* t) { return t->position(); },
         {11, 7, 3}},
        {"move z",
         [](Transform* t) { return DOMoveZ(t, -1, 1); },
         [](Transform* t) { return t->position(); },
         {11, 2, -1}},
        {"local move",
         [](Transform* t) {
             return DOLocalMove(t, {5, 5, 5}, 1);
         },
         [](Transform* t) { return t->position(); },
         {15, 5, 5}},
        {"local x",
         [](Transform* t) { return DOLocalMoveX(t, 4, 1); },
         [](Transform* t) { return t->localPosition(); },
         {4, 2, 3}},
        {"local y",
         [](Transform* t) { return DOLocalMoveY(t, 4, 1); },
         [](Transform* t) { return t->localPosition(); },
         {1, 4, 3}},
        {"local z",
         [](Transform* t) { return DOLocalMoveZ(t, 4, 1); },
         [](Transform* t) { return t->localPosition(); },
         {1, 2, 4}},
        {"scale",
         [](Transform* t) {
             return DOScale(t, {2, 3, 4}, 1);
         },
         [](Transform* t) { return t->localScale(); },
         {2, 3, 4}},
        {"uniform scale",
         [](Transform* t) { return DOScale(t, 0.5f, 1); },
         [](Transform* t) { return t->localScale(); },
         {0.5f, 0.5f, 0.5f}},
        {"relative move",
         [](Transform* t) {
             return DOLocalMove(t, {1, 1, 1}, 1).SetRelative();
         },
         [](Transform* t) { return t->localPosition(); },
         {2, 3, 4}},
    };
    for (const auto& c : cases) {
        TransformFixture f;
        f.t->SetLocalPosition(start);
        Tween tw = c.make(f.t);
        f.Step(8);
        ExpectVec(c.read(f.t), c.expected, c.name);
        EXPECT_FALSE(tw.IsActive()) << c.name;
    }
}

TEST(TransformTweens, RotateModes) {
    struct Case {
        std::string name;
        glm::vec3 startEuler;
        glm::vec3 end;
        RotateMode mode;
        float midYaw;  // degrees, half way
        float endYaw;
    };
    const Case cases[] = {
        {"fast takes the short way", {0, 10, 0}, {0, 350, 0}, RotateMode::Fast, 0.f, 350.f},
        {"beyond 360 goes the long way", {0, 10, 0}, {0, 350, 0}, RotateMode::FastBeyond360, 180.f, 350.f},
        {"world add turns by the amount", {0, 90, 0}, {0, 360, 0}, RotateMode::WorldAxisAdd, 270.f, 90.f},
        {"local add turns by the amount", {0, 90, 0}, {0, -180, 0}, RotateMode::LocalAxisAdd, 0.f, 270.f},
    };
    for (const auto& c : cases) {
        TransformFixture f;
        f.t->SetEulerAngles(c.startEuler);
        DORotate(f.t, c.end, 1.f, c.mode).SetEase(Ease::Linear);
        f.Step(4);
        EXPECT_NEAR(std::fmod(f.t->eulerAngles().y + 360.f, 360.f), c.midYaw, 1e-2f) << c.name;
        f.Step(4);
        EXPECT_NEAR(f.t->eulerAngles().y, c.endYaw, 1e-2f) << c.name;
    }
}

TEST(TransformTweens, LocalRotationsAndQuaternionsTurnTheShortestWay) {
    TransformFixture f;
    f.parent->transform()->SetEulerAngles({0, 90, 0});
    DOLocalRotate(f.t, {0, 0, 90}, 1.f).SetEase(Ease::Linear);
    f.Step(4);
    EXPECT_NEAR(f.t->localEulerAngles().z, 45.f, 1e-2f);
    f.Step(4);
    EXPECT_NEAR(f.t->localEulerAngles().z, 90.f, 1e-2f);

    TransformFixture g;
    g.t->SetRotation(glm::angleAxis(glm::radians(10.f), glm::vec3(0, 1, 0)));
    DORotateQuaternion(g.t, glm::angleAxis(glm::radians(-30.f), glm::vec3(0, 1, 0)), 1.f).SetEase(Ease::Linear);
    g.Step(4);
    EXPECT_NEAR(g.t->eulerAngles().y, 350.f, 1e-2f);
}

TEST(TransformTweens, PunchSwingsOutAndComesBack) {
    TransformFixture f;
    f.t->SetLocalScale({1, 1, 1});
    float lowest = 1.f, highest = 1.f;
    DOPunchScale(f.t, {0.2f, 0.2f, 0.2f}, 1.f, 1, 0.f).SetEase(Ease::Linear).OnUpdate([&] {
        lowest = std::min(lowest, f.t->localScale().x);
        highest = std::max(highest, f.t->localScale().x);
    });
    f.Step(4);
    EXPECT_NEAR(f.t->localScale().x, 1.2f, 1e-4f);  // one swing peaks half way
    f.Step(4);
    ExpectVec(f.t->localScale(), {1, 1, 1}, "punch scale end");
    EXPECT_FLOAT_EQ(lowest, 1.f);  // no elasticity: never past the start

    TransformFixture g;
    g.t->SetLocalPosition({0, 0, 0});
    lowest = 0.f;
    DOPunchPosition(g.t, {0, 1, 0}, 1.f, 4, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        lowest = std::min(lowest, g.t->localPosition().y);
    });
    g.Step(1);
    EXPECT_NEAR(g.t->localPosition().y, 1.f, 1e-4f);  // first of four swings at its peak
    g.Step(7);
    ExpectVec(g.t->localPosition(), {0, 0, 0}, "punch position end");
    EXPECT_NEAR(lowest, -0.75f, 1e-4f);  // the second swing goes the other way, shorter

    TransformFixture r;
    DOPunchRotation(r.t, {0, 0, 30}, 1.f, 1, 0.f).SetEase(Ease::Linear);
    r.Step(4);
    EXPECT_NEAR(r.t->localEulerAngles().z, 30.f, 1e-2f);
    r.Step(4);
    EXPECT_NEAR(r.t->localEulerAngles().z, 0.f, 1e-2f);
}

TEST(TransformTweens, ShakeStaysWithinItsStrengthEndsAtTheStartAndRepeatsForASeed) {
    auto run = [](int seed, std::vector<glm::vec3>* path) {
        TransformFixture f;
        engine::Random::InitState(seed);
        f.t->SetLocalPosition({1, 1, 1});
        DOShakePosition(f.t, 1.f, glm::vec3(0.5f, 0.5f, 0.f), 10).OnUpdate([&] {
            path->push_back(f.t->localPosition());
        });
        f.Step(8);
        ExpectVec(f.t->localPosition(), {1, 1, 1}, "shake end");
    };
    std::vector<glm::vec3> first, again, other;
    run(7, &first);
    run(7, &again);
    run(8, &other);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    for (const auto& p : first) {
        EXPECT_LE(std::abs(p.x - 1.f), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(p.y - 1.f), 0.5f + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 1.f);  // no strength on z
    }
    EXPECT_NE(first[2], glm::vec3(1, 1, 1));
}

TEST(TransformTweens, JumpHopsAboveTheLine) {
    struct Case {
        int jumps;
        float midHeight;  // above the straight line half way
    };
    for (const Case c : {Case{1, 2.f}, Case{2, 0.f}, Case{4, 0.f}}) {
        TransformFixture f;
        f.parent->transform()->SetPosition({0, 0, 0});
        f.t->SetPosition({0, 0, 0});
        DOJump(f.t, {4, 2, 0}, 2.f, c.jumps, 1.f).SetEase(Ease::Linear);
        f.Step(4);
        ExpectVec(f.t->position(), {2, 1 + c.midHeight, 0}, "jump x" + std::to_string(c.jumps));
        f.Step(4);
        ExpectVec(f.t->position(), {4, 2, 0}, "jump end");
    }
    TransformFixture f;
    f.t->SetLocalPosition({0, 0, 0});
    DOLocalJump(f.t, {0, 0, 8}, 1.f, 2, 1.f).SetEase(Ease::Linear);
    f.Step(2);
    ExpectVec(f.t->localPosition(), {0, 1, 2}, "local jump first peak");
}

TEST(TransformTweens, PathsGoThroughTheirWaypointsAtAnEvenSpeed) {
    TransformFixture f;
    f.parent->transform()->SetPosition({0, 0, 0});
    f.t->SetPosition({0, 0, 0});
    DOPath(f.t, {{3, 0, 0}, {3, 1, 0}}, 1.f).SetEase(Ease::Linear);
    f.Step(2);
    ExpectVec(f.t->position(), {1, 0, 0}, "linear quarter");
    f.Step(4);
    ExpectVec(f.t->position(), {3, 0, 0}, "linear corner");
    f.Step(2);
    ExpectVec(f.t->position(), {3, 1, 0}, "linear end");

    TransformFixture g;
    g.t->SetLocalPosition({0, 0, 0});
    std::vector<glm::vec3> points;
    DOLocalPath(g.t, {{2, 2, 0}, {4, 0, 0}}, 1.f, PathType::CatmullRom, 10).SetEase(Ease::Linear).OnUpdate([&] {
        points.push_back(g.t->localPosition());
    });
    g.Step(8);
    ExpectVec(points[3], {2, 2, 0}, "curve middle waypoint", 0.05f);  // symmetric path: its middle
    ExpectVec(points.back(), {4, 0, 0}, "curve end");
    EXPECT_GT(points[1].y, 0.5f);  // curved, not straight to the end
}

TEST(TransformTweens, ADestroyedTransformEndsItsTweensAndANullOneMakesNone) {
    TransformFixture f;
    engine::testing::LogCapture log;
    int completes = 0;
    Tween tw = DOMove(f.t, {1, 1, 1}, 1.f).SetLoops(-1).OnComplete([&] { ++completes; });
    Tween rot = DORotate(f.t, {0, 90, 0}, 1.f);
    EXPECT_EQ(Count(f.t), 2);
    f.Step(2);
    engine::DestroyImmediate(f.go);
    f.Step(1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(rot.IsActive());
    EXPECT_EQ(completes, 0);

    Tween none = DOMove(static_cast<Transform*>(nullptr), {1, 1, 1}, 1.f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(TransformTweens, DOKillStopsOnlyThatTransformsTweens) {
    TransformFixture f;
    engine::GameObject* other = engine::GameObject::Create("Other");
    DOMove(f.t, {1, 1, 1}, 1.f);
    DOScale(f.t, 2.f, 1.f);
    Tween kept = DOMove(other->transform(), {1, 1, 1}, 1.f);
    EXPECT_EQ(DOKill(f.t, true), 2);
    ExpectVec(f.t->localScale(), {2, 2, 2}, "completed by the kill");
    EXPECT_TRUE(kept.IsActive());
}

}  // namespace
}  // namespace tween
