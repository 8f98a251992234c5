// The result screens: level complete (collected rewards, era progress, portal of the era ahead,
// the double reward and No thanks), era complete (Continue) and fail (settings and Retry).
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoLookClips.h"
#include "platform/canvas/CanvasGroup.h"
#include "content/screens/ScreenKit.h"
#include "data/core/DB_Currency.h"
#include "content/screens/Screens.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "ui/flow/screens/UIScreenComplete.h"
#include "ui/flow/screens/UIScreenEraComplete.h"
#include "ui/flow/screens/UIScreenFail.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/layout/UILayoutGroupHorizontal.h"

namespace content::screens {

using Qd::Zelvo::Runtime::ZelvoPlayer;
using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupHorizontal;
using Vexa::Game::UI::Screens::Complete::UIScreenComplete;
using Vexa::Game::UI::Screens::Complete::UIScreenEraComplete;
using Vexa::Game::UI::Screens::Fail::UIScreenFail;

namespace {

// These two paths are shared by the slots of the complete and era complete screens, so each
// picture is changed in one place. The prestige icon has a single use, so its path is written
// where its slot is built.
constexpr const char* kCashIcon = "Sprites/icon_currency_cash";
constexpr const char* kDiamondIcon = "Sprites/icon_currency_diamond";

// A reward slot: the currency's icon and the amount.
engine::Text* Slot(const std::string& name, engine::Transform* parent, glm::vec2 centre, const char* icon) {
    // The slot is a 260 by 260 box and its children are measured from its lower left corner. The
    // icon covers heights 100 to 240 and the amount 10 to 90, which leaves a gap of 10 between
    // them. Only the amount text is returned, because it is the part the screens rewrite at each
    // show.
    engine::RectTransform* slot = Rect(name, parent, centre, {260, 260});
    auto* image = Rect("Icon", slot, {130, 170}, {140, 140})->gameObject()->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetSprite(engine::Resources::Load<engine::Sprite>(icon));
    engine::Text* amount = Label("Amount", slot, {130, 50}, {260, 80}, "0", 52.f);
    amount->SetAlignment(engine::TextAlignment::MiddleCenter);  // under its icon
    return amount;
}

// A screen's title, centred across the screen.
engine::Text* Title(engine::Transform* parent, float y, const std::string& text) {
    engine::Text* title = Label("Title", parent, {540, y}, {900, 120}, text, 80.f);
    title->SetAlignment(engine::TextAlignment::MiddleCenter);
    return title;
}

// A row of reward slots, centred.
engine::RectTransform* RewardRow(const std::string& name, engine::Transform* parent) {
    // The group places the slots, so the centres passed to Slot for this row don't decide where
    // they end up. Three slots of 260 with two gaps of 40 need 860 of the row's 1000; a fourth
    // would need 1160 and no longer fit.
    engine::RectTransform* row = Rect(name, parent, {540, 800}, {1000, 300});
    auto* group = row->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    group->SetSpacing(40.f);
    group->SetChildAlignment(Vexa::Core::UI::Components::Layout::Group::TextAnchor::MiddleCenter);
    // With size control and forced expansion off, the slots keep their own 260 by 260 and stay
    // together in the middle instead of being spread over the full row.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    return row;
}

}  // namespace

// Builds the whole tree under an inactive root and activates it on the last line, so the screen's
// fields and subscriptions are in place before it goes live. Keep new wiring above that line.
void BuildCompleteScreen(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIScreenComplete", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenComplete>();
    WireElement(screen, root);
    engine::Transform* c = root.container;

    Label("Title", c, {540, 1760}, {900, 120}, "Level Complete!", 80.f);
    screen->nextEraPortalImage =
        Rect("NextEraPortal", c, {540, 1480}, {320, 320})->gameObject()->AddComponent<engine::Image>();
    screen->nextEraPortalImage->SetRaycastTarget(false);
    screen->txtNextEra = Label("NextEraName", c, {540, 1270}, {700, 70}, "", 48.f);
    screen->progressBar = Slider("ProgressBar", c, {540, 1180}, {800, 50});
    screen->progressBarText = Label("ProgressText", c, {540, 1115}, {300, 60}, "%0", 44.f);
    // From the second era: the levels counted towards the next prestige, with the prestige level
    // that one reaches on its left.
    screen->sliderPrestigeBar = Slider("PrestigeBar", c, {500, 1030}, {600, 40});
    // The bar starts hidden, and its two labels and its player are its children, so they appear
    // and vanish with it.
    screen->sliderPrestigeBar->gameObject()->SetActive(false);
    // Positions are relative to the bar's lower left corner, and 20 is half its height of 40. This
    // label covers -120 to -20, left of the bar, and the next one 610 to 770, just past the bar's
    // right end at 600.
    screen->txtPrestigeLevel = Label("Level", screen->sliderPrestigeBar->transform(), {-70, 20}, {100, 60}, "", 40.f);
    screen->txtPrestigeBar = Label("Levels", screen->sliderPrestigeBar->transform(), {690, 20}, {160, 60}, "", 40.f);
    // No clips are added to this player, so playing it changes nothing by itself and simply lasts
    // 0.4 s.
    auto* fulled = engine::GameObject::Create("FbOnPrestigeFulled", screen->sliderPrestigeBar->transform())
                       ->AddComponent<ZelvoPlayer>();
    fulled->SetTimelineDuration(0.4f);
    screen->fbOnPrestigeFulled = fulled;

    // Both rows share one centre and would overlap, so they are alternatives: the screen gets each
    // row's object and can show the one with or without the prestige slot. The texts of both are
    // written at every show, so the choice of row doesn't affect the amounts.
    engine::RectTransform* two = RewardRow("Rewards2", c);
    engine::Text* coin2 = Slot("Coin", two, {330, 150}, kCashIcon);
    engine::Text* gem2 = Slot("Gem", two, {670, 150}, kDiamondIcon);
    engine::RectTransform* three = RewardRow("Rewards3", c);
    engine::Text* coin3 = Slot("Coin", three, {200, 150}, kCashIcon);
    engine::Text* gem3 = Slot("Gem", three, {500, 150}, kDiamondIcon);
    engine::Text* prestige3 = Slot("Prestige", three, {800, 150}, "Sprites/icon_currency_prestige");
    screen->rewards2Elements = two->gameObject();
    screen->rewards3Elements = three->gameObject();

    screen->btnWatchAd =
        Button("ButtonWatchAd", c, {540, 480}, {640, 170}, "Claim x2", [screen] { screen->OnClickBtnWatchAd(); });
    screen->img_rewardedIcon = Rect("CostIcon", screen->btnWatchAd->transform(), {80, 85}, {90, 90})
                                   ->gameObject()
                                   ->AddComponent<engine::Image>();
    screen->img_rewardedIcon->SetRaycastTarget(false);
    screen->txt_rewardedPrice = Label("Price", screen->btnWatchAd->transform(), {540, 85}, {160, 70}, "", 40.f);
    // How many ad-paid doubles the window has left, and the paid phase's hint.
    engine::RectTransform* limit = Rect("AdLimit", screen->btnWatchAd->transform(), {560, 150}, {120, 70});
    // The counter box covers 500 to 620 across and 115 to 185 up on a button 640 by 170, so it
    // sticks out 15 above the top edge. Inside it the icon takes the first 40 units and the count
    // the remaining 80. Without an ad currency or its icon no picture is made, and the count keeps
    // its place.
    screen->rewardedAdPurchaseLimitContainer = limit->gameObject();
    // The ads left, beside the ad's picture.
    screen->rewardedAdPurchaseLimitText = Label("Count", limit, {80, 35}, {80, 70}, "", 36.f);
    if (DB_Currency* ads = DB_Currency::E_AdWatch(); ads != nullptr && ads->DefaultIcon() != nullptr)
        Icon("Icon", limit, {20, 35}, {40, 40})->SetSprite(ads->DefaultIcon());
    screen->txtWatchAdHint = Label("WatchAdHint", c, {540, 370}, {900, 60}, "", 36.f);
    screen->txtWatchAdHint->gameObject()->SetActive(false);
    screen->btnNoThanks =
        Button("ButtonNoThanks", c, {540, 260}, {420, 120}, "No thanks", [screen] { screen->OnClickBtnNoThanks(); });

    // The double's animation shows the doubled amounts, then the screen moves on.
    auto* fbDouble = engine::GameObject::Create("FbDouble", root.object->transform())->AddComponent<ZelvoPlayer>();
    fbDouble->SetTimelineDuration(1.f);
    // Alpha goes from 1 to 1, so the container stays fully opaque for the whole second. The clip
    // holds the picture still while the doubled amounts are read. Its target is the CanvasGroup
    // that MakeElementRoot puts on the container.
    auto& hold = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*fbDouble, 0.f, 1.f);
    hold.Targets().AddTarget(root.container->gameObject()->GetComponent<engine::CanvasGroup>());
    Qd::Zelvo::Runtime::SetZelvoFromTo(hold.Alpha(), 1.f, 1.f);
    fbDouble->GetZelvoPlayerEvents()->SetEnabled(true);  // its authored listeners run
    // The capture copies the text pointers, since the builder's locals are gone by the time the
    // event fires. The amounts change at the start of the player and the next level follows at its
    // end, so the player sees the doubled values for one second.
    fbDouble->GetZelvoPlayerEvents()->onStartPlaying.Subscribe([=] {
        screen->SetCoinSlotTextDoubled(coin2);
        screen->SetGemSlotTextDoubled(gem2);
        screen->SetCoinSlotTextDoubled(coin3);
        screen->SetGemSlotTextDoubled(gem3);
        screen->SetPrestigeCurrencySlotTextDoubled(prestige3);
    });
    fbDouble->GetZelvoPlayerEvents()->onCompletePlaying.Subscribe([screen] { screen->ProceedToNextLevel(); });
    screen->FbDouble = fbDouble;

    // What the show animation fills as it starts: the collected amounts and the era bar.
    screen->ActionShowStart.Subscribe([=] {
        // A double of the last show hid No thanks; every show brings it back.
        if (screen->btnNoThanks) screen->btnNoThanks->Show(false);
        // Writing the plain amounts at each show also replaces the doubled texts that an earlier
        // show may have left in the same labels.
        screen->SetCoinSlotText(coin2);
        screen->SetGemSlotText(gem2);
        screen->SetCoinSlotText(coin3);
        screen->SetGemSlotText(gem3);
        screen->SetPrestigeCurrencySlotText(prestige3);
        screen->SetupProgressBar();
        screen->PlayProgressBar();
    });
    // The show has set the prestige bar up by the time its fade ends.
    screen->ActionShowComplete.Subscribe([screen] { screen->PlayPrestigeBar(); });
    root.object->SetActive(true);
}

// Follows the same order as the complete screen: root, component, WireElement, content,
// activation. It has one fixed pair of rewards, so it needs neither a layout row nor a choice
// between rows.
void BuildEraCompleteScreen(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIScreenEraComplete", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenEraComplete>();
    WireElement(screen, root);
    engine::Transform* c = root.container;
    Title(c, 1700, "Era Complete!");
    Label("Collected", c, {540, 1250}, {900, 70}, "Collected this run", 48.f)
        ->SetAlignment(engine::TextAlignment::MiddleCenter);
    // These slots hang directly on the container, so here their centres do count. At 370 and 710
    // they lie 170 to either side of the middle at 540, with 80 free between their boxes.
    engine::Text* coin = Slot("Coin", c, {370, 1000}, kCashIcon);
    engine::Text* gem = Slot("Gem", c, {710, 1000}, kDiamondIcon);
    screen->continueBtn =
        Button("ButtonContinue", c, {540, 420}, {560, 170}, "Continue", [screen] { screen->OnClickBtnContinue(); });
    // What Continue pays on its way to the next era: 10 Energy, on the button's right.
    engine::Text* label = ButtonLabel(screen->continueBtn.get());
    // Button lets its label fill the whole 560 wide face. Narrowed to 300 and centred at 200, it
    // covers 50 to 350 and leaves the right part to the energy icon, which starts at 365. The cast
    // holds because Label builds its object through Rect.
    auto* labelRect = static_cast<engine::RectTransform*>(label->transform());
    labelRect->SetAnchoredPosition({200, 85});
    labelRect->SetSizeDelta({300, 170});
    engine::Image* energy = Icon("EnergyIcon", screen->continueBtn->transform(), {400, 85}, {70, 70});
    energy->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/icon_currency_energy"));
    // The amount is fixed text and isn't read from the payout, so a change to what Continue pays
    // has to be repeated here.
    Label("EnergyReward", screen->continueBtn->transform(), {480, 85}, {100, 70}, "+10", 44.f)
        ->SetAlignment(engine::TextAlignment::MiddleLeft);
    // The amounts are written when the show starts, because at build time there is no finished run
    // to report.
    screen->ActionShowStart.Subscribe([=] {
        screen->SetCoinSlotText(coin);
        screen->SetGemSlotText(gem);
    });
    root.object->SetActive(true);
}

// This screen shows no amounts, so it needs no subscription to the show. Its buttons aren't stored
// on the screen either and reach it only through their click callbacks.
void BuildFailScreen(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIScreenFail", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenFail>();
    WireElement(screen, root);
    engine::Transform* c = root.container;
    Title(c, 1600, "Level Failed");
    Button("ButtonRetry", c, {540, 520}, {560, 170}, "Retry", [screen] { screen->OnClickButtonRetry(); });
    // Same place and size as the settings button of the run screen, so it doesn't jump when one
    // screen replaces the other.
    Button("ButtonSettings", c, {980, 1800}, {120, 120}, "Settings", [screen] { screen->OnClickButtonSettings(); });
    root.object->SetActive(true);
}

}  // namespace content::screens
