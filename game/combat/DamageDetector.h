// The component every damageable level object carries (gate, giant, obstacle, collectible,
// currency collectible, level-end column). A hit ends here: the detector shows its number, hands
// the record to its owner's handler, plays its hit feedback and starts the damage-over-time
// components.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "game/combat/DamageData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Era;
class DB_Weapons;

namespace engine {
class Collider;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::Game::Components::Effects {
class BurnEffect;
class ElectricEffect;
class FreezeEffect;
class ToxicEffect;
}  // namespace Vexa::Game::Components::Effects

namespace Vexa::Game::Components::Detectors {

using Data::Local::BurnEffectData;
using Data::Local::DamageData;
using Data::Local::ElectricEffectData;
using Data::Local::FreezeEffectData;
using Data::Local::ToxicEffectData;

class DamageDetector : public engine::Cloneable<DamageDetector, engine::Behaviour> {
public:
    // Delivery. Nothing while inactive; a hit whose damage is not a positive finite number is
    // dropped here (warned once per detector) and reaches no owner.
    void ApplyDamage(const DamageData& _damageData);
    // A null record does nothing; the first application of a kind adds its component and raises
    // the created event before the record reaches it.
    void ApplyBurnEffect(const BurnEffectData* _data);
    void ApplyElectricEffect(const ElectricEffectData* _data);
    void ApplyFreezeEffect(const FreezeEffectData* _data);
    void ApplyToxicEffect(const ToxicEffectData* _data);

    // Sets isActive and switches every collider with it.
    void ToggleActivation(bool _enable);
    bool IsActive() const { return isActive; }

    // Kind of the target, worked out once when the component is created.
    bool IsLevelEndColumnTarget() const { return isLevelEndColumnTarget; }
    bool IsGateTargetType() const { return isGateTargetType; }
    bool IsCollectibleTargetType() const { return isCollectibleTargetType; }

    // Colour of the run's first weapon in the current era's anvil ladder, cached per weapon and
    // era; none without a first weapon, anvil row or rarity.
    static std::optional<glm::vec4> GetEquippedWeaponRarityColor();
    // Text pool of a hit's number.
    static const char* FloatingTextId(bool _isCritical) { return _isCritical ? "CriticalDamage" : "Damage"; }
    // Once when the game loads.
    static void ResetRarityColorCache();
    // Puts up a delivered hit's number; the floating-text manager's code fills it in, and it
    // does nothing while no such manager is up.
    static std::function<void(const DamageData&)>& ShowDamageNumber() {
        static std::function<void(const DamageData&)> hook;
        return hook;
    }

    bool operator==(const DamageDetector&) const = default;

    // Notifications.
    engine::Transient<engine::Event<const DamageData&>> ActionOnDamage;
    engine::Transient<engine::Event<Effects::BurnEffect*>> OnBurnEffectCreated;
    engine::Transient<engine::Event<Effects::ElectricEffect*>> OnElectricEffectCreated;
    engine::Transient<engine::Event<Effects::FreezeEffect*>> OnFreezeEffectCreated;
    engine::Transient<engine::Event<Effects::ToxicEffect*>> OnToxicEffectCreated;

    // Scene values.
    bool isActive = true;
    std::vector<engine::Ref<engine::Collider>> colliders;
    bool showFloatingText = true;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbDamage;

protected:
    void Awake() override;

private:
    void CacheTargetTypeFlags();

    engine::Transient<bool> isLevelEndColumnTarget{false};
    engine::Transient<bool> isGateTargetType{false};
    engine::Transient<bool> isCollectibleTargetType{false};
    engine::Transient<bool> warnedBadDamage{false};
};

}  // namespace Vexa::Game::Components::Detectors
