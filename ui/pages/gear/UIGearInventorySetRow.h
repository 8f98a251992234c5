// One row per gear set on the gear page: its name, bonus text, lock with the unlock text, the
// bonus toggle (interactable while the set is eligible) and the best owned piece of each slot.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/gear/eGearSet.h"
#include "data/gear/eGearSlotType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearInventorySetRow final : public engine::Behaviour {
public:
    struct SlotBinding {
        eGearSlotType SlotType = eGearSlotType::Weapon;
        UIGearItemFrame* ItemFrame = nullptr;
    };

    void Setup(eGearSet _set);
    eGearSet BoundSet() const { return boundSet; }
    void SetClickHandler(UIGearItemFrame::RowClickHandler _handler);
    void SetSetBonusActivateHandler(std::function<void(eGearSet)> _handler);
    void WireSetBonusToggleButton();

    // "Unlock at: \nTimeline {0} Era {1}" for the set's unlock era; empty without one.
    static std::string BuildUnlockText(eGearSet _set);

    engine::Text* setNameText = nullptr;
    engine::Text* explanationText = nullptr;
    engine::GameObject* checkDisabled = nullptr;
    engine::GameObject* checkEnabled = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* setBonusToggleButton = nullptr;
    std::vector<SlotBinding> slotBindings;
    engine::GameObject* lockPanel = nullptr;
    engine::Text* lockText = nullptr;

protected:
    void OnDestroy() override;

private:
    void ResolveToggleButton();
    void OnToggleClicked();

    eGearSet boundSet = eGearSet::King;
    UIGearItemFrame::RowClickHandler clickHandler;
    std::function<void(eGearSet)> setBonusActivateHandler;
    bool isToggleWired = false;
    engine::ScopedSubscription toggleSubscription;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
