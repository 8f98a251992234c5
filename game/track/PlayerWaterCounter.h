// The label over the squad that counts down the water units still flying out of it while a
// water-spending area (the water-jet selector, the stick growth) spends the Water balance.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Components::Player {

class PlayerWaterCounter final : public engine::Cloneable<PlayerWaterCounter, engine::Behaviour> {
public:
    void ShowWaterCounter(std::int64_t _total);
    void SetWaterCounterAmount(std::int64_t _amount);
    void DecrementWaterCounter();
    void HideWaterCounter();

    std::int64_t CurrentWaterAmount() const { return currentWaterAmount; }
    bool IsSessionActive() const { return isWaterCounterSessionActive; }
    bool operator==(const PlayerWaterCounter&) const = default;

    // The squad's counter: the one under the player controller, none without a squad.
    static PlayerWaterCounter* OfSquad();

    // Scene values.
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbHide;
    engine::Ref<engine::Text> waterCounterText;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshLabel();

    engine::Transient<std::int64_t> currentWaterAmount{0};
    engine::Transient<bool> isWaterCounterSessionActive{false};
    engine::ScopedSubscription hideHook;
};

}  // namespace Vexa::Game::Components::Player
