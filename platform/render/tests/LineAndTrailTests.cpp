#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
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
