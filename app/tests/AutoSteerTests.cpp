/*
 * Tests the automatic steering at three depths: the choice of a target x from a list of sights,
 * the conversion of a sideways distance into finger pixels, and whole runs in which the game's own
 * movement follows the drags. The first two call static functions with plain numbers and need no
 * scene. The runs share RoadFixture, which places a player and colliders in a harness and then
 * alternates an engine step with a steering update. Their results are read back from the player's
 * x and the count of drags.
 */
#include "app/AutoSteer.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/testing/LogCapture.h"
#include "game/runner/PlayerMovement.h"
#include "game/track/GateController.h"
#include "game/track/ObstacleController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

namespace vexa::app {
namespace {

using Sight = AutoSteer::Sight;
using Kind = AutoSteer::Sight::Kind;

// The half width is 2, so gates at -2 and 2 cover -4 to 0 and 0 to 4: such a pair meets in the
// middle and leaves free road only outside.
Sight Gate(float x, float z, float value) { return {Kind::Gate, x, z, 2.f, value}; }
Sight Obstacle(float x, float z, float halfWidth = 1.f) { return {Kind::Obstacle, x, z, halfWidth, 0}; }
Sight Giant(float x, float z) { return {Kind::Giant, x, z, 0, 0}; }

TEST(AutoSteer, ChoosesTheBetterGateOfTheNearestRowAndKeepsItsLineThroughObstacles) {
    // The numbers sit on both sides of each rule: depths 20 and 21 make one row but 20 and 30 make
    // two, and a giant at 12 draws the squad while one at 30 does not. In the tie the player at -1
    // is 1 away from the gate at -2 and 3 away from the one at 2.
    const struct {
        const char* story;
        float playerX;
        std::vector<Sight> ahead;
        float expected;
    } cases[] = {
        {"nothing ahead: stay", 1.f, {}, 1.f},
        {"the gate worth more", 0.f, {Gate(-2, 20, 3), Gate(2, 20, 8)}, 2.f},
        {"a tie: the nearer gate", -1.f, {Gate(-2, 20, 5), Gate(2, 20, 5)}, -2.f},
        {"a row is gates of about one depth", 0.f, {Gate(-2, 20, 3), Gate(2, 21, 8)}, 2.f},
        {"a later row waits its turn", 0.f, {Gate(-2, 20, 3), Gate(2, 30, 99)}, -2.f},
        {"gates behind are gone", 0.f, {Gate(-2, -1, 99), Gate(2, 20, 1)}, 2.f},
        {"an obstacle in line: stay and shoot through it", 0.5f, {Obstacle(0, 10)}, 0.5f},
        {"an obstacle before the gate: still the gate's line", 2.f, {Gate(0, 20, 5), Obstacle(0, 10)}, 0.f},
        {"an obstacle beside the gate's line: the gate", -3.f, {Gate(2, 20, 5), Obstacle(-3, 10)}, 2.f},
        {"kept on the road", 0.f, {Gate(9, 20, 5)}, 5.f},
        {"a giant in range goes before the gate", 0.f, {Gate(-2, 10, 5), Giant(1.5f, 12)}, 1.5f},
        {"the nearer of two giants", 0.f, {Giant(1.5f, 12), Giant(-1.5f, 8)}, -1.5f},
        {"a giant out of range leaves the gate", 0.f, {Gate(-2, 10, 5), Giant(1.5f, 30)}, -2.f},
    };
    // The player stands at depth 0, so the z of a sight is its distance ahead and a negative z is
    // behind. The road runs from -5 to 5, which is why a gate at 9 gives 5.
    for (const auto& c : cases)
        EXPECT_NEAR(AutoSteer::ChooseX(c.playerX, 0.f, c.ahead, -5.f, 5.f), c.expected, 1e-4f) << c.story;
}

TEST(AutoSteer, TakesTheBestGateInReachAndPassesARowThatOnlyTakesAway) {
    // With half width 2.5, gates at -3 and 3 cover -5.5 to -0.5 and 0.5 to 5.5. The gap between
    // them is 1 wide, too narrow for the 0.6 of clearance on either side that the -4.6 case shows
    // (gate edge -4, target -4.6).
    const auto wide = [](float x, float value) { return Sight{Kind::Gate, x, 20.f, 2.5f, value}; };
    // Infinity lifts the limit on reach, so the values of the gates alone decide.
    const float anyReach = std::numeric_limits<float>::infinity();
    const struct {
        const char* story;
        float reach;
        std::vector<Sight> ahead;
        float expected;
    } cases[] = {
        {"the richer gate is out of reach: the one in reach", 0.1f, {Gate(-4, 20, 9), Gate(1, 20, 2)}, 1.f},
        {"none in reach: the richer one, as near as it gets", 0.01f, {Gate(-4, 20, 9), Gate(3, 20, 2)}, -4.f},
        {"in reach either way: the richer one", anyReach, {Gate(-4, 20, 9), Gate(1, 20, 2)}, -4.f},
        {"every gate takes away: the free spot nearest", anyReach, {Gate(-2, 20, -3), Gate(2, 20, -1)}, -4.6f},
        {"a gate that gives beside one that takes", anyReach, {Gate(-2, 20, -3), Gate(2, 20, 1)}, 2.f},
        {"no free spot on the road: the one that takes least", anyReach, {wide(-3, -1), wide(3, -2)}, -3.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AutoSteer::ChooseX(0.f, 0.f, c.ahead, -5.f, 5.f, c.reach), c.expected, 1e-4f) << c.story;
}

TEST(AutoSteer, PixelsUndoTheGamesSlideRule) {
    // Pixels times slide speed times frame time gives the distance back: 12 * 10 / 60 = 2.
    EXPECT_FLOAT_EQ(AutoSteer::PixelsFor(2.f, 10.f, 1.f / 60), 12.f);
    EXPECT_FLOAT_EQ(AutoSteer::PixelsFor(-1.f, 0.5f, 1.f / 60), -120.f);
    // With a slide speed of 0 no drag could move the squad, and the division would have no finite
    // result; the answer must be 0 pixels.
    EXPECT_EQ(AutoSteer::PixelsFor(1.f, 0.f, 1.f / 60), 0.f);
}

// A squad on the road with the game's own movement, steered through the input driver.
struct RoadFixture {
    // Declared first, so it exists before the constructor creates the player and is destroyed
    // last.
    engine::testing::Harness h;
    engine::testing::LogCapture log;
    Vexa::Game::Components::Player::PlayerMovement* movement = nullptr;
    AutoSteer steer;

    RoadFixture() {
        auto* player = engine::GameObject::Create("Player");
        movement = player->AddComponent<Vexa::Game::Components::Player::PlayerMovement>();
        movement->canMove = true;
        // Without forward speed the squad stays at its depth, so what is placed ahead stays ahead
        // however many frames a test runs.
        movement->SetSpeed(0.f, 0.5f);
        movement->minX = -5.f;
        movement->maxX = 5.f;
    }
    template <typename T>
    T* Place(const std::string& name, float x, float z) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({x, 0.f, z});
        // The collider is 3 wide, so an object covers 1.5 to each side of its x. Position and
        // collider are set before the component under test is added.
        go->AddComponent<engine::BoxCollider>()->SetSize({3.f, 3.f, 0.5f});
        return go->AddComponent<T>();
    }
    float x() const { return movement->transform()->position().x; }
    // The steering looks at the scene as the step left it, so a drag it decides on can move the
    // squad in the next step at the earliest.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            steer.Update();
        }
    }
};

TEST(AutoSteer, DragsTheSquadIntoTheBetterGate) {
    RoadFixture f;
    auto* poor = f.Place<Vexa::Game::Components::Gates::GateController>("Gate Left", -2.f, 20.f);
    auto* rich = f.Place<Vexa::Game::Components::Gates::GateController>("Gate Right", 2.f, 20.f);
    poor->currentValue = 2;
    rich->currentValue = 6;
    f.Run(120);
    EXPECT_NEAR(f.x(), 2.f, AutoSteer::kTolerance);
    EXPECT_GE(f.steer.drags(), 1);
    // The count is kept after the squad has arrived; an equal count 60 frames later shows that it
    // settled and does not swing around the target.
    const int drags = f.steer.drags();
    f.Run(60);
    EXPECT_EQ(f.steer.drags(), drags) << "there it stops dragging";

    // The other gate grows: the squad follows.
    poor->currentValue = 10;
    f.Run(120);
    EXPECT_NEAR(f.x(), -2.f, AutoSteer::kTolerance);
}

TEST(AutoSteer, KeepsItsLineThroughAnObstacleToShootItDown) {
    RoadFixture f;
    // Placed as the level builder does: its parameters read, its health full.
    auto* wall = f.Place<Vexa::Game::Components::Obstacles::ObstacleController>("Wall", 0.3f, 10.f);
    wall->DeserializeParameters(nullptr);
    // A wall without health would no longer be in the way and the squad would stand still for the
    // wrong reason, so the test makes sure the wall is alive first. At x 0.3 it covers -1.2 to
    // 1.8, which includes the squad's line at 0.
    ASSERT_GT(wall->Health(), 0.f);
    f.Run(120);
    EXPECT_EQ(f.steer.drags(), 0);
    EXPECT_EQ(f.x(), 0.f);
}

TEST(AutoSteer, LeavesTheSquadAloneWhenNothingIsInTheWayOrItDoesNotRun) {
    // Two separate reasons to do nothing: a running squad whose wall is already shot down, and a
    // standing wall before a squad that may not move.
    for (const bool running : {true, false}) {
        RoadFixture f;
        f.movement->canMove = running;
        auto* wall = f.Place<Vexa::Game::Components::Obstacles::ObstacleController>("Wall", 0.f, 10.f);
        wall->DeserializeParameters(nullptr);
        if (running) wall->GetDamage({.Damage = 1000.f});  // shot down: no longer in the way
        f.Run(60);
        EXPECT_EQ(f.steer.drags(), 0) << running;
        EXPECT_EQ(f.x(), 0.f) << running;
    }
}

}  // namespace
}  // namespace vexa::app
