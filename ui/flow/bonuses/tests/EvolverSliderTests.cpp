// The water-jet evolver slider follows the XP the water-jet button and the run announce on the
// event bus: the capacity band it shows, and the capacity step it announces.
#include <algorithm>
#include <vector>

#include "core/EventManager.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_Currency.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/CopyCheck.h"
#include "game/testing/BonusesFixture.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/pages/stages/UISliderWaterJetEvolver.h"

namespace bonuses_testing {
namespace {

using Vexa::Core::Managers::EventManager;
using Vexa::Game::UI::Components::Slider::UISliderWaterJetEvolver;
using Vexa::Game::UI::Screens::Game::UIScreenGame;

class EvolverSlider : public BonusesFixture {
protected:
    EvolverSlider() {
        listener = [this](const Vexa::Core::EventPayload* p) {
            capacities.push_back(std::any_cast<int>(p->at("capacity")));
        };
        EventManager::StartListening(DB_EventBus::E_OnEvolverCapacityUpdate(), listener);
    }
    ~EvolverSlider() override { EventManager::StopListening(DB_EventBus::E_OnEvolverCapacityUpdate(), listener); }

    static UISliderWaterJetEvolver* Slider() {
        return dynamic_cast<UISliderWaterJetEvolver*>(UIScreenGame::Instance()->WaterJetEvolverSliderWaterJet());
    }
    void AnnounceXp(float xp) {
        EventManager::TriggerEvent(DB_EventBus::E_OnEvolverCapacityXPUpdate(), Vexa::Core::EventPayload{{"xp", xp}});
        h.Step(30);  // every glide ends within 0.3 s
    }

    Vexa::Core::EventListener listener;
    std::vector<int> capacities;
};

// The first era's thresholds are 0, 200, 600 and 1500.
struct Band {
    float xp;
    int current, next;
    float min, max, value;
};

TEST_F(EvolverSlider, TheBarFillsTheCapacityBandOfTheXp) {
    ASSERT_NE(Slider(), nullptr);
    const Band bands[] = {
        {150.f, 1, 2, 0.f, 200.f, 150.f},       {200.f, 2, 3, 200.f, 600.f, 200.f},
        {450.f, 2, 3, 200.f, 600.f, 450.f},     {1500.f, 4, 5, 1500.f, 1500.f, 1500.f},
        {2000.f, 4, 5, 1500.f, 1500.f, 1500.f},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.xp);
        AnnounceXp(band.xp);
        EXPECT_EQ(Slider()->PrevCapacity(), band.current);
        EXPECT_EQ(Slider()->NextCapacity(), band.next);
        EXPECT_FLOAT_EQ(Slider()->minValue(), band.min);
        EXPECT_FLOAT_EQ(Slider()->maxValue(), band.max);
        EXPECT_FLOAT_EQ(Slider()->value(), band.value);
    }
    // One announcement per change of level, on the frames the glide crosses a threshold.
    EXPECT_EQ(capacities, (std::vector<int>{2, 3, 4}));
}

TEST_F(EvolverSlider, WaterJetUpgradesGlideTheBarAcrossTheNextCapacity) {
    SetBalance(DB_Currency::E_Cash(), 10000);
    TapStages("ButtonIncremental_WaterJetXP");  // XP 100
    h.Step(30);
    EXPECT_EQ(Slider()->PrevCapacity(), 1);
    EXPECT_FLOAT_EQ(Slider()->value(), 100.f);
    EXPECT_TRUE(capacities.empty());

    TapStages("ButtonIncremental_WaterJetXP");  // XP 200: the second capacity
    h.Step(30);
    EXPECT_EQ(Slider()->PrevCapacity(), 2);
    EXPECT_FLOAT_EQ(Slider()->minValue(), 200.f);
    EXPECT_FLOAT_EQ(Slider()->maxValue(), 600.f);
    EXPECT_EQ(capacities, std::vector<int>{2});
}

// A copy of the slider's object holds its scene values and references to its own parts, and
// follows the XP by itself: the glide, the listeners and the capacity it shows are its own.
TEST_F(EvolverSlider, ACopyOfTheSliderFollowsTheXpOnItsOwn) {
    AnnounceXp(450.f);
    // Copied asleep, so the comparison sees the copy before it wakes.
    engine::GameObject* original = Slider()->gameObject();
    original->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(original, original->transform()->parent());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine::testing::CopyDifferences(original, copy), std::vector<std::string>{});
    auto* copied = copy->GetComponent<UISliderWaterJetEvolver>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->FillPoint(), nullptr);
    EXPECT_EQ(copied->FillPoint()->parent()->parent()->parent(), copy->transform());

    // Both wake at the run's XP (none yet) and glide on their own to the next announcement.
    original->SetActive(true);
    copy->SetActive(true);
    capacities.clear();
    AnnounceXp(700.f);
    for (const UISliderWaterJetEvolver* slider : {Slider(), copied}) {
        EXPECT_EQ(slider->PrevCapacity(), 3);
        EXPECT_FLOAT_EQ(slider->minValue(), 600.f);
        EXPECT_FLOAT_EQ(slider->value(), 700.f);
    }
    std::sort(capacities.begin(), capacities.end());
    EXPECT_EQ(capacities, (std::vector<int>{2, 2, 3, 3}));
    engine::Destroy(copy);
    h.Step(1);
}

// The bar's handle shows while the bar glides: its image and its particles' start colour fade in
// as an announcement starts the glide and out once it ends, the particles keeping their hue.
TEST_F(EvolverSlider, TheHandleAndItsParticlesFadeInForAGlideAndOutAfter) {
    UISliderWaterJetEvolver* slider = Slider();
    ASSERT_NE(slider, nullptr);
    engine::GameObject* handle = engine::GameObject::Create("Handle", slider->transform());
    slider->handleImage = handle->AddComponent<engine::Image>();
    slider->handleImage->SetColor({1.f, 1.f, 1.f, 0.f});
    slider->handleParticle = handle->AddComponent<engine::ParticleImage>();
    slider->handleParticle->SetStartColor({0.2f, 0.6f, 1.f, 0.f});

    EventManager::TriggerEvent(DB_EventBus::E_OnEvolverCapacityXPUpdate(), Vexa::Core::EventPayload{{"xp", 450.f}});
    h.StepSeconds(0.25f);  // the fade-in is over, the glide not yet
    EXPECT_FLOAT_EQ(slider->handleImage->color().a, 1.f);
    EXPECT_FLOAT_EQ(slider->handleParticle->startColor().a, 1.f);
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 450.f);
    EXPECT_FLOAT_EQ(slider->handleImage->color().a, 0.f);
    EXPECT_EQ(slider->handleParticle->startColor(), glm::vec4(0.2f, 0.6f, 1.f, 0.f));
}

// The shipped bar has its own handle: clear at rest, shown while the bar glides, at the fill's tip.
TEST_F(EvolverSlider, TheShippedHandleRidesTheFillsTipAndShowsOnlyForAGlide) {
    UISliderWaterJetEvolver* slider = Slider();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->handleImage.get(), nullptr);
    ASSERT_EQ(slider->handleRect(), slider->handleImage->transform());
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(slider->handleImage->color().a, 0.f);

    EventManager::TriggerEvent(DB_EventBus::E_OnEvolverCapacityXPUpdate(), Vexa::Core::EventPayload{{"xp", 450.f}});
    h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(slider->handleImage->color().a, 1.f);
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 450.f);
    EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, slider->normalizedValue());
    EXPECT_FLOAT_EQ(slider->handleRect()->anchorMax().x, slider->normalizedValue());
    EXPECT_FLOAT_EQ(slider->handleImage->color().a, 0.f);
}

}  // namespace
}  // namespace bonuses_testing
