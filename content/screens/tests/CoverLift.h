// The level transition's cover, walked frame by frame through a level load's lift.
#pragma once

#include <gtest/gtest.h>

#include "game/boot/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "ui/flow/screens/UIScreenLevelTransition.h"

namespace Vexa::Testing {

// Steps until the cover comes down and starts to lift, then through the lift: the main menu's
// state from its first frame on, and no level load (counted in `loads`) until it has ended.
inline void ExpectMainMenuThroughTheLift(engine::testing::Harness& h, const int& loads) {
    using Game::Managers::GameManager;
    auto* cover = Game::UI::Screens::LevelTransition::UIScreenLevelTransition::Instance();
    const auto lifting = [cover] { return !cover->IsVisible() && cover->Container->activeInHierarchy(); };
    const auto state = [] { return GameManager::Instance()->GameState; };
    ASSERT_TRUE(h.StepUntil([cover] { return cover->IsVisible(); }, 600)) << "the cover comes down";
    ASSERT_TRUE(h.StepUntil(lifting, 1200)) << "the cover lifts";
    EXPECT_EQ(state(), GameManager::eGameState::MainMenu) << "from the start of the lift";
    int liftingFrames = 0;
    while (lifting() && liftingFrames < 600) {
        EXPECT_EQ(loads, 0) << "no load while the cover lifts";
        EXPECT_EQ(state(), GameManager::eGameState::MainMenu);
        h.Step(1);
        ++liftingFrames;
    }
    EXPECT_GT(liftingFrames, 1) << "the lift is animated";
}

}  // namespace Vexa::Testing
