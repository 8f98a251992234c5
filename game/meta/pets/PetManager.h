// The timed pet entitlement: which DB_PetSettings row is active and until when (local wall
// clock). Buying the running pet again extends it; buying another replaces it and its remaining
// time is lost. The end time is tested at every query, so an ended pet is gone before the
// expiry check clears its flag.
#pragma once
#include <string_view>

#include "core/SingletonManager.h"
#include "platform/engine/Event.h"

class DB_PetSettings;

namespace Vexa::Game::Managers {

class PetManager final : public Core::Managers::SingletonManager<PetManager> {
public:
    static constexpr std::string_view LOG_KEY = "PetManager";

    static DB_PetSettings* GetActivePet();
    static bool IsPetActive() { return GetActivePet() != nullptr; }

    void ActivatePet(DB_PetSettings* _petSettings);
    void CheckAndDeactivateIfExpired();
    engine::Routine DOInitialization() override;

    // Raised after every activation or extension and after an expiry check that changed a row.
    static engine::Event<>& OnPetEntitlementChanged();
};

}  // namespace Vexa::Game::Managers
