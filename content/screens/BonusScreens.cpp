// The stages page's economy controls: the anvil craft button, the income and water-jet evolve
// buttons, the game-speed and weapon bonus claims; and the water-jet evolver slider the run
// screen shows during a run. Names are the ones the autoplayer and scripts press.
#include "content/screens/BonusScreens.h"

#include "animation/ZelvoPlayer.h"

#include "content/screens/FlyToButtons.h"
#include "content/screens/ScreenKit.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "ui/flow/bonuses/BonusWeaponButton.h"
#include "ui/flow/bonuses/GameSpeedBonusButton.h"
#include "ui/flow/bonuses/TapPlayBonusClaimSave.h"
#include "ui/flow/bonuses/UIButtonIncrementalProperty.h"
#include "ui/flow/bonuses/UIButtonUpgradeProperty.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/FingerDown.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/pages/stages/UIPopUpSkillUpgrade.h"
#include "ui/pages/stages/UIPopupUpgrade.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/pages/stages/UIButtonAnvil.h"
#include "ui/pages/stages/UIPageStages.h"
#include "ui/pages/stages/UISliderWaterJetEvolver.h"

namespace content::screens {

using Vexa::Game::UI::Components::Slider::UISliderWaterJetEvolver;
using Vexa::Game::UI::Components::Upgrade::UIButtonIncrementalProperty;
using Vexa::Game::UI::Components::Upgrade::UIButtonUpgradeProperty;
using Vexa::Game::UI::Popups::BonusWeapon::BonusWeaponButton;
using Vexa::Game::UI::Popups::GameSpeedBonus::GameSpeedBonusButton;
using Vexa::Game::UI::Popups::SkillUpgrade::UIPopUpSkillUpgrade;
using Vexa::Game::UI::Popups::Upgrade::EraUpgradeButton;
using Vexa::Game::UI::Popups::Upgrade::UIPopupUpgrade;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIButtonAnvil;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageStages;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

// A button of type T, built inactive; its face (the image that takes touches) sits in a
// Container child, so a hidden button shows nothing and catches nothing.
template <typename T>
T* TypedButton(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
               engine::Transform*& face) {
    // The button stays inactive when this returns, and the caller must switch it on once its
    // fields are set. That way the component wakes with its references in place instead of in the
    // middle of the build.
    engine::RectTransform* rect = Rect(name, parent, centre, size);
    rect->gameObject()->SetActive(false);
    engine::RectTransform* container = Stretch("Container", rect);
    container->gameObject()->AddComponent<engine::Image>()->SetColor({0.2f, 0.26f, 0.4f, 1.f});
    // The component sits on the outer object and not on the Container, so hiding the Container
    // leaves the component itself active. T has to offer the Container and VisibilityState fields
    // set below.
    auto* button = rect->gameObject()->AddComponent<T>();
    button->Container = container->gameObject();
    // Set to match the Container, which is left active here. If the two disagreed, the button
    // would start from a state that is not what the screen shows.
    button->VisibilityState = UIElement::eVisibility::Shown;
    // The face fills the button, so children placed on it use the button's own size and
    // coordinates.
    face = container;
    return button;
}

// An empty object as large as its parent, with no image of its own. It gives a button an object to
// switch for a state.
engine::GameObject* Look(const std::string& name, engine::Transform* parent) {
    engine::GameObject* look = Stretch(name, parent)->gameObject();
    return look;
}

UIButtonAnvil* AnvilButton(engine::Transform* parent) {
    // Everything below is placed by hand for this size, counted from the lower left corner of the
    // face.
    const glm::vec2 size{440, 280};
    engine::Transform* face = nullptr;
    auto* anvil = TypedButton<UIButtonAnvil>("ButtonAnvil", parent, {540, 760}, size, face);
    // Made first so that the rest is drawn over it. Half the size is its centre, {220, 140}, so it
    // covers the face exactly.
    anvil->imgAnvilBg = Icon("AnvilBg", face, size * 0.5f, size);
    anvil->btnEnabled = Look("LookEnabled", face);
    anvil->btnDisabled = Look("LookDisabled", face);
    anvil->imgShine = Icon("Shine", face, {60, 220}, {60, 60});
    anvil->imgShine->SetSprite(UISprite("icon_shine"));
    anvil->imgUpgrade = Icon("Upgrade", face, {380, 220}, {60, 60});
    anvil->imgUpgrade->SetSprite(UISprite("icon_upgrade"));
    anvil->txtLevel = Label("Level", face, {60, 250}, {100, 50}, "1", 40.f);
    // The three weapon containers are built empty; they only fix where a weapon goes and how large
    // it may be. The big one spans 145 to 295 and the next weapon 320 to 420, with the arrow
    // centred at 310 between them.
    anvil->currentWeaponContainer = Rect("CurrentWeapon", face, {120, 150}, {120, 120});
    anvil->currentWeaponContainerBig = Rect("CurrentWeaponBig", face, {220, 160}, {150, 150});
    anvil->imgNextWeaponArrow = Icon("NextWeaponArrow", face, {310, 160}, {40, 40});
    anvil->imgNextWeaponArrow->SetSprite(UISprite("icon_next"));
    anvil->nextWeaponContainer = Rect("NextWeapon", face, {370, 150}, {100, 100});
    auto* slider = Slider("CraftSlider", face, {220, 70}, {380, 30});
    // The fill's image belongs to the slider and is fetched from its fill rect, so the slider has
    // to be built first.
    anvil->sliderFillArea = slider->fillRect()->gameObject()->GetComponent<engine::Image>();  // sized by the value
    // The bar is a meter of the crafting progress. Left interactable, it could be dragged to a
    // false value and would take presses meant for the button under it.
    slider->SetInteractable(false);
    anvil->slider = slider;
    // Shares the slider's centre, so the count reads over the middle of the bar. It is created
    // later and is therefore drawn on top.
    anvil->txtCraftInfo = Label("CraftInfo", face, {220, 70}, {200, 40}, "0/0", 32.f);
    anvil->txtCost = Label("Cost", face, {250, 25}, {160, 44}, "", 36.f);
    // Left of the price and part of it: at the top the max marker stands alone.
    anvil->imgCurrency = Icon("Currency", anvil->txtCost->transform(), {-20, 22}, {40, 40});
    // Stands on the same line as the cost, at a height of 25, so the two are meant to be shown one
    // at a time.
    anvil->txtMax = Label("Max", face, {220, 25}, {200, 44}, "MAX", 36.f);
    return anvil;
}

// The property name serves both as the end of the object's name, as in "ButtonIncremental_Income",
// and as the key the button keeps. The flag must fit the property, since it decides which labels
// exist.
UIButtonIncrementalProperty* IncrementalButton(engine::Transform* parent, const std::string& property, glm::vec2 centre,
                                               bool waterJet) {
    const glm::vec2 size{360, 230};
    engine::Transform* face = nullptr;
    auto* button =
        TypedButton<UIButtonIncrementalProperty>("ButtonIncremental_" + property, parent, centre, size, face);
    button->propertyName = property;
    button->btnEnabled = Look("LookEnabled", face);
    button->btnDisabled = Look("LookDisabled", face);
    button->imgIcon = Icon("Icon", face, {60, 170}, {80, 80});
    button->imgShine = Icon("Shine", face, {320, 200}, {40, 40});
    button->imgShine->SetSprite(UISprite("icon_shine"));
    button->imgUpgrade = Icon("Upgrade", face, {320, 150}, {40, 40});
    button->imgUpgrade->SetSprite(UISprite("icon_upgrade"));
    button->txtName = Label("Name", face, {210, 195}, {220, 44}, "", 36.f);
    button->txtLevel = Label("Level", face, {210, 150}, {220, 40}, "", 32.f);
    // The two branches fill different fields and leave the others unset. The water jet gets a
    // progress text at 100 to 260 with the current and next level on either side, at 30 to 90 and
    // 270 to 330; the other kind gets a current and a next value. Code that reads these labels has
    // to allow for the missing ones.
    if (waterJet) {
        button->txtLevelProgress = Label("LevelProgress", face, {180, 100}, {160, 40}, "", 32.f);
        button->txtCurrentLevel = Label("CurrentLevel", face, {60, 100}, {60, 40}, "1", 32.f);
        button->txtNextLevel = Label("NextLevel", face, {300, 100}, {60, 40}, "2", 32.f);
    } else {
        button->txtCurrentValue = Label("CurrentValue", face, {100, 100}, {140, 40}, "", 32.f);
        button->txtNextValue = Label("NextValue", face, {260, 100}, {140, 40}, "", 32.f);
    }
    button->imgCurrency = Icon("Currency", face, {110, 40}, {40, 40});
    button->txtCost = Label("Cost", face, {210, 40}, {160, 44}, "", 36.f);
    // Lies over the cost line at the same height of 40, centred on the 360-wide button, so it
    // takes the place of the price rather than joining it.
    button->txtComingSoon = Label("ComingSoon", face, {180, 40}, {300, 44}, "Coming soon", 32.f);
    return button;
}

// A template because the fields filled below belong to each bonus class separately. T must offer
// the icon group, the price and the purchase limit under these names, as well as what TypedButton
// asks for.
template <typename T>
T* BonusButton(const std::string& name, engine::Transform* parent, glm::vec2 centre, const std::string& title) {
    const glm::vec2 size{220, 160};
    engine::Transform* face = nullptr;
    auto* button = TypedButton<T>(name, parent, centre, size, face);
    Label("Title", face, {110, 130}, {210, 40}, title, 30.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    engine::RectTransform* icons = Rect("Icons", face, {110, 75}, {200, 60});
    // The canvas group covers the reward icon and the price, so they can be faded together while
    // the title and the purchase limit stay as they are.
    button->iconContainerCanvasGroup = icons->gameObject()->AddComponent<engine::CanvasGroup>();
    button->img_rewarded = Icon("Rewarded", icons, {40, 30}, {50, 50});
    engine::RectTransform* price = Rect("GoldPrice", icons, {130, 30}, {120, 50});
    // The price and the limit are each held as a container next to their text, so the button can
    // hide the whole group and not just blank the words.
    button->goldPriceContainer = price->gameObject();
    button->txt_rewardedText = Label("Price", price, {60, 25}, {120, 50}, "", 34.f);
    engine::RectTransform* limit = Rect("PurchaseLimit", face, {110, 20}, {200, 36});
    button->purchaseLimitContainer = limit->gameObject();
    button->purchaseLimitText = Label("Text", limit, {100, 18}, {200, 36}, "", 28.f);
    button->purchaseLimitText->SetAlignment(engine::TextAlignment::MiddleCenter);
    return button;
}

// The closing step for what TypedButton builds. It takes the base class, so one function serves
// the different button types.
void Activate(UIElement* element) { element->gameObject()->SetActive(true); }

// One era stat row: the unlocked face with the stat, its values and price, and the locked face.
UIButtonUpgradeProperty* UpgradeRow(engine::Transform* parent, const std::string& stat, float y) {
    // The row is 120 high and the popup sets its rows 125 apart, which leaves 5 between them. A
    // taller row needs a larger step there.
    const glm::vec2 size{860, 120};
    engine::Transform* face = nullptr;
    auto* row = TypedButton<UIButtonUpgradeProperty>("ButtonUpgrade_" + stat, parent, {450, y}, size, face);
    // The stat's name is the key of the row and also ends its object name, as in
    // "ButtonUpgrade_Damage". It is set while the row is inactive, before the component can wake.
    row->statName = stat;
    // The unlocked and locked contents fill the same face and are switched as wholes, so new parts
    // must go under the one they belong to and not directly on the face.
    engine::RectTransform* unlocked = Stretch("Unlocked", face);
    row->unlockedContentTransform = unlocked;
    row->imgIcon = Icon("Icon", unlocked, {60, 60}, {90, 90});
    row->txtName = Label("Name", unlocked, {250, 85}, {280, 44}, "", 34.f);
    row->txtLevel = Label("Level", unlocked, {250, 35}, {280, 40}, "", 30.f);
    row->txtCurrentValue = Label("CurrentValue", unlocked, {470, 60}, {140, 44}, "", 32.f);
    // The value after the next step, in green.
    row->txtNextValue = Label("NextValue", unlocked, {610, 60}, {140, 44}, "", 32.f);
    row->txtNextValue->SetColor({0.45f, 0.95f, 0.45f, 1.f});
    // The buy control behind the price: green while the step can be bought, grey otherwise.
    const auto look = [&](const char* name, glm::vec4 colour) {
        // Both looks are built at the same place, from 695 to 855 across, and the row holds one
        // object for each. They are made before the currency and the cost, which are then drawn
        // over them.
        engine::Image* pill = Icon(name, unlocked, {775, 60}, {160, 84});
        pill->SetColor(colour);
        return pill->gameObject();
    };
    row->btn_Enable = look("LookEnabled", {0.2f, 0.62f, 0.3f, 1.f});
    row->btn_Disable = look("LookDisabled", {0.36f, 0.38f, 0.44f, 1.f});
    row->imgCurrency = Icon("Currency", unlocked, {725, 60}, {40, 40});
    row->txtCost = Label("Cost", unlocked, {800, 60}, {100, 44}, "", 32.f);
    // The max marker and the prestige level share the centre of the buy control with its price.
    // They are alternatives, so showing two of them together would overlay their texts.
    row->txtMax = Label("Max", unlocked, {775, 60}, {140, 44}, "MAX", 32.f);
    row->txtMax->SetAlignment(engine::TextAlignment::MiddleCenter);
    row->txtMaxPrestigeLevel = Label("PrestigeLevel", unlocked, {775, 60}, {140, 44}, "", 32.f);
    row->txtMaxPrestigeLevel->SetAlignment(engine::TextAlignment::MiddleCenter);
    engine::RectTransform* locked = Stretch("Locked", face);
    // Starts hidden to match the unlocked content, which is left on; otherwise a new row would
    // show both faces at once.
    locked->gameObject()->SetActive(false);
    row->lockedContentTransform = locked;
    Icon("LockIcon", locked, {60, 60}, {70, 70})->SetSprite(UISprite("icon_lock"));
    row->unlockedText = Label("UnlockText", locked, {460, 60}, {700, 100}, "", 32.f);
    row->unlockedText->SetAlignment(engine::TextAlignment::MiddleCenter);
    // A bought step punches the row.
    row->FbClick = BuildClickPunch(face);
    return row;
}

UIPopupUpgrade* BuildUpgradePopup(engine::Transform* canvas) {
    // The popup is built under an inactive root that is switched on last, and is returned because
    // the era button on the stages page keeps a reference to it.
    ElementRoot root = MakeElementRoot("UIPopupUpgrade", canvas, false);
    auto* popup = root.object->AddComponent<UIPopupUpgrade>();
    engine::Transform* panel = PopupPanel(popup, root, "Era Upgrades", {900, 1400}, {.backgroundBesidePanel = true});
    popup->currentEraImage = Icon("EraImage", panel, {120, 1230}, {120, 120});
    popup->currentEraText = Label("EraName", panel, {450, 1230}, {500, 60}, "", 44.f);
    // These strings are keys as well as name endings, so they must keep their exact spelling.
    // Their order is the order of the rows from top to bottom.
    const char* stats[] = {"FireRate", "ShootingRange",  "TroopCount",      "CriticalChance",  "Income",
                           "Damage",   "CriticalDamage", "MultiShotChance", "PierceShotChance"};
    // Nine rows go down from 1090 in steps of 125, so the last is centred at 90 and reaches down
    // to 30. A tenth would be centred at -35, below the panel's edge.
    float y = 1090.f;
    for (const char* stat : stats) {
        // The root is still inactive here, so this only marks the row as active. The rows really
        // wake when the root is switched on after the loop.
        Activate(UpgradeRow(panel, stat, y));
        y -= 125.f;
    }
    root.object->SetActive(true);
    return popup;
}

void BuildSkillUpgradePopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpSkillUpgrade", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpSkillUpgrade>();
    engine::Transform* panel = PopupPanel(popup, root, "Skills", {900, 1400}, {.backgroundBesidePanel = true});
    // The cards scroll in a viewport under the title, four a row from the top left; the grid is
    // as tall as its rows.
    namespace Layout = Vexa::Core::UI::Components::Layout;
    // Centred at 620 and 1100 high, the area covers 70 to 1170 of the 1400-high panel and leaves
    // the space above for the title.
    engine::RectTransform* scroll = Rect("CardsScroll", panel, {450, 620}, {860, 1100});
    auto* scrollRect = scroll->gameObject()->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    // Clamped stops the list dead at its ends, with no drag past them and no spring back.
    scrollRect->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    engine::RectTransform* viewport = Stretch("Viewport", scroll);
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // Clear, but it takes the drags that fall between the cards.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    scrollRect->SetViewport(viewport);
    engine::RectTransform* cards = Stretch("Cards", viewport);
    // Hung from the viewport's top edge with its pivot there, the grid takes the viewport's width
    // and grows downwards. Its height starts at zero because the fitter below sets it from the
    // rows.
    cards->SetAnchorMin({0.f, 1.f});
    cards->SetAnchorMax({1.f, 1.f});
    cards->SetPivot({0.5f, 1.f});
    cards->SetSizeDelta({0.f, 0.f});
    cards->SetAnchoredPosition({0.f, 0.f});
    auto* grid = cards->gameObject()->AddComponent<Layout::Group::UILayoutGroupGrid>();
    // Four cells of 200 with three gaps of 20 make 860, exactly the width of the scroll area. Five
    // rows take 1080 and fit in its height of 1100; six take 1300 and scroll by 200. A change to
    // the cell, the gap or the column count has to keep that sum.
    grid->SetCellSize({200, 200});
    grid->SetSpacing({20, 20});
    grid->SetConstraint(Layout::Group::UILayoutGroupGrid::Constraint::FixedColumnCount);
    grid->SetConstraintCount(4);
    cards->gameObject()->AddComponent<Layout::UIContentSizeFitter>()->SetVerticalFit(
        Layout::UIContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetContent(cards);
    // The popup gets the scrolled grid itself, so cards added there are laid out and counted in
    // its height.
    popup->bottomSkillsContent = cards;
    // A card flies to the skills button as the popup shows.
    AddShowFlight(popup, root.object->AddComponent<Vexa::Game::Helpers::SkillsAnimHelper>(), panel, {450, 1100});
    root.object->SetActive(true);
}

}  // namespace

// Each button is built inactive and handed to its page field, and the five are switched on
// together afterwards, so none wakes before the page knows it. The container holds the buttons;
// the popups go under the canvas instead.
void BuildStagesPageBonuses(UIPageStages* page, engine::Transform* container) {
    UIButtonAnvil* anvil = AnvilButton(container);
    page->btnAnvil = anvil;
    UIButtonIncrementalProperty* income = IncrementalButton(container, "Income", {200, 1020}, false);
    page->btnIncome = income;
    UIButtonIncrementalProperty* waterJet = IncrementalButton(container, "WaterJetXP", {880, 1020}, true);
    page->btnWaterJetEvolve = waterJet;

    auto* gameSpeed = BonusButton<GameSpeedBonusButton>("ButtonGameSpeed", container, {130, 420}, "Speed x2");
    // A child of the button's Container, so it hides with the button's face. Centred at -25 and 40
    // high, it hangs from -45 to -5, just under the face.
    engine::RectTransform* buffEnd = Rect("BuffEndTime", gameSpeed->Container->transform(), {110, -25}, {220, 40});
    gameSpeed->BuffEndTimeContainer = buffEnd->gameObject();
    gameSpeed->BuffEndTimeText = Label("Text", buffEnd, {110, 20}, {220, 40}, "", 28.f);
    gameSpeed->BuffEndTimeText->SetAlignment(engine::TextAlignment::MiddleCenter);
    page->gameSpeedBonusButton = gameSpeed;
    auto* weaponBonus = BonusButton<BonusWeaponButton>("ButtonWeaponBonus", container, {950, 420}, "Weapons");
    page->bonusWeaponButton = weaponBonus;

    // The list's type is written out because its members are of different classes and share only
    // the base.
    for (UIElement* element : std::initializer_list<UIElement*>{anvil, income, waterJet, gameSpeed, weaponBonus})
        Activate(element);
    // The canvas is taken as the topmost parent of the page, so the page must already hang under
    // it when this is called.
    engine::Transform* canvas = page->transform()->root();
    // Built before the era button below, which needs the finished popup for its reference.
    UIPopupUpgrade* upgradePopup = BuildUpgradePopup(canvas);
    BuildSkillUpgradePopup(canvas);
    auto* eraUpgrade =
        Button("ButtonEraUpgrade", container, {540, 1380}, {420, 120}, "", [page] { page->OnClickBtnUpgrade(); });
    // A second component on an ordinary button: the button handles the press, while this one holds
    // the era's name, icon and counter.
    auto* entry = eraUpgrade->gameObject()->AddComponent<EraUpgradeButton>();
    // The era's name right of its icon.
    entry->currentEraText = Label("EraName", eraUpgrade->transform(), {255, 60}, {320, 50}, "", 30.f);
    // The leading space belongs to the text and keeps the word apart from the era's name.
    entry->currentEraTextSuffix = " Upgrades";
    entry->currentEraIcon = Icon("EraIcon", eraUpgrade->transform(), {50, 60}, {80, 80});
    engine::RectTransform* dot = Rect("RedDot", eraUpgrade->transform(), {400, 110}, {60, 60});
    dot->gameObject()->AddComponent<engine::Image>()->SetColor({0.9f, 0.15f, 0.15f, 1.f});
    // The dot lies over the button's upper right corner, from 370 to 430 across a width of 420,
    // and so sticks out by 10. With raycasts off its image takes no touches, and a press there
    // still reaches the button.
    dot->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    entry->dotGO = dot->gameObject();
    entry->DotText = Label("Count", dot, {30, 30}, {60, 60}, "0", 32.f);
    entry->popupUpgrade = upgradePopup;
    page->eraUpgradeButton = entry;
    // The skills button is optional here: a page without one, or one whose object has no UIButton,
    // just gets no handler. The handler keeps a plain pointer to the page, so the page has to
    // outlive the button.
    if (page->skillsButton)
        if (auto* skills = page->skillsButton->GetComponent<Vexa::UI::Core::Components::Button::UIButton>())
            skills->OnClickedEvent.Subscribe([page] { page->OnClickBtnSkillUpgrades(); });

    // On an object of its own under the canvas, which stays active through runs.
    engine::GameObject::Create("TapPlayBonusClaimSave", canvas)
        ->AddComponent<Vexa::Game::UI::Bonuses::TapPlayBonusClaimSave>();
}

void BuildRunScreenBonuses(Vexa::Game::UI::Screens::Game::UIScreenGame* screen, engine::Transform* canvas) {
    // Found by object names, so the main screen must be built before this call, and renaming a
    // part of the path breaks the match. If nothing is found, the slider hangs from the canvas
    // instead.
    engine::Transform* parent = canvas->Find("UIScreenMain/Container/Center");
    if (parent == nullptr) parent = canvas;
    // Below the squad, above the weapon slots and the gear slot: 410 from the bottom of the
    // screen once the run's centre (its lower edge at 660) holds it.
    engine::RectTransform* rect = Rect("WaterJetEvolverSlider", parent, {540, -250}, {700, 40});
    // Off until the last line, so the slider component added below wakes with its rects, images
    // and labels in place.
    rect->gameObject()->SetActive(false);
    rect->gameObject()->AddComponent<engine::CanvasGroup>();
    // Everything it shows sits in its container, shown only while a run has the slider.
    engine::RectTransform* face = Stretch("Container", rect);
    auto* track = face->gameObject()->AddComponent<engine::Image>();
    track->SetColor({0.08f, 0.1f, 0.16f, 0.85f});
    // The track, the fill and the handle let touches through, so these parts of the bar do not
    // catch taps made during a run.
    track->SetRaycastTarget(false);
    engine::RectTransform* fill = Stretch("Fill", face);  // the slider sizes it by its value
    auto* water = fill->gameObject()->AddComponent<engine::Image>();
    water->SetColor({0.25f, 0.65f, 1.f, 1.f});
    water->SetRaycastTarget(false);
    auto* slider = rect->gameObject()->AddComponent<UISliderWaterJetEvolver>();
    // The component sits on the outer object and its Container is the inner one. Hiding the bar
    // therefore leaves the component active and able to show it again.
    slider->Container = face->gameObject();
    slider->SetFillRect(fill);
    slider->SetInteractable(false);
    // The two capacity badges flank the 700-wide bar: this one spans -75 to -5 and the other 705
    // to 775, each 5 away from an end. Each number is a child of its badge and moves with it.
    slider->currentCapacityBGImage = Icon("CurrentCapacityBG", face, {-40, 20}, {70, 70});
    slider->currentCapacityText =
        Label("CurrentCapacity", slider->currentCapacityBGImage->transform(), {35, 35}, {70, 70}, "1", 36.f);
    slider->nextCapacityBGImage = Icon("NextCapacityBG", face, {740, 20}, {70, 70});
    slider->nextCapacityText =
        Label("NextCapacity", slider->nextCapacityBGImage->transform(), {35, 35}, {70, 70}, "2", 36.f);
    // A child of the fill, placed at its right end and at half its height. The 700 matches the
    // full width of the bar, so it must change along with the slider's size.
    slider->fillPoint = Rect("FillPoint", fill, {700, 20}, {10, 10});
    // The handle rides the tip of the fill, clear until the bar glides.
    engine::RectTransform* handle = Rect("Handle", face, {0, 0}, {30, 20});  // 20 taller than the bar
    slider->handleImage = handle->gameObject()->AddComponent<engine::Image>();
    slider->handleImage->SetSprite(UISprite("rarity_bar_handle"));
    slider->handleImage->SetColor({1.f, 1.f, 1.f, 0.f});
    slider->handleImage->SetRaycastTarget(false);
    slider->SetHandleRect(handle);
    // What the meter fills toward, over its middle.
    Label("Title", face, {350, 20}, {360, 40}, "Water Jet", 30.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    // The run screen keeps the reference, although the slider hangs under the main screen's
    // centre. It is set before the slider is switched on.
    screen->waterJetEvolverSliderWaterJet = slider;
    rect->gameObject()->SetActive(true);
}

}  // namespace content::screens
