// A gate across the runner path: bullet damage fills its bar, each threshold the bar passes
// raises its value, and the first troop through it is paid that many temporary weapons (weapon
// gate) or that much Water (water gate). Thresholds follow the squad's power.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/EventListener.h"
#include "data/gear/eGearSet.h"
#include "game/combat/DamageData.h"
#include "game/level/RunnerObject.h"
#include "game/track/GateFillBar.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/InstanceList.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

class DB_Era;
class DB_EventBus;
class DB_GateHealth;
class DB_GateMaterials;
class DB_Gates;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;

namespace engine {
class Material;
class MeshRenderer;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::Game::Components::Detectors {
class DamageDetector;
class PlayerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors

namespace Vexa::Game::Components::Pooling {
class StatusFx;
}
namespace Vexa::Game::Components::Track {
class HitVisuals;
}

namespace Vexa::Game::Components::Gates {

class GateController : public engine::Cloneable<GateController, RunnerObject>,
                       public engine::InstanceList<GateController> {
public:
    // Placement by a generator.
    void InitializeGate(DB_LevelObject* _levelObjectPrefab, float _currentValue);
    std::unique_ptr<ObjectParameters> SerializeParameters() override { return nullptr; }
    bool operator==(const GateController&) const = default;

    // Handlers (bound while enabled where their source exists).
    void OnDamage(const Data::Local::DamageData& _damageData);
    // The first troop's contact: the gate freezes and pays out.
    void OnPlayerInteraction();

    // State.
    float CurrentValue() const { return currentValue; }
    int CurrentHealthLevel() const { return fill.Level(); }
    int CurrentCapacityLevel() const { return currentCapacityLevel; }
    bool IsWaterGate() const { return isWaterGate; }
    bool IsWeaponGate() const { return isWeaponGate; }
    bool IsPlayerPassed() const { return isPlayerPassed; }
    const GateFillBar& FillBar() const { return fill; }

    // Visuals: the hit particle of a hit (by its skill shot), and the end of every status visual.
    void SpawnHitParticleEffect(const Data::Local::DamageData& _damageData);
    void StopAllEffects();
    // Looks: materials of the current level row, the craft icon and the weapon icons.
    void UpdateGateMaterials(DB_Era* _era);
    void ApplyGateVisualsFromDatabaseRow(DB_GateMaterials* _row);
    void ApplyCanvasMaterialFromRow(DB_GateMaterials* _row);
    void ApplyCanvasToFirstGateMaterialsRow();
    void SpawnCurrentCraftIcon();
    void SpawnWeaponIcon();
    void ClearCurrentCraftIcon();
    void OnAnvilLevelUp(int _newLevel);
    void OnWaterGateMaterialUpdateEvent(int _capacity);
    void OnWeaponGateMaterialUpdateEvent(int _anvilLevel);
    // A water gate's rise: the feedback at once (during a run), its text and look after the delay.
    void TryPlayWaterGateLevelUpFeedback();
    void ScheduleWaterGateVisualRefresh(int _capacityLevel);
    void ApplyWaterGateVisualsImmediate(int _capacityLevel);
    bool HasPendingWaterGateVisualRefresh() const { return pendingWaterGateVisualLevel.has_value(); }
    Pooling::StatusFx* LevelUpFx();

    // Raised with a capacity level and an anvil level; every enabled gate follows them.
    inline static engine::Event<int> OnWaterGateMaterialUpdate;
    inline static engine::Event<int> OnWeaponGateMaterialUpdate;
    // Raised once per gate when the squad passes through it.
    inline static engine::Event<GateController*> OnAnyGatePassed;
    engine::GameObject* CurrentCraftIcon() const { return currentCraftIconInstance.get(); }
    Pooling::StatusFx* FlameFx();
    Pooling::StatusFx* ElectricFx();
    Pooling::StatusFx* FreezeFx();
    Pooling::StatusFx* ToxicFx();
    Pooling::StatusFx* ExplosionFx();

    // Capacity level of a water gate from the era's capacity rows and the total water-jet XP.
    int GetWaterGateCapacityLevel() const;

    // Scene values.
    engine::Ref<engine::Text> txtValue;
    engine::Ref<engine::Text> txtThreshold;
    engine::Ref<::Vexa::UI::Core::Components::UISlider> fillBarSlider;
    engine::Ref<engine::Transform> currencyParticleSpawnTransform;
    float currentValue = 0.f;
    engine::Ref<Detectors::DamageDetector> damageDetector;
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbReachThreshold;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnLevelUp;
    float fillBarDuration = 1.f;
    std::string hitParticleEffectPoolId = "GateHitParticle";
    engine::Ref<engine::Transform> iconContainer;
    // Its transform holds the craft icon.
    engine::Ref<engine::Transform> currentCraftImage;
    engine::Ref<engine::MeshRenderer> gateMeshRenderer;
    engine::Ref<engine::Transform> levelUpFxAnchor;
    float waterGateVisualUpdateDelay = 0.7f;
    engine::Ref<engine::Transform> flameFxAnchor;
    engine::Ref<engine::Transform> electricFxAnchor;
    engine::Ref<engine::Transform> freezeFxAnchor;
    engine::Ref<engine::Transform> toxicFxAnchor;
    engine::Ref<engine::Transform> explosionFxAnchor;

    GateController();
    ~GateController() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void InitLevelSettings() override;

private:
    // Thresholds.
    float ComputeCurrentBasePower() const;
    int GetTotalCharacterCount() const;
    DB_GateHealth* ResolveGateHealthConfig();
    std::vector<std::int32_t> ResolveCurve();
    float ResolveExponent() const;
    void RecalculateModifiedThresholds();
    void InvalidateThresholdCacheAndRecalculate();
    void UpdateFillBarAfterThresholdRecalc();
    void ApplyLoopThresholdMultiplierIfNeeded();
    void InitializeFillBar(DB_Era* _era);
    void ShowBar();

    // Value.
    void UpdateFillBarSmooth();
    void HandleThresholdReached(int _levels);
    float GetIncrementAmount() const;
    void IncrementValue(float _increment);
    void ShowValue();
    void ShowThreshold(int _level);
    void UpdateThresholdFromEvolver();

    // Events.
    void OnEvolverCapacityUpdate(const Core::EventPayload* _payload);
    void OnEvolverCapacityXPUpdate(const Core::EventPayload* _payload);
    void OnActiveTroopCountChanged(const Core::EventPayload* _payload);
    void OnPlayerDamageUpdate(const Core::EventPayload* _payload);
    void OnLevelStart(const Core::EventPayload* _payload);
    void OnLevelFinish(const Core::EventPayload* _payload);
    void HandleOnLevelLoad(const Core::EventPayload* _payload);
    void OnWeaponsMergedTemporary(DB_Weapons* _original, DB_Weapons* _upgraded, int _count,
                                  const std::vector<DB_PlayerWeaponInventoryTemporary*>& _mergedSlots);
    bool Responsive() const { return !isPlayerPassed && (isWaterGate || isWeaponGate); }
    // The bar is settled and shown on the current slider: updates leave it as it is.
    bool BarRests() const;
    // The fill bar, for a change: the gate updates again until the bar settles.
    GateFillBar& MovingFill();

    engine::Transient<DB_Gates*> currentGateEntity{nullptr};
    engine::Transient<std::vector<DB_GateHealth*>> gateHealthList;
    engine::Transient<DB_GateHealth*> gateHealthConfig{nullptr};
    engine::Transient<GateFillBar> fill;
    // The slider the settled bar was last shown on (none while the bar moves).
    engine::Transient<engine::Ref<::Vexa::UI::Core::Components::UISlider>> settledBarShownOn;
    engine::Transient<float> lastCachedBasePower{-1.f};
    engine::Transient<int> currentCapacityLevel{1};
    engine::Transient<bool> isWaterGate{false};
    engine::Transient<bool> isWeaponGate{false};
    engine::Transient<bool> isPlayerPassed{false};
    engine::Transient<bool> hasFillBar{false};

    engine::Transient<std::unique_ptr<Track::HitVisuals>> visuals;
    void SpawnWeaponIcons(float _count);
    // The worn gear set's extra on the gate before it is passed (GateGearSetBonus.cpp).
    void ApplyGearSetBonusPreClaim();
    void RevertGearSetBonusPreClaim();
    void HandleGearSetBonusChanged(eGearSet _set, bool _isActive);
    void SubscribeGearSetBonusEvents();
    void UnsubscribeGearSetBonusEvents();
    engine::Transient<int> appliedSetBonusPreClaim{0};
    engine::Transient<engine::Ref<engine::GameObject>> currentCraftIconInstance;
    engine::Transient<std::shared_ptr<engine::Material>> runtimeCanvasMaterialInstance;
    engine::Transient<engine::MaterialPropertyBlock> gateMaterialPropertyBlock;
    engine::Transient<glm::vec2> debugLastAppliedMaterialOffset{0.f};
    engine::Transient<std::string> debugLastGateMaterialsRowName;
    engine::Transient<std::unique_ptr<Pooling::StatusFx>> levelUpFx;
    // The pending delayed refresh: its level and when it is due (scaled game time).
    engine::Transient<std::optional<int>> pendingWaterGateVisualLevel;
    engine::Transient<float> pendingWaterGateVisualAt{0.f};
    void UpdateWaterGateVisualRefresh();
    // Last: the handlers use the members above.
    engine::ScopedSubscription damageSubscription, interactionSubscription, mergeSubscription, setBonusSubscription,
        anvilSubscription, waterMaterialSubscription, weaponMaterialSubscription;
    engine::Transient<std::vector<engine::ScopedSubscription>> listenings;
};

}  // namespace Vexa::Game::Components::Gates
