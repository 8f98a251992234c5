// Switches between pages with a row of tabs and optional next and previous buttons. Exactly one
// page is current: a change hides the old page, shows the new one on top, updates the tab looks
// and reports the new index. While a change runs (until the new page's show completes, or its
// show is stopped) further tab presses are ignored.
#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/widgets/UIPaginationButton.h"
#include "ui/framework/widgets/UIPaginationPage.h"

namespace Qd::Zelvo::Runtime {
class ZelvoPlayerEvents;
}

namespace Vexa::UI::Core::Components::Pagination {

class UIPagination : public engine::Cloneable<UIPagination, Element::UIElement> {
public:
    int CurrentPageIndex() const { return currentPageIndex; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    UIPaginationPage* CurrentPage() const { return GetPage(currentPageIndex); }
    // None outside 0..PageCount-1.
    UIPaginationPage* GetPage(int index) const;
    bool IsSliding() const { return isSliding; }

    // Shows the page at once as the current one; the page shown before stays and nothing is raised.
    virtual void SetDefaultPage(int index);
    virtual void HideAllPages();
    // Ignored outside the pages and while a change runs.
    virtual void GoToPage(int index);
    virtual void ChangePage(int index);
    // Keep the index at the ends (unless loop) and while a change runs, and change page anyway.
    void NextPage();
    void PrevPage();

    // Raised after every page change with the new index.
    engine::Transient<engine::Event<int>> OnPageChanged;

    // Authored values; one tab per page, in the same order.
    engine::Ref<UIPaginationButton> nextButton;
    engine::Ref<UIPaginationButton> prevButton;
    std::vector<engine::Ref<UIPaginationButton>> paginationButtons;
    std::vector<engine::Ref<UIPaginationPage>> pages;
    bool loop = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool operator==(const UIPagination&) const = default;

protected:
    void Init() override;

    int currentPageIndex = 0;
    int prevPageIndex = -1;
    engine::Transient<bool> isSliding{false};

private:
    UIPaginationButton* Tab(int index) const;
    // The tabs are wired for the component's whole life; next and previous while enabled.
    void WireTabs();
    void WireArrows();
    void UnwireArrows();
    // Ends the change when the page's show is stopped before it completes.
    void WatchShowStop(UIPaginationPage* page);
    void EndSliding();

    std::vector<engine::ScopedSubscription> _tabWires;
    engine::ScopedSubscription _nextWire, _prevWire;
    engine::ScopedSubscription _watchedStop;
    engine::Transient<bool> _requestingShow{false};
};

}  // namespace Vexa::UI::Core::Components::Pagination
