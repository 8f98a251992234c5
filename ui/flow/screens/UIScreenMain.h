// The hub screen shown whenever no run is in progress: the pagination of the main pages (page 0
// is the stages page), the level label, the era entry, the Play button object and the anchor
// under which the run screen parks its shared widgets while the hub is up.
#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Pagination {
class UIPagination;
}
namespace Vexa::Game::UI::Labels {
class UILabelLevel;
}
namespace Vexa::Game::UI::Popups::EraInfo {
class EraInfoPopUpButton;
}
namespace Vexa::Game::UI::Popups::Upgrade {
class EraUpgradeButton;
}
namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {
class UIPageStages;
}

namespace Vexa::Game::UI::Screens::Main {

class UIScreenMain : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenMain> {
public:
    using UIScreen::Show;
    // Shows on page 0.
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    // Shows with pageIndex current; an index outside the pages keeps the current page.
    void Show(int pageIndex, bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {});

    // Pages.
    void GoToShopPage();
    Screen::Main::Pagination::Pages::UIPageStages* GetStagesPage() const;
    bool IsMainPageActive() const;
    bool ShouldPlayMenuWeaponGrantAnimations() const;

    engine::Transform* Center() const { return center.get(); }
    engine::GameObject* UIButtonPlay() const { return uiButtonPlay.get(); }

    // Debug buttons, each carrying a currency row name.
    void OnClickAddBalance(const std::string& currencyName);
    void OnClickSpendBalance(const std::string& currencyName);

    // Scene references.
    engine::Ref<Labels::UILabelLevel> levelLabel;
    engine::Ref<Vexa::UI::Core::Components::Pagination::UIPagination> paginationSystem;
    engine::Ref<engine::Transform> center;
    engine::Ref<Popups::EraInfo::EraInfoPopUpButton> eraInfoBtn;
    engine::Ref<Popups::Upgrade::EraUpgradeButton> eraOfferBtn;
    engine::Ref<engine::GameObject> uiButtonPlay;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnShowStart() override;

private:
    void HandleOnPaginationPageChanged(int pageIndex);
    void InitializeEraComponents();
    void RefreshWeaponSlotsAndDamage();

    engine::ScopedSubscription _pageChangedSubscription;
};

}  // namespace Vexa::Game::UI::Screens::Main
