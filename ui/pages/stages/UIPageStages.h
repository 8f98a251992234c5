// The home page of the main screen (page 0): Play starts a run when Energy is left, and the
// page's buttons open the settings and era popups.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/widgets/UIPaginationPage.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

class UIPageStages : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;

    // Click handlers bound to the page's buttons.
    void OnClickBtnPlay();
    void OnClickBtnSettings();
    void OnClickBtnEraInfo();

    // Scene references: hidden on the very first level.
    engine::Ref<engine::GameObject> skillsButton;
    engine::Ref<engine::GameObject> energyResourceButton;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
