// The special offer's hub button: shown once the offer is unlocked for the hub, pressable while
// the offer rules allow it, with the cooldown left; a press opens the special offer popup.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/CountdownText.h"

class DB_SpecialOfferSettings;

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

class SpecialOfferButton final : public engine::Behaviour {
public:
    void RefreshHubUnlockVisibility();
    void UpdateVisual();
    void OnClick();

    // Scene values.
    DB_SpecialOfferSettings* settingsOverride = nullptr;  // else the table's default row
    bool syncInteractableWithRules = true;
    engine::Ref<engine::Text> txtCooldown;
    engine::Ref<engine::GameObject> cooldownContainer;
    engine::Ref<engine::GameObject> disabledOverlay;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    DB_SpecialOfferSettings* Settings() const;

    engine::ScopedSubscription clickSubscription, levelLoadListening;
    bool subscribed = false;
    // The cooldown's text, made again only when its whole second changes.
    Vexa::UI::Core::Components::CountdownText cooldownCountdown;
};

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
