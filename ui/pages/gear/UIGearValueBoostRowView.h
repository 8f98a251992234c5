// One rarity-tier bonus line of the gear detail panel: "Stat: +value" with the value coloured,
// dimmed while the piece's rarity has not unlocked it.
#pragma once
#include <glm/vec4.hpp>

#include "game/meta/gear/GearRules.h"
#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearValueBoostRowView final : public engine::Behaviour {
public:
    static constexpr float LOCKED_LINE_ALPHA = 0.45f;
    static constexpr float UNLOCKED_LINE_ALPHA = 1.0f;

    void SetupRarityBonus(const Vexa::Game::Components::Gear::GearSlotConfigResolver::RarityStatBonusLine& _line);
    void HideRow();
    void ResolveReferences();

    engine::Text* labelText = nullptr;
    engine::GameObject* lockedImage = nullptr;
    engine::GameObject* unlockedImage = nullptr;
    glm::vec4 bonusValueColor{0.f, 1.f, 0.f, 1.f};
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
