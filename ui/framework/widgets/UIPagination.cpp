/*
 * Turns tab and arrow presses into page changes. Tabs go through GoToPage and arrows through
 * NextPage or PrevPage, and both end in ChangePage, which swaps the pages and sets isSliding.
 * EndSliding clears that flag, called by the show's completion or by the watch on its player's
 * stop event. prevPageIndex holds the page shown last, which the next change has to hide.
 */
#include "ui/framework/widgets/UIPagination.h"

#include "animation/ZelvoPlayer.h"
#include "platform/engine/Transform.h"

namespace Vexa::UI::Core::Components::Pagination {

UIPaginationPage* UIPagination::GetPage(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return pages[static_cast<std::size_t>(index)].get();
}

UIPaginationButton* UIPagination::Tab(int index) const {
    if (index < 0 || index >= static_cast<int>(paginationButtons.size())) return nullptr;
    return paginationButtons[static_cast<std::size_t>(index)].get();
}

void UIPagination::Init() {
    UIElement::Init();
    WireTabs();
    HideAllPages();
    // -1 means no page has been shown yet, so the first change hides nothing.
    prevPageIndex = -1;
}

void UIPagination::WireTabs() {
    for (int i = 0; i < static_cast<int>(paginationButtons.size()); ++i) {
        UIPaginationButton* tab = Tab(i);
        // An empty slot is skipped without shifting the others, so each tab keeps the index of its
        // page.
        if (!tab) continue;
        _tabWires.push_back(tab->OnClickedEvent.SubscribeScoped([this, i] { GoToPage(i); }));
    }
}

void UIPagination::WireArrows() {
    // Old wires go first, so a button that is no longer assigned does not keep its subscription.
    UnwireArrows();
    if (nextButton) _nextWire = nextButton->OnClickedEvent.SubscribeScoped([this] { NextPage(); });
    if (prevButton) _prevWire = prevButton->OnClickedEvent.SubscribeScoped([this] { PrevPage(); });
}

void UIPagination::UnwireArrows() {
    _nextWire.Reset();
    _prevWire.Reset();
}

void UIPagination::OnEnable() {
    UIElement::OnEnable();
    WireArrows();
}

void UIPagination::OnDisable() {
    UIElement::OnDisable();
    UnwireArrows();
}

void UIPagination::OnDestroy() {
    _tabWires.clear();
    UnwireArrows();
    EndSliding();
    UIElement::OnDestroy();
}

void UIPagination::HideAllPages() {
    for (auto& page : pages)
        if (page) page->Hide(false);
    for (auto& tab : paginationButtons)
        if (tab && tab->ButtonState != UIPaginationButton::eButtonState::Disabled)
            tab->ChangeState(UIPaginationButton::eButtonState::Other, true);
}

void UIPagination::SetDefaultPage(int index) {
    UIPaginationPage* page = GetPage(index);
    if (!page) return;
    // The tab of the page current before goes back to its other look, so it takes presses again.
    if (UIPaginationButton* before = currentPageIndex != index ? Tab(currentPageIndex) : nullptr;
        before != nullptr && before->ButtonState != UIPaginationButton::eButtonState::Disabled)
        before->ChangeState(UIPaginationButton::eButtonState::Other, false);
    // Setting both indexes lets the next change find this page and hide it.
    currentPageIndex = prevPageIndex = index;
    page->Show(false);
    if (UIPaginationButton* tab = Tab(index)) tab->ChangeState(UIPaginationButton::eButtonState::Current, false);
}

void UIPagination::GoToPage(int index) {
    if (!GetPage(index) || isSliding) return;
    currentPageIndex = index;
    ChangePage(index);
}

void UIPagination::NextPage() {
    if (!isSliding) {
        // With three pages, index 2 goes to 0 when looping; otherwise it stays 2, and ChangePage
        // shows that page again without hiding it.
        if (currentPageIndex < PageCount() - 1) ++currentPageIndex;
        else if (loop) currentPageIndex = 0;
    }
    ChangePage(currentPageIndex);
}

void UIPagination::PrevPage() {
    if (!isSliding) {
        if (currentPageIndex > 0) --currentPageIndex;
        else if (loop && PageCount() > 0) currentPageIndex = PageCount() - 1;
    }
    ChangePage(currentPageIndex);
}

void UIPagination::ChangePage(int index) {
    UIPaginationPage* page = GetPage(index);
    if (!page) return;
    page->transform()->SetAsLastSibling();  // drawn above the other pages
    // Set before Show, because a show that completes within the call clears the flag; setting it
    // afterwards would leave the pagination locked.
    isSliding = true;
    if (prevPageIndex != -1 && prevPageIndex != index) {
        if (UIPaginationButton* tab = Tab(prevPageIndex))
            tab->ChangeState(UIPaginationButton::eButtonState::Other, true);
        if (UIPaginationPage* previous = GetPage(prevPageIndex)) previous->Hide(true);
    }
    if (UIPaginationButton* tab = Tab(index)) tab->ChangeState(UIPaginationButton::eButtonState::Current, true);
    WatchShowStop(page);
    _requestingShow = true;  // a restart of a running show stops it first; that stop is not an end
    // The completion may run after this component is gone, so it holds a Ref and tests it instead
    // of using a bare this.
    page->Show(true, {}, [self = engine::Ref<UIPagination>(this)] {
        if (self) self->EndSliding();
    });
    _requestingShow = false;
    // Both indexes are stored before the event, so a listener that reads CurrentPageIndex gets the
    // new page.
    currentPageIndex = prevPageIndex = index;
    OnPageChanged.Invoke(index);
}

void UIPagination::WatchShowStop(UIPaginationPage* page) {
    _watchedStop.Reset();
    Qd::Zelvo::Runtime::ZelvoPlayer* show = page->FbShow.get();
    // With no player or events to watch, only the completion passed to Show ends the change.
    if (!show || !show->SharedPlayerEvents()) return;
    _watchedStop = show->SharedPlayerEvents()->AddOnStopScoped([this] {
        if (!_requestingShow) EndSliding();
    });
}

void UIPagination::EndSliding() {
    isSliding = false;
    // Dropping the watch as well keeps a later stop of the same show from ending another change.
    _watchedStop.Reset();
}

}  // namespace Vexa::UI::Core::Components::Pagination
