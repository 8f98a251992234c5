/*
 * Drives the rarity bar from fill values and checks what follows: the reached rarity, the coloured
 * arrows, the cards earned per cycle and the animation card that shows each cycle. The fixture
 * builds the whole hierarchy by hand, and a fill given to the bar passes on to the rarity cards
 * and to the animation card of the running cycle. The tests then cover the flight to the centre, a
 * single animation card and, without the fixture, the slot container.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/finish/RarityCard.h"
#include "game/finish/SkillCardContainer.h"
#include "game/finish/UIRarityAnimationCardController.h"
#include "game/finish/UIRarityBar.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

using Vexa::Game::UI::Components::UIRarityBar;

namespace {

// A bar with its fill image, five rarity cards (each with an arrow) and two animation cards.
class RarityBarFixture : public ::testing::Test {
protected:
    RarityBarFixture() {
        // Play mode goes on before any component is added, and the destructor turns it off again
        // for the next test.
        engine::Application::SetIsPlaying(true);
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("Bar");
        bar = root->AddComponent<UIRarityBar>();
        bar->fillImage =
            engine::GameObject::Create<engine::RectTransform>("Fill", root->transform())->AddComponent<engine::Image>();
        bar->fillImage->SetFillAmount(0.f);
        bar->container = root->transform();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* card =
                engine::GameObject::Create<engine::RectTransform>("Card" + std::to_string(i), root->transform());
            RarityCard* rarity = card->AddComponent<RarityCard>();
            rarity->cardClaimedArrow = engine::GameObject::Create<engine::RectTransform>("Arrow", card->transform())
                                           ->AddComponent<engine::Image>();
            // Claimed compares with this same green exactly, so the two literals must change
            // together.
            rarity->cardClaimedArrowColor = glm::vec4(0.f, 1.f, 0.f, 1.f);
            rarity->SetArrowColorUnclaimed();
            bar->rarityCards.emplace_back(rarity);
        }
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* anim =
                engine::GameObject::Create<engine::RectTransform>("Anim" + std::to_string(i), root->transform());
            auto* controller = anim->AddComponent<UIRarityAnimationCardController>();
            for (int k = 0; k < 5; ++k)
                controller->cardObjects.emplace_back(engine::GameObject::Create("Rarity", anim->transform()));
            // Reset hides the rarity objects, so it has to come after all five are in the list.
            controller->Reset();
            animation[i] = controller;
            bar->animationCardControllers.emplace_back(controller);
        }
    }
    ~RarityBarFixture() override { engine::Application::SetIsPlaying(false); }

    // Reads the claim from the arrow's colour, so it tests what the player sees and not a flag of
    // the card.
    bool Claimed(int card) {
        return bar->rarityCards[card]->cardClaimedArrow->color() == glm::vec4(0.f, 1.f, 0.f, 1.f);
    }

    // As a member, the harness is built before the constructor body creates objects and is
    // destroyed after the destructor body has run.
    engine::testing::Harness h;
    UIRarityBar* bar = nullptr;
    UIRarityAnimationCardController* animation[2] = {};
};

}  // namespace

// One bar is taken through a partial fill, a completed cycle, a second cycle and a reset, each
// step building on the state the last one left.
TEST_F(RarityBarFixture, FillsRaiseCardsAndACompletedCycleEmptiesTheBar) {
    bar->UpdateBar(0.35f);
    EXPECT_EQ(bar->GetReachedRarityIndex(), 1);
    EXPECT_TRUE(Claimed(1));
    EXPECT_EQ(animation[0]->CurrentActiveCardIndex(), 1);
    h.StepSeconds(0.5f);  // the fill animates to its target; the follow-up keeps the rules in step
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.35f);
    EXPECT_EQ(bar->GetReachedRarityIndex(), 1);

    bar->ApplyFillImmediate(1.5f);  // clamped; Legendary completes cycle 0
    // The key is the cycle and the value the highest rarity index it reached: the 1 from the 0.35
    // fill gives way to 4.
    EXPECT_EQ(bar->GetEarnedCardsByCycle(), (std::map<int, int>{{0, 4}}));
    // The animation card keeps showing the earned rarity although the bar itself is emptied and
    // its arrows are unclaimed.
    EXPECT_EQ(animation[0]->CurrentActiveCardIndex(), 4);
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0.f);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Claimed(i)) << i;

    bar->ApplyFillImmediate(0.6f);  // cycle 1 shows on the second animation card
    EXPECT_EQ(animation[1]->CurrentActiveCardIndex(), 2);
    EXPECT_EQ(bar->GetEarnedCardsByCycle(), (std::map<int, int>{{0, 4}, {1, 2}}));

    bar->ResetBar();
    EXPECT_TRUE(bar->GetEarnedCardsByCycle().empty());
    EXPECT_EQ(animation[0]->CurrentActiveCardIndex(), -1);
}

TEST_F(RarityBarFixture, CardsToTheCentreCompleteOnceAfterTheLast) {
    int done = 0;
    // With no cards to wait for, the callback must still come, and at once, or a caller waiting on
    // it would hang.
    bar->PlayCenterToScreenAnimation([&] { ++done; });  // nothing recorded
    EXPECT_EQ(done, 1);

    bar->ApplyFillImmediate(0.95f);
    bar->ApplyFillImmediate(0.4f);
    engine::testing::LogCapture log;
    // Neither animation card has its animations assigned. Each side logs that, and the callback
    // still comes once for the whole call, not once per card.
    bar->PlayCenterToScreenAnimation([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.Contains("[UIRarityAnimationCardController] Left animation is null."));
    EXPECT_TRUE(log.Contains("[UIRarityAnimationCardController] Right animation is null."));
    EXPECT_FALSE(animation[0]->IsCenterToScreenPlaying());

    bar->animationCardControllers.resize(1);  // a cycle without its card counts as arrived
    bar->PlayCenterToScreenAnimation([&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_EQ(bar->GetAnimationCardControllerRectTransformByCycle(1), nullptr);
}

TEST_F(RarityBarFixture, AnimationCardShowsOneRarityAtATime) {
    engine::testing::LogCapture log;
    // Five objects make 0 to 4 the valid indices, so 7 is logged and not used.
    animation[0]->SetCard(7);
    EXPECT_TRUE(log.Contains("Invalid card index: 7. Card count: 5"));
    animation[0]->SetCard(2);
    EXPECT_TRUE(animation[0]->cardObjects[2]->activeSelf());
    animation[0]->SetCard(3);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(animation[0]->cardObjects[k]->activeSelf(), k == 3) << k;
    animation[0]->Reset();
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(animation[0]->cardObjects[k]->activeSelf());
    // Reset also restores the card's place, not just its visibility.
    EXPECT_EQ(animation[0]->gameObject()->transform()->localPosition(), glm::vec3(-283.f, 0.f, 0.f));
}

TEST(SkillCardContainer, SlotsAreTakenByTheirCardsUntilCleared) {
    engine::testing::Harness h;
    engine::GameObject* strip = engine::GameObject::Create("Strip");
    auto* container = strip->AddComponent<SkillCardContainer>();
    for (int i = 0; i < 5; ++i)
        container->slots.emplace_back(engine::GameObject::Create("Slot", strip->transform())->transform());
    EXPECT_EQ(container->GetEmptySlots(2).size(), 2u);
    // A slot counts as taken once it has a child; nothing is registered with the container.
    for (int i = 0; i < 5; ++i) engine::GameObject::Create("Card", container->slots[i].get());
    EXPECT_EQ(container->GetFirstEmptySlot(), nullptr);
    EXPECT_TRUE(container->GetEmptySlots(2).empty());
    container->ClearAllCards();
    // No step runs after the clear, so the slots must read as empty within the same frame.
    EXPECT_EQ(container->GetFirstEmptySlot(), container->slots[0].get());
    // The count asked for is an upper limit: 9 wanted, 5 free, 5 returned.
    EXPECT_EQ(container->GetEmptySlots(9).size(), 5u);
}
