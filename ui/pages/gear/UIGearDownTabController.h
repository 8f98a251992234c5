// The tab bar of the gear page's lower area: Equipment, Talents and Artifacts, one page active.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

// The values double as button indices in WireButtons, which casts 0 to 2 to this type, so
// renumbering them needs a change there.
enum class eGearDownTab { Equipment = 0, Talents = 1, Artifacts = 2 };

class UIGearDownTabController final : public engine::Behaviour {
public:
    // Selecting the current tab again is not filtered out; pages and buttons are set once more,
    // which OnEnable relies on.
    void SelectTab(eGearDownTab _tab, bool _withFeedbacks);
    eGearDownTab CurrentTab() const { return currentTab; }
    void OnClickEquipment() { SelectTab(eGearDownTab::Equipment, true); }
    void OnClickTalents() { SelectTab(eGearDownTab::Talents, true); }
    void OnClickArtifacts() { SelectTab(eGearDownTab::Artifacts, true); }

    // These two apply only to buttons that are not pagination buttons, and only when both are set.
    const engine::Sprite* selectedTabBackground = nullptr;
    const engine::Sprite* unselectedTabBackground = nullptr;
    // Pages and buttons may be left null: they are then searched by name, and skipped if not
    // found.
    engine::GameObject* equipmentPage = nullptr;
    engine::GameObject* talentsPage = nullptr;
    engine::GameObject* artifactsPage = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* btnEquipment = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* btnTalents = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* btnArtifacts = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ResolveReferences();
    void WireButtons();
    void ApplyButtonState(Vexa::UI::Core::Components::Button::UIButton* _button, bool _selected, bool _withFeedbacks);

    // Keeps its value while the object is disabled, so enabling shows the last open tab.
    eGearDownTab currentTab = eGearDownTab::Equipment;
    bool isWired = false;
    engine::ScopedSubscription subs[3];
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
