// On a troop's animated model: turns the shooting animation's "OnShoot" event into a shot, the
// troop's own when the model belongs to a character, else one volley of the armed squad.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/animator/AnimationEventReceiver.h"

namespace Vexa::Game::Components::Characters {

class CharacterManager;

class ShootHelper final : public engine::Cloneable<ShootHelper>, public engine::IAnimationEventReceiver {
public:
    // Takes the clip event "OnShoot".
    bool OnAnimationEvent(std::string_view functionName, const engine::AnimationEvent& event) override;

    // The animation event; at most one shot per character, or one volley, per frame.
    void OnShoot();

    bool operator==(const ShootHelper&) const = default;

    engine::Transient<engine::Ref<CharacterManager>> cachedCharacterManager;
    engine::Transient<bool> hasCheckedForCharacterManager{false};
    inline static int lastShootFrame = -1;
    inline static int lastPerCharacterShootFrame = -1;
    inline static engine::Ref<CharacterManager> lastPerCharacterShootManager;
};

}  // namespace Vexa::Game::Components::Characters
