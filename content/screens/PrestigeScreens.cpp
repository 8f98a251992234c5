/*
 * Builds the prestige interface in code: it creates the objects, places them by fixed numbers and
 * hands the labels, images and buttons to the components that drive them. Positions are centres
 * counted from the parent's lower left corner, so a larger y lies higher. Activation comes last in
 * the builders, after the references are assigned, so a component wakes with its fields set. The
 * builders pass nothing to one another; a tap finds its target through a captured popup, a static
 * function or an instance lookup.
 */
#include "content/screens/PrestigeScreens.h"

#include <string>

#include "content/screens/ScreenKit.h"
#include "content/screens/PrestigePresentation.h"
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/ZelvoLookClips.h"
#include "data/core/DB_Currency.h"
#include "data/skills/DB_StatPrestige.h"
#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/Resources.h"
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

// A bar's fill in the prestige colour over its dark track, so an empty or a full bar reads as a bar.
engine::Image* FillImage(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    // The track is created before the fill, with the same rect, so as the earlier sibling it draws
    // beneath. Neither takes raycasts, which leaves a tap on the bar to whatever lies behind it,
    // such as the entry button.
    auto* track = Rect(name + "Track", parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    track->SetColor({0.08f, 0.06f, 0.14f, 1.f});
    track->SetRaycastTarget(false);
    auto* image = Rect(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    image->SetColor({0.78f, 0.45f, 1.f, 1.f});
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // Starts empty; the owner sets a share from 0 to 1, and 0.3 would cover 30 percent of the
    // width.
    image->SetFillAmount(0.f);
    image->SetRaycastTarget(false);
    return image;
}

// Returns the label it was given, so the call can wrap Label(...) inside an assignment.
engine::Text* Centred(engine::Text* label) {
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    return label;
}

// The prestige currency's icon.
engine::Image* PrestigeIcon(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    engine::Image* icon = Icon(name, parent, centre, size);
    // Without a prestige currency in the data the icon is still returned, only with no sprite set
    // here, so callers need no check.
    if (const DB_Currency* prestige = DB_Currency::E_Prestige()) icon->SetSprite(prestige->DefaultIcon());
    return icon;
}

// A bar's dark track under its fill.
void Track(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    Icon(name, parent, centre, size)->SetColor({0.08f, 0.06f, 0.14f, 1.f});
}

// Takes the text by value, so the erase works on a copy and the stat keeps its name. "Break
// Reward" becomes "BreakReward".
std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// One stat row: name, level, values, price and the two looks of the buy control; a locked face
// with the tier that unlocks it.
void StatRow(DB_StatPrestige* stat, engine::Transform* parent, glm::vec2 centre) {
    // The numbers of the parts below depend on this size. A row 92 high on the popup's step of 100
    // leaves a gap of 8 to the next.
    constexpr glm::vec2 size{860, 92};
    engine::RectTransform* rect = Rect("ButtonPrestigeStat_" + WithoutSpaces(stat->name()), parent, centre, size);
    engine::GameObject* object = rect->gameObject();
    // Components added to an inactive object do not wake yet. The row has to stay off until its
    // references are set, or it would wake with empty fields.
    object->SetActive(false);
    object->AddComponent<engine::Image>()->SetColor({0.26f, 0.22f, 0.42f, 1.f});
    auto* row = object->AddComponent<UIPrestigeButtonUpgradeProperty>();
    row->VisibilityState = UIElement::eVisibility::Shown;
    row->statPrestigeRef = stat;

    // Both faces stretch over the whole row, so only one should be visible at a time. The parts
    // are children of their face, and one switch of the face shows or hides them together.
    engine::RectTransform* unlocked = Stretch("Unlocked", rect);
    row->unlockedContentTransform = unlocked;
    row->imgIcon = Rect("Icon", unlocked, {50, 48}, {76, 76})->gameObject()->AddComponent<engine::Image>();
    row->imgIcon->SetRaycastTarget(false);
    // The name and level take the room up to the two values, which end before the price button;
    // the longest title ("Diamond Break Reward") fits its line.
    row->txtName = Label("Name", unlocked, {268, 64}, {336, 44}, stat->Title(), 28.f);
    // Same left edge and width as the name: 268 less half of 336 is 100, past the icon's right
    // edge at 88. The box ends at 436, before the current value starts at 445.
    row->txtLevel = Label("Level", unlocked, {268, 26}, {336, 40}, "", 28.f);
    row->txtCurrentValue = Centred(Label("CurrentValue", unlocked, {495, 48}, {100, 60}, "", 34.f));
    // The value after the next level, in green.
    row->txtNextValue = Centred(Label("NextValue", unlocked, {605, 48}, {100, 60}, "", 34.f));
    row->txtNextValue->SetColor({0.45f, 0.95f, 0.45f, 1.f});
    // The two looks fill the same rect, from 670 to 850. The currency icon (678 to 722) and the
    // cost (from 725) are later siblings, so they draw over either look and need no copy for each.
    row->btn_Enable = Rect("Enabled", unlocked, {760, 48}, {180, 80})->gameObject();
    row->btn_Enable->AddComponent<engine::Image>()->SetColor({0.14f, 0.5f, 0.22f, 1.f});
    row->btn_Disable = Rect("Disabled", unlocked, {760, 48}, {180, 80})->gameObject();
    row->btn_Disable->AddComponent<engine::Image>()->SetColor({0.4f, 0.4f, 0.4f, 1.f});
    row->imgCurrency = Rect("CurrencyIcon", unlocked, {700, 48}, {44, 44})->gameObject()->AddComponent<engine::Image>();
    row->imgCurrency->SetRaycastTarget(false);
    row->txtCost = Label("Cost", unlocked, {785, 48}, {120, 60}, "", 34.f);
    row->txtCost->SetAlignment(engine::TextAlignment::MiddleLeft);
    row->txtComingSoon = Centred(Label("ComingSoon", unlocked, {760, 48}, {180, 60}, "", 34.f));
    // Neither look takes raycasts, so a tap on the price falls through to the row's own image and
    // the whole row stays one tap area.
    for (engine::GameObject* look : {row->btn_Enable.get(), row->btn_Disable.get()})
        look->GetComponent<engine::Image>()->SetRaycastTarget(false);

    engine::RectTransform* locked = Stretch("Locked", rect);
    row->lockedContentTransform = locked;
    row->imgLockIcon = Icon("LockIcon", locked, {50, 48}, {60, 60});
    row->imgLockIcon->SetSprite(UISprite("icon_lock"));
    row->txtUnlocksAtTier = Label("UnlocksAtTier", locked, {400, 48}, {500, 60}, "", 36.f);
    // The star centres are 700, 740, 780 and 820; at 34 wide the last ends at 837, inside the
    // row's 860. The list is filled from left to right, so the index in it is the star's place.
    for (int i = 0; i < 4; ++i)
        row->imgTierStars.emplace_back(
            StarIcon("Star" + std::to_string(i), locked, {700.f + 40.f * i, 48}, {34, 34})->gameObject());
    locked->gameObject()->SetActive(false);
    // A bought level punches the row.
    row->FbClick = BuildClickPunch(rect);
    object->SetActive(true);
}

// Lays the popup out from top to bottom: level, tiers, tier progress, currencies, stat rows, then
// the footer with the slider and the prestige button. The heights are fixed numbers in a panel of
// 980 by 1700, so moving or growing one part means checking its neighbours by hand.
void BuildPrestigePopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpPrestige", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpPrestige>();
    engine::Transform* panel = PopupPanel(popup, root, "Prestige", {980, 1700}, kPrestigeLook);
    popup->txtPrestigeLevel = Centred(Label("PrestigeLevel", panel, {490, 1530}, {500, 70}, "", 52.f));
    // The current tier on the left, the next on the right, each with its stars under it.
    popup->txtCurrentTierLabel = Centred(Label("CurrentTier", panel, {200, 1440}, {280, 60}, "", 40.f));
    popup->txtNextTierLabel = Centred(Label("NextTier", panel, {780, 1440}, {280, 60}, "", 40.f));
    // Four stars at a step of 40 are centred under their tier label: 140, 180, 220 and 260 average
    // 200, and 720 to 840 average 780. A change of step or count has to move the first centre too.
    for (int i = 0; i < 4; ++i) {
        popup->imgCurrentTierStars.emplace_back(
            StarIcon("CurrentStar" + std::to_string(i), panel, {140.f + 40.f * i, 1390}, {34, 34})->gameObject());
        popup->imgNextTierStars.emplace_back(
            StarIcon("NextStar" + std::to_string(i), panel, {720.f + 40.f * i, 1390}, {34, 34})->gameObject());
    }
    // The upgrades of this tier against what it asks, as a bar and as boxes.
    Track("TierProgressTrack", panel, {490, 1330}, {600, 36});
    // The fill is 8 units narrower and lower than the outer track, which leaves a dark rim of 4 on
    // each side. FillImage adds a second track of the fill's own size in the same dark colour, so
    // the empty part blends with the rim.
    popup->imgTierProgressFill = FillImage("TierProgressFill", panel, {490, 1330}, {592, 28});
    popup->imgTierProgressFill->SetColor({0.85f, 0.62f, 0.12f, 1.f});
    popup->tierProgress = Centred(Label("TierProgress", panel, {490, 1330}, {200, 40}, "", 32.f));
    for (int i = 0; i < 5; ++i) {
        // The box centres are 250, 370, 490, 610 and 730, so the middle box sits on the panel's
        // centre line.
        const glm::vec2 at{250.f + 120.f * i, 1280};
        Track("TierBoxTrack" + std::to_string(i), panel, at, {110, 24});
        engine::Image* box = FillImage("TierBox" + std::to_string(i), panel, at, {104, 18});
        box->SetColor({0.85f, 0.62f, 0.12f, 1.f});
        // Only the fill's object goes into the list. Its tracks are siblings, not children, so a
        // box that is switched off still leaves its dark slot.
        popup->imgTierProgressBoxes.emplace_back(box->gameObject());
    }
    popup->txtTierProgress = Centred(Label("TierProgressText", panel, {490, 1240}, {400, 40}, "", 30.f));
    popup->txtTierDescription = Centred(Label("TierDescription", panel, {490, 1195}, {860, 44}, "", 30.f));
    // The prestige currency held, and what the next prestige would add to it.
    PrestigeIcon("MainCurrencyIcon", panel, {130, 1140}, {56, 56});
    popup->txtMainCurrency = Label("MainCurrency", panel, {290, 1140}, {240, 60}, "", 44.f);
    popup->txtMainCurrency->SetAlignment(engine::TextAlignment::MiddleLeft);
    // Icon and amount are children of one container, so hiding it removes both. Their positions
    // are local to it: the container starts at 580, so the icon at 40 lands at 620 in the panel.
    engine::RectTransform* pending = Rect("PendingCurrency", panel, {730, 1140}, {300, 60});
    popup->pendingCurrencyContainer = pending->gameObject();
    PrestigeIcon("Icon", pending, {40, 30}, {56, 56});
    popup->txtPendingCurrency = Label("Amount", pending, {190, 30}, {220, 60}, "", 44.f);
    popup->txtPendingCurrency->SetAlignment(engine::TextAlignment::MiddleLeft);
    popup->txtPendingCurrency->SetColor({0.45f, 0.95f, 0.45f, 1.f});

    // Centre of the first row; row n, counted from 0, sits at 1060 - 100n. The ninth row is at 260
    // and ends at 214, above the footer, whose info text reaches up to 200. A tenth would run from
    // 206 down to 114 and overlap it.
    int y = 1060;
    // The rows follow the order in which the stats are visited. y is captured by reference, so
    // each call moves the next row down; this relies on the callback running before ForEachEntity
    // returns.
    DB_StatPrestige::ForEachEntity([&](DB_StatPrestige* stat) {
        StatRow(stat, panel, {490.f, static_cast<float>(y)});
        y -= 100;
    });

    popup->txtLevelsProgress = Centred(Label("LevelsProgress", panel, {250, 70}, {260, 60}, "", 40.f));
    popup->sliderLevelsProgress = Slider("LevelsSlider", panel, {250, 30}, {300, 20});
    // The slider's own image serves as its dark track, in the same colour as the tracks of the
    // other bars.
    popup->sliderLevelsProgress->GetComponent<engine::Image>()->SetColor({0.08f, 0.06f, 0.14f, 1.f});
    popup->txtPrestigeInfo = Centred(Label("PrestigeInfo", panel, {250, 150}, {400, 100}, "", 28.f));
    // The text passed is empty because the button carries two lines of its own: the title at
    // height 88 and, below it at 35, the currency icon and amount. The callback keeps the popup as
    // a plain pointer; the button is inside that popup's panel and goes with it.
    popup->btnPrestige =
        Button("ButtonDoPrestige", panel, {720, 90}, {380, 130}, "", [popup] { popup->OnPrestigeButtonClicked(); });
    popup->btnPrestige->GetComponent<engine::Image>()->SetColor({0.62f, 0.3f, 0.85f, 1.f});
    popup->txtPrestigeButtonLabel =
        Centred(Label("Label", popup->btnPrestige->transform(), {190, 88}, {380, 50}, "Prestige", 44.f));
    PrestigeIcon("CurrencyIcon", popup->btnPrestige->transform(), {130, 35}, {40, 40});
    popup->txtPrestigeButtonCurrency =
        Label("Currency", popup->btnPrestige->transform(), {240, 35}, {160, 44}, "", 36.f);
    popup->txtPrestigeButtonCurrency->SetAlignment(engine::TextAlignment::MiddleLeft);
    // The info popup is looked up at the tap and not now, because BuildPrestigeScreens builds it
    // after this one. With no instance the tap does nothing.
    Button("ButtonPrestigeInfo", panel, {80, 1530}, {90, 90}, "?", [] {
        if (auto* info = UIPopUpPrestigeInfo::Instance()) info->Show(true);
    });
    root.object->SetActive(true);
}

// The first prestige's entry: the popup fades in while its panel springs up from small, then the
// confirm button pulses twice to show where to tap.
Qd::Zelvo::Runtime::ZelvoPlayer* BuildFirstPrestigeEntry(const ElementRoot& root, engine::Transform* panel,
                                                         engine::Transform* confirm) {
    using namespace Qd::Zelvo::Runtime;
    using Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha;
    using Qd::Zelvo::Modules::ZelvoClipScale;
    // The player sits on its own child object and reaches the popup's parts as clip targets.
    // Nothing here starts it: the caller stores the returned player in fbOnShowForTutorial.
    auto* player =
        engine::GameObject::Create("FbShowForTutorial", root.object->transform())->AddComponent<ZelvoPlayer>();
    // Has to reach the end of the last clip, which starts at 1.1 and takes 0.2. A shorter timeline
    // would cut the second pulse before the button is back at scale 1.
    player->SetTimelineDuration(1.3f);
    auto& fade = AddZelvoClip<ZelvoClipCanvasGroupAlpha>(*player, 0.f, 0.3f);
    // The CanvasGroup has to be on the container already; it is read here, not added.
    fade.Targets().AddTarget(root.container->gameObject()->GetComponent<engine::CanvasGroup>());
    SetZelvoFromTo(fade.Alpha(), 0.f, 1.f);
    // Adds one uniform scale clip: the single numbers from and to are spread over all three axes.
    const auto scale = [&](engine::Transform* target, float start, float seconds, float from, float to) {
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, start, seconds);
        clip.Targets().AddTarget(target);
        SetZelvoFromTo(clip.Scale(), glm::vec3(from), glm::vec3(to));
    };
    // Each clip begins at the time and scale where the previous one on the same target ended, so
    // nothing jumps. The panel overshoots to 1.08 at 0.35 and settles to 1 at 0.5, the moment the
    // button's first pulse begins.
    scale(panel, 0.f, 0.35f, 0.5f, 1.08f);
    scale(panel, 0.35f, 0.15f, 1.08f, 1.f);
    scale(confirm, 0.5f, 0.2f, 1.f, 1.15f);
    scale(confirm, 0.7f, 0.2f, 1.15f, 1.f);
    // The second pulse repeats the first 0.4 seconds later and ends at 1, so the button is left at
    // its normal size.
    scale(confirm, 0.9f, 0.2f, 1.f, 1.15f);
    scale(confirm, 1.1f, 0.2f, 1.15f, 1.f);
    return player;
}

void BuildAreYouSurePopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpAreYouSure", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpAreYouSure>();
    engine::Transform* panel = PopupPanel(popup, root, "Are you sure?", {860, 720}, kPrestigeLook);
    Centred(Label("Text", panel, {430, 480}, {760, 120}, "Prestige resets this era's progress\nand pays:", 36.f));
    PrestigeIcon("PendingIcon", panel, {330, 340}, {80, 80});
    popup->txtPendingCurrency = Label("PendingCurrency", panel, {520, 340}, {260, 90}, "", 64.f);
    popup->txtPendingCurrency->SetAlignment(engine::TextAlignment::MiddleLeft);
    // No callback is passed here, unlike the button in the prestige popup; the popup gets the
    // button itself through btnConfirm.
    popup->btnConfirm = Button("ButtonPrestigeConfirm", panel, {430, 140}, {420, 140}, "Prestige");
    popup->btnConfirm->GetComponent<engine::Image>()->SetColor({0.62f, 0.3f, 0.85f, 1.f});
    // Comes after the panel and the button because the animation targets both.
    popup->fbOnShowForTutorial = BuildFirstPrestigeEntry(root, panel, popup->btnConfirm->transform());
    root.object->SetActive(true);
}

// Holds only fixed text, so the component is given no labels to fill. The question mark button of
// the prestige popup opens it through Instance().
void BuildPrestigeInfoPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpPrestigeInfo", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpPrestigeInfo>();
    engine::Transform* panel = PopupPanel(popup, root, "Prestige", {860, 900}, kPrestigeLook);
    Centred(Label(
        "Text", panel, {430, 450}, {760, 520},
        "Prestige to start the era again for a permanent boost.\nPrestige currency buys stat levels;\nbuying levels "
        "raises your tier and unlocks more stats.",
        34.f));
    root.object->SetActive(true);
}

void BuildPrestigeEntry(engine::Transform* stagesContainer) {
    // The click goes to a static function, so the button can be made before the PrestigeButton
    // component exists.
    auto* button = Button("ButtonPrestige", stagesContainer, {900, 700}, {260, 160}, "",
                          [] { PrestigeButton::OnClickBtnPrestige(); });
    engine::GameObject* object = button->gameObject();
    // Switched off before PrestigeButton is added, so the component does not wake until both
    // faces, the dot and the labels are assigned.
    object->SetActive(false);
    auto* entry = object->AddComponent<PrestigeButton>();
    engine::RectTransform* unlocked = Stretch("Unlocked", button->transform());
    entry->unlockedContent = unlocked->gameObject();
    Label("Title", unlocked, {130, 135}, {240, 36}, "Prestige", 30.f);
    entry->txtPendingCurrency = Label("PendingCurrency", unlocked, {130, 95}, {240, 40}, "", 34.f);
    entry->imgProgressFill = FillImage("ProgressFill", unlocked, {130, 55}, {220, 22});
    // "3 / 10": the level up to the slash, the interval after it.
    entry->txtPrestigeLevelProgress = Label("LevelProgress", unlocked, {78, 22}, {80, 34}, "", 28.f);
    // Right aligned against the slash, with the interval left aligned on its other side, so both
    // numbers stay close to it whatever their digit count. This box ends at 118 and the interval's
    // starts at 142, around the slash's 120 to 140.
    entry->txtPrestigeLevelProgress->SetAlignment(engine::TextAlignment::MiddleRight);
    Label("Slash", unlocked, {130, 22}, {20, 34}, "/", 28.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    entry->txtLevelInterval = Label("LevelInterval", unlocked, {182, 22}, {80, 34}, "", 28.f);
    entry->txtLevelInterval->SetAlignment(engine::TextAlignment::MiddleLeft);
    // The dot hangs on the button and not on a face, so it is switched on its own through dotGO.
    // Centred at 245, 145 with a size of 44, it sticks out 7 units past the button's right and top
    // edges.
    engine::RectTransform* dot = Rect("Dot", button->transform(), {245, 145}, {44, 44});
    dot->gameObject()->AddComponent<engine::Image>()->SetColor({0.9f, 0.1f, 0.1f, 1.f});
    dot->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    entry->dotGO = dot->gameObject();
    entry->DotText = Label("Count", dot, {22, 22}, {44, 44}, "0", 28.f);
    engine::RectTransform* locked = Stretch("Locked", button->transform());
    entry->lockedContent = locked->gameObject();
    // Two lines: the rect holds both.
    Label("Title", locked, {130, 80}, {240, 80}, "Prestige\n(locked)", 30.f);
    object->SetActive(true);

    // The presentation after a prestige, on its own panel above the button while the pending
    // currency counts into the wallet and a moment after: the level reached, the next one, and
    // the count-up. The helper listens while the panel is hidden.
    engine::RectTransform* presentation = Rect("PrestigePresentation", stagesContainer, {540, 1228}, {460, 170});
    presentation->gameObject()->SetActive(false);
    auto* helper = presentation->gameObject()->AddComponent<PrestigeAnimationHelper>();
    // A child is shown and hidden, not the presentation object itself.
    // PrestigePresentation::Update runs only on an active object, so a panel that took its own
    // component down could not come back.
    engine::RectTransform* shown = Stretch("Panel", presentation);
    auto* back = shown->gameObject()->AddComponent<engine::Image>();
    back->SetColor(kPrestigeLook.panelColor);
    back->SetRaycastTarget(false);
    // In the gap between the era's buttons and the upgrade cards, clear of every other button.
    Centred(Label("Title", shown, {230, 140}, {440, 40}, "Prestige!", 34.f));
    helper->txtCurrentPrestigeLevel = Centred(Label("CurrentPrestigeLevel", shown, {120, 90}, {220, 40}, "", 30.f));
    helper->txtNextPrestigeLevel = Centred(Label("NextPrestigeLevel", shown, {340, 90}, {220, 40}, "", 30.f));
    Centred(Label("Arrow", shown, {230, 90}, {40, 40}, ">", 30.f));
    PrestigeIcon("PendingIcon", shown, {170, 38}, {44, 44});
    helper->txtPendingPrestigeCurrency = Label("PendingPrestigeCurrency", shown, {290, 38}, {180, 44}, "", 34.f);
    helper->txtPendingPrestigeCurrency->SetAlignment(engine::TextAlignment::MiddleLeft);
    presentation->gameObject()->AddComponent<PrestigeTierAnimationHelper>();
    auto* look = presentation->gameObject()->AddComponent<PrestigePresentation>();
    look->helper = helper;
    look->panel = shown->gameObject();
    // PrestigePresentation::Awake hides the panel, so the panel has to be assigned before this
    // switch; otherwise Awake would skip it and the empty labels could stand until the first
    // Update.
    presentation->gameObject()->SetActive(true);
}

}  // namespace

// Keeps no record of what it built, so a second call would add a second set of objects.
void BuildPrestigeScreens(engine::Transform* canvas, engine::Transform* stagesContainer) {
    BuildPrestigeEntry(stagesContainer);
    BuildPrestigePopup(canvas);
    BuildAreYouSurePopup(canvas);
    BuildPrestigeInfoPopup(canvas);
}

}  // namespace content::screens
