/*
 * Drives a three-page pagination through its tabs and arrows and checks the current page, the tab
 * looks and the reported changes. NewPagination builds the whole hierarchy and wakes it. A press
 * during a running change is ignored, so tests that press twice call Settle, or stop the show, in
 * between. SetDefaultPage chooses the starting page without reporting a change.
 */
#include "ui/framework/widgets/UIPagination.h"

#include <vector>

#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using namespace Vexa::UI::Core::Components::Pagination;
using TabState = UIPaginationButton::eButtonState;

// These two types exist for their class names, from which the analytics name is derived.
class UIPageStages : public UIPaginationPage {};
class GearPanel : public UIPaginationPage {};

class UIPaginationTest : public UIFixture {
protected:
    // Three pages with 0.3 s shows, one tab each (with its three looks), and arrows.
    UIPagination* NewPagination(bool loop = false) {
        UIPagination* p = Make<UIPagination>("Pagination");
        p->loop = loop;
        for (int i = 0; i < 3; ++i) {
            UIPaginationPage* page = Make<UIPaginationPage>("Page" + std::to_string(i), p->transform());
            page->FbShow = Player(page->transform(), 0.3f);
            p->pages.emplace_back(Wake(page));
            p->paginationButtons.emplace_back(Tab("Tab" + std::to_string(i), p));
        }
        // The arrows are built by the same helper as the tabs but stay out of paginationButtons,
        // so Tabs does not list them.
        p->nextButton = Tab("Next", p);
        p->prevButton = Tab("Prev", p);
        // Woken last, once its pages, tabs and arrows are all in place.
        return Wake(p);
    }
    UIPaginationButton* Tab(const std::string& name, UIPagination* p) {
        UIPaginationButton* tab = Make<UIPaginationButton>(name, p->transform());
        tab->VisibilityState = UIPaginationButton::eVisibility::Shown;
        for (auto* look : {&tab->CurrentState, &tab->OtherState, &tab->DisabledState})
            *look = Wake(Make<UIPaginationButtonState>("Look", tab->transform()));
        return Wake(tab);
    }
    static std::vector<TabState> Tabs(UIPagination* p) {
        std::vector<TabState> out;
        for (auto& tab : p->paginationButtons) out.push_back(tab->ButtonState);
        return out;
    }
    // 0.5 s outlasts the 0.3 s page show, so a running change has ended afterwards.
    void Settle() { h.StepSeconds(0.5f, 0.1f); }
};

TEST_F(UIPaginationTest, TabsChangePagesAndTheirLooks) {
    UIPagination* p = NewPagination();
    std::vector<int> changes;
    p->OnPageChanged.Subscribe([&](int i) { changes.push_back(i); });
    // Until a page is chosen, no tab has the current look.
    EXPECT_EQ(Tabs(p), (std::vector<TabState>{TabState::Other, TabState::Other, TabState::Other}));
    p->SetDefaultPage(0);
    EXPECT_TRUE(p->GetPage(0)->IsVisible());
    EXPECT_TRUE(changes.empty());

    p->paginationButtons[2]->Press();
    EXPECT_TRUE(p->IsSliding());
    // The index and the tab looks switch at the press itself; only the sliding flag waits for the
    // show to end.
    EXPECT_EQ(p->CurrentPageIndex(), 2);
    EXPECT_EQ(Tabs(p), (std::vector<TabState>{TabState::Other, TabState::Other, TabState::Current}));
    EXPECT_FALSE(p->paginationButtons[2]->interactable()) << "only other tabs can be pressed";
    EXPECT_FALSE(p->GetPage(0)->IsVisible());
    EXPECT_EQ(p->pages[2]->transform()->GetSiblingIndex(), p->transform()->childCount() - 1) << "drawn on top";

    p->paginationButtons[1]->Press();
    EXPECT_EQ(p->CurrentPageIndex(), 2) << "ignored while the change runs";
    Settle();
    EXPECT_FALSE(p->IsSliding());
    p->paginationButtons[1]->Press();
    // Two entries for three presses: the one made during the change left no trace, and the default
    // page was not reported either.
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
    EXPECT_EQ(p->GetPage(-1), nullptr);
    EXPECT_EQ(p->GetPage(3), nullptr);
}

// A default page set from another page (the main screen shown again on its first page) leaves
// the tab of the page before pressable; that page itself stays as it was.
TEST_F(UIPaginationTest, ADefaultPageGivesTheTabBeforeItsOtherLookBack) {
    UIPagination* p = NewPagination();
    p->SetDefaultPage(0);
    p->paginationButtons[2]->Press();
    // The change to page 2 must be over first, so that the test covers a default page set from a
    // settled page.
    Settle();
    p->SetDefaultPage(0);
    EXPECT_EQ(Tabs(p), (std::vector<TabState>{TabState::Current, TabState::Other, TabState::Other}));
    EXPECT_TRUE(p->paginationButtons[2]->interactable());
    // Pressing the tab once more proves that it really works again, beyond merely looking
    // pressable.
    p->paginationButtons[2]->Press();
    EXPECT_EQ(p->CurrentPageIndex(), 2);
}

TEST_F(UIPaginationTest, ArrowsStepThroughThePages) {
    struct Case {
        bool loop;
        int from;
        bool next;
        int to;
    };
    // At either end the arrows stop without loop and wrap with it: next from page 2 stays on 2 or
    // goes to 0, previous from page 0 stays on 0 or goes to 2. From the middle page both arrows
    // simply move by one.
    const Case cases[] = {{false, 2, true, 2}, {true, 2, true, 0},  {false, 0, false, 0},
                          {true, 0, false, 2}, {false, 1, true, 2}, {false, 1, false, 0}};
    for (const Case& c : cases) {
        UIPagination* p = NewPagination(c.loop);
        p->SetDefaultPage(c.from);
        int changes = 0;
        p->OnPageChanged.Subscribe([&](int) { ++changes; });
        (c.next ? p->nextButton : p->prevButton)->Press();
        EXPECT_EQ(p->CurrentPageIndex(), c.to) << c.loop << c.from << c.next;
        EXPECT_EQ(changes, 1) << "a change is reported even when the index stays";
        // Removed at once so that paginations of earlier cases do not pile up in the scene.
        engine::DestroyImmediate(p->gameObject());
    }
}

TEST_F(UIPaginationTest, ArrowsWorkAgainAfterADisable) {
    UIPagination* p = NewPagination();
    p->SetDefaultPage(0);
    // Going through a disable and enable would expose button subscriptions that are dropped and
    // not made again.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    p->nextButton->Press();
    EXPECT_EQ(p->CurrentPageIndex(), 1);
    // Without this the tab press below would fall into the arrow's change and be ignored.
    Settle();
    p->paginationButtons[2]->Press();
    EXPECT_EQ(p->CurrentPageIndex(), 2) << "tabs stay wired too";
}

TEST_F(UIPaginationTest, AStoppedPageShowEndsTheChange) {
    UIPagination* p = NewPagination();
    p->SetDefaultPage(0);
    p->paginationButtons[1]->Press();
    // One step of 0.1 s leaves the 0.3 s show unfinished, so the stop below interrupts it.
    h.Step(1, 0.1f);
    p->GetPage(1)->FbShow->StopAnimation();
    // No time passes after the stop, so the stop itself must end the change; otherwise the next
    // press would be ignored.
    EXPECT_FALSE(p->IsSliding());
    p->paginationButtons[2]->Press();
    EXPECT_EQ(p->CurrentPageIndex(), 2);
}

TEST_F(UIPaginationTest, DisabledTabKeepsItsLookUntilItsOwnerChangesIt) {
    UIPagination* p = NewPagination();
    p->paginationButtons[1]->ChangeState(TabState::Disabled, false);
    // Hiding the pages must not give a disabled tab its other look back, which would make it
    // pressable.
    p->HideAllPages();
    EXPECT_EQ(p->paginationButtons[1]->ButtonState, TabState::Disabled);
    EXPECT_FALSE(p->paginationButtons[1]->interactable());
    EXPECT_TRUE(p->paginationButtons[1]->DisabledState->IsVisible());
    EXPECT_FALSE(p->paginationButtons[1]->OtherState->IsVisible());
}

TEST_F(UIPaginationTest, PagesReportTheirAnalyticsName) {
    // The class name is lower-cased and loses a leading UIPage: UIPageStages gives "stages", while
    // GearPanel has no such prefix and gives "gearpanel".
    EXPECT_EQ(Wake(Make<UIPageStages>("A"))->AnalyticsButtonName(), "stages");
    EXPECT_EQ(Wake(Make<GearPanel>("B"))->AnalyticsButtonName(), "gearpanel");
    UIPaginationPage* named = Make<UIPaginationPage>("C");
    // An authored name wins over the class name and keeps its capitals.
    named->analyticsButtonName = "Shop";
    EXPECT_EQ(named->AnalyticsButtonName(), "Shop");
}

}  // namespace
}  // namespace ui_test
