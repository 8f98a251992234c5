// Watches the paint of a cleaning zone's road: every pixelsPerXpGrant pixels the water jet
// washes off turn into one grant of zone experience for the skill rarity bar.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class ChannelCounter;
}

namespace Vexa::Game::Components::CleaningZones {

class CleaningZoneRoadController : public engine::Cloneable<CleaningZoneRoadController, engine::Behaviour> {
public:
    // One reading of the alpha count: grants due for the washed pixels, the rest carried; a
    // rise drops what was carried. A step below 1 counts as 1.
    struct Meter {
        int lastCountA = 0;
        int accumulatedPixelDecrease = 0;
        int Read(int _countA, int _pixelsPerXpGrant);
    };
    // Particles of a grant: xp / 10 rounded half to even, at least 1.
    static int ParticlesForXp(float _xp);

    void InitializeMonitoring();
    void MonitorRoadCleaning();
    void GrantRoadXP(float _xp);

    bool IsMonitoring() const { return isMonitoring && isInitialized; }
    const Meter& State() const { return meter; }
    bool operator==(const CleaningZoneRoadController&) const = default;

    // Scene values.
    engine::Ref<engine::ChannelCounter> channelCounter;
    float roadXpPerIncrement = 1.f;
    int pixelsPerXpGrant = 100;

protected:
    void Start() override { InitializeMonitoring(); }
    void Update() override { MonitorRoadCleaning(); }

private:
    engine::Transient<Meter> meter;
    engine::Transient<bool> isMonitoring{true};
    engine::Transient<bool> isInitialized{false};
};

}  // namespace Vexa::Game::Components::CleaningZones
