/*
 * Keeps one spawned companion model per slot anchor in line with the hero loadout. Enabling
 * subscribes to level loads and loadout changes and refreshes once; both events lead to the same
 * refresh, which compares the hero each slot should show with the one last spawned there and
 * replaces only what differs. The loadout itself stays with HeroManager and is read afresh each
 * time.
 */
#include "game/meta/heroes/HeroCompanionController.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_Hero.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"

namespace Vexa::Game::Components::Hero {

using Core::Managers::EventManager;
using Managers::HeroManager;

// Both vectors run parallel to slotContainers, so one index means the same slot in all three.
// Matching sizes leave the contents alone, which makes repeated calls harmless to what is shown.
void HeroCompanionController::EnsureBuffers() {
    if (spawnedVisuals.size() == slotContainers.size() && spawnedHeroes.size() == slotContainers.size()) return;
    spawnedVisuals.assign(slotContainers.size(), engine::Ref<engine::GameObject>());
    spawnedHeroes.assign(slotContainers.size(), nullptr);
}

void HeroCompanionController::RefreshCompanions() {
    if (slotContainers.empty()) return;
    EnsureBuffers();
    HeroManager* heroes = HeroManager::GetOrCreate();
    for (std::size_t i = 0; i < slotContainers.size(); ++i) {
        const int slot = static_cast<int>(i);
        // A locked slot wants no hero, so locking one removes its model even if a row still names
        // it.
        DB_Hero* wanted = heroes->IsSlotUnlocked(slot) ? heroes->GetEquippedHero(slot) : nullptr;
        // Heroes are compared, not models, so a repeated notice neither respawns a model nor
        // retries a hero without a prefab.
        if (wanted == spawnedHeroes[i]) continue;
        if (spawnedVisuals[i]) engine::Destroy(spawnedVisuals[i].get());
        spawnedVisuals[i] = nullptr;
        spawnedHeroes[i] = wanted;
        if (slotContainers[i] && wanted && wanted->CompanionPrefab())
            spawnedVisuals[i] = engine::Instantiate(wanted->CompanionPrefab(), slotContainers[i]);
    }
}

void HeroCompanionController::HandleOnLevelLoad(const Core::EventPayload*) { RefreshCompanions(); }

engine::GameObject* HeroCompanionController::SpawnedVisual(int _slot) const {
    return _slot >= 0 && _slot < static_cast<int>(spawnedVisuals.size())
               ? spawnedVisuals[static_cast<std::size_t>(_slot)].get()
               : nullptr;
}

DB_Hero* HeroCompanionController::SpawnedHero(int _slot) const {
    return _slot >= 0 && _slot < static_cast<int>(spawnedHeroes.size()) ? spawnedHeroes[static_cast<std::size_t>(_slot)]
                                                                        : nullptr;
}

void HeroCompanionController::OnEnable() {
    // The flag stops a second enable from subscribing twice.
    if (!engine::Application::isPlaying() || listening) return;
    listening = true;
    EnsureBuffers();
    if (EventManager::HasInstance() && DB_EventBus::MetaDefault())
        if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad())
            levelLoadListening =
                EventManager::Listen(key, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
    loadoutSubscription =
        HeroManager::GetOrCreate()->ActionLoadoutChanged.SubscribeScoped([this] { RefreshCompanions(); });
    // Events report only later changes; this call shows what was equipped before.
    RefreshCompanions();
}

// Models stay; the next enable catches up with changes missed meanwhile.
void HeroCompanionController::OnDisable() {
    if (!listening) return;
    listening = false;
    levelLoadListening.Reset();
    loadoutSubscription.Reset();
}

}  // namespace Vexa::Game::Components::Hero
