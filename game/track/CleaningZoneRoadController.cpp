/*
 * Turns the falling alpha count of a road's ChannelCounter into zone experience. Start takes the
 * first reading as the baseline, then each Update passes the current count to Meter, which decides
 * how many grants are due, and GrantRoadXP hands each one to the SkillManager. Without a counter
 * at Start, monitoring is switched off and Update does nothing.
 */
#include "game/track/CleaningZoneRoadController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/finish/SkillManager.h"
#include "platform/engine/Debug.h"
#include "platform/render/paint/ChannelCounter.h"

namespace Vexa::Game::Components::CleaningZones {

int CleaningZoneRoadController::Meter::Read(int _countA, int _pixelsPerXpGrant) {
    const int step = std::max(1, _pixelsPerXpGrant);
    int grants = 0;
    // With a step of 100, a fall from 1000 to 750 gives 2 grants and carries 50; a further fall to
    // 700 completes the next 100 and gives 1 more.
    if (_countA < lastCountA) {
        accumulatedPixelDecrease += lastCountA - _countA;
        grants = accumulatedPixelDecrease / step;
        accumulatedPixelDecrease -= grants * step;
        lastCountA = _countA;
    } else if (_countA > lastCountA) {
        lastCountA = _countA;
        accumulatedPixelDecrease = 0;
    }
    return grants;
}

// 25 XP gives 2.5, rounded to 2 particles, while 1 XP rounds to 0 and is lifted to 1.
int CleaningZoneRoadController::ParticlesForXp(float _xp) {
    return std::max(1, static_cast<int>(std::nearbyint(_xp / 10.f)));
}

void CleaningZoneRoadController::InitializeMonitoring() {
    const engine::ChannelCounter* counter = channelCounter.get();
    if (!counter) {
        engine::Debug::LogWarning("[CleaningZoneRoadController] ChannelCounter is null. Cannot initialize monitoring.",
                                  this);
        isMonitoring = false;
        return;
    }
    isInitialized = true;
    meter.lastCountA = counter->CountA();
    engine::Debug::Log(
        fmt::format("[CleaningZoneRoadController] Monitoring started. Initial Count A: {}", meter.lastCountA), this);
}

void CleaningZoneRoadController::MonitorRoadCleaning() {
    const engine::ChannelCounter* counter = channelCounter.get();
    if (!isMonitoring || !isInitialized || !counter) return;
    const int grants = meter.Read(counter->CountA(), pixelsPerXpGrant);
    for (int i = 0; i < grants; ++i) GrantRoadXP(roadXpPerIncrement);
}

void CleaningZoneRoadController::GrantRoadXP(float _xp) {
    auto* skills = Managers::SkillManager::Instance();
    if (!skills) {
        engine::Debug::LogWarning("[CleaningZoneRoadController] SkillManager.Instance is null. Cannot add XP.", this);
        return;
    }
    skills->AddCleaningZoneXP(_xp, nullptr, ParticlesForXp(_xp));
}

}  // namespace Vexa::Game::Components::CleaningZones
