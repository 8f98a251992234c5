// The shipped game booted headless on a data folder, with taps on the stages page's buttons at
// their rects through the event system, and a restart on the same folder.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/testing/Harness.h"

class DB_Currency;

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace bonuses_testing {

class BonusesFixture : public ::testing::Test {
protected:
    BonusesFixture();
    ~BonusesFixture() override;

    // Boots the shipped game and waits for the main menu.
    void Boot();
    // Saves, quits and boots again on the same data folder.
    void RestartGame();

    // The stages page's child at path, tapped at the centre of its rect; a few frames go by.
    void TapStages(const std::string& path);
    engine::Transform* Stages(const std::string& path) const;
    bool StepUntil(const std::function<bool()>& done, int frames = 600) { return h.StepUntil(done, frames); }

    static std::int64_t Balance(DB_Currency* currency);
    static void SetBalance(DB_Currency* currency, std::int64_t amount);
    // The not-enough-money toast is on screen.
    static bool MoneyToastShown();
    // Leaves the very first level behind (the bonuses are not offered there), saved.
    static void MarkPastFirstLevelAndGameSpeedUnlocked();

    engine::testing::Harness h;
    engine::testing::LogCapture log;
};

}  // namespace bonuses_testing
