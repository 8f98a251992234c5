// The gear merge panel as the player uses it: taps through the event system on the built panel's
// frames and buttons, staging three equal units and merging them, and a stack that disappears
// under a staged merge.
#include <gtest/gtest.h>

#include "content/screens/GearPage.h"
#include "game/testing/GearFixture.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "ui/pages/gear/UIGearMergePanel.h"

namespace {

using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearMergePanel;

class GearMergePanelTest : public GearFixture {
protected:
    GearMergePanelTest() {
        auto* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        Manager()->GrantGear(Gear("King Blade"), eGearRarity::Rare, 3);
        Manager()->GrantGear(Gear("Dragon Helm"), eGearRarity::Epic, 1);
        panel = content::BuildGearMergePanel(static_cast<engine::RectTransform*>(canvas->transform()));
        panel->SetRefreshHandler([this] { ++pageRefreshes; });
        panel->Open(false);
        h.Step(30);  // the frames have popped in
    }
    void Tap(const engine::Component* target) {
        engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(target->transform()));
        h.Step(30);
    }
    int FramesShowing(const char* gear) const {
        int n = 0;
        for (const UIGearItemFrame* f : panel->InventoryFrames())
            if (f->gameObject()->activeSelf() && f->ShownGear() == Gear(gear)) ++n;
        return n;
    }
    // Stage the King Blade as main and both secondary slots by tapping inventory frames.
    void StageThreeBlades() {
        for (int i = 0; i < 3; ++i) {
            UIGearItemFrame* frame = nullptr;
            for (UIGearItemFrame* f : panel->InventoryFrames())
                if (f->gameObject()->activeSelf() && f->ShownGear() == Gear("King Blade")) frame = f;
            ASSERT_NE(frame, nullptr) << i;
            Tap(frame);
        }
    }

    UIGearMergePanel* panel = nullptr;
    int pageRefreshes = 0;
};

TEST_F(GearMergePanelTest, ThreeStagedUnitsMergeIntoTheNextRarity) {
    ASSERT_EQ(panel->AvailableUnits().size(), 4u);
    EXPECT_EQ(panel->AvailableUnits().front().Rarity, eGearRarity::Epic) << "higher rarity first";
    EXPECT_EQ(FramesShowing("King Blade"), 3);
    EXPECT_FALSE(panel->mergeButton->interactable());
    EXPECT_TRUE(panel->quickMergeButton->interactable());

    StageThreeBlades();
    EXPECT_EQ(panel->MainUnit().Gear(), Gear("King Blade"));
    EXPECT_TRUE(panel->SecondarySlots()[0].IsValid());
    EXPECT_TRUE(panel->SecondarySlots()[1].IsValid());
    EXPECT_EQ(FramesShowing("Dragon Helm"), 0) << "only units equal to the main one are listed";
    EXPECT_EQ(panel->ResultFrame()->ShownRarity(), eGearRarity::Epic);
    EXPECT_EQ(panel->MainFrame()->LevelText(), "Lv. 1");
    ASSERT_TRUE(panel->mergeButton->interactable());

    // Un-staging the first secondary slot returns one unit; tapping it again refills that slot.
    Tap(panel->SecondaryFrames()[0]);
    EXPECT_FALSE(panel->SecondarySlots()[0].IsValid());
    EXPECT_TRUE(panel->SecondarySlots()[1].IsValid());
    EXPECT_FALSE(panel->mergeButton->interactable());
    Tap(panel->InventoryFrames()[0]);
    EXPECT_TRUE(panel->SecondarySlots()[0].IsValid());

    Tap(panel->mergeButton);
    EXPECT_EQ(Manager()->GetOwned(Gear("King Blade"), eGearRarity::Rare), nullptr);
    ASSERT_NE(Manager()->GetOwned(Gear("King Blade"), eGearRarity::Epic), nullptr);
    EXPECT_FALSE(panel->MainUnit().IsValid()) << "staging cleared after the merge";
    EXPECT_EQ(panel->AvailableUnits().size(), 2u);
    EXPECT_EQ(pageRefreshes, 1);
}

TEST_F(GearMergePanelTest, AStackMergedAwayUnderTheStagingIsNotMergedAgain) {
    StageThreeBlades();
    ASSERT_TRUE(panel->mergeButton->interactable());
    // The stack goes elsewhere (the gear page's quick merge): its row is deleted.
    ASSERT_EQ(Manager()->TryQuickMergeAll(), 1);
    ASSERT_EQ(Manager()->GetOwned(Gear("King Blade"), eGearRarity::Rare), nullptr);
    panel->RefreshInventory();

    Tap(panel->mergeButton);
    DB_Gear* gear = nullptr;
    eGearRarity rarity = eGearRarity::Base;
    EXPECT_FALSE(panel->CanExecuteMerge(gear, rarity));
    EXPECT_EQ(DB_PlayerGearInventory::CountEntities(), 2) << "the Epic blade and the helm, nothing more";
    EXPECT_EQ(Manager()->GetOwned(Gear("King Blade"), eGearRarity::Epic)->DuplicateCount(), 1);
    EXPECT_EQ(pageRefreshes, 0);

    // Taking the main unit back out and reopening lists what the tables hold now.
    Tap(panel->MainFrame());
    EXPECT_FALSE(panel->MainUnit().IsValid());
    panel->Close(false);
    panel->Open(false);
    h.Step(2);
    EXPECT_EQ(panel->AvailableUnits().size(), 2u);
    EXPECT_EQ(FramesShowing("King Blade"), 1);
}

// The inventory scrolls in its own view: five rows of five frames in sight, the rest below it
// (the next row's top peeking in), clipped; each fill of the list scrolls back to its top and pops the frames in one
// after another.
TEST_F(GearMergePanelTest, TheInventoryScrollsTwentyFiveFramesInViewAndPopsThemIn) {
    Manager()->GrantGear(Gear("Dragon Helm"), eGearRarity::Common, 26);
    panel->Close(false);
    panel->Open(false);
    h.Step(1);
    engine::ScrollRect* scroll = panel->inventoryScrollRect;
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->transform(), panel->transform()->Find("Container/Down/ItemsScroll"));
    ASSERT_NE(scroll->viewport(), nullptr);
    EXPECT_NE(scroll->viewport()->GetComponent<engine::RectMask2D>(), nullptr) << "what scrolls out is clipped";
    EXPECT_EQ(scroll->content(), panel->itemsContainer);
    EXPECT_FALSE(scroll->horizontal());
    const auto& frames = panel->InventoryFrames();
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_GT(frames[0]->transform()->localScale().x, 0.f) << "the first frame grows at once";
    EXPECT_EQ(frames[20]->transform()->localScale(), glm::vec3(0.f)) << "a later one waits its turn";
    h.StepSeconds(0.3f + 0.03f * 30.f + 0.2f);
    for (const UIGearItemFrame* frame : frames) EXPECT_NEAR(frame->transform()->localScale().x, 1.f, 1e-4f);

    const auto box = [](const engine::Transform* t) {
        const auto c = static_cast<const engine::RectTransform*>(t)->GetWorldCorners();
        return std::pair{glm::vec2(c[0]), glm::vec2(c[2])};
    };
    const auto [viewLow, viewHigh] = box(scroll->viewport());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto [low, high] = box(frames[i]->transform());
        if (i < 25) {
            EXPECT_TRUE(low.x >= viewLow.x && low.y >= viewLow.y - 0.5f && high.x <= viewHigh.x &&
                        high.y <= viewHigh.y + 0.5f)
                << "frame " << i << " in view";
        } else {
            EXPECT_LT(low.y, viewLow.y - 50.f) << "frame " << i << " below the view, peeking in at most";
        }
        if (i > 0 && i % 5 != 0) {
            EXPECT_GE(low.x, box(frames[i - 1]->transform()).second.x) << "frame " << i;
        }
    }
    // Scrolled to the end, the last row is in view.
    scroll->SetVerticalNormalizedPosition(0.f);
    h.Step(1);
    EXPECT_GE(box(frames[29]->transform()).first.y, viewLow.y - 0.5f);
    EXPECT_LE(box(frames[29]->transform()).second.y, viewHigh.y + 0.5f);

    // Staging a helm refills the list: back at its top, popping in again.
    UIGearItemFrame* helm = nullptr;
    for (UIGearItemFrame* f : frames)
        if (f->ShownGear() == Gear("Dragon Helm") && f->ShownRarity() == eGearRarity::Common &&
            box(f->transform()).first.y >= viewLow.y)
            helm = f;
    ASSERT_NE(helm, nullptr);
    engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(helm->transform()));
    for (int i = 0; i < 10 && !panel->MainUnit().IsValid(); ++i) h.Step(1);
    ASSERT_TRUE(panel->MainUnit().IsValid());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-3f);
    ASSERT_GT(panel->InventoryFrames().size(), 20u);
    EXPECT_LT(panel->InventoryFrames()[20]->transform()->localScale().x, 1e-4f);
}

}  // namespace
