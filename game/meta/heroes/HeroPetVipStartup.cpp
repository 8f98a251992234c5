/*
 * Connects the pet, VIP and hero managers to start-up and to cloud loading: pet and VIP
 * initialisation are yielded in turn, hero rows are created, and an applied cloud copy repeats the
 * expiry checks and drops the cached bonuses.
 */
#include "game/meta/heroes/HeroPetVipStartup.h"

#include "game/meta/heroes/HeroManager.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"

namespace Vexa::Game::Meta {

using Managers::HeroManager;
using Managers::PetManager;
using Managers::VIPOfferManager;

engine::Routine DOPetVipExpiryChecks() {
    if (PetManager* pets = PetManager::Instance()) co_yield pets->DOInitialization();
    if (VIPOfferManager* vip = VIPOfferManager::Instance()) co_yield vip->DOInitialization();
}

void BootstrapHeroRows() {
    HeroManager* heroes = HeroManager::GetOrCreate();
    heroes->InvalidateNodeBonusCache();
    heroes->BootstrapProgressRows();
}

void OnHeroPetVipCloudCopyApplied() {
    if (PetManager* pets = PetManager::Instance()) pets->CheckAndDeactivateIfExpired();
    if (VIPOfferManager* vip = VIPOfferManager::Instance()) vip->CheckAndDeactivateIfExpired();
    // Without a manager there is no cache to drop, so none is created here.
    if (HeroManager* heroes = HeroManager::TryGetInstance()) heroes->InvalidateNodeBonusCache();
}

}  // namespace Vexa::Game::Meta
