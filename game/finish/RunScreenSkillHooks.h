// What the skills need of the run screen: the rarity bar, the card strip, the centre the cards
// fly past, and holding back the VIP boost button until the skills are claimed. The run screen
// fills the slots; without it every widget is null.
#pragma once
#include "game/boot/ScreenHooks.h"

class SkillCardContainer;

namespace engine {
class Transform;
}

namespace Vexa::Game::UI::Components {
class UIRarityBar;
}

namespace Vexa::Game::ScreenHooks {

// `present` false, and every widget null, without the screen.
struct RunScreenSkillView {
    bool present = false;
    UI::Components::UIRarityBar* rarityBar = nullptr;
    ::SkillCardContainer* cards = nullptr;
    engine::Transform* center = nullptr;
};

inline auto& RunScreenSkillWidgets() { return HookSlot<Name::RunScreenSkillWidgets, RunScreenSkillView()>(); }
inline auto& SuppressVipRunnerBoostUntilSkillClaim() {
    return HookSlot<Name::SuppressVipRunnerBoostUntilSkillClaim, void(bool suppressed)>();
}

// The run screen's skill widgets, empty without the slot or the screen.
inline RunScreenSkillView RunScreenSkills() {
    const auto& widgets = RunScreenSkillWidgets();
    return widgets ? widgets() : RunScreenSkillView{};
}

}  // namespace Vexa::Game::ScreenHooks
