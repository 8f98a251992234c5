#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/render/tests/RenderTestSupport.h"

namespace engine {
namespace {

TEST(TrailRenderer, LeavesPointsAsTheObjectMovesAndForgetsOldOnes) {
    testing::Harness h;
    auto* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.1f);
    trail->SetMinVertexDistance(0.5f);

    h.Step(1, 0.02f);
    EXPECT_EQ(trail->positionCount(), 1);
    go->transform()->SetPosition({0, 0, 0.2f});  // closer than the minimum distance
    h.Step(1, 0.02f);
    EXPECT_EQ(trail->positionCount(), 1);
    go->transform()->SetPosition({0, 0, 1.f});
    h.Step(1, 0.02f);
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), glm::vec3(0, 0, 1.f));

    trail->SetEmitting(false);
    h.Step(10, 0.02f);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->SetEmitting(true);
    h.Step(1, 0.02f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// Only trails active and enabled step: one on a hidden (pooled) object or a disabled one leaves
// no point where it was moved, and steps again once shown or enabled, through each way in and out.
TEST(TrailRenderer, StepsOnlyWhileActiveAndEnabled) {
    testing::Harness h;
    auto* parent = GameObject::Create("Pool");
    auto* go = GameObject::Create("Bullet", parent->transform());
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(1000.f);  // no point fades here
    trail->SetMinVertexDistance(0.5f);
    h.Step(1, 0.02f);
    ASSERT_EQ(trail->positionCount(), 1);
    int points = 1;
    float z = 0.f;
    const std::vector<std::pair<const char*, std::function<void(bool)>>> ways = {
        {"the object", [&](bool on) { go->SetActive(on); }},
        {"its parent", [&](bool on) { parent->SetActive(on); }},
        {"the trail", [&](bool on) { trail->SetEnabled(on); }},
    };
    for (const auto& [what, set] : ways) {
        set(false);
        go->transform()->SetPosition({0, 0, z += 1.f});
        h.Step(3, 0.02f);
        EXPECT_EQ(trail->positionCount(), points) << what << " off";
        set(true);
        go->transform()->SetPosition({0, 0, z += 1.f});
        h.Step(1, 0.02f);
        EXPECT_EQ(trail->positionCount(), ++points) << what << " on again";
        EXPECT_EQ(trail->GetPosition(points - 1), glm::vec3(0, 0, z)) << what;
    }
    // A copy of a hidden one steps once shown, the hidden one still not.
    go->SetActive(false);
    GameObject* copy = Instantiate(go, nullptr);
    copy->SetActive(true);
    copy->transform()->SetPosition({0, 0, z + 5.f});
    h.Step(1, 0.02f);
    auto* copied = copy->GetComponent<TrailRenderer>();
    EXPECT_EQ(copied->GetPosition(copied->positionCount() - 1), glm::vec3(0, 0, z + 5.f));
    EXPECT_EQ(trail->positionCount(), points);
    // Destroyed while running, or freed with the scene, it leaves the frame's walk.
    DestroyImmediate(copy);
    h.Step(1, 0.02f);
    go->SetActive(true);
    h.Step(1, 0.02f);
}

TEST(LineRenderer, PositionsOutOfRangeAreRefusedWithAnError) {
    testing::Harness h;
    engine::testing::LogCapture log;
    auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 5});
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(1), glm::vec3(0, 0, 5));
    EXPECT_EQ(line->GetPosition(5), glm::vec3(0.f));
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(log.Problems().size(), 2u);
}

}  // namespace
}  // namespace engine
