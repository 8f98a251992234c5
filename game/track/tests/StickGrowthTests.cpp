/*
 * Turns a squad's water into a stick and checks the pieces, where they land and what the run
 * leaves behind. Each test sets the water balance, moves the squad onto the growth area at z 10
 * and steps the engine, since the touch travels from the troop's trigger to the area's detector
 * only while the engine runs. The fixture counts completions through the area's event, and that
 * counter is what the tests wait on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/InteractionDetector.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/StickPieceManager.h"
#include "game/track/tests/WaterFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"

using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::Sticks::StickGrowthArea;
using Vexa::Game::Components::Sticks::StickGrowthController;
using Vexa::Game::Components::Sticks::StickPieceManager;

namespace {

// A growth area 10 units up the road whose stick has no pre-placed pieces.
class StickTest : public WaterFixture {
protected:
    StickTest() {
        engine::GameObject* holder = engine::GameObject::Create("PieceTemplate");
        // The template sits under an inactive parent, so it is not itself part of the live scene.
        holder->SetActive(false);
        piece = engine::GameObject::Create("Piece", holder->transform());

        engine::GameObject* root = engine::GameObject::Create("StickGrowthArea");
        // The area stays inactive until its detector, controller and piece manager are set, so it
        // comes alive fully wired.
        root->SetActive(false);
        root->transform()->SetPosition({0.f, 0.f, 10.f});
        area = root->AddComponent<StickGrowthArea>();
        engine::GameObject* trigger = engine::GameObject::Create("Trigger", root->transform());
        auto* collider = trigger->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        auto* detector = trigger->AddComponent<PlayerInteractionDetector>();
        detector->colliders.push_back(collider);
        area->playerInteractionDetector = detector;
        engine::GameObject* stickObject = engine::GameObject::Create("Stick", root->transform());
        area->stickGrowthController = stickObject->AddComponent<StickGrowthController>();
        stick = stickObject->AddComponent<StickPieceManager>();
        stick->stickPiecesRoot = engine::GameObject::Create("Pieces", stickObject->transform())->transform();
        stick->stickPiecePrefab = piece;
        area->stickPieceManager = stick;
        area->OnGrowthCompleted.Subscribe([this](StickGrowthArea*) { ++completions; });
        root->SetActive(true);
        // The activated area gets one step of its own before a test moves the squad.
        h.Step();
    }

    // Joins the left list, expected outermost piece first, and the right list, expected innermost
    // first, so the result reads along the stick from its left end to its right end.
    std::vector<float> LandedX() const {
        std::vector<float> xs;
        for (const auto& p : stick->LeftPieces()) xs.push_back(p->localPosition().x);
        for (const auto& p : stick->RightPieces()) xs.push_back(p->localPosition().x);
        return xs;
    }

    engine::GameObject* piece = nullptr;
    StickGrowthArea* area = nullptr;
    StickPieceManager* stick = nullptr;
    int completions = 0;
};

}  // namespace

TEST_F(StickTest, TheSquadsWaterGrowsTheStickOnePiecePerUnitAlternatingSides) {
    SetWater(7);
    MoveSquadTo(10.f);
    // The move only changes a position; the contact and the area's answer to it need steps.
    h.Step(2);
    EXPECT_TRUE(area->IsActive());
    // The balance is taken whole at the touch, before the pieces have landed.
    EXPECT_EQ(Balance("Water"), 0);
    EXPECT_TRUE(counter->IsSessionActive());
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), StickGrowthArea::AREA_SPEED);
    ASSERT_TRUE(h.StepUntil([&] { return completions == 1; }, 60 * 10));
    EXPECT_EQ(stick->PieceCount(), 7);
    EXPECT_EQ(area->CollectedStickPieceCount(), 7);
    EXPECT_FLOAT_EQ(stick->StickLength(), 7.f);
    // Seven pieces split into three on the left and four on the right, one unit apart.
    EXPECT_EQ(LandedX(), (std::vector<float>{-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f, 3.5f}));
    EXPECT_FALSE(area->IsActive());
    EXPECT_FALSE(counter->IsSessionActive());
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 10.f) << "back to the runner settings";
    // The pieces span -2.5 to 3.5, whose middle is 0.5, so their root has to move by -0.5 to
    // centre the stick. The check waits half a second for that shift.
    h.StepSeconds(0.5f);
    EXPECT_NEAR(stick->stickPiecesRoot->localPosition().x, -0.5f, 1e-4f) << "an odd count is re-centred";

    // Leaving first makes the return a new arrival rather than a contact that never ended.
    MoveSquadTo(-20.f);
    h.Step(2);
    MoveSquadTo(area->transform()->position().z);
    h.Step(2);
    EXPECT_EQ(completions, 1) << "an area grows its stick once";
}

TEST_F(StickTest, WithoutWaterTheAreaCompletesAtOnceWithAnEmptyStick) {
    SetWater(0);
    MoveSquadTo(10.f);
    h.Step(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stick->PieceCount(), 0);
    EXPECT_FALSE(counter->IsSessionActive());
    EXPECT_FLOAT_EQ(movement->MoveSpeed(), 10.f);
}

TEST_F(StickTest, ALargeBalanceFillsTheRestInstantlyAtTheTimeCap) {
    // One second is far too short for 200 separate pieces, so the count proves that the remainder
    // is added at the cap and not dropped.
    area->maxTotalTime = 1.f;
    SetWater(200);
    MoveSquadTo(10.f);
    ASSERT_TRUE(h.StepUntil([&] { return completions == 1; }, 60 * 10));
    EXPECT_EQ(stick->PieceCount(), 200);
}

// The squad's touch is heard only while the area is enabled (the detector switches itself off
// at its first contact, heard or not, so it is armed again here).
TEST_F(StickTest, TheAreaHearsTheSquadOnlyWhileEnabled) {
    SetWater(3);
    area->SetEnabled(false);
    MoveSquadTo(10.f);
    h.Step(2);
    EXPECT_FALSE(area->IsActive());
    EXPECT_EQ(Balance("Water"), 3);

    // The squad walks off before the area is enabled, so that coming back produces a fresh
    // contact.
    MoveSquadTo(-20.f);
    h.Step(2);
    area->SetEnabled(true);
    area->playerInteractionDetector->ToggleActivation(true);
    MoveSquadTo(area->transform()->position().z);
    h.Step(2);
    EXPECT_TRUE(area->IsActive());
    EXPECT_EQ(Balance("Water"), 0);
    ASSERT_TRUE(h.StepUntil([&] { return completions == 1; }, 60 * 10));
    EXPECT_EQ(stick->PieceCount(), 3);
}

// The area goes with its level while its water still flows (the level ended, the next one is
// loaded): the pieces in the air go with it instead of staying behind in the scene, outside
// any stick, where the next level would show them.
TEST_F(StickTest, PiecesStillFlyingWhenTheAreaGoesGoWithIt) {
    // Counts pieces by name prefix, landed or flying, and leaves out their container, which is
    // named Pieces. The templates also begin with Piece, so the expected count of 0 relies on the
    // walk skipping inactive objects.
    const auto piecesInTheScene = [] {
        int n = 0;
        engine::SceneManager::ForEachObject(false, [&n](engine::GameObject* o) {
            if (o->name().rfind("Piece", 0) == 0 && o->name() != "Pieces") ++n;
            return true;
        });
        return n;
    };
    // 40 units keep the flow running well after the third piece has landed, which is when the area
    // is destroyed.
    SetWater(40);
    MoveSquadTo(10.f);
    h.Step(2);
    ASSERT_TRUE(area->IsActive());
    ASSERT_TRUE(h.StepUntil([&] { return stick->PieceCount() >= 3; }, 60 * 10));
    // Without a piece in flight at this moment the checks below would pass without testing
    // anything.
    ASSERT_GT(piecesInTheScene(), stick->PieceCount()) << "no piece is in the air";
    engine::Destroy(area->gameObject());
    h.Step(3);
    EXPECT_EQ(piecesInTheScene(), 0);
    // Another second gives a late landing or spawn the chance to show up.
    h.StepSeconds(1.f);
    EXPECT_EQ(piecesInTheScene(), 0);
}
