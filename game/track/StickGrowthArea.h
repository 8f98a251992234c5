// The stretch of road inside a rail-slide zone, before its rails, where the era's stick lies:
// when the squad enters, it crawls and stops shooting, the whole Water balance is spent and one
// stick piece per unit flies from the squad onto the stick, alternately right and left; then the
// other troops shrink away, the stick is freed for the pickup and the completion is announced.
// The area also sizes its rail-slide zone from the Water balance so the rails match the stick.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/track/WaterSpendArea.h"
#include "platform/engine/Cloneable.h"
#include "platform/tween/Ease.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Sticks {

class StickPieceManager;

// On the stick's root: the object the stick pickup lifts, with its trail effects and the anchor
// the holder hangs below.
class StickGrowthController final : public engine::Cloneable<StickGrowthController, engine::Behaviour> {
public:
    void ToggleTrailFxs(bool _isActive);
    void SpawnStick() { ToggleTrailFxs(false); }
    bool operator==(const StickGrowthController&) const = default;

    std::vector<engine::Ref<engine::GameObject>> trailFxs;
    engine::Ref<engine::Transform> stickObject;  // none: the root is the anchor
};

// Marks the lifted stick: rail gold pickups are collected by any collider under it.
class StickGoldCollector final : public engine::Cloneable<StickGoldCollector, engine::Behaviour> {
public:
    bool operator==(const StickGoldCollector&) const = default;
};

class StickGrowthArea final : public engine::Cloneable<StickGrowthArea, Track::WaterSpendArea> {
public:
    StickGrowthArea() : Cloneable(5.f, 0.01f) {}

    int CollectedStickPieceCount() const;
    StickPieceManager* PieceManager() const { return stickPieceManager.get(); }
    StickGrowthController* GrowthController() const { return stickGrowthController.get(); }
    void TryUpdateCurrentRailZoneFromWater();
    void StartCurrencyConsumption();
    void Deactivate();
    bool operator==(const StickGrowthArea&) const = default;

    engine::Transient<engine::Event<StickGrowthArea*>> OnGrowthCompleted;
    inline static engine::Event<StickGrowthArea*> OnAnyGrowthCompleted;

    // Scene values.
    engine::Ref<StickGrowthController> stickGrowthController;
    engine::Ref<StickPieceManager> stickPieceManager;
    float extraTroopScaleDownDuration = 0.35f;
    tween::Ease extraTroopScaleDownEase = tween::Ease::InQuad;
    float railStickFailThreshold = 2.f;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ApplyEraStickRoot();
    void OnPlayerInteraction(Weapons::WeaponInteraction* _weapon) override;
    tasks::Task<> SyncRailZoneSpanAfterTwoFrames();
    tasks::Task<> SpawnAndAnimateCurrencyParticles(std::int64_t _amount, float _delay);
    void FastForwardRemainingCurrency(std::int64_t _remaining);
    void Complete(bool _hideCounter) override { CompleteGrowth(_hideCounter); }
    void CompleteGrowth(bool _hideCounter);
    void ScaleDownExtraTroopsAfterGrowthComplete();

    engine::Transient<bool> _didApplyEraStickRoot{false};
    engine::Transient<bool> wasTotalCurrencyOdd{false};
};

}  // namespace Vexa::Game::Components::Sticks
