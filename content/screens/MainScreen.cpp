// The main screen: the balances' top bar over every page, the pagination with the stages page
// (level label and marks, Play, settings, era entry) and the shop page, and the centre anchor for
// the shared run widgets.
#include "content/screens/PrestigeScreens.h"
#include "content/screens/GearScreens.h"
#include "content/screens/BonusScreens.h"
#include "content/screens/BlessingFundScreens.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/HeroScreens.h"
#include "content/screens/EventScreens.h"
#include "content/screens/Screens.h"
#include "platform/canvas/CanvasGroup.h"
#include "content/screens/ShopScreens.h"
#include "content/screens/ResourceBars.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "ui/framework/widgets/UISliderStaged.h"
#include "ui/framework/UIResourceBar.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "ui/flow/popups/EraInfoPopUpButton.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/UIManager.h"
#include "shop/ui/EnergyAlertDot.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPageShop.h"
#include "ui/pages/stages/UIPageStages.h"

namespace content::screens {

using Vexa::Game::UI::Labels::UILabelLevel;
using Vexa::Game::UI::Popups::EraInfo::EraInfoPopUpButton;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageStages;
using Vexa::Game::UI::Screens::Main::UIScreenMain;
using Vexa::UI::Core::Components::Element::UIElement;
using Vexa::UI::Core::Components::Pagination::UIPagination;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBar;

namespace {

UILabelLevel* LevelLabel(engine::Transform* parent, glm::vec2 centre) {
    engine::Text* text = Label("LevelLabel", parent, centre, {600, 60}, "Level 1", 56.f);
    auto* label = text->gameObject()->AddComponent<UILabelLevel>();
    label->levelText = text;
    label->VisibilityState = UIElement::eVisibility::Shown;
    return label;
}

// One look of a stage mark: a coloured disc with the stage number.
Vexa::UI::Core::Components::Slider::Staged::UISliderStagedMarkState* MarkLook(const std::string& name,
                                                                              engine::Transform* parent,
                                                                              glm::vec4 colour) {
    using Vexa::UI::Core::Components::Slider::Staged::UISliderStagedMarkState;
    engine::RectTransform* rect = Stretch(name, parent);
    rect->gameObject()->SetActive(false);
    auto* look = rect->gameObject()->AddComponent<UISliderStagedMarkState>();
    engine::RectTransform* face = Stretch("Container", rect);
    face->gameObject()->SetActive(false);
    face->gameObject()->AddComponent<engine::Image>()->SetColor(colour);
    face->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    look->Container = face->gameObject();
    look->TextStage = Label("Stage", face, {35, 35}, {70, 60}, "", 36.f);
    // Dark digits on a light face (the current stage's gold), light ones on the dark faces.
    if (0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b > 0.5f)
        look->TextStage->SetColor({0.12f, 0.09f, 0.04f, 1.f});
    look->SetInteractable(false);
    rect->gameObject()->SetActive(true);
    return look;
}

// The levels of the stages page five at a time: the slider glides to the current level's mark,
// the marks behind it take their past look.
Vexa::UI::Core::Components::Slider::Staged::UISliderStaged* LevelStages(engine::Transform* parent, glm::vec2 centre) {
    using namespace Vexa::UI::Core::Components::Slider::Staged;
    constexpr int kMarks = 5;
    constexpr float kWidth = 520.f;
    engine::RectTransform* rect = Rect("LevelStages", parent, centre, {kWidth, 24});
    rect->gameObject()->SetActive(false);
    rect->gameObject()->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* slider = rect->gameObject()->AddComponent<UISliderStaged>();
    slider->SetInteractable(false);
    slider->VisibilityState = UIElement::eVisibility::Shown;
    slider->useCachedStages = true;
    slider->autoActivatePastStageMarks = true;
    slider->adjustDuration = 0.6f;
    engine::RectTransform* marks = Stretch("Marks", rect);
    slider->stageMarksContainer = marks;
    for (int i = 0; i < kMarks; ++i) {
        engine::RectTransform* markRect =
            Rect("Mark" + std::to_string(i + 1), marks, {kWidth * static_cast<float>(i) / (kMarks - 1), 12}, {70, 70});
        markRect->gameObject()->SetActive(false);
        auto* mark = markRect->gameObject()->AddComponent<UISliderStagedMark>();
        engine::RectTransform* looks = Stretch("Container", markRect);
        mark->Container = looks->gameObject();
        mark->VisibilityState = UIElement::eVisibility::Shown;
        mark->CurrentState = MarkLook("Current", looks, {0.95f, 0.75f, 0.2f, 1.f});
        mark->NextState = MarkLook("Next", looks, {0.3f, 0.35f, 0.45f, 1.f});
        mark->PastState = MarkLook("Past", looks, {0.25f, 0.6f, 0.3f, 1.f});
        markRect->gameObject()->SetActive(true);
    }
    rect->gameObject()->SetActive(true);
    return slider;
}

// A page of the pagination: a full rect with its own container.
template <typename T>
T* Page(const std::string& name, engine::Transform* parent, engine::Transform*& container) {
    engine::RectTransform* rect = Stretch(name, parent);
    container = Stretch("Container", rect);
    auto* page = rect->gameObject()->AddComponent<T>();
    page->Container = container->gameObject();
    return page;
}

}  // namespace

void BuildMainScreen(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIScreenMain", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenMain>();
    WireElement(screen, root);
    engine::Transform* c = root.container;

    // The balances over every page; they glide aside when the Prestige bar joins them.
    // Five bars fill the width; each amount has room for the widest ("999.99aa") at a readable size.
    engine::RectTransform* topBar = BarRow("TopBar", c, {540, 1760}, 84, 8, true);
    ResourceBar("ResourceBarCash", topBar, 200, DB_CurrencyBalance::E_Cash(),
                [](UIResourceBar* bar) { bar->OnClickButtonAdd(); });
    ResourceBar("ResourceBarDiamond", topBar, 200, DB_CurrencyBalance::E_Diamond(), [](UIResourceBar*) {
        if (auto* main = UIScreenMain::Instance()) main->GoToShopPage();
    });
    UIResourceBar* energyBar =
        ResourceBar("ResourceBarEnergy", topBar, 260, DB_CurrencyBalance::E_Energy(), [](UIResourceBar*) {
            if (auto* popup = Vexa::Game::UI::Popups::Energy::UIPopUpEnergy::Instance()) popup->Show(true);
        });
    ResourceBar("ResourceBarGold", topBar, 200, DB_CurrencyBalance::E_Gold(), [](UIResourceBar*) {
        if (auto* main = UIScreenMain::Instance()) main->GoToShopPage();
    });
    ResourceBar("ResourceBarPrestige", topBar, 184, DB_CurrencyBalance::E_Prestige());
    engine::RectTransform* center = Rect("Center", c, {540, 900}, {1080, 600});
    screen->center = center;
    // The water-jet evolver slider sits in the centre (the bonuses' builder places it); the run
    // screen borrows it during a run.

    engine::RectTransform* pages = Stretch("Pagination", c);
    auto* pagination = pages->gameObject()->AddComponent<UIPagination>();
    pagination->VisibilityState = UIElement::eVisibility::Shown;

    engine::Transform* stagesContainer = nullptr;
    auto* stages = Page<UIPageStages>("UIPageStages", pages, stagesContainer);
    screen->levelLabel = LevelLabel(stagesContainer, {540, 1645});
    auto* play =
        Button("ButtonPlay", stagesContainer, {540, 420}, {560, 180}, "Play", [stages] { stages->OnClickBtnPlay(); });
    screen->uiButtonPlay = play->gameObject();
    auto* levelStages = LevelStages(stagesContainer, {540, 565});
    // Each show of the page moves the marks to the block of the level about to be played.
    stages->ActionShowStart.Subscribe([levelStages] {
        if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
            levelStages->Setup(progress->ActualLevelIndex(), 5);
    });
    Button("ButtonSettings", stagesContainer, {960, 1640}, {140, 140}, "Settings",
           [stages] { stages->OnClickBtnSettings(); });

    auto* eraButton = Button("ButtonEraInfo", stagesContainer, {540, 1536}, {640, 150}, "",
                             [stages] { stages->OnClickBtnEraInfo(); });
    auto* eraInfo = eraButton->gameObject()->AddComponent<EraInfoPopUpButton>();
    eraInfo->currentEraIcon =
        Rect("EraIcon", eraButton->transform(), {70, 75}, {110, 110})->gameObject()->AddComponent<engine::Image>();
    eraInfo->currentEraIcon->SetRaycastTarget(false);
    eraInfo->currentEraText = Label("EraName", eraButton->transform(), {360, 100}, {460, 60}, "", 44.f);
    eraInfo->currentTimelineText = Label("Timeline", eraButton->transform(), {360, 45}, {460, 50}, "", 36.f);
    screen->eraInfoBtn = eraInfo;

    stages->skillsButton = Button("ButtonSkills", stagesContainer, {180, 700}, {240, 140}, "Skills")->gameObject();
    // The Energy bar's add button shows from the second level on, with its dot while the free
    // energy pack can still be claimed.
    engine::GameObject* energyAdd = energyBar->buttonAdd->gameObject();
    stages->energyResourceButton = energyAdd;
    engine::GameObject* dot = Rect("AlertDot", energyAdd->transform(), {32, 32}, {24, 24})->gameObject();
    auto* dotLook = dot->AddComponent<engine::Image>();
    dotLook->SetSprite(UISprite("icon_alert"));
    dotLook->SetRaycastTarget(false);
    dot->SetActive(false);
    energyAdd->AddComponent<Vexa::Game::Helpers::EnergyAlertDot>()->dotGO = dot;
    // What the fly-to animations aim at.
    // (The UI manager sits on the canvas, which wakes once every screen is built.)
    auto* ui = canvas->gameObject()->GetComponent<Vexa::Game::Managers::UIManager>();
    if (ui != nullptr) ui->realSkillsButton = stages->skillsButton;
    BuildPrestigeScreens(canvas, stagesContainer);
    BuildStagesPageBonuses(stages, stagesContainer);
    BuildBlessingFundButtons(stagesContainer);

    engine::Transform* shopContainer = nullptr;
    auto* shop = Page<UIPageShop>("UIPageShop", pages, shopContainer);
    Label("ShopTitle", shopContainer, {540, 1640}, {600, 90}, "Shop", 64.f);
    Button("ButtonSettings", shopContainer, {960, 1640}, {140, 140}, "Settings",
           [shop] { shop->OnclickButtonSettings(); });
    BuildShopPage(shop, shopContainer, stagesContainer);

    pagination->pages = {stages, shop};
    BuildHeroPage(pages, pagination, c);
    PageTab("TabStages", c, {108, 1870}, {200, 90}, "Stages", pagination, 0);
    PageTab("TabShop", c, {324, 1870}, {200, 90}, "Shop", pagination, 1);
    screen->paginationSystem = pagination;
    BuildGearPage(pagination, pages, c);
    BuildCollectionPage(pages, pagination, c);
    // The buttons the chests, gear, event rewards and fund claims fly to.
    if (ui != nullptr) {
        const auto object = [](engine::Transform* parent, const char* name) -> engine::GameObject* {
            engine::Transform* found = parent->Find(name);
            return found != nullptr ? found->gameObject() : nullptr;
        };
        ui->realShopButton = object(c, "TabShop");
        ui->realGearButton = object(c, "ButtonPageGear");
        ui->realEventButton = object(c, "ButtonPageCollection");
        ui->realFundsButton = object(stagesContainer, "ButtonFunds");
    }
    root.object->SetActive(true);
}

}  // namespace content::screens
