// The blessings popup and its card, the funds popup with its tabs, instant rewards, premium
// purchase and tier rows, and the two hub buttons. Names are the ones tests and scripts press.
#include "content/screens/BlessingFundScreens.h"

#include <memory>

#include "content/screens/FlyToButtons.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"

#include <string>

#include "content/screens/ScreenKit.h"
#include "data/shop/DB_ShopItem.h"
#include "events/blessings/BlessingsManager.h"
#include "events/funds/FundManager.h"
#include "events/ui/FundsButton.h"
#include "events/ui/UIFundRewardList.h"
#include "events/ui/UIFundRewardRow.h"
#include "events/ui/UIPopUpFunds.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "ui/flow/blessings/BlessingsButton.h"
#include "ui/flow/blessings/UIBlessingCard.h"
#include "ui/flow/blessings/UIPopUpBlessings.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/framework/widgets/ScrollHelper.h"

namespace content {

using Vexa::Core::UI::Components::Layout::UIContentSizeFitter;
using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupVertical;
using Vexa::Game::Managers::Blessings::BlessingsManager;
using Vexa::Game::Managers::Funds::FundManager;
using Vexa::Game::UI::Funds::FundsButton;
using Vexa::Game::UI::Funds::UIFundRewardList;
using Vexa::Game::UI::Funds::UIFundRewardRow;
using Vexa::Game::UI::Funds::UIPopUpFunds;
using Vexa::Game::UI::Popups::Blessings::BlessingsButton;
using Vexa::Game::UI::Popups::Blessings::UIBlessingCard;
using Vexa::Game::UI::Popups::Blessings::UIPopUpBlessings;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

using namespace screens;

// The mark is an icon left without a picture, so the colour alone is what shows. It comes back as
// a game object because the views that hold marks store objects to switch on and off, not images
// to recolour.
engine::GameObject* Mark(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                         glm::vec4 colour) {
    engine::Image* image = Icon(name, parent, centre, size);
    image->SetColor(colour);
    return image->gameObject();
}

// A mark that is a picture: the lock on what is still locked, the tick on what was claimed.
engine::GameObject* Sign(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                         const std::string& picture) {
    // Works as Mark does, but the picture carries the meaning and the colour is left as Icon made
    // it. The name passed here is a sprite name for UISprite, such as "icon_lock".
    engine::Image* image = Icon(name, parent, centre, size);
    image->SetSprite(UISprite(picture));
    return image->gameObject();
}

// A stack that lays its children out top-down.
void Stack(engine::Transform* parent, float spacing) {
    // The group only places the children and never resizes them: with control and forced expansion
    // off on both axes, a card stays 860 by 300 and a fund row 840 by 150, as their builders sized
    // them. Turning any of these on would stretch the rows and pull their fixed inner coordinates
    // out of line.
    auto* group = parent->gameObject()->AddComponent<UILayoutGroupVertical>();
    group->SetSpacing(spacing);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
}

// A shown hub button with its title at the top of its face.
template <typename T>
T* HubButton(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
             const std::string& title, engine::Transform*& face) {
    // FacedButton fills in the face, so it has to run before the title is placed. Callers must
    // hang their own children on that face rather than on the button. For a 200 by 130 button the
    // title is centred at {100, 105} and is 190 wide, 5 short of each side.
    auto* button = FacedButton<T>(name, parent, centre, size, {0.3f, 0.22f, 0.45f, 1.f}, true, face);
    Label("Title", face, {size.x / 2, size.y - 25}, {size.x - 10, 40}, title, 30.f);
    return button;
}

// Each path is used twice: as the key its builder is registered under, and as the prefab path
// handed to the popup or list. Both uses must read the same constant, or the card or row would not
// be found.
constexpr const char* kBlessingCard = "Prefabs/UI/BlessingCard";
constexpr const char* kFundRewardRow = "Prefabs/UI/FundRewardRow";

// A blessing's card, built by the popup for each blessing.
UIBlessingCard* BlessingCard(engine::Transform* parent) {
    // The inner coordinates below are fixed for this size and count from the card's lower left
    // corner. The centre given to Rect is just a starting place, since the stack in the popup
    // positions the card among its siblings.
    const glm::vec2 size{860, 300};
    engine::RectTransform* rect = Rect("BlessingCard", parent, {450, 150}, size);
    rect->gameObject()->SetActive(false);  // wakes wired, when the popup shows it
    // Darker than the panel, so the grey of "INACTIVE" still reads on it.
    rect->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.13f, 0.2f, 1.f});
    auto* card = rect->gameObject()->AddComponent<UIBlessingCard>();
    // Centred at 295 and 10 high, the strip covers 290 to 300, the very top edge of the 300-high
    // card.
    card->activeHighlight = Mark("ActiveHighlight", rect, {430, 295}, {860, 10}, {0.95f, 0.8f, 0.2f, 1.f});
    card->icon = Icon("Icon", rect, {80, 200}, {120, 120});
    card->txtTitle = Label("Title", rect, {330, 260}, {360, 50}, "", 40.f);
    card->txtValue = Label("Value", rect, {330, 210}, {360, 50}, "", 44.f);
    card->txtStatus = Label("Status", rect, {330, 160}, {360, 40}, "", 32.f);
    // The caption and the number are two labels that read as one. The caption spans 20 to 80 and
    // is aligned right, the number spans 80 to 150 and is aligned left, so they meet at 80 however
    // many digits the level has.
    Label("LevelCaption", rect, {50, 110}, {60, 50}, "Lv.", 32.f)->SetAlignment(engine::TextAlignment::MiddleRight);
    card->txtLevel = Label("Level", rect, {115, 110}, {70, 50}, "1", 40.f);
    card->txtLevel->SetAlignment(engine::TextAlignment::MiddleLeft);
    card->xpSlider = Slider("XpSlider", rect, {330, 110}, {360, 30});
    card->txtXp = Label("Xp", rect, {330, 70}, {360, 40}, "", 30.f);
    card->txtNextLevel = Label("NextLevel", rect, {330, 30}, {360, 40}, "", 30.f);
    // Stretched over the whole card, so the two buttons inside still use card coordinates, and one
    // switch of this container hides both.
    engine::RectTransform* paid = Stretch("Paid", rect);
    card->paidContainer = paid->gameObject();
    auto* buyPaid = Button("ButtonPaid", paid, {700, 90}, {260, 110}, "");
    card->btnActivatePaid = buyPaid;
    // Every blessing is priced in Diamonds: their icon left of the price.
    Icon("Currency", buyPaid->transform(), {60, 55}, {60, 60})
        ->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/icon_currency_diamond"));
    card->txtPaidPrice = Label("Price", buyPaid->transform(), {160, 55}, {160, 60}, "", 40.f);
    card->txtPaidPrice->SetAlignment(engine::TextAlignment::MiddleCenter);
    // Stands above the paid button: it covers 165 to 275 in height and the paid one 35 to 145,
    // which leaves 20 between them.
    card->btnActivateFree = Button("ButtonFree", paid, {700, 220}, {260, 110}, "Free");
    // Kept outside the Paid container although it takes the same area of the card, so the levels
    // left can show while both buttons are hidden.
    engine::RectTransform* remaining = Rect("Remaining", rect, {700, 150}, {260, 80});
    card->remainingInfo = remaining->gameObject();
    card->txtRemainingLevels = Label("Levels", remaining, {130, 40}, {260, 60}, "", 36.f);
    card->txtRemainingLevels->SetAlignment(engine::TextAlignment::MiddleCenter);  // where the buttons stood
    return card;
}

// The root is created inactive and switched on in the last line. The popup therefore wakes with
// its references filled in; a field assigned after that line would still be empty when it wakes.
void BuildBlessingsPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpBlessings", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpBlessings>();
    engine::Transform* panel = PopupPanel(popup, root, "Blessings", {900, 1600}, {.backgroundBesidePanel = true});
    // The height of 940 is exactly three cards of 300 with two gaps of 20. A fourth card would run
    // out of the bottom of this area, over the countdown and discount labels.
    engine::RectTransform* cards = Rect("Cards", panel, {450, 940}, {860, 940});
    Stack(cards, 20.f);
    popup->cardsContainer = cards;
    popup->cardPrefab = kBlessingCard;
    popup->txtRefreshCountdown = Label("RefreshCountdown", panel, {250, 420}, {420, 50}, "Refresh: Ready", 34.f);
    popup->txtDiscount = Label("Discount", panel, {680, 420}, {380, 50}, "Discounts: 0%", 34.f);

    engine::RectTransform* offer = Rect("CardOffer", panel, {450, 220}, {860, 300});
    offer->gameObject()->AddComponent<engine::Image>()->SetColor({0.3f, 0.22f, 0.45f, 1.f});
    popup->cardPurchaseContainer = offer->gameObject();
    Label("CardTitle", offer, {250, 260}, {460, 50}, "Blessings Card", 40.f);
    popup->txtCardDuration = Label("Duration", offer, {250, 205}, {460, 44}, "", 32.f);
    popup->txtCardXpBonus = Label("XpBonus", offer, {250, 150}, {460, 44}, "", 32.f);
    Label("DiscountCaption", offer, {95, 95}, {150, 44}, "Discount:", 32.f);
    popup->txtCardDiscountBonus = Label("DiscountBonus", offer, {300, 95}, {240, 44}, "", 32.f);
    auto* buy = Button("ButtonPurchaseCard", offer, {700, 150}, {280, 130}, "");
    popup->btnPurchaseCard = buy;
    popup->txtCardPrice = Label("Price", buy->transform(), {140, 65}, {260, 60}, "", 40.f);
    popup->txtCardPrice->SetAlignment(engine::TextAlignment::MiddleCenter);
    // Nested in the offer, so hiding the offer hides the remaining time with it. It has an object
    // of its own so the popup can show or hide the time while the rest of the offer stays.
    engine::RectTransform* active = Rect("CardActive", offer, {250, 35}, {460, 50});
    popup->cardActiveContainer = active->gameObject();
    popup->txtCardRemaining = Label("Remaining", active, {230, 25}, {460, 44}, "", 32.f);
    // The shop item is looked up by name once, while the popup is being built. The key happens to
    // match the title label above, but the two are separate: rewording the label is harmless,
    // while changing this string changes which item is looked up.
    popup->cardShopItemRef = DB_ShopItem::GetEntity(std::string_view("Blessings Card"));
    root.object->SetActive(true);
}

// One tier's row, built by the reward lists for each tier.
UIFundRewardRow* FundRewardRow(engine::Transform* parent) {
    // The row is split into three parts across its 840: the free side from 10 to 310, the
    // threshold text from 370 to 470 and the premium side from 470 to 830. Widening one part means
    // moving the others.
    const glm::vec2 size{840, 150};
    engine::RectTransform* rect = Rect("FundRewardRow", parent, {430, 75}, size);
    rect->gameObject()->SetActive(false);  // wakes wired, when its list shows it
    rect->gameObject()->AddComponent<engine::Image>()->SetColor({0.2f, 0.24f, 0.36f, 1.f});
    auto* row = rect->gameObject()->AddComponent<UIFundRewardRow>();

    engine::RectTransform* free = Rect("Free", rect, {160, 75}, {300, 140});
    // The canvas group sits on the parent of the button, so dimming it affects the icon, amount
    // and marks together, while the threshold and the premium side keep their own look.
    row->freeDim = free->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* freeButton = Button("ButtonClaimFree", free, {150, 70}, {300, 140}, "");
    row->freeButton = freeButton;
    row->freeIcon = Icon("Icon", freeButton->transform(), {70, 70}, {90, 90});
    row->freeAmountText = Label("Amount", freeButton->transform(), {200, 70}, {160, 60}, "", 38.f);
    row->freeClaimedMark = Sign("Claimed", freeButton->transform(), {270, 110}, {40, 40}, "icon_equipped");
    row->freeClaimableFx = Mark("Claimable", freeButton->transform(), {150, 130}, {300, 10}, {0.95f, 0.8f, 0.2f, 1.f});
    row->freeLock = Sign("Lock", freeButton->transform(), {30, 110}, {40, 40}, "icon_lock");

    row->thresholdIcon = Icon("ThresholdIcon", rect, {420, 95}, {60, 60});
    row->thresholdText = Label("Threshold", rect, {420, 40}, {100, 50}, "", 38.f);

    engine::RectTransform* premium = Rect("Premium", rect, {650, 75}, {360, 140});
    // One button lies under both premium slots, so a press does not tell them apart. The slots are
    // its children and carry their looks separately.
    auto* premiumButton = Button("ButtonClaimPremium", premium, {180, 70}, {360, 140}, "");
    row->premiumButton = premiumButton;
    for (int i = 0; i < 2; ++i) {
        // The centres come out at 90 and 270. With a width of 170 the slots cover 5 to 175 and 185
        // to 355 of the 360-wide button, 10 apart.
        engine::RectTransform* slot = Rect("Slot" + std::to_string(i + 1), premiumButton->transform(),
                                           {90.f + 180.f * static_cast<float>(i), 70}, {170, 130});
        UIFundRewardRow::RewardSlotView view;
        view.root = slot->gameObject();
        view.dim = slot->gameObject()->AddComponent<engine::CanvasGroup>();
        view.icon = Icon("Icon", slot, {50, 70}, {80, 80});
        view.amountText = Label("Amount", slot, {125, 70}, {90, 50}, "", 32.f);
        view.claimedMark = Sign("Claimed", slot, {150, 115}, {30, 30}, "icon_equipped");
        view.claimableFx = Mark("Claimable", slot, {85, 125}, {170, 8}, {0.95f, 0.8f, 0.2f, 1.f});
        view.lockRoot = Sign("Lock", slot, {20, 115}, {30, 30}, "icon_lock");
        // The view is copied into the list, so its fields must be filled before this line. The
        // list's order is the slots' order from left to right.
        row->premiumSlots.push_back(view);
    }
    return row;
}

// Returns the panel and hands the reward list back through the reference. The viewport must really
// be a RectTransform, as the cast is not checked, and must already have its size: its height is
// read once here and is 800 for the funds popup.
engine::RectTransform* FundPanel(const std::string& name, engine::Transform* viewport,
                                 engine::Ref<UIFundRewardList>& list) {
    // Across the viewport from its top, as tall as its rows (never shorter than the view), so the
    // list scrolls down to its last row; the slide's anchored x of 0 is the resting place.
    const float side = static_cast<engine::RectTransform*>(viewport)->rect().height;
    engine::RectTransform* panel = Stretch(name, viewport);
    // With both anchors on the top edge, the width follows the viewport and the height is whatever
    // the size delta says. The pivot at the top makes a growing panel extend downwards, so the
    // first row stays in place as rows are added.
    panel->SetAnchorMin({0.f, 1.f});
    panel->SetAnchorMax({1.f, 1.f});
    panel->SetPivot({0.5f, 1.f});
    panel->SetSizeDelta({0.f, side});
    panel->SetAnchoredPosition({0.f, 0.f});
    Stack(panel, 10.f);
    // The fitter and the minimum below work as a pair. Four rows of 150 with three gaps of 10 need
    // 630, so the minimum of 800 holds; six rows need 950, so the panel outgrows the view and can
    // scroll by 150.
    panel->gameObject()->AddComponent<UIContentSizeFitter>()->SetVerticalFit(
        UIContentSizeFitter::FitMode::PreferredSize);
    panel->gameObject()->AddComponent<engine::LayoutElement>()->SetMinHeight(side);
    auto* rewards = panel->gameObject()->AddComponent<UIFundRewardList>();
    // The rows' container is the panel itself, the object that carries the stack and the fitter,
    // so each row put there is spaced and counted in the height.
    rewards->container = panel;
    rewards->rowPrefab = kFundRewardRow;
    list = rewards;
    return panel;
}

void BuildFundsPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpFunds", canvas, false);
    auto* popup = root.object->AddComponent<UIPopUpFunds>();
    // Has to come before the rest: the parts below are placed in the panel it returns, and the
    // scroll helper further down copies the popup's FbShow while building, so that must be set by
    // then.
    engine::Transform* panel = PopupPanel(popup, root, "Funds", {900, 1700}, {.backgroundBesidePanel = true});

    auto tab = [&](const std::string& name, float x, const std::string& label,
                   engine::Ref<engine::GameObject>& marker) {
        auto* button = Button(name, panel, {x, 1500}, {380, 110}, label);
        // The marker is written straight into the popup's field through the reference. As a child
        // of the button it moves with the tab, and it covers 2 to 14 in height, along the tab's
        // lower edge.
        marker = Mark("ActiveMarker", button->transform(), {190, 8}, {380, 12}, {0.95f, 0.8f, 0.2f, 1.f});
        return button;
    };
    popup->prestigeTabButton = tab("TabPrestige", 250, "Prestige", popup->prestigeTabActiveRoot);
    popup->raidTabButton = tab("TabRaid", 650, "Raid", popup->raidTabActiveRoot);
    // Needs the raid tab made just above, as the lock is its child. Prestige gets no lock.
    popup->raidTabLockRoot = Sign("Lock", popup->raidTabButton->transform(), {350, 80}, {40, 40}, "icon_lock");

    popup->headerImage = Icon("Header", panel, {450, 1370}, {860, 120});
    // Shares its centre with the header picture and is created after it, so the text is drawn over
    // the picture. Swapping the two would hide the title.
    popup->titleText = Label("FundTitle", panel, {450, 1370}, {700, 70}, "", 52.f);
    engine::RectTransform* info = Rect("InfoBox", panel, {450, 1230}, {860, 130});
    popup->infoBoxImage = info->gameObject()->AddComponent<engine::Image>();
    popup->infoBoxImage->SetRaycastTarget(false);
    popup->subtitleText = Label("Subtitle", info, {300, 90}, {580, 50}, "", 32.f);
    popup->metricText = Label("Metric", info, {300, 35}, {580, 50}, "", 40.f);
    engine::RectTransform* timer = Rect("Timer", info, {760, 90}, {160, 40});
    popup->timerRoot = timer->gameObject();

    for (int i = 0; i < 3; ++i) {
        // The slots are centred at 150, 320 and 490. Being 160 wide with a step of 170, they stand
        // 10 apart.
        engine::RectTransform* slot =
            Rect("Instant" + std::to_string(i + 1), panel, {150.f + 170.f * static_cast<float>(i), 1080}, {160, 100});
        UIPopUpFunds::RewardSlotView view;
        view.root = slot->gameObject();
        view.icon = Icon("Icon", slot, {45, 50}, {70, 70});
        view.amountText = Label("Amount", slot, {115, 50}, {90, 50}, "", 32.f);
        popup->instantRewardSlots.push_back(view);
    }
    engine::RectTransform* activateRoot = Rect("ActivateRoot", panel, {720, 1080}, {320, 120});
    popup->activateButtonRoot = activateRoot->gameObject();
    auto* activate = Button("ButtonActivate", activateRoot, {160, 60}, {320, 120}, "");
    popup->activateButton = activate;
    popup->activatePriceText = Label("Price", activate->transform(), {160, 60}, {300, 60}, "", 40.f);
    // Has the same centre and size as the activate button's root, so the two are alternatives for
    // one spot. The popup holds both roots and can swap them without moving anything.
    engine::RectTransform* premiumRoot = Rect("PremiumActive", panel, {720, 1080}, {320, 120});
    popup->premiumActiveRoot = premiumRoot->gameObject();
    Label("Text", premiumRoot, {160, 60}, {320, 60}, "Premium active", 36.f);

    engine::RectTransform* scroll = Rect("Scroll", panel, {450, 560}, {860, 800});
    auto* scrollRect = scroll->gameObject()->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    // The viewport is stretched over the 860 by 800 scroll area and clips the rows that run past
    // it. It must exist before the fund panels, which read its height.
    engine::RectTransform* viewport = Stretch("Viewport", scroll);
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    scrollRect->SetViewport(viewport);
    // Each opening starts the list at its top, once the popup has faded in.
    scroll->gameObject()->AddComponent<Vexa::Game::UI::Shared::ScrollHelper>()->animationPlayer = popup->FbShow;
    popup->scrollRect = scrollRect;
    // Both panels hang in the same viewport at the same place, one for each tab. The scroll view
    // moves one content at a time and starts on the prestige panel, so showing the raid panel also
    // calls for a change of content.
    popup->prestigePanel = FundPanel("PrestigePanel", viewport, popup->prestigeRewardList);
    popup->raidPanel = FundPanel("RaidPanel", viewport, popup->raidRewardList);
    scrollRect->SetContent(popup->prestigePanel.get());

    // Parented to the scroll area rather than the viewport, so the cover does not move with the
    // rows. It is created after the viewport and therefore drawn over the list.
    engine::RectTransform* locked = Stretch("RaidLocked", scroll);
    locked->gameObject()->AddComponent<engine::Image>()->SetColor({0.05f, 0.07f, 0.12f, 0.85f});
    popup->raidLockedContent = locked->gameObject();
    popup->raidUnlockText = Label("UnlockText", locked, {430, 400}, {800, 80}, "", 44.f);
    locked->gameObject()->SetActive(false);

    // The fund's name again under its list, as a quiet footnote rather than a second title.
    popup->footerInfoText = Label("Footer", panel, {450, 90}, {800, 50}, "", 28.f);
    popup->footerInfoText->SetAlignment(engine::TextAlignment::MiddleCenter);
    popup->footerInfoText->SetColor({0.62f, 0.66f, 0.76f, 1.f});
    // Each claim flies to the stages page's funds button.
    auto* fly = root.object->AddComponent<Vexa::Game::Helpers::FundsAnimHelper>();
    AddFlight(fly, panel, {450, 560});
    engine::Ref<Vexa::Game::Helpers::FundsAnimHelper> flyRef(fly);
    // The flag is shared so that copies of the handler see one value. It keeps the claim
    // subscription to one: without it, opening the popup three times would play three flights for
    // each claim.
    auto listening = std::make_shared<bool>(false);
    // The manager is sought when the popup starts to show, not while it is built, since it may not
    // exist yet. If it is missing the flag stays false, and the next opening tries again.
    popup->ActionShowStart.Subscribe([flyRef, listening] {
        auto* funds = Vexa::Game::Managers::Funds::FundManager::TryGetInstance();
        if (*listening || funds == nullptr) return;
        *listening = true;
        funds->OnRewardsClaimed.Subscribe([flyRef] { PlayFlight(flyRef.get()); });
    });
    root.object->SetActive(true);
}

}  // namespace

void BuildBlessingFundManagers() {
    engine::GameObject::Create("BlessingsManager")->AddComponent<BlessingsManager>();
    engine::GameObject::Create("FundManager")->AddComponent<FundManager>();
}

void BuildBlessingFundPopups(engine::Transform* canvas) {
    // The builders are registered before either popup is built, because each popup is switched on
    // at the end of its build and may ask for its cards or rows from then on. The lambdas only
    // turn the builder's component into its game object.
    engine::Prefabs::Register(kBlessingCard,
                              [](engine::Transform* parent) { return BlessingCard(parent)->gameObject(); });
    engine::Prefabs::Register(kFundRewardRow,
                              [](engine::Transform* parent) { return FundRewardRow(parent)->gameObject(); });
    BuildBlessingsPopup(canvas);
    BuildFundsPopup(canvas);
}

void BuildBlessingFundButtons(engine::Transform* stagesContainer) {
    engine::Transform* face = nullptr;
    auto* blessings =
        HubButton<BlessingsButton>("ButtonBlessings", stagesContainer, {110, 1440}, {200, 130}, "Blessings", face);
    // The button's own array decides how many slots are built. The centres run 35, 100, 165, so
    // three slots of 60 fill the 200-wide face from 5 to 195; a fourth would be centred at 230,
    // outside it.
    for (std::size_t i = 0; i < blessings->iconSlots.size(); ++i) {
        const float x = 35.f + 65.f * static_cast<float>(i);
        engine::RectTransform* slot = Rect("Slot" + std::to_string(i + 1), face, {x, 45}, {60, 60});
        // A reference, so the assignments below land in the button's own slot; a copy would be
        // lost at the end of each turn.
        BlessingsButton::BlessingIconSlot& view = blessings->iconSlots[i];
        view.root = slot->gameObject();
        view.icon = Icon("Icon", slot, {30, 30}, {56, 56});
        // Lies exactly where the inactive strip does, so the two are alternatives. The badge below
        // hangs on this strip and is placed from the strip's corner, which is at {2, 0} in the
        // slot: {44, 46} there is {46, 46} in the slot, its upper right.
        view.activeRoot = Mark("Active", slot, {30, 4}, {56, 8}, {0.2f, 0.8f, 0.3f, 1.f});
        view.deactiveRoot = Mark("Inactive", slot, {30, 4}, {56, 8}, {0.5f, 0.5f, 0.5f, 1.f});
        // The levels left sit in a badge on the icon's corner, shown with the active look.
        engine::Image* badge = Icon("Badge", view.activeRoot->transform(), {44, 46}, {32, 32});
        badge->SetColor({0.08f, 0.1f, 0.16f, 1.f});
        view.remainingText = Label("Remaining", badge->transform(), {16, 16}, {32, 32}, "", 24.f);
        view.remainingText->SetAlignment(engine::TextAlignment::MiddleCenter);
    }
    // Overwrites the face, so anything meant for the blessings button must be added before this
    // call.
    auto* funds = HubButton<FundsButton>("ButtonFunds", stagesContainer, {110, 1590}, {200, 120}, "Funds", face);
    // The element type is spelled out because the two buttons are of different classes and share
    // only the base. They are switched on last, once their slots are filled in.
    for (UIElement* element : std::initializer_list<UIElement*>{blessings, funds})
        element->gameObject()->SetActive(true);
}

}  // namespace content
