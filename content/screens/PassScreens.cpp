/*
 * Builds the popups, reward rows and stages-page buttons of two reward passes in code, and
 * connects their managers to the live-ops hooks. A popup builder puts the component on a root
 * object, creates labels, images and buttons, stores them in the component's fields and activates
 * the root last, so the component starts with its fields filled. Reward rows are not built with
 * the popup: its list gets a container and a row function that adds one row per call. Positions
 * are centres measured from the parent's lower left corner. The main screen must already stand
 * under the canvas, or the two buttons are skipped.
 */
#include "content/screens/PassScreens.h"

#include "content/screens/ScreenKit.h"
#include "events/common/LiveOpsHooks.h"
#include "events/passes/EventPassManager.h"
#include "events/passes/TarvexPassManager.h"
#include "events/ui/TarvexPassButton.h"
#include "events/ui/UIEventPassBanner.h"
#include "events/ui/UIEventPassRewardList.h"
#include "events/ui/UIEventPassRewardRow.h"
#include "events/ui/UIPopUpEventPass.h"
#include "events/ui/UIPopUpTarvexPass.h"
#include "events/ui/UIPopUpTarvexPassPremium.h"
#include "events/ui/UITarvexPassRewardList.h"
#include "events/ui/UITarvexPassRewardRow.h"
#include "data/shop/eOfferPopupType.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "shop/OfferPopupManager.h"
#include "ui/framework/UIButton.h"

namespace content {

using Vexa::Game::LiveOps::LiveOpsHooks;
using Vexa::Game::Managers::EventPass::EventPassManager;
using Vexa::Game::Managers::OfferPopup::OfferPopupManager;
using Vexa::Game::Managers::TarvexPass::TarvexPassManager;
using Vexa::Game::UI::Components::EventPass::UIEventPassBanner;
using Vexa::Game::UI::Components::EventPass::UIEventPassRewardList;
using Vexa::Game::UI::Components::EventPass::UIEventPassRewardRow;
using Vexa::Game::UI::Components::TarvexPass::TarvexPassButton;
using Vexa::Game::UI::Components::TarvexPass::UITarvexPassRewardList;
using Vexa::Game::UI::Components::TarvexPass::UITarvexPassRewardRow;
using Vexa::Game::UI::Popups::EventPass::UIPopUpEventPass;
using Vexa::Game::UI::Popups::TarvexPass::UIPopUpTarvexPass;
using Vexa::Game::UI::Popups::TarvexPass::UIPopUpTarvexPassPremium;

using namespace screens;

namespace {

// MakeEventPassRow places its parts for this size: 48, the centre height of most of them, is half
// of 96. Changing the height here alone moves the rows apart or together but leaves their contents
// where they were.
constexpr glm::vec2 kEventRowSize{900, 96};
// At 46 high, 20 whole rows fit the 940 high season container, while the event pass container of
// 820 fits 8 rows of 96. MakeSeasonPassRow centres its parts at 23, half this height.
constexpr glm::vec2 kSeasonRowSize{900, 46};

// Builds a hidden text and returns its object, not the text, because a mark is something to switch
// on and off; its words are fixed here.
engine::GameObject* Mark(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                         const std::string& text, float fontSize = 30.f) {
    engine::Text* label = Label(name, parent, centre, size, text, fontSize);
    label->SetAlignment(engine::TextAlignment::MiddleCenter);  // in the place of the button it stands for
    engine::GameObject* mark = label->gameObject();
    mark->SetActive(false);
    return mark;
}

// A claimed mark over its claim button: a badge that covers the button, with its word.
engine::GameObject* Badge(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                          const std::string& text) {
    // The word is a child of this coloured face, so switching the returned object shows or hides
    // both together.
    engine::Image* face = Icon(name, parent, centre, size);
    face->SetColor({0.12f, 0.42f, 0.22f, 1.f});
    // Half the size is the middle of the face in the face's own coordinates: on a 100 by 42 badge
    // the word is centred at 50, 21.
    Label("Label", face->transform(), size * 0.5f, size, text, 26.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    face->gameObject()->SetActive(false);
    return face->gameObject();
}

// The rect of a list's next row, below the rows already in the container; built inactive, so the
// row wakes wired.
engine::RectTransform* NextRowRect(engine::Transform* container, glm::vec2 size) {
    // The children already present give the new row its index and name, so anything else parented
    // to the container would take up a row's place and push later rows down.
    const int index = container->childCount();
    // The cast is unchecked: the container must be a RectTransform, as it is for both lists built
    // here. The height is needed because y grows upwards while the rows are stacked downwards from
    // the top.
    const float top = static_cast<engine::RectTransform*>(container)->rect().height;
    // The extra half row turns an edge into a centre. With 96 high rows in an 820 high container,
    // Row0 is centred at 820 - 48 = 772 and Row1 at 820 - 144 = 676. The 450 is the middle of the
    // 900 width that both kinds of row share.
    engine::RectTransform* rect =
        Rect("Row" + std::to_string(index), container, {450, top - size.y * (index + 0.5f)}, size);
    rect->gameObject()->SetActive(false);
    return rect;
}

// One tier row of the event pass popup.
UIEventPassRewardRow* MakeEventPassRow(engine::Transform* container) {
    engine::RectTransform* rect = NextRowRect(container, kEventRowSize);
    engine::GameObject* object = rect->gameObject();
    // Added while the object is inactive, so that the component does not wake before the fields
    // below are set. For the same reason SetActive(true) has to stay after the last assignment.
    auto* row = object->AddComponent<UIEventPassRewardRow>();

    // The free side takes x 0 to 380 of the row, the threshold 385 to 510 and the premium side 520
    // to 900.
    engine::RectTransform* free = Rect("Free", rect, {190, 48}, {380, 96});
    // The group sits on the parent of this side's icon, amount, button and marks, so a change to
    // it reaches the whole side and leaves the premium side and the threshold alone.
    row->freeDim = free->gameObject()->AddComponent<engine::CanvasGroup>();
    row->freeIcon = Icon("Icon", free, {50, 48}, {70, 70});
    row->freeAmountText = Label("Amount", free, {150, 48}, {120, 60}, "", 34.f);
    row->freeButton = Button("ButtonFreeClaim", free, {300, 48}, {150, 80}, "Claim");
    // Claim, Claimed and Locked share one centre and size, so two of them shown together would lie
    // on top of each other.
    row->freeClaimedMark = Mark("Claimed", free, {300, 48}, {150, 80}, "Claimed");
    // Placed near the top edge above the amount, clear of the claim button, so the two can be seen
    // together.
    row->freeClaimableFx = Mark("Ready", free, {150, 85}, {120, 24}, "!");
    row->freeLock = Mark("Locked", free, {300, 48}, {150, 80}, "Locked");

    row->thresholdIcon = Icon("ThresholdIcon", rect, {410, 48}, {50, 50});
    row->thresholdText = Label("Threshold", rect, {470, 48}, {80, 60}, "", 34.f);

    // The inner positions repeat those of the free side, because they are relative to this rect
    // and not to the row. A layout change on one side needs the same change on the other to keep
    // the halves alike.
    engine::RectTransform* premium = Rect("Premium", rect, {710, 48}, {380, 96});
    row->premiumDim = premium->gameObject()->AddComponent<engine::CanvasGroup>();
    row->premiumIcon = Icon("Icon", premium, {50, 48}, {70, 70});
    row->premiumAmountText = Label("Amount", premium, {150, 48}, {120, 60}, "", 34.f);
    row->premiumButton = Button("ButtonPremiumClaim", premium, {300, 48}, {150, 80}, "Claim");
    row->premiumClaimedMark = Mark("Claimed", premium, {300, 48}, {150, 80}, "Claimed");
    row->premiumClaimableFx = Mark("Ready", premium, {150, 85}, {120, 24}, "!");
    row->premiumLock = Mark("Locked", premium, {300, 48}, {150, 80}, "Locked");
    object->SetActive(true);
    return row;
}

// One tier row of the season pass popup: free side, tier number and threshold, two premium slots.
UITarvexPassRewardRow* MakeSeasonPassRow(engine::Transform* container) {
    // Unlike the event pass row, this one has no rect or CanvasGroup per side: apart from the
    // premium slots, its parts hang directly on the row and use row coordinates.
    engine::RectTransform* rect = NextRowRect(container, kSeasonRowSize);
    engine::GameObject* object = rect->gameObject();
    auto* row = object->AddComponent<UITarvexPassRewardRow>();

    // A claim button stands only while it can be pressed; its Claimed or Locked mark takes its place.
    row->imgFreeIcon = Icon("FreeIcon", rect, {30, 23}, {40, 40});
    row->txtFreeAmount = Label("FreeAmount", rect, {90, 23}, {70, 40}, "", 26.f);
    row->txtFreeCost = Label("FreeCost", rect, {155, 23}, {40, 40}, "", 24.f);
    row->btnFreeClaim = Button("ButtonFreeClaim", rect, {288, 23}, {100, 42}, "Claim");
    // A filled badge of the button's exact size, while the locked state below is bare text.
    row->freeClaimedRoot = Badge("FreeClaimed", rect, {288, 23}, {100, 42}, "Claimed");
    // Clear of the tier number beside it.
    row->freeLockedRoot = Mark("FreeLocked", rect, {288, 23}, {100, 42}, "Locked", 24.f);

    row->txtTierIndex = Label("TierIndex", rect, {370, 23}, {60, 40}, "", 28.f);
    row->txtThreshold = Label("Threshold", rect, {450, 23}, {90, 40}, "", 24.f);

    // Icon i and amount i belong to the same slot, so both lists must grow together. The slots are
    // centred at 560 and 670; being 100 wide they leave a gap of 10 and end at 720, before the
    // premium button's left edge at 780.
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* slot = Rect("PremiumSlot" + std::to_string(i), rect, {560.f + 110.f * i, 23}, {100, 44});
        row->premiumIcons.emplace_back(Icon("Icon", slot, {22, 22}, {40, 40}));
        row->premiumAmounts.emplace_back(Label("Amount", slot, {70, 22}, {60, 40}, "", 24.f));
    }
    // One button, one badge and one locked mark serve both premium slots, so the two rewards of a
    // tier share a single claim state.
    row->btnPremiumClaim = Button("ButtonPremiumClaim", rect, {836, 23}, {112, 42}, "Claim");
    row->premiumClaimedRoot = Badge("PremiumClaimed", rect, {836, 23}, {112, 42}, "Claimed");
    row->premiumLockedRoot = Mark("PremiumLocked", rect, {836, 23}, {112, 42}, "Locked", 24.f);
    object->SetActive(true);
    return row;
}

// The popup is also registered with the offer popups at the end. That step is skipped when no
// OfferPopupManager exists yet, so the manager has to be created before this runs for the binding
// to be made.
void BuildEventPassPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpEventPass", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpEventPass>();
    engine::Transform* panel = PopupPanel(popup, root, "Event Pass", {960, 1600}, {.backgroundBesidePanel = true});
    popup->titleText = Label("Name", panel, {480, 1420}, {800, 80}, "", 56.f);
    popup->conditionText = Label("Condition", panel, {480, 1340}, {800, 60}, "", 36.f);
    popup->headerImage = Icon("Header", panel, {480, 1240}, {800, 110});
    popup->metricIcon = Icon("MetricIcon", panel, {380, 1130}, {70, 70});
    // Drawn once the pass gives their pictures.
    popup->headerImage->SetEnabled(false);
    popup->metricIcon->SetEnabled(false);
    popup->metricText = Label("Metric", panel, {500, 1130}, {200, 70}, "0", 48.f);
    popup->timerText = Label("Timer", panel, {480, 1050}, {500, 60}, "0S", 40.f);

    // This root and PremiumActive below have the same centre and size, so one can replace the
    // other without moving the layout. The purchase side is the one left visible at the start.
    engine::RectTransform* activateRoot = Rect("ActivateRoot", panel, {480, 950}, {600, 120});
    popup->activateButtonRoot = activateRoot->gameObject();
    // The button's own caption is empty because two labels fill it instead: in its height of 110
    // the caption spans 50 to 100 and the price 10 to 50. No click handler is passed; the popup
    // reaches the button through this field.
    popup->activateButton = Button("ButtonActivate", activateRoot, {300, 60}, {460, 110}, "");
    Label("Caption", popup->activateButton->transform(), {230, 75}, {440, 50}, "Get Premium", 38.f);
    popup->activatePriceText = Label("Price", popup->activateButton->transform(), {230, 30}, {440, 40}, "", 32.f);
    engine::RectTransform* premiumActive = Rect("PremiumActive", panel, {480, 950}, {600, 120});
    Label("Label", premiumActive, {300, 60}, {600, 80}, "Premium Active", 44.f);
    popup->premiumActiveRoot = premiumActive->gameObject();
    popup->premiumActiveRoot->SetActive(false);

    engine::RectTransform* rows = Rect("Rewards", panel, {480, 460}, {900, 820});
    auto* list = rows->gameObject()->AddComponent<UIEventPassRewardList>();
    list->container = rows;
    // A function stands in for a prefab: given the container, it builds a wired row and returns
    // it. No row exists until it is called.
    list->rowPrefab = &MakeEventPassRow;
    popup->rewardList = list;
    root.object->SetActive(true);

    // The offer popups show it as the pass's intro, which switches the pass on.
    if (OfferPopupManager* offers = OfferPopupManager::Instance())
        offers->popupBindings.push_back({eOfferPopupType::EventPass, popup});
}

// Each popup has its own block, so that root, popup and panel can be declared again and a field
// cannot be set on the wrong popup by mistake.
void BuildSeasonPassPopups(engine::Transform* canvas) {
    {
        ElementRoot root = MakeElementRoot("UIPopUpTarvexPass", canvas, false);
        auto* popup = root.object->AddComponent<UIPopUpTarvexPass>();
        engine::Transform* panel = PopupPanel(popup, root, "Tarvex Pass", {960, 1700}, {.backgroundBesidePanel = true});
        popup->titleText = Label("Name", panel, {480, 1530}, {600, 70}, "", 52.f);
        popup->timerText = Label("Timer", panel, {480, 1460}, {500, 60}, "", 38.f);
        popup->headerImage = Icon("Header", panel, {480, 1370}, {800, 100});
        popup->levelText = Label("Level", panel, {110, 1270}, {120, 70}, "0", 48.f);
        popup->xpText = Label("Xp", panel, {520, 1270}, {500, 60}, "", 38.f);
        engine::RectTransform* bar = Rect("XpBar", panel, {520, 1210}, {700, 30});
        bar->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.15f, 1.f});
        // Built at the full size of the bar, 700 by 30 and centred at 350, 15. No progress is set
        // here; the popup gets the image through this field.
        popup->xpBarFill = Icon("Fill", bar, {350, 15}, {700, 30});
        popup->xpBarFill->SetColor({0.3f, 0.8f, 0.4f, 1.f});
        popup->rewardsTabButton = Button("ButtonTabRewards", panel, {300, 1130}, {280, 80}, "Rewards");
        popup->questsTabButton = Button("ButtonTabQuests", panel, {660, 1130}, {280, 80}, "Quests");

        // The rewards and quests panels occupy the same rect under the tab buttons. Quests starts
        // hidden, which makes Rewards the first tab seen.
        engine::RectTransform* rewards = Rect("RewardsPanel", panel, {480, 570}, {920, 960});
        popup->rewardsPanel = rewards->gameObject();
        // The season's quests tab: no quest feeds the season's experience yet, and the tab says so.
        engine::RectTransform* quests = Rect("QuestsPanel", panel, {480, 570}, {920, 960});
        quests->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.15f, 1.f});
        Label("Title", quests, {460, 860}, {800, 70}, "Season Quests", 44.f)
            ->SetAlignment(engine::TextAlignment::MiddleCenter);
        Label("Text", quests, {460, 640}, {800, 240},
              "No quests this season yet.\nSeason experience opens\nthe tiers on the Rewards tab.", 36.f)
            ->SetAlignment(engine::TextAlignment::MiddleCenter);
        popup->questsPanel = quests->gameObject();
        popup->questsPanel->SetActive(false);
        // The rows are a child of the rewards panel, so hiding that panel for the other tab hides
        // the list as well. The 940 height leaves 10 above and below in the panel's 960.
        engine::RectTransform* rows = Rect("Rows", rewards, {460, 480}, {900, 940});
        auto* list = rows->gameObject()->AddComponent<UITarvexPassRewardList>();
        list->container = rows;
        list->rowPrefab = &MakeSeasonPassRow;
        popup->rewardList = list;

        // Kept to 70 high because it must fit below the tab panels: it spans 5 to 75, and they
        // begin at 90.
        engine::RectTransform* activateRoot = Rect("ActivateRoot", panel, {480, 40}, {600, 70});
        popup->activateButtonRoot = activateRoot->gameObject();
        popup->activateButton = Button("ButtonActivate", activateRoot, {300, 35}, {460, 70}, "");
        popup->activatePriceText = Label("Price", popup->activateButton->transform(), {230, 35}, {440, 60}, "", 32.f);
        engine::RectTransform* premiumActive = Rect("PremiumActive", panel, {480, 40}, {600, 70});
        Label("Label", premiumActive, {300, 35}, {600, 60}, "Premium Active", 40.f);
        popup->premiumActiveRoot = premiumActive->gameObject();
        popup->premiumActiveRoot->SetActive(false);
        root.object->SetActive(true);
    }
    {
        ElementRoot root = MakeElementRoot("UIPopUpTarvexPassPremium", canvas, false);
        auto* popup = root.object->AddComponent<UIPopUpTarvexPassPremium>();
        engine::Transform* panel = PopupPanel(popup, root, "", {900, 1000}, {.backgroundBesidePanel = true});
        popup->titleText = Label("Name", panel, {450, 860}, {600, 80}, "", 56.f);
        popup->subtitleText = Label("Subtitle", panel, {450, 780}, {760, 60}, "", 36.f);
        // The slots are centred at 210, 450 and 690, which puts the middle one at the centre of
        // the 900 wide panel with gaps of 20. They start hidden, so a slot without a reward leaves
        // no empty icon or amount.
        for (int i = 0; i < 3; ++i) {
            engine::RectTransform* slot =
                Rect("Reward" + std::to_string(i), panel, {210.f + 240.f * i, 560}, {220, 220});
            slot->gameObject()->SetActive(false);
            UIPopUpTarvexPassPremium::RewardSlotView view;
            view.root = slot->gameObject();
            view.icon = Icon("Icon", slot, {110, 130}, {120, 120});
            view.amountText = Label("Amount", slot, {110, 30}, {200, 50}, "", 40.f);
            // The order here is left to right, so the index in rewardSlots is also the position on
            // the panel.
            popup->rewardSlots.push_back(view);
        }
        popup->purchaseButton = Button("ButtonPurchase", panel, {450, 250}, {460, 130}, "Buy");
        // Under the button's word, clear of it.
        popup->priceText = Label("Price", popup->purchaseButton->transform(), {230, 22}, {440, 36}, "", 30.f);
        // Lies exactly over the purchase button's rect, to take its place once the pass is owned.
        engine::RectTransform* owned = Rect("Owned", panel, {450, 250}, {460, 130});
        Label("Label", owned, {230, 65}, {460, 80}, "Owned", 48.f);
        popup->ownedRoot = owned->gameObject();
        popup->ownedRoot->SetActive(false);
        root.object->SetActive(true);
    }
}

// A stages-page button of the passes, hidden until its pass runs.
template <typename T>
T* PassButton(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
              engine::Transform*& face) {
    // T is the button component to create. The transform for its visible parts comes back through
    // face, so a caller must finish with one button's face before reusing the variable for the
    // next.
    return FacedButton<T>(name, parent, centre, size, {0.35f, 0.2f, 0.45f, 1.f}, false, face);
}

void BuildPassButtons(engine::Transform* canvas) {
    // The path is matched by object names, so renaming a level of the main screen breaks it. With
    // no match both buttons are left out, while the popups built earlier remain.
    engine::Transform* stages = canvas->Find("UIScreenMain/Container/Pagination/UIPageStages/Container");
    if (stages == nullptr) return;
    engine::Transform* face = nullptr;
    auto* banner = PassButton<UIEventPassBanner>("ButtonEventPass", stages, {150, 1250}, {240, 120}, face);
    // The pass's picture at the left, its name and time left beside it.
    banner->bannerIcon = Icon("Icon", face, {38, 60}, {60, 60});
    Label("Label", face, {154, 85}, {164, 40}, "Event Pass", 28.f);
    banner->timerText = Label("Timer", face, {154, 35}, {164, 40}, "", 26.f);
    // Activated only after the icon and timer fields are set, so the banner does not wake with
    // them empty.
    banner->gameObject()->SetActive(true);

    auto* season = PassButton<TarvexPassButton>("ButtonTarvexPass", stages, {540, 1250}, {240, 110}, face);
    Label("Label", face, {120, 85}, {220, 40}, "Tarvex Pass", 28.f);
    season->timerText = Label("Timer", face, {120, 35}, {220, 40}, "", 24.f);
    // Centred close to the upper right corner of the 240 by 110 button, above the labels' line,
    // and hidden until something switches it on.
    season->claimableBadge = Rect("Badge", face, {225, 105}, {36, 36})->gameObject();
    season->claimableBadge->AddComponent<engine::Image>()->SetSprite(UISprite("icon_alert"));
    season->claimableBadge->SetActive(false);
    season->gameObject()->SetActive(true);
}

}  // namespace

void BuildPassScreens(engine::Transform* canvas) {
    BuildEventPassPopup(canvas);
    BuildSeasonPassPopups(canvas);
    BuildPassButtons(canvas);
}

void BuildPassManagers() {
    // The event pass manager is created at once on its own object, whereas the season pass is
    // reached through the hooks below, which do nothing until they are called.
    engine::GameObject::Create("EventPassManager")->AddComponent<EventPassManager>();
    LiveOpsHooks::SeasonPassStartup = [] { TarvexPassManager::RunStartup(); };
    // The result tells the caller whether the item belonged to the season pass: false means it was
    // not the premium item and nothing was activated. The manager is created on the first call if
    // needed.
    LiveOpsHooks::ActivateSeasonPassItem = [](DB_ShopItem* item) {
        TarvexPassManager* pass = TarvexPassManager::GetOrCreate();
        if (!pass->IsPremiumShopItem(item)) return false;
        pass->ActivatePremium(true);
        return true;
    };
    // Asks whether activation is possible without performing it. The reason string is the caller's
    // own and is handed on by reference, so an explanation written to it reaches the caller.
    LiveOpsHooks::CanActivateSeasonPassItem = [](const DB_ShopItem* item, std::string& reason) {
        return TarvexPassManager::GetOrCreate()->CanActivateFromShopItem(item, reason);
    };
}

}  // namespace content
