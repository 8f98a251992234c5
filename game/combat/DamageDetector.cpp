/*
 * Takes hits in two ways. ApplyDamage filters a record, then passes it to the number display, the
 * owner's event and the feedback, in that order. The effect calls share one template that finds or
 * adds the matching damage-over-time component, which calls back into ApplyDamage for its ticks,
 * so ticks meet the same filter as direct hits. Apart from this, a static cache holds the rarity
 * colour of the first weapon and is cleared through an engine reset hook.
 */
#include "game/combat/DamageDetector.h"

#include <cmath>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/combat/DamageOverTimeEffects.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/track/CollectibleController.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/GateController.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
// Last: these declare Vexa::Game::UI, which the headers above would then find for "UI".

namespace Vexa::Game::Components::Detectors {

namespace {

// The rarity colour cache shared by every detector.
const DB_Weapons* s_cachedRarityWeapon = nullptr;
const DB_Era* s_cachedRarityEra = nullptr;
// None is a valid cached result too: it records that the weapon and era pair has no colour.
std::optional<glm::vec4> s_cachedRarityColor;

// The function-local static registers the hook on the first call and never again. Both Awake and
// the colour getter call this, so the hook is in place whichever runs first.
void HookReset() {
    static const bool hooked = [] {
        engine::App::AddResetHook(&DamageDetector::ResetRarityColorCache);
        return true;
    }();
    (void)hooked;
}

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

DB_Anvil* FindAnvilForWeapon(const DB_Era* era, const DB_Weapons* weapon) {
    if (!era) return nullptr;
    for (DB_Anvil* anvil : era->Anvil())
        if (anvil && anvil->Weapon() == weapon) return anvil;
    return nullptr;
}

// One body for the four effect kinds; apply is the member function that takes the matching record.
template <typename Effect, typename Record, typename Apply>
void ApplyEffect(DamageDetector* detector, const Record* data, engine::Event<Effect*>& created, Apply apply) {
    if (!data) return;
    Effect* effect = detector->GetComponent<Effect>();
    if (!effect) {
        effect = detector->gameObject()->template AddComponent<Effect>();
        // Raised before the record is applied, so a listener that subscribes here is in time for
        // the started notification that Apply raises. An existing component is reused without this
        // event.
        created.Invoke(effect);
    }
    (effect->*apply)(data);
}

}  // namespace

void DamageDetector::Awake() {
    HookReset();
    CacheTargetTypeFlags();
}

void DamageDetector::CacheTargetTypeFlags() {
    // The owner's controller, on this object or a parent (inactive ones too), marks the kind: a
    // layered collectible pile or a currency stack is a collectible.
    isLevelEndColumnTarget = GetComponentInParent<LevelEnd::LevelEndColumnController>() != nullptr;
    isGateTargetType = GetComponentInParent<Gates::GateController>() != nullptr;
    isCollectibleTargetType = GetComponentInParent<Collectibles::CollectibleController>() != nullptr ||
                              GetComponentInParent<Collectibles::CurrencyCollectibleController>() != nullptr;
}

void DamageDetector::ApplyDamage(const DamageData& _damageData) {
    if (!isActive) return;
    // Zero, negative and NaN damage fail the comparison; infinity would pass it, which is why the
    // finite check is needed as well.
    if (!std::isfinite(_damageData.Damage) || !(_damageData.Damage > 0.f)) {
        if (!warnedBadDamage) {
            warnedBadDamage = true;
            engine::Debug::LogWarning(fmt::format("DamageDetector: dropped a hit of {} damage on '{}'; only positive "
                                                  "finite damage is delivered.",
                                                  _damageData.Damage, name()),
                                      this);
        }
        return;
    }
    // The number shows where the service is; delivery never depends on it.
    if (showFloatingText)
        if (const auto& show = ShowDamageNumber()) show(_damageData);
    if (!ActionOnDamage.Empty()) ActionOnDamage.Invoke(_damageData);
    if (Qd::Zelvo::Runtime::ZelvoPlayer* feedback = fbDamage.get()) feedback->PlayAnimation();
}

void DamageDetector::ApplyBurnEffect(const BurnEffectData* _data) {
    ApplyEffect(this, _data, OnBurnEffectCreated, &Effects::BurnEffect::ApplyBurn);
}
void DamageDetector::ApplyElectricEffect(const ElectricEffectData* _data) {
    ApplyEffect(this, _data, OnElectricEffectCreated, &Effects::ElectricEffect::ApplyElectric);
}
void DamageDetector::ApplyFreezeEffect(const FreezeEffectData* _data) {
    ApplyEffect(this, _data, OnFreezeEffectCreated, &Effects::FreezeEffect::ApplyFreeze);
}
void DamageDetector::ApplyToxicEffect(const ToxicEffectData* _data) {
    ApplyEffect(this, _data, OnToxicEffectCreated, &Effects::ToxicEffect::ApplyToxic);
}

// The flag stops ApplyDamage even for callers that need no collider, such as the ticks of a
// running effect. Collider references that no longer resolve are skipped.
void DamageDetector::ToggleActivation(bool _enable) {
    isActive = _enable;
    for (const engine::Ref<engine::Collider>& collider : colliders)
        if (engine::Collider* c = collider.get()) c->SetEnabled(_enable);
}

std::optional<glm::vec4> DamageDetector::GetEquippedWeaponRarityColor() {
    HookReset();
    DB_PlayerWeaponInventoryTemporary* first = DB_PlayerWeaponInventoryTemporary::CountEntities() > 0
                                                   ? DB_PlayerWeaponInventoryTemporary::GetEntity(0)
                                                   : nullptr;
    DB_Weapons* weapon = first ? first->Weapon() : nullptr;
    if (!weapon) {
        // Clearing the weapon is enough to force a new lookup, even if the era stays the same,
        // because a real weapon never equals null.
        s_cachedRarityWeapon = nullptr;
        s_cachedRarityColor.reset();
        return std::nullopt;
    }
    DB_Era* era = CurrentEra();
    // The anvil list is searched again only when weapon or era changes. A failed search is stored
    // like a successful one, so a weapon without an anvil row does not cost a search on each call.
    if (weapon != s_cachedRarityWeapon || era != s_cachedRarityEra) {
        DB_Anvil* anvil = FindAnvilForWeapon(era, weapon);
        s_cachedRarityWeapon = weapon;
        s_cachedRarityEra = era;
        DB_AnvilWeaponRarity* rarity = anvil ? anvil->Rarity() : nullptr;
        s_cachedRarityColor = rarity ? std::optional<glm::vec4>(rarity->RarityColor()) : std::nullopt;
    }
    return s_cachedRarityColor;
}

void DamageDetector::ResetRarityColorCache() {
    s_cachedRarityWeapon = nullptr;
    s_cachedRarityEra = nullptr;
    s_cachedRarityColor.reset();
}

}  // namespace Vexa::Game::Components::Detectors
