// The next-era preview as a win shows it: the hook opens the popup and reports its hide once.
#include <gtest/gtest.h>

#include "game/boot/ScreenHooks.h"
#include "game/testing/UIFixture.h"
#include "ui/flow/popups/UIPopUpNextEra.h"

namespace ui_test {
namespace {

using Vexa::Game::UI::Popups::NextEra::UIPopUpNextEra;

class NextEraPreview : public UIFixture {
protected:
    NextEraPreview() { popup = Wake(Make<UIPopUpNextEra>("UIPopUpNextEra")); }

    UIPopUpNextEra* popup = nullptr;
};

// Each show's callback runs at the first hide after it and never again; two shows in a row
// each get their own.
TEST_F(NextEraPreview, TheHideIsReportedOnceToEachShow) {
    const auto& ready = Vexa::Game::ScreenHooks::NextEraPopupReady();
    const auto& show = Vexa::Game::ScreenHooks::ShowNextEraPopup();
    ASSERT_TRUE(ready && show);
    ASSERT_TRUE(ready());
    const std::size_t listenersBefore = popup->ActionHideComplete.Count();

    int first = 0, second = 0;
    show([&first] { ++first; });
    EXPECT_TRUE(popup->IsVisible());
    popup->Hide(false);
    EXPECT_EQ(first, 1);
    popup->Show(false);
    popup->Hide(false);
    EXPECT_EQ(first, 1) << "a later hide is not this show's";

    show([&second] { ++second; });
    popup->Hide(false);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(popup->ActionHideComplete.Count(), listenersBefore) << "each one-shot left after its run";
}

}  // namespace
}  // namespace ui_test
