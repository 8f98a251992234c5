// The label of the level number, and of the event difficulty and tier on the event screen.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIElementKinds.h"

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Labels {

class UILabelLevel : public engine::Cloneable<UILabelLevel, Vexa::UI::Core::Components::Label::UILabel> {
public:
    // "Level 12".
    void SetLevel(int level);
    // "Difficulty 3", or "Difficulty 3/5" with a tier count of 1 or more.
    void SetEventDifficulty(int difficulty, int totalTiers);
    // "Tier 2", or "Tier 2/5" with a tier count of 1 or more.
    void SetEventTier(int currentTierOneBased, int totalTiers);

    engine::Ref<engine::Text> levelText;

    bool operator==(const UILabelLevel&) const = default;
};

}  // namespace Vexa::Game::UI::Labels
