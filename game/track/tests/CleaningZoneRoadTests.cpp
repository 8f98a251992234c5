/*
 * Checks the arithmetic that turns a falling count of painted pixels into grants, and the number
 * of particles shown for an amount of XP. No scene is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/track/CleaningZoneRoadController.h"

using Vexa::Game::Components::CleaningZones::CleaningZoneRoadController;

TEST(CleaningZoneRoad, WashedPixelsTurnIntoGrantsAndTheRestCarries) {
    struct Reading {
        int countA;
        int grants;
        int carried;
    };
    // Readings build on each other. From 1000 to 750 is 250 pixels, so two grants of 100 and 50
    // carried; the next 50 completes a third grant.
    const std::vector<Reading> readings = {
        {750, 2, 50},                                          // 1000 -> 750
        {700, 1, 0},  {700, 0, 0}, {690, 0, 10}, {800, 0, 0},  // paint added: the carried decrease is dropped
        {710, 0, 90}, {700, 1, 0},
    };
    CleaningZoneRoadController::Meter meter{1000, 0};
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.countA);
        EXPECT_EQ(meter.Read(r.countA, 100), r.grants);
        EXPECT_EQ(meter.accumulatedPixelDecrease, r.carried);
        EXPECT_EQ(meter.lastCountA, r.countA);
    }
}

TEST(CleaningZoneRoad, AStepBelowOneGrantsPerPixel) {
    // Steps of 0 and -5 act as 1, so going from 10 to 7 gives three grants.
    for (int step : {0, -5, 1}) {
        SCOPED_TRACE(step);
        CleaningZoneRoadController::Meter meter{10, 0};
        EXPECT_EQ(meter.Read(7, step), 3);
    }
}

TEST(CleaningZoneRoad, GrantParticlesRoundHalfToEven) {
    struct Case {
        float xp;
        int particles;
    };
    // One particle per 10 XP: 2.5 becomes 2, 3.5 becomes 4, and the result is at least 1.
    for (const Case& c : std::vector<Case>{{1.f, 1}, {12.f, 1}, {25.f, 2}, {35.f, 4}, {0.f, 1}}) {
        SCOPED_TRACE(c.xp);
        EXPECT_EQ(CleaningZoneRoadController::ParticlesForXp(c.xp), c.particles);
    }
}
