#include "content/screens/PrestigeScreens.h"

#include <string>

#include "content/screens/ScreenKit.h"
#include "data/skills/DB_StatPrestige.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/input/FingerDown.h"
#include "ui/flow/prestige/UIPopUpAreYouSure.h"
#include "ui/flow/prestige/UIPrestigeButtonUpgradeProperty.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "ui/pages/prestige/PrestigeButton.h"
#include "ui/pages/prestige/UIPopUpPrestige.h"

namespace content::screens {

using Vexa::Game::UI::Components::Upgrade::UIPrestigeButtonUpgradeProperty;
using Vexa::Game::UI::Popups::Areyousure::UIPopUpAreYouSure;
using Vexa::Game::UI::Popups::Prestige::PrestigeButton;
using Vexa::Game::UI::Popups::Prestige::UIPopUpPrestige;
using Vexa::Game::UI::Popups::Prestige::UIPopUpPrestigeInfo;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

// Prestige popups: the background beside the panel, a violet panel, a lower title.
const PopupLook kPrestigeLook{
    .backgroundBesidePanel = true, .panelColor = {0.18f, 0.14f, 0.3f, 1.f}, .titleFromTop = 70.f, .titleHeight = 90.f};

engine::Image* FillImage(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    auto* image = Rect(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillAmount(0.f);
    image->SetRaycastTarget(false);
    return image;
}

std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// One stat row: name, level, values, price and the two looks of the buy control; a locked face
// with the tier that unlocks it.
void StatRow(DB_StatPrestige* stat, engine::Transform* parent, glm::vec2 centre) {
    constexpr glm::vec2 size{860, 92};
    engine::RectTransform* rect = Rect("ButtonPrestigeStat_" + WithoutSpaces(stat->name()), parent, centre, size);
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    object->AddComponent<engine::Image>()->SetColor({0.26f, 0.22f, 0.42f, 1.f});
    auto* row = object->AddComponent<UIPrestigeButtonUpgradeProperty>();
    row->VisibilityState = UIElement::eVisibility::Shown;
    row->statPrestigeRef = stat;

    engine::RectTransform* unlocked = Stretch("Unlocked", rect);
    row->unlockedContentTransform = unlocked;
    row->imgIcon = Rect("Icon", unlocked, {50, 48}, {76, 76})->gameObject()->AddComponent<engine::Image>();
    row->imgIcon->SetRaycastTarget(false);
    // The name and level take the room up to the two values, which end before the price button;
    // the longest title ("Diamond Break Reward") fits its line.
    row->txtName = Label("Name", unlocked, {268, 64}, {336, 44}, stat->Title(), 28.f);
    row->txtLevel = Label("Level", unlocked, {268, 26}, {336, 40}, "", 28.f);
    row->txtCurrentValue = Label("CurrentValue", unlocked, {495, 48}, {100, 60}, "", 34.f);
    row->txtNextValue = Label("NextValue", unlocked, {605, 48}, {100, 60}, "", 34.f);
    row->btn_Enable = Rect("Enabled", unlocked, {760, 48}, {180, 80})->gameObject();
    row->btn_Enable->AddComponent<engine::Image>()->SetColor({0.2f, 0.7f, 0.3f, 1.f});
    row->btn_Disable = Rect("Disabled", unlocked, {760, 48}, {180, 80})->gameObject();
    row->btn_Disable->AddComponent<engine::Image>()->SetColor({0.4f, 0.4f, 0.4f, 1.f});
    row->imgCurrency = Rect("CurrencyIcon", unlocked, {700, 48}, {44, 44})->gameObject()->AddComponent<engine::Image>();
    row->imgCurrency->SetRaycastTarget(false);
    row->txtCost = Label("Cost", unlocked, {785, 48}, {120, 60}, "", 34.f);
    row->txtComingSoon = Label("ComingSoon", unlocked, {760, 48}, {180, 60}, "", 34.f);
    for (engine::GameObject* look : {row->btn_Enable.get(), row->btn_Disable.get()})
        look->GetComponent<engine::Image>()->SetRaycastTarget(false);

    engine::RectTransform* locked = Stretch("Locked", rect);
    row->lockedContentTransform = locked;
    row->imgLockIcon = Rect("LockIcon", locked, {50, 48}, {60, 60})->gameObject()->AddComponent<engine::Image>();
    row->imgLockIcon->SetRaycastTarget(false);
    row->txtUnlocksAtTier = Label("UnlocksAtTier", locked, {400, 48}, {500, 60}, "", 36.f);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* star =
            Rect("Star" + std::to_string(i), locked, {700.f + 40.f * i, 48}, {34, 34})->gameObject();
        star->AddComponent<engine::Image>()->SetRaycastTarget(false);
        row->imgTierStars.emplace_back(star);
    }
    locked->gameObject()->SetActive(false);
    object->SetActive(true);
}

void BuildPrestigePopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpPrestige", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpPrestige>();
    engine::Transform* panel = PopupPanel(popup, root, "Prestige", {980, 1700}, kPrestigeLook);
    popup->txtPrestigeLevel = Label("PrestigeLevel", panel, {490, 1530}, {500, 70}, "", 52.f);
    popup->txtCurrentTierLabel = Label("CurrentTier", panel, {200, 1440}, {280, 60}, "", 40.f);
    popup->txtNextTierLabel = Label("NextTier", panel, {780, 1440}, {280, 60}, "", 40.f);
    for (int i = 0; i < 4; ++i) {
        popup->imgCurrentTierStars.emplace_back(
            Rect("CurrentStar" + std::to_string(i), panel, {140.f + 40.f * i, 1390}, {34, 34})->gameObject());
        popup->imgNextTierStars.emplace_back(
            Rect("NextStar" + std::to_string(i), panel, {720.f + 40.f * i, 1390}, {34, 34})->gameObject());
    }
    popup->imgTierProgressFill = FillImage("TierProgressFill", panel, {490, 1330}, {600, 30});
    popup->tierProgress = Label("TierProgress", panel, {490, 1330}, {200, 40}, "", 32.f);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* box =
            Rect("TierBox" + std::to_string(i), panel, {250.f + 120.f * i, 1280}, {110, 24})->gameObject();
        box->AddComponent<engine::Image>()->SetType(engine::Image::Type::Filled);
        popup->imgTierProgressBoxes.emplace_back(box);
    }
    popup->txtTierProgress = Label("TierProgressText", panel, {490, 1240}, {400, 40}, "", 30.f);
    popup->txtTierDescription = Label("TierDescription", panel, {490, 1195}, {860, 44}, "", 30.f);
    popup->txtMainCurrency = Label("MainCurrency", panel, {250, 1140}, {300, 60}, "", 44.f);
    engine::RectTransform* pending = Rect("PendingCurrency", panel, {730, 1140}, {300, 60});
    popup->pendingCurrencyContainer = pending->gameObject();
    popup->txtPendingCurrency = Label("Amount", pending, {150, 30}, {300, 60}, "", 44.f);

    int y = 1060;
    DB_StatPrestige::ForEachEntity([&](DB_StatPrestige* stat) {
        StatRow(stat, panel, {490.f, static_cast<float>(y)});
        y -= 100;
    });

    popup->txtLevelsProgress = Label("LevelsProgress", panel, {250, 70}, {260, 60}, "", 40.f);
    popup->sliderLevelsProgress = Slider("LevelsSlider", panel, {250, 30}, {300, 20});
    popup->txtPrestigeInfo = Label("PrestigeInfo", panel, {250, 150}, {400, 100}, "", 28.f);
    popup->btnPrestige =
        Button("ButtonDoPrestige", panel, {720, 90}, {380, 130}, "", [popup] { popup->OnPrestigeButtonClicked(); });
    popup->txtPrestigeButtonLabel =
        Label("Label", popup->btnPrestige->transform(), {190, 85}, {380, 50}, "Prestige", 44.f);
    popup->txtPrestigeButtonCurrency =
        Label("Currency", popup->btnPrestige->transform(), {190, 35}, {380, 44}, "", 36.f);
    Button("ButtonPrestigeInfo", panel, {80, 1530}, {90, 90}, "?", [] {
        if (auto* info = UIPopUpPrestigeInfo::Instance()) info->Show(true);
    });
    root.object->SetActive(true);
}

void BuildAreYouSurePopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpAreYouSure", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpAreYouSure>();
    engine::Transform* panel = PopupPanel(popup, root, "Are you sure?", {860, 720}, kPrestigeLook);
    Label("Text", panel, {430, 480}, {760, 120}, "Prestige resets this era's progress\nand pays:", 36.f);
    popup->txtPendingCurrency = Label("PendingCurrency", panel, {430, 340}, {400, 90}, "", 64.f);
    popup->btnConfirm = Button("ButtonPrestigeConfirm", panel, {430, 140}, {420, 140}, "Prestige");
    root.object->SetActive(true);
}

void BuildPrestigeInfoPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpPrestigeInfo", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpPrestigeInfo>();
    engine::Transform* panel = PopupPanel(popup, root, "Prestige", {860, 900}, kPrestigeLook);
    Label("Text", panel, {430, 450}, {760, 520},
          "Prestige to start the era again for a permanent boost.\nPrestige currency buys stat levels;\nbuying levels "
          "raises your tier and unlocks more stats.",
          34.f);
    root.object->SetActive(true);
}

void BuildPrestigeEntry(engine::Transform* stagesContainer) {
    auto* button = Button("ButtonPrestige", stagesContainer, {900, 700}, {260, 160}, "",
                          [] { PrestigeButton::OnClickBtnPrestige(); });
    engine::GameObject* object = button->gameObject();
    object->SetActive(false);
    auto* entry = object->AddComponent<PrestigeButton>();
    engine::RectTransform* unlocked = Stretch("Unlocked", button->transform());
    entry->unlockedContent = unlocked->gameObject();
    Label("Title", unlocked, {130, 135}, {240, 36}, "Prestige", 30.f);
    entry->txtPendingCurrency = Label("PendingCurrency", unlocked, {130, 95}, {240, 40}, "", 34.f);
    entry->imgProgressFill = FillImage("ProgressFill", unlocked, {130, 55}, {220, 22});
    // "3 / 10": the level up to the slash, the interval after it.
    entry->txtPrestigeLevelProgress = Label("LevelProgress", unlocked, {78, 22}, {80, 34}, "", 28.f);
    entry->txtPrestigeLevelProgress->SetAlignment(engine::TextAlignment::MiddleRight);
    Label("Slash", unlocked, {130, 22}, {20, 34}, "/", 28.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    entry->txtLevelInterval = Label("LevelInterval", unlocked, {182, 22}, {80, 34}, "", 28.f);
    entry->txtLevelInterval->SetAlignment(engine::TextAlignment::MiddleLeft);
    engine::RectTransform* dot = Rect("Dot", button->transform(), {245, 145}, {44, 44});
    dot->gameObject()->AddComponent<engine::Image>()->SetColor({0.9f, 0.1f, 0.1f, 1.f});
    dot->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    entry->dotGO = dot->gameObject();
    entry->DotText = Label("Count", dot, {22, 22}, {44, 44}, "0", 28.f);
    engine::RectTransform* locked = Stretch("Locked", button->transform());
    entry->lockedContent = locked->gameObject();
    Label("Title", locked, {130, 80}, {240, 60}, "Prestige\n(locked)", 30.f);
    object->SetActive(true);

    // The presentation after a prestige: the level reached, the next one, and the count-up of
    // the pending currency into the wallet.
    engine::RectTransform* presentation = Rect("PrestigePresentation", stagesContainer, {900, 880}, {260, 150});
    presentation->gameObject()->SetActive(false);
    auto* helper = presentation->gameObject()->AddComponent<PrestigeAnimationHelper>();
    helper->txtCurrentPrestigeLevel = Label("CurrentPrestigeLevel", presentation, {130, 120}, {260, 36}, "", 30.f);
    helper->txtNextPrestigeLevel = Label("NextPrestigeLevel", presentation, {130, 80}, {260, 36}, "", 30.f);
    helper->txtPendingPrestigeCurrency = Label("PendingPrestigeCurrency", presentation, {130, 35}, {260, 44}, "", 36.f);
    presentation->gameObject()->AddComponent<PrestigeTierAnimationHelper>();
    presentation->gameObject()->SetActive(true);
}

}  // namespace

void BuildPrestigeScreens(engine::Transform* canvas, engine::Transform* stagesContainer) {
    BuildPrestigeEntry(stagesContainer);
    BuildPrestigePopup(canvas);
    BuildAreYouSurePopup(canvas);
    BuildPrestigeInfoPopup(canvas);
}

}  // namespace content::screens
