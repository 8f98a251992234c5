/*
 * Runs a water jet selector area against a real squad: a touch spends the balance, the water pays
 * the jets in order of cost, and the last jet paid in full is announced and handed to the cleaning
 * zone. The fixture records the announcements, which is how tests know that a selection has ended.
 * Tests that repeat a run on one area re-arm its detector, initialise the area again and move the
 * squad away at the end, since each run needs a fresh contact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/InteractionDetector.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/WaterJetSelectorArea.h"
#include "game/track/tests/WaterFixture.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/framework/UISlider.h"

using Vexa::Game::Components::CleaningZones::CleaningZoneController;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::WaterJets::CardPosition;
using Vexa::Game::Components::WaterJets::WaterJetCard;
using Vexa::Game::Components::WaterJets::WaterJetSelectorArea;

namespace {

// A selector area 10 units up the road, in front of a cleaning zone.
class SelectorTest : public WaterFixture {
protected:
    SelectorTest() {
        engine::GameObject* root = engine::GameObject::Create("WaterJetSelectorArea");
        // Kept inactive until the slots, the card template and the zone are assigned.
        root->SetActive(false);
        root->transform()->SetPosition({0.f, 0.f, 10.f});
        area = root->AddComponent<WaterJetSelectorArea>();
        engine::GameObject* trigger = engine::GameObject::Create("Trigger", root->transform());
        auto* collider = trigger->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        auto* detector = trigger->AddComponent<PlayerInteractionDetector>();
        detector->colliders.push_back(collider);
        area->playerInteractionDetector = detector;
        area->cardsContainer = engine::GameObject::Create("Cards", root->transform())->transform();
        // Fills the five card anchors through pointers to the area's fields, giving each its own
        // transform.
        for (auto* slot :
             {&area->previousArea, &area->currentArea, &area->nextArea, &area->passArea, &area->waitingArea})
            *slot = engine::GameObject::Create("Anchor", root->transform())->transform();
        area->currencyTargetTransform = engine::GameObject::Create("SliderTarget", root->transform())->transform();
        area->uiSlider = engine::GameObject::Create("Slider", root->transform())
                             ->AddComponent<Vexa::UI::Core::Components::UISlider>();
        engine::GameObject* card = engine::GameObject::Create("Card", root->transform());
        card->AddComponent<WaterJetCard>();
        // The card is a template for the area to copy, so it stays inactive itself.
        card->SetActive(false);
        area->waterJetCardPrefab = card;
        area->currencySpawnDelay = 0.05f;
        // Long enough for the amounts used here to flow normally: 150 units at 0.05 seconds each
        // take 7.5 seconds. The time budget test sets its own value.
        area->maxTotalTime = 30.f;
        zone = engine::GameObject::Create("CleaningZone")->AddComponent<CleaningZoneController>();
        area->cleaningZoneController = zone;
        // The event is static and shared by the areas, so earlier listeners are dropped before
        // this fixture adds its own.
        area->OnWaterJetSelected.Clear();
        area->OnWaterJetSelected.Subscribe([this](DB_WaterJets* jet) { announced.push_back(jet->RowName()); });
        root->SetActive(true);
        h.Step();
    }
    // The listener captures this fixture and has to go before the fixture does.
    ~SelectorTest() override { WaterJetSelectorArea::OnWaterJetSelected.Clear(); }

    WaterJetSelectorArea* area = nullptr;
    CleaningZoneController* zone = nullptr;
    // Row names of the announced jets, in order of arrival.
    std::vector<std::string> announced;
};

}  // namespace

TEST_F(SelectorTest, StartsWithTheCheapestJetPaidAndTheNextToPay) {
    // The first jet costs 0, so it counts as paid with no water, and payment begins at index 1.
    EXPECT_EQ(area->GetSelectedWaterJet(), jets[0]);
    EXPECT_EQ(zone->SelectedCleaner(), jets[0]);
    EXPECT_EQ(area->CurrentWaterJetIndex(), 1);
    ASSERT_NE(area->CardAt(CardPosition::Current), nullptr);
    EXPECT_EQ(area->CardAt(CardPosition::Current)->WaterJet(), jets[1]);
    EXPECT_EQ(area->CardAt(CardPosition::Next)->WaterJet(), jets[2]);
}

TEST_F(SelectorTest, TheSquadsTouchSpendsAllWaterAndSelectsTheLastJetPaidInFull) {
    struct Case {
        std::int64_t water;
        int selected;
    };
    // 39 does not pay the pressure jet; 40 pays it exactly; 150 pays both with 10 to spare.
    const std::vector<Case> cases = {{0, 0}, {39, 0}, {40, 1}, {150, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.water);
        SetWater(c.water);
        announced.clear();
        // The detector switches itself off at its first contact, so it is armed again for each
        // case.
        area->playerInteractionDetector->ToggleActivation(true);
        // Takes the area back to its starting selection; otherwise a case would build on the jets
        // paid in the one before.
        area->Initialize();
        MoveSquadTo(area->transform()->position().z);
        h.Step(2);
        EXPECT_EQ(Balance("Water"), 0) << "the whole balance is spent at the touch";
        // With no water the selection completes at once, so there is no running state to observe
        // after two steps.
        if (c.water > 0) {
            EXPECT_TRUE(area->IsActive());
            EXPECT_TRUE(player->isInWaterJetSelectorArea);
            EXPECT_TRUE(counter->IsSessionActive());
        }
        ASSERT_TRUE(h.StepUntil([&] { return !announced.empty(); }, 60 * 60));
        // Exactly one announcement is expected. With 150 units the 40 jet is paid on the way to
        // the 100 one, but only the final choice is announced.
        EXPECT_EQ(announced, (std::vector<std::string>{jets[static_cast<std::size_t>(c.selected)]->RowName()}));
        EXPECT_EQ(area->GetSelectedWaterJet(), jets[static_cast<std::size_t>(c.selected)]);
        EXPECT_EQ(zone->SelectedCleaner(), jets[static_cast<std::size_t>(c.selected)]);
        EXPECT_FALSE(area->IsActive());
        EXPECT_FALSE(player->isInWaterJetSelectorArea);
        EXPECT_EQ(counter->CurrentWaterAmount(), 0);
        // Takes the squad off the trigger so that the next case begins with a new contact.
        MoveSquadTo(-50.f);
        h.Step(2);
    }
}

// At the end the area tips over on its pivot and fades out; an area without its pivot stays as
// it is, its canvas untouched.
TEST_F(SelectorTest, TheSelectionTipsAndFadesTheAreaOnlyOnItsPivot) {
    auto* group = area->gameObject()->AddComponent<engine::CanvasGroup>();
    area->canvasGroup = group;
    for (const bool withPivot : {true, false}) {
        SCOPED_TRACE(withPivot);
        engine::testing::LogCapture log;
        // The pivot is created in both passes but assigned only in the first, so the second can
        // show that it stays unturned.
        engine::Transform* pivot = engine::GameObject::Create("Pivot", area->transform())->transform();
        area->pivotTransform = withPivot ? pivot : nullptr;
        // The first pass fades the canvas to 0, so the alpha is restored before each pass.
        group->SetAlpha(1.f);
        announced.clear();
        area->playerInteractionDetector->ToggleActivation(true);
        area->Initialize();
        MoveSquadTo(area->transform()->position().z);
        h.Step(2);
        ASSERT_EQ(announced.size(), 1u) << "no water completes the selection at once";
        // The tipping and fading play after the announcement and get a second to finish.
        h.StepSeconds(1.f);
        EXPECT_NEAR(pivot->localEulerAngles().x, withPivot ? 89.f : 0.f, 0.01f);
        EXPECT_FLOAT_EQ(group->alpha(), withPivot ? 0.f : 1.f);
        // The log capture belongs to one pass, so the warning has to come from the pass without a
        // pivot.
        EXPECT_EQ(
            log.Contains(engine::LogType::Warning, "WaterJetSelectorArea: PivotTransform is null. Cannot rotate."),
            !withPivot);
        MoveSquadTo(-50.f);
        h.Step(2);
    }
}

TEST_F(SelectorTest, AMissingUnitTemplateSpendsNoWater) {
    // The loader does not know this path and returns null, so there is no unit to send flying and
    // the 25 units have to stay in the balance.
    DB_Currency::_Particle2D()->SetPath(DB_Currency::E_Water()->RowIndex(), "Test/Missing");
    SetWater(25);
    MoveSquadTo(area->transform()->position().z);
    h.Step(2);
    EXPECT_EQ(Balance("Water"), 25);
}

// A long flow is cut short at the time budget and the rest of the water counts at once. However
// the budget falls (also while the slider is still filling up to a paid jet's cost and the units
// that land wait as its overflow), all 150 units count: both jets are paid.
TEST_F(SelectorTest, WaterFastForwardedAtTheTimeBudgetCountsInFull) {
    std::vector<float> budgets;
    // Budgets from 0.05 to 7.5 seconds in steps of one spawn delay, so the cut falls at many
    // different points of the flow, up to the 7.5 seconds that 150 units need.
    for (int step = 1; step <= 150; ++step) budgets.push_back(0.05f * static_cast<float>(step));
    // Failing budgets are collected rather than stopping at the first, so the message shows the
    // whole range affected.
    std::vector<float> lost;
    for (float budget : budgets) {
        area->maxTotalTime = budget;
        SetWater(150);
        announced.clear();
        area->playerInteractionDetector->ToggleActivation(true);
        area->Initialize();
        MoveSquadTo(area->transform()->position().z);
        h.Step(2);
        ASSERT_EQ(Balance("Water"), 0);
        ASSERT_TRUE(h.StepUntil([&] { return !announced.empty(); }, 60 * 60)) << budget;
        // Both jets together cost 140 of the 150 units, so a run that loses more than 10 units
        // cannot reach the last jet.
        if (area->GetSelectedWaterJet() != jets[2]) lost.push_back(budget);
        EXPECT_EQ(counter->CurrentWaterAmount(), 0) << budget;
        MoveSquadTo(-50.f);
        h.Step(2);
    }
    EXPECT_TRUE(lost.empty()) << "budgets whose fast-forwarded water went uncounted: "
                              << ::testing::PrintToString(lost);
}
