/*
 * Supplies the event part of the game: three levels laid out in code, the hub, win and fail
 * screens, the event and rewards popups, and the collection page with its event button. Levels are
 * registered as factories under a resource path, and their templates hang beneath one shared
 * inactive object. The UI builders share a pattern: make the root, add the component, fill its
 * widget pointers and callbacks, and activate the root last, so that the component finds its
 * fields set when it wakes. They reuse the same reward grid wherever rewards are listed.
 */
#include "content/screens/EventScreens.h"

#include <memory>

#include "content/layouts/LevelLayouts.h"
#include "content/screens/ScreenKit.h"
#include "data/core/DB_Currency.h"
#include "data/events/DB_GameEvent.h"
#include "events/game_events/GameEventManager.h"
#include "events/premium_cards/PremiumCardManager.h"
#include "content/screens/FlyToButtons.h"
#include "events/ui/UIButtonGameEvent.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "events/ui/UIEventRewardList.h"
#include "events/ui/UIPopUpGameEvent.h"
#include "events/ui/UIScreenEventMain.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIRewardedAdChecker.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/framework/widgets/UIPagination.h"

namespace content {

using Vexa::Game::Managers::GameEvent::GameEventManager;
using Vexa::Game::Managers::GameEvent::GameEventTicketRewardedGate;
using Vexa::Game::Managers::PremiumCard::PremiumCardManager;
using Vexa::Game::UI::Popups::GameEvent::UIEventRewardList;
using Vexa::Game::UI::Popups::GameEvent::UIEventRewardSlot;
using Vexa::Game::UI::Popups::GameEvent::UIPopUpGameEvent;
using Vexa::Game::UI::Popups::GameEvent::UIPopUpGameEventRewards;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIButtonGameEvent;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageCollection;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventFail;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventMain;
using Vexa::Game::UI::Screens::GameEvent::UIScreenEventSuccess;

namespace {

using Grid = Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid;

// Creates the holder on first use and again if the reference has become empty. It is made inactive
// before anything is parented to it, so a template built beneath it stays dormant although its own
// active flag may be set. DontDestroyOnLoad keeps the templates alive across scene changes, which
// the non-owning pointers handed to the resource registry depend on.
engine::Transform* EventTemplateHolder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Event Level Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

// The giant hunt: three giants, the third the strongest, walk off towards the portal at the squad's
// own pace, so they start within its shooting range (about 17 units); the weapon gates on the way
// grow the squad while it fires.
LevelLayout GiantHuntLayout() {
    LevelLayout layout;
    layout.name = "event_giant_hunt";
    layout.era = "Era 2 Bronze";
    layout.length = 260.f;
    // Each entry gives the object's kind, its sideways position, its distance along the track and
    // its settings. The three giants add up to 300 + 450 + 800 = 1550 health and carry indices 0
    // to 2 in the order of their distance.
    layout.objects.push_back({"Giant", -1.5f, 3.f, nlohmann::json{{"health", 300}, {"troops", 2}, {"index", 0}}});
    layout.objects.push_back({"Giant", 1.5f, 5.f, nlohmann::json{{"health", 450}, {"troops", 2}, {"index", 1}}});
    layout.objects.push_back({"Giant", 0.f, 7.f, nlohmann::json{{"health", 800}, {"troops", 3}, {"index", 2}}});
    // The weapon gates stand in equal pairs at 40 and 110, one on each side, so neither side
    // offers a better value than the other.
    layout.objects.push_back({"WeaponGate", -1.5f, 40.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"WeaponGate", 1.5f, 40.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"WeaponGate", -1.5f, 110.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"WeaponGate", 1.5f, 110.f, nlohmann::json{{"currentValue", 1.0}}});
    return layout;
}

// Break through: a wall of obstacles to shoot down, with gates to grow the squad between them.
LevelLayout BreakThroughLayout() {
    LevelLayout layout;
    layout.name = "event_break_through";
    layout.era = "Era 1 Steam";
    layout.length = 300.f;
    // Both gates stand at 30, ahead of the first obstacle row at 80, so the squad can grow before
    // it meets the wall.
    layout.objects.push_back({"WeaponGate", -1.5f, 30.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"WaterGate", 1.5f, 30.f, nlohmann::json{{"currentValue", 1.0}}});
    // Rows are 50 apart and each is 100 health tougher than the last: distances 80, 130, 180 and
    // 230 with 150, 250, 350 and 450 health per obstacle. Both sides of a row are filled. The last
    // row leaves 50 before the giant at 280, so adding a fifth row would put it on the giant's own
    // distance.
    for (int row = 0; row < 4; ++row) {
        const float z = 80.f + 50.f * static_cast<float>(row);
        const int health = 150 + 100 * row;
        layout.objects.push_back({"Obstacle", -1.5f, z, nlohmann::json{{"health", health}}});
        layout.objects.push_back({"Obstacle", 1.5f, z, nlohmann::json{{"health", health}}});
    }
    layout.objects.push_back({"Giant", 0.f, 280.f, nlohmann::json{{"health", 900}, {"troops", 3}}});
    return layout;
}

// Time travel: collectibles and money along a run that ends at one strong giant.
LevelLayout TimeTravelLayout() {
    LevelLayout layout;
    layout.name = "event_time_travel";
    layout.era = "Era 2 Atomic";
    layout.length = 280.f;
    // The objects up to 190 come every 40 units and alternate sides after the central gate. The
    // giant follows at 250, leaving 30 units of track behind it.
    layout.objects.push_back({"WeaponGate", 0.f, 30.f, nlohmann::json{{"currentValue", 1.0}}});
    layout.objects.push_back({"Collectible", -1.5f, 70.f, nlohmann::json::object()});
    layout.objects.push_back({"MoneyCollectible", 1.5f, 110.f, nlohmann::json::object()});
    layout.objects.push_back({"Obstacle", -1.5f, 150.f, nlohmann::json{{"health", 200}}});
    layout.objects.push_back({"Collectible", 1.5f, 190.f, nlohmann::json::object()});
    layout.objects.push_back({"Giant", 0.f, 250.f, nlohmann::json{{"health", 1200}, {"troops", 3}}});
    return layout;
}

// Stores a factory and builds nothing yet: the layout function runs when the factory is called.
// The lambda copies only the function pointer, so it does not depend on the name reference
// outliving this call.
void RegisterEventLevel(const std::string& name, LevelLayout (*layout)()) {
    // The returned shared_ptr has an empty owner, so dropping it deletes nothing. The pointer is
    // valid only while the template still exists under the holder.
    engine::Resources::RegisterFactory<engine::GameObject>(
        "Prefabs/Levels/" + name, [layout]() -> std::shared_ptr<engine::GameObject> {
            // The holder owns the template; the registry only points at it.
            return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{},
                                                       BuildLevelLayout(layout(), EventTemplateHolder()));
        });
}

// One reward slot: the currency icon over its amount.
UIEventRewardSlot* BuildRewardSlot(engine::Transform* container) {
    // The child count is read before the slot is added, so slots are named RewardSlot0,
    // RewardSlot1 and so on. Positions are centres measured from the parent's lower left corner:
    // the icon covers heights 50 to 150 and the amount 3 to 47, so they do not overlap within the
    // 160 unit slot.
    engine::RectTransform* rect =
        screens::Rect("RewardSlot" + std::to_string(container->childCount()), container, {80, 80}, {160, 160});
    auto* slot = rect->gameObject()->AddComponent<UIEventRewardSlot>();
    slot->icon = screens::Icon("Icon", rect, {80, 100}, {100, 100});
    slot->amountText = screens::Label("Amount", rect, {80, 25}, {160, 44}, "", 36.f);
    return slot;
}

// A reward grid of up to five columns, centred on centre.
UIEventRewardList* RewardList(engine::Transform* parent, glm::vec2 centre, float width) {
    // At the width of 850 used by the callers here, five cells need 5 * 160 + 4 * 10 = 840 and
    // fit, while a sixth would need 1010. The height of 200 holds one row of 160; two rows would
    // need 330. A change to the cell size has to be matched in BuildRewardSlot, whose children are
    // placed for 160 by 160.
    engine::RectTransform* area = screens::Rect("RewardsArea", parent, centre, {width, 200});
    engine::RectTransform* container = screens::Rect("Rewards", area, {width / 2.f, 100}, {width, 200});
    auto* grid = container->gameObject()->AddComponent<Grid>();
    grid->SetCellSize({160, 160});
    grid->SetSpacing({10, 10});
    auto* list = area->gameObject()->AddComponent<UIEventRewardList>();
    list->container = container;
    // The slot template is a function, not an object: the list gets the means to make slots and
    // starts with none.
    list->slotPrefab = &BuildRewardSlot;
    list->gridLayout = grid;
    list->rewardsArea = area;
    return list;
}

// Builds the hub that shows the event's title, level and tickets, with buttons to play and close.
// The callbacks hold a raw pointer to the screen; this works because the buttons sit under the
// same root and go away with it.
void BuildHub(engine::Transform* canvas) {
    using namespace screens;
    ElementRoot root = MakeElementRoot("UIScreenEventMain", canvas, false);
    auto* screen = root.object->AddComponent<UIScreenEventMain>();
    WireElement(screen, root);
    engine::Transform* c = root.container;
    screen->eventIcon = screens::Icon("EventIcon", c, {540, 1740}, {160, 160});
    screen->eventIcon->SetEnabled(false);  // drawn once the event gives its picture
    // The title and the difficulty keep to the left: the gates before the giant show their
    // weapons in the middle of the screen's top.
    screen->eventTitle = Label("Title", c, {250, 1600}, {380, 100}, "Giant Hunt", 64.f);
    engine::Text* tier = Label("LevelLabel", c, {250, 1500}, {380, 80}, "", 52.f);
    auto* label = tier->gameObject()->AddComponent<Vexa::Game::UI::Labels::UILabelLevel>();
    label->levelText = tier;
    // The label is an element of its own that is not passed through WireElement here, so its
    // visibility is set by hand.
    label->VisibilityState = Vexa::UI::Core::Components::Element::UIElement::eVisibility::Shown;
    screen->levelLabel = label;
    // The tickets left beside the ticket's picture.
    screen->txtTickets = Label("Tickets", c, {640, 1410}, {200, 70}, "0", 44.f);
    screen->txtTickets->SetAlignment(engine::TextAlignment::MiddleLeft);
    // Without a ticket entity or its icon the picture is left out and the count stays where it is.
    // With it, the picture ends at 532 and the left-aligned count begins at 640 - 100 = 540,
    // leaving a gap of 8.
    if (DB_Currency* ticket = DB_Currency::E_GiantHuntTicket(); ticket != nullptr && ticket->DefaultIcon() != nullptr)
        Icon("TicketIcon", c, {500, 1410}, {64, 64})->SetSprite(ticket->DefaultIcon());
    screen->center = Rect("Center", c, {540, 900}, {1080, 600});
    auto* play = Button("ButtonPlay", c, {540, 360}, {560, 170}, "Play", [screen] { screen->OnClickBtnPlay(); });
    screen->uiButtonPlay = play->gameObject();
    Button("ButtonClose", c, {980, 1800}, {120, 120}, "X", [screen] { screen->OnClickButtonClose(); });
    root.object->SetActive(true);
}

// Builds the victory screen. Its reward grid is filled at run time, so only the empty list is made
// here.
void BuildSuccess(engine::Transform* canvas) {
    using namespace screens;
    ElementRoot root = MakeElementRoot("UIScreenEventSuccess", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenEventSuccess>();
    WireElement(screen, root);
    engine::Transform* c = root.container;
    Label("Title", c, {540, 1600}, {900, 120}, "Victory!", 80.f);
    screen->dynamicRewardList = RewardList(c, {540, 1150}, 850.f);
    // The refusal text has the same centre as the reward list and starts hidden. Showing it while
    // rewards are listed would draw one over the other.
    screen->refusalText = Label("Refusal", c, {540, 1150}, {900, 80}, "", 44.f);
    screen->refusalText->gameObject()->SetActive(false);
    Button("ButtonContinue", c, {540, 520}, {560, 170}, "Continue", [screen] { screen->OnClickClose(); });
    root.object->SetActive(true);
}

// Builds the defeat screen, whose two buttons hand the choice between another try and leaving to
// the screen component.
void BuildFail(engine::Transform* canvas) {
    using namespace screens;
    ElementRoot root = MakeElementRoot("UIScreenEventFail", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenEventFail>();
    WireElement(screen, root);
    engine::Transform* c = root.container;
    Label("Title", c, {540, 1600}, {900, 120}, "Defeated", 80.f);
    Button("ButtonRetry", c, {540, 520}, {560, 170}, "Retry", [screen] { screen->OnClickRetry(); });
    Button("ButtonClose", c, {980, 1800}, {120, 120}, "X", [screen] { screen->OnClickClose(); });
    root.object->SetActive(true);
}

// The event popup: the title and tier browser at the top, the tier's rewards and recommended DPS
// in the middle, the tickets and the three actions below, the rewarded ticket in their place while
// no ticket is held.
void BuildEventPopup(engine::Transform* canvas) {
    using namespace screens;
    // The buttons of this popup are made without callbacks and handed over as pointers, unlike
    // those of the hub, so the popup component itself has to attach what they do. Positions are
    // relative to the 960 wide panel, which makes 480 its middle.
    ElementRoot root = MakeElementRoot("UIPopUpGameEvent", canvas, true);
    auto* popup = root.object->AddComponent<UIPopUpGameEvent>();
    engine::Transform* panel = PopupPanel(popup, root, "", {960, 1500}, {.backgroundBesidePanel = true});
    popup->eventIcon = screens::Icon("EventIcon", panel, {160, 1380}, {140, 140});
    popup->eventIcon->SetEnabled(false);  // drawn once the event gives its picture
    popup->eventTitleText = Label("Title", panel, {480, 1400}, {560, 100}, "", 60.f);
    Label("DifficultyCaption", panel, {480, 1290}, {400, 50}, "Difficulty", 40.f);
    popup->difficultyText = Label("Difficulty", panel, {480, 1200}, {200, 90}, "1", 72.f);
    popup->previousDifficultyButton = Button("ButtonPrevDifficulty", panel, {250, 1200}, {120, 120}, "<");
    popup->nextDifficultyButton = Button("ButtonNextDifficulty", panel, {710, 1200}, {120, 120}, ">");
    popup->rewardList = RewardList(panel, {480, 980}, 850.f);
    popup->recommendedDPSText = Label("RecommendedDps", panel, {480, 780}, {800, 60}, "", 44.f);

    engine::RectTransform* tickets = Rect("TicketArea", panel, {480, 680}, {600, 70});
    popup->ticketAreaRoot = tickets->gameObject();
    popup->ticketCountText = Label("TicketCount", tickets, {300, 35}, {600, 70}, "0/0", 48.f);

    auto* quickWin = Button("ButtonQuickWin", panel, {250, 560}, {400, 140}, "Quick Win");
    popup->quickWinButton = quickWin;
    auto* sweep = Button("ButtonSweep", panel, {710, 560}, {400, 140}, UIPopUpGameEvent::SweepPreviousRewardsText);
    popup->sweepPreviousButton = sweep;
    // The caption is kept apart from the button so that the popup can change the text while the
    // button stays the same.
    popup->sweepPreviousButtonText = screens::ButtonLabel(sweep);
    popup->challengeButton = Button("ButtonChallenge", panel, {480, 210}, {560, 170}, "Challenge");

    // The button's own caption is left empty because its text lives in separate children: the
    // offer with its count, and the waiting cover. Each can then be shown or hidden without
    // touching the button.
    auto* rewarded = Button("ButtonRewardedTicket", panel, {480, 400}, {560, 170}, "");
    popup->rewardedTicketButton = rewarded;
    // The caption stands with the watches left, shown only while an ad can be watched: a button
    // whose watches are used up shows its countdown, greyed, without "Free Ticket".
    engine::RectTransform* watches = Stretch("DailyLimit", rewarded->transform());
    Label("Caption", watches, {280, 85}, {420, 90}, "Free Ticket", 48.f)
        ->SetAlignment(engine::TextAlignment::MiddleCenter);
    popup->txtRewardedDailyLimit = Label("Count", watches, {500, 130}, {100, 60}, "", 36.f);
    watches->gameObject()->SetActive(false);  // until the popup's event says an ad can be watched
    // The checker's object is switched off before the component is added and on again once the
    // container, target button and condition are set. Adding the component to an active object
    // could let it wake before it has them. The object is also created after the caption's, so its
    // cover draws over the caption.
    engine::RectTransform* checkerRect = Rect("AdChecker", rewarded->transform(), {280, 85}, {560, 170});
    checkerRect->gameObject()->SetActive(false);
    auto* checker = checkerRect->gameObject()->AddComponent<Vexa::Game::UI::UIRewardedAdChecker>();
    // While no ad is ready the button cannot be pressed: its face says so over the caption.
    engine::RectTransform* waiting = Stretch("Container", checkerRect);
    auto* shade = waiting->gameObject()->AddComponent<engine::Image>();
    shade->SetColor({0.1f, 0.12f, 0.18f, 0.92f});
    // The shade is only a picture: touches pass through it, so whether the button reacts is
    // decided by the button's own state and not by the cover.
    shade->SetRaycastTarget(false);
    Label("Text", waiting, {280, 85}, {520, 80}, "Loading ad...", 40.f)
        ->SetAlignment(engine::TextAlignment::MiddleCenter);
    checker->Container = waiting->gameObject();
    checker->SetTargetButton(rewarded);
    // The event is asked for on each call and not captured once, because the popup can show
    // different events over its life. The check then follows the one active at that moment.
    checker->SetCanEnableParentButton(
        [popup] { return GameEventTicketRewardedGate::CanWatchRewardedTicketAd(popup->ActiveEvent()); });
    checkerRect->gameObject()->SetActive(true);
    popup->rewardedAdChecker = checker;

    // The remaining time shares the challenge button's place: it covers heights 170 to 230, inside
    // the button's 125 to 295. Only one of the two should be visible at a time, which is why the
    // area is handed over as an object that can be switched off.
    engine::RectTransform* remaining = Rect("RemainingTime", panel, {480, 200}, {800, 60});
    popup->remainingTimeArea = remaining->gameObject();
    popup->remainingTimeText = Label("Text", remaining, {400, 30}, {800, 60}, "", 40.f);
    root.object->SetActive(true);
}

void BuildEventRewardsPopup(engine::Transform* canvas) {
    using namespace screens;
    ElementRoot root = MakeElementRoot("UIPopUpGameEventRewards", canvas, true);
    auto* popup = root.object->AddComponent<UIPopUpGameEventRewards>();
    engine::Transform* panel = PopupPanel(popup, root, "Rewards", {900, 700}, {.backgroundBesidePanel = true});
    // An 850 wide list centred on the 900 wide panel leaves 25 on each side. The flight is given
    // the same point, so moving the list means moving both.
    popup->rewardList = RewardList(panel, {450, 350}, 850.f);
    // The rewards fly to the events page's button as the popup shows.
    AddShowFlight(popup, root.object->AddComponent<Vexa::Game::Helpers::EventAnimHelper>(), panel, {450, 350});
    root.object->SetActive(true);
}

}  // namespace

// Has to run before a level is requested by its path, such as "Prefabs/Levels/event_giant_hunt".
// The names repeat the name field of each layout, so a rename must be made in both places.
void RegisterEventLevels() {
    RegisterEventLevel("event_giant_hunt", &GiantHuntLayout);
    RegisterEventLevel("event_break_through", &BreakThroughLayout);
    RegisterEventLevel("event_time_travel", &TimeTravelLayout);
}

// Gives each manager an object of its own, with the card manager in place before the event manager
// is added. There is no check for existing ones, so a second call would create a second pair.
void BuildLiveOpsManagers() {
    engine::GameObject::Create("PremiumCardManager")->AddComponent<PremiumCardManager>();
    engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
}

void BuildEventScreens(engine::Transform* canvas) {
    BuildHub(canvas);
    BuildSuccess(canvas);
    BuildFail(canvas);
}

// Kept separate from BuildEventScreens so that the caller can build other screens in between and
// have these popups stack above them.
void BuildEventPopups(engine::Transform* canvas) {
    BuildEventPopup(canvas);
    BuildEventRewardsPopup(canvas);
}

// The collection page: the giant-hunt button in the middle and the settings button; its tab sits
// at the left edge above the page bar.
void BuildCollectionPage(engine::Transform* pages, Vexa::UI::Core::Components::Pagination::UIPagination* pagination,
                         engine::Transform* bar) {
    using namespace screens;
    // The page object is inactive while it is filled and is activated near the end, so the page
    // component wakes with its content, texts and event button in place.
    engine::RectTransform* rect = Stretch("UIPageCollection", pages);
    rect->gameObject()->SetActive(false);
    engine::RectTransform* container = Stretch("Container", rect);
    auto* page = rect->gameObject()->AddComponent<UIPageCollection>();
    page->Container = container->gameObject();
    page->analyticsButtonName = "collection";
    pagination->pages.push_back(page);
    // Taken right after the push, so it is this page's own position: with three pages already
    // registered it is 3. The event button's return page and the tab both use it, and inserting a
    // page before this one later would make both point to the wrong page.
    const int index = static_cast<int>(pagination->pages.size()) - 1;

    Label("CollectionTitle", container, {540, 1640}, {600, 90}, "Events", 64.f);
    Button("ButtonSettings", container, {960, 1640}, {140, 140}, "Settings", [page] { page->OnclickButtonSettings(); });
    engine::RectTransform* locked = Stretch("LockedContent", container);
    page->lockedContent = locked->gameObject();
    page->unlockedEraText = Label("UnlockedEraText", locked, {540, 960}, {900, 200}, "", 52.f);
    locked->gameObject()->SetActive(false);
    engine::RectTransform* unlocked = Stretch("UnlockedContent", container);
    page->unlockedContent = unlocked->gameObject();

    // The giant-hunt button: the pressable unlocked content over the locked cover.
    engine::RectTransform* holder = Rect("ButtonGameEvent_GiantHunt", unlocked, {540, 1100}, {800, 500});
    // The same precaution as for the page, one level down: the button component is added to an
    // inactive holder, which is switched on after its reference and widgets are set.
    holder->gameObject()->SetActive(false);
    auto* button = holder->gameObject()->AddComponent<UIButtonGameEvent>();
    button->eventRef = std::make_shared<DB_GameEvent_RefC>();
    // If the database has no entity of this name, the button is still built but its reference
    // keeps no id set here.
    if (DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt")))
        button->eventRef->SetEntityId(hunt->Id());
    button->returnPageIndex = index;
    auto* content = Button("UnlockedContent", holder, {400, 250}, {800, 500}, "");
    button->unlockedContent = content;
    // Relies on Button putting an Image on the same object as the button; the page takes that
    // image as the background instead of adding a second one.
    button->background = content->GetComponent<engine::Image>();
    button->iconImage = screens::Icon("Icon", content->transform(), {130, 330}, {200, 200});
    button->titleText = Label("Title", content->transform(), {500, 400}, {560, 90}, "", 60.f);
    button->eventName = Label("EventName", content->transform(), {500, 320}, {560, 60}, "", 36.f);
    Label("DifficultyCaption", content->transform(), {250, 150}, {300, 50}, "Tier", 36.f);
    button->difficultyText = Label("Difficulty", content->transform(), {250, 90}, {300, 70}, "1", 56.f);
    Label("TicketsCaption", content->transform(), {600, 150}, {300, 50}, "Tickets", 36.f);
    button->ticketChancesLeftText = Label("Tickets", content->transform(), {600, 90}, {300, 70}, "0", 56.f);
    // The cover has exactly the content's rectangle, so the locked and unlocked looks occupy the
    // same place. Resizing one means resizing the other.
    engine::RectTransform* cover = Rect("LockedContent", holder, {400, 250}, {800, 500});
    cover->gameObject()->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.6f});
    button->lockedContent = cover->gameObject();
    button->unlockText = Label("UnlockText", cover, {400, 250}, {760, 120}, "", 44.f);
    holder->gameObject()->SetActive(true);
    rect->gameObject()->SetActive(true);

    PageTab("ButtonPageCollection", bar, {972, 1870}, {200, 90}, "Events", pagination, index);
}

}  // namespace content
