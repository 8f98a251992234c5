// The extra slot beside the weapon slot bar for the gear weapon: the worn Weapon-slot gear's
// icon, or the slot's authored picture when none is worn, and a lock while gear is locked.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace Vexa::Game::UI::Components::WeaponSlots {

class SecondaryEquippedGearSlotView final : public engine::Behaviour {
public:
    void Refresh();
    void ApplyDefaultIcon();
    void HandleRefreshEvent(const Core::EventPayload* _payload);

    engine::Image* weaponIconImage = nullptr;
    engine::GameObject* lockIcon = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const engine::Sprite* defaultWeaponSprite = nullptr;
    glm::vec4 defaultWeaponColor{1.f};
    bool isSubscribed = false;
    engine::ScopedSubscription loadoutSubscription, initializeListening, levelCompleteListening;
};

}  // namespace Vexa::Game::UI::Components::WeaponSlots
