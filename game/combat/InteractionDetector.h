// The two contact detectors of level objects: a troop's trigger touching a level object
// (PlayerInteractionDetector) and a water-jet cleaner touching a cleaning target
// (WeaponCleanerInteractionDetector). Each accepts one contact: the first one switches the
// detector and its colliders off.
#pragma once
#include <memory>
#include <vector>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"

namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
class WeaponCleanerInteraction;
}  // namespace Vexa::Game::Components::Weapons

namespace Vexa::Game::Components::Detectors {

template <typename Contact>
class InteractionDetector : public engine::Behaviour {
public:
    // Ignored while inactive; otherwise switches off, remembers the contact, reports it and
    // restarts the contact feedback.
    void OnInteraction(Contact* _contact) {
        if (!isActive) return;
        ToggleActivation(false);
        lastContacted = _contact;
        ActionOnInteraction.Invoke(_contact);
        if (Qd::Zelvo::Runtime::ZelvoPlayer* feedback = fbInteraction.get()) feedback->PlayAnimation();
    }
    // At the end of each loop of the contact feedback.
    void OnInteractionComplete() {
        Contact* contact = lastContacted.get();
        ActionOnInteractionComplete.Invoke(contact);
        lastContacted = nullptr;
    }
    void ToggleActivation(bool _enable) {
        isActive = _enable;
        for (const engine::Ref<engine::Collider>& collider : colliders)
            if (engine::Collider* c = collider.get()) c->SetEnabled(_enable);
    }
    bool IsActive() const { return isActive; }
    Contact* LastContacted() const { return lastContacted.get(); }

    // Notifications.
    engine::Transient<engine::Event<Contact*>> ActionOnInteraction;
    engine::Transient<engine::Event<Contact*>> ActionOnInteractionComplete;

    bool operator==(const InteractionDetector&) const = default;

    // Scene values.
    bool isActive = true;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbInteraction;

protected:
    void OnEnable() override {
        if (Qd::Zelvo::Runtime::ZelvoPlayer* feedback = fbInteraction.get())
            if (auto* events = feedback->GetZelvoPlayerEvents()) {
                engine::Ref<InteractionDetector> self(this);
                completeLoopHook = events->AddOnCompleteLoopScoped([self] {
                    if (self) self->OnInteractionComplete();
                });
            }
    }
    void OnDisable() override { completeLoopHook.Reset(); }

private:
    engine::Transient<engine::Ref<Contact>> lastContacted;
    engine::ScopedSubscription completeLoopHook;
};

class PlayerInteractionDetector final
    : public engine::Cloneable<PlayerInteractionDetector, InteractionDetector<Weapons::WeaponInteraction>> {
public:
    Weapons::WeaponInteraction* lastContactedWeapon() const { return LastContacted(); }
    bool operator==(const PlayerInteractionDetector&) const = default;
};

class WeaponCleanerInteractionDetector final
    : public engine::Cloneable<WeaponCleanerInteractionDetector,
                               InteractionDetector<Weapons::WeaponCleanerInteraction>> {
public:
    Weapons::WeaponCleanerInteraction* lastContactedCleaner() const { return LastContacted(); }
    bool operator==(const WeaponCleanerInteractionDetector&) const = default;
};

}  // namespace Vexa::Game::Components::Detectors
