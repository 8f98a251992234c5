// The run screen: level label, the balances' bars, the rarity bar and the skill card strip in the
// upper half, the fly-to anchors of the collect effects, the boost and
// settings buttons, and the bottom strip kept clear of a banner. It has no full-screen image, so
// touches on the road reach the steering.
#include "content/screens/BonusScreens.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ResourceBars.h"
#include "data/core/DB_CurrencyBalance.h"
#include "ui/framework/UIResourceBar.h"
#include "content/screens/Screens.h"
#include "game/finish/RarityCard.h"
#include "game/finish/SkillCardContainer.h"
#include "game/finish/UIRarityAnimationCardController.h"
#include "game/finish/UIRarityBar.h"
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoLookClips.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "ui/flow/screens/UIButtonVIPRunnerBoost.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/framework/UIResourceBarVFX.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/UISafeArea.h"
#include "ui/framework/UITargetFollower.h"

namespace content::screens {

using Vexa::Game::UI::Components::UIRarityBar;
using Vexa::Game::UI::Labels::UILabelLevel;
using Vexa::Game::UI::Screens::Game::UIButtonVIPRunnerBoost;
using Vexa::Game::UI::Screens::Game::UIScreenGame;
using Vexa::UI::Core::Components::Element::UIElement;

inline constexpr int kSkillSlots = 5;
inline constexpr int kAnimationCards = 3;

namespace {

// A player of the given length that keeps the group as it is: the card's flight time.
Qd::Zelvo::Runtime::ZelvoPlayer* Hold(const std::string& name, engine::Transform* parent, engine::CanvasGroup* group,
                                      float seconds) {
    auto* player = engine::GameObject::Create(name, parent)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(seconds);
    auto& clip = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 0.f, seconds);
    clip.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Alpha(), 1.f, 1.f);
    return player;
}

// A player that fades the group out for a card's flight (0.9 s) and back in after it.
Qd::Zelvo::Runtime::ZelvoPlayer* StepAside(const std::string& name, engine::Transform* parent,
                                           engine::CanvasGroup* group) {
    auto* player = engine::GameObject::Create(name, parent)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(1.1f);
    auto& out = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 0.f, 0.2f);
    out.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(out.Alpha(), 1.f, 0.f);
    auto& back = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 0.9f, 0.2f);
    back.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(back.Alpha(), 0.f, 1.f);
    return player;
}

// A player that moves the card in its own space from one height to the other.
Qd::Zelvo::Runtime::ZelvoPlayer* Lift(const std::string& name, engine::Transform* card, float fromY, float toY) {
    auto* player = engine::GameObject::Create(name, card)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(0.2f);
    auto& clip = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPosition>(*player, 0.f, 0.2f);
    clip.Targets().AddTarget(card);
    clip.SetSpace(Qd::Zelvo::Runtime::ZelvoSpace::Self);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Position(), glm::vec3(0.f, fromY, 0.f), glm::vec3(0.f, toY, 0.f));
    return player;
}

}  // namespace

void BuildRunScreen(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIScreenGame", canvas, false);
    auto* screen = root.object->AddComponent<UIScreenGame>();
    WireElement(screen, root);
    engine::Transform* c = root.container;

    engine::Text* level = Label("LevelLabel", c, {540, 1780}, {600, 90}, "Level 1", 60.f);
    auto* label = level->gameObject()->AddComponent<UILabelLevel>();
    label->levelText = level;
    label->VisibilityState = UIElement::eVisibility::Shown;
    screen->levelLabel = label;

    screen->center = Rect("Center", c, {540, 960}, {1080, 600});
    // The run's balances; the currency particles of each fly to its bar's icon.
    engine::RectTransform* resources = BarRow("Resources", c, {540, 1670}, 84, 20);
    const auto iconOf = [](Vexa::UI::Core::Components::ResourceBar::UIResourceBar* bar) {
        return static_cast<engine::RectTransform*>(bar->icon->transform());
    };
    screen->resourceCash = iconOf(ResourceBar("ResourceBarCash", resources, 220, DB_CurrencyBalance::E_Cash()));
    screen->resourceGem = iconOf(ResourceBar("ResourceBarDiamond", resources, 220, DB_CurrencyBalance::E_Diamond()));
    screen->resourceGold = iconOf(ResourceBar("ResourceBarGold", resources, 220, DB_CurrencyBalance::E_Gold()));
    screen->resourceWater = Rect("ResourceWater", c, {540, 1590}, {80, 80});

    // The rarity bar fades in when a zone starts; its fill grows with the zone's experience.
    engine::RectTransform* barRect = Rect("RarityBar", c, {540, 1540}, {900, 60});
    barRect->gameObject()->SetActive(false);
    auto* barGroup = barRect->gameObject()->AddComponent<engine::CanvasGroup>();
    barGroup->SetAlpha(0.f);
    // The bar's backing strip steps aside while an earned card flies to its slot.
    engine::RectTransform* backing = Rect("Background", barRect, {450, 30}, {920, 76});
    auto* backingImage = backing->gameObject()->AddComponent<engine::Image>();
    backingImage->SetColor({0.f, 0.f, 0.f, 0.45f});
    backingImage->SetRaycastTarget(false);
    auto* backingGroup = backing->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* fill = Rect("Fill", barRect, {450, 30}, {900, 60})->gameObject()->AddComponent<engine::Image>();
    fill->SetRaycastTarget(false);
    fill->SetType(engine::Image::Type::Filled);
    auto* bar = barRect->gameObject()->AddComponent<UIRarityBar>();
    bar->fillImage = fill;
    bar->canvasGroup = barGroup;
    bar->container = barRect;
    bar->fbHideBackground = StepAside("FbHideBackground", barRect, backingGroup);
    // The handle rides the tip of the fill; the zone's particles fly into it, their trails the
    // longer the dearer the zone's water jet.
    engine::RectTransform* handle = Rect("Handle", barRect, {0, 30}, {40, 80});
    auto* handleImage = handle->gameObject()->AddComponent<engine::Image>();
    handleImage->SetSprite(UISprite("rarity_bar_handle"));
    handleImage->SetRaycastTarget(false);
    bar->handle = handle;
    engine::GameObject* attraction = engine::GameObject::Create<engine::RectTransform>("ParticleAttraction", barRect);
    attraction->SetActive(false);
    auto* attractionVfx = attraction->AddComponent<Vexa::UI::Core::Components::ResourceBar::UIResourceBarVFX>();
    auto* attractionParticles = attraction->AddComponent<engine::ParticleImage>();
    attractionParticles->SetDuration(0.4f);
    attractionParticles->SetLifetime(0.6f);
    attractionParticles->SetStartColor({0.55f, 0.85f, 1.f, 1.f});
    attractionVfx->flyInParticles = attractionParticles;
    bar->particleAttraction = attractionVfx;
    bar->particleLengthValues = {0.2f, 0.35f, 0.5f};
    // The five rarity cards along the bar, one per fill step; a card rises when its step is
    // reached and its arrow takes the claimed colour.
    for (int step = 0; step < 5; ++step) {
        engine::RectTransform* place =
            Rect("RarityCardPlace" + std::to_string(step + 1), barRect, {180.f * (step + 1) - 90.f, 30}, {120, 60});
        engine::RectTransform* cardRect = Stretch("RarityCard", place);
        auto* card = cardRect->gameObject()->AddComponent<RarityCard>();
        auto* arrow = Rect("Arrow", cardRect, {60, 70}, {40, 30})->gameObject()->AddComponent<engine::Image>();
        arrow->SetSprite(UISprite("icon_upgrade"));
        arrow->SetRaycastTarget(false);
        card->cardUnclaimedArrowColor = {0.55f, 0.55f, 0.55f, 1.f};
        card->cardClaimedArrowColor = {1.f, 0.85f, 0.2f, 1.f};
        arrow->SetColor(card->cardUnclaimedArrowColor);
        card->cardClaimedArrow = arrow;
        card->fbMoveUp = Lift("FbMoveUp", cardRect, 0.f, 24.f);
        card->fbMoveDown = Lift("FbMoveDown", cardRect, 24.f, 0.f);
        bar->rarityCards.push_back(card);
    }
    // One animation card per cycle of a zone, showing the rarity that cycle reached; each flies
    // to the screen centre when the zone ends, where the granted skill's card starts.
    for (int cycle = 0; cycle < kAnimationCards; ++cycle) {
        engine::RectTransform* cardRect =
            Rect("AnimationCard" + std::to_string(cycle + 1), barRect, {150.f + 300.f * cycle, 130}, {160, 200});
        auto* controller = cardRect->gameObject()->AddComponent<UIRarityAnimationCardController>();
        engine::RectTransform* cardsParent = Stretch("Cards", cardRect);
        controller->cardsParent = cardsParent;
        for (const char* rarity : {"Base", "Common", "Rare", "Epic", "Legendary"}) {
            engine::GameObject* look = Stretch(rarity, cardsParent)->gameObject();
            look->SetActive(false);
            controller->cardObjects.push_back(look);
        }
        auto* cardGroup = cardRect->gameObject()->AddComponent<engine::CanvasGroup>();
        controller->fbCenterToScreenMiddle = Hold("FbCenterToScreenMiddle", cardRect, cardGroup, 0.5f);
        controller->fbCenterToScreenLeft = Hold("FbCenterToScreenLeft", cardRect, cardGroup, 0.5f);
        controller->fbCenterToScreenRight = Hold("FbCenterToScreenRight", cardRect, cardGroup, 0.5f);
        bar->animationCardControllers.push_back(controller);
    }
    barRect->gameObject()->SetActive(true);
    screen->rarityBar = bar;

    engine::RectTransform* strip = Rect("SkillCardContainer", c, {540, 1400}, {1000, 180});
    auto* stripGroup = strip->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* cards = strip->gameObject()->AddComponent<SkillCardContainer>();
    cards->canvasGroup = stripGroup;
    for (int i = 0; i < kSkillSlots; ++i)
        cards->slots.push_back(Rect("Slot" + std::to_string(i + 1), strip, {100.f + 200.f * i, 90}, {180, 180}));
    screen->skillCardContainer = cards;

    // A zone's experience shows on the rarity bar, which fades in with the zone: the diamonds of
    // a cleaning zone fly to its middle, and no bar of its own crosses the road.
    screen->cleaningZoneXPBarTracker = Rect("CleaningZoneXPBarTracker", c, {540, 1540}, {60, 60});
    if (engine::Transform* evolver = canvas->Find("UIScreenMain/Container/Center/WaterJetEvolverSlider"))
        screen->waterJetEvolverSliderWaterJet = evolver->GetComponent<UIElement>();
    // The bottom strip, where the water of the run flies to, rises above a banner ad while one shows.
    engine::RectTransform* bottom = Stretch("BottomSafeArea", c);
    auto* safeArea = bottom->gameObject()->AddComponent<Vexa::UI::Core::Components::UISafeArea>();
    safeArea->horizontal = false;
    safeArea->verticalRange = {0.f, 0.2f};
    screen->safeArea = safeArea;
    // On the water-jet evolver slider, which the run puts below the squad, over the weapon slots.
    screen->waterJetEvolverSliderTracker = Rect("WaterJetEvolverSliderTracker", bottom, {540, 410}, {60, 60});
    // The world point in front of the game camera under the tracker, where world effects aim.
    auto* follower = engine::GameObject::Create("WaterJetEvolverSliderAnchor")
                         ->AddComponent<Vexa::Game::Helpers::UITargetFollower>();
    follower->trackedUIObject = screen->waterJetEvolverSliderTracker.get();
    engine::RectTransform* equipment = Rect("PlayerEquipmentBar", c, {540, 140}, {1000, 200});
    equipment->gameObject()->AddComponent<engine::CanvasGroup>();
    screen->playerEquipmentBar = equipment;

    engine::RectTransform* boost = Rect("ButtonRunnerBoost", c, {960, 1180}, {160, 120});
    boost->gameObject()->SetActive(false);
    boost->gameObject()->AddComponent<engine::Image>();
    auto* boostButton = boost->gameObject()->AddComponent<UIButtonVIPRunnerBoost>();
    boostButton->VisibilityState = UIElement::eVisibility::Shown;
    boostButton->labelStep = Label("Label", boost, {80, 60}, {160, 120}, "x2", 44.f);
    boost->gameObject()->SetActive(true);
    screen->vipRunnerBoostButton = boostButton;

    Button("ButtonSettings", c, {980, 1800}, {120, 120}, "Settings", [screen] { screen->OnClickBtnSettings(); });
    BuildRunScreenBonuses(screen, canvas);
    root.object->SetActive(true);
}

}  // namespace content::screens
