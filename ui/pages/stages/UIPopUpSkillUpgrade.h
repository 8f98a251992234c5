// The skills popup: every passive and active skill as a card, rebuilt from the tables at each
// show; earnable skills first, then the locked ones in the order the progress unlocks them.
#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_ViewSkills;

namespace engine {
class Transform;
}

namespace Vexa::Game::UI::Popups::SkillUpgrade {

class UIPopUpSkillUpgrade : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpSkillUpgrade> {
public:
    void Initialize() override {}
    void RebuildBottomSkillCardsFromDatabase();
    // Rarity, then unlocked before locked, then the unlock order of locked ones, then the name.
    static bool CompareSkillsForUpgradeList(const DB_ViewSkills* _a, const DB_ViewSkills* _b);

    engine::Ref<engine::Transform> bottomSkillsContent;

protected:
    void OnShowStart() override;
};

}  // namespace Vexa::Game::UI::Popups::SkillUpgrade
