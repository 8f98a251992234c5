/*
 * Binds a button to one event row and turns that row's state into what the player sees and may
 * press. RefreshFromDatabase does the drawing and is rerun by Setup, Awake, OnEnable, Show and the
 * page's own Show. Presses arrive from the unlocked content, from OnClick or from the page's
 * giant-hunt handler, and all meet in TryEnterEvent, which checks the event again before opening
 * the popup. The page passes its own index along only when it has no button to delegate to.
 */
#include "events/ui/UIButtonGameEvent.h"

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "data/events/DB_GameEvent.h"
#include "data/world/DB_Era.h"
#include "events/common/EventScreenHooks.h"
#include "events/game_events/GameEventManager.h"
#include "events/ui/UIPopUpGameEvent.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

using Components::Player::Progress::SkillProgressUnlock;
using Managers::GameEvent::GameEventManager;
using Popups::GameEvent::UIPopUpGameEvent;
using Vexa::UI::Core::Components::Element::UIElement;
using Vexa::UI::Core::Components::Pagination::UIPagination;

namespace {

// A page's giant-hunt handler presses the page's own event button when it has one.
VEXA_LINKED_HOOK const bool kPageButtonHook = (
    ::Vexa::Game::LiveOps::EventScreens::PressPageEventButton() =
        [](engine::GameObject* page) {
            // The true argument includes inactive children, so a button that has switched itself
            // off is still found.
            UIButtonGameEvent* button =
                page != nullptr ? page->GetComponentInChildren<UIButtonGameEvent>(true) : nullptr;
            // False means only that the page has no event button. Once one is found the result is
            // true, even if TryEnterEvent then refuses to open the popup.
            if (button == nullptr) return false;
            button->OnClick();
            return true;
        },
    true);

// A null sprite also disables the image, so a reused button does not go on showing an empty
// picture; a later non-null sprite enables it again.
void ApplySprite(engine::Image* image, engine::Sprite* sprite) {
    if (image == nullptr) return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

}  // namespace

DB_GameEvent* UIButtonGameEvent::Event() const { return eventRef ? eventRef->Entity() : nullptr; }

// A null event is stored as a default row id, and the refresh then draws whatever Event() resolves
// from it. The page index is kept for TryEnterEvent, which hands it to the popup.
void UIButtonGameEvent::Setup(DB_GameEvent* gameEvent, int page) {
    if (!eventRef) eventRef = std::make_shared<DB_GameEvent_RefC>();
    eventRef->SetEntityId(gameEvent != nullptr ? gameEvent->Id() : tabledb::RowId{});
    returnPageIndex = page;
    RefreshFromDatabase();
}

// Three outcomes are possible. With no event the button takes the locked look and its texts and
// active state stay as they were; a disabled event switches the whole object off; an enabled one
// switches it on and fills every part that is assigned.
void UIButtonGameEvent::RefreshFromDatabase() {
    SetInteractable(true);
    DB_GameEvent* gameEvent = Event();
    if (gameEvent == nullptr) return ApplyUnlockState(false);
    if (!gameEvent->IsEnabled()) {
        gameObject()->SetActive(false);
        return;
    }
    // Undoes the switch-off above for an event that has been enabled again. This needs a caller
    // from outside, since an inactive button is not refreshed by its own enabling.
    gameObject()->SetActive(true);
    const bool unlocked = GameEventManager::IsEventUnlocked(gameEvent);
    ApplyUnlockState(unlocked);
    ApplySprite(background.get(), gameEvent->ButtonSprite());
    ApplySprite(iconImage.get(), gameEvent->ButtonSprite());
    if (eventName) eventName->SetText(gameEvent->TitleKey());
    if (titleText) titleText->SetText(gameEvent->TitleKey());
    if (difficultyText)
        difficultyText->SetText(
            std::to_string(::Vexa::Core::Utilities::IntExtensions::NextSaturated(gameEvent->EventLevelIndex())));
    if (ticketChancesLeftText)
        ticketChancesLeftText->SetText(std::to_string(GameEventManager::GetTicketBalance(gameEvent)));
    // The text is emptied once unlocked, so an old requirement does not linger on a button that
    // was drawn locked before.
    if (unlockText)
        unlockText->SetText(unlocked ? std::string()
                                     : SkillProgressUnlock::GetUnlockDescriptionForEra(gameEvent->UnlockEra()));
}

// The unlocked content stays shown in both states and only its interactability changes. For a
// locked era, lockedContent is active while unlockedContent is still drawn but refuses presses.
void UIButtonGameEvent::ApplyUnlockState(bool isEraUnlocked) {
    if (lockedContent) lockedContent->SetActive(!isEraUnlocked);
    if (unlockedContent) {
        unlockedContent->VisibilityState = UIElement::eVisibility::Shown;
        unlockedContent->ApplyVisibility();
        unlockedContent->SetInteractable(isEraUnlocked);
    }
    SetupHitArea();
}

// Of all graphics under the unlocked content only the target one takes touches.
void UIButtonGameEvent::SetupHitArea() {
    if (!unlockedContent) return;
    // The target is chosen in order: the assigned background, then an image on the unlocked
    // content itself, then the first image found below it. If there is none, the raycast flags
    // stay untouched.
    engine::Graphic* target = background.get();
    if (target == nullptr) target = unlockedContent->GetComponent<engine::Image>();
    if (target == nullptr) target = unlockedContent->GetComponentInChildren<engine::Image>(true);
    if (target == nullptr) return;
    unlockedContent->SetTargetGraphic(target);
    for (engine::Graphic* graphic : unlockedContent->GetComponentsInChildren<engine::Graphic>(true))
        graphic->SetRaycastTarget(graphic == target);
}

// The refresh comes after the base call, so a disabled event still ends with its object switched
// off although Show was requested.
void UIButtonGameEvent::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    UIButton::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    RefreshFromDatabase();
}

void UIButtonGameEvent::Awake() {
    UIButton::Awake();
    RefreshFromDatabase();
}

void UIButtonGameEvent::OnEnable() {
    UIButton::OnEnable();
    SetupHitArea();
    _clickId.Reset();
    // The subscription is to the unlocked content's click event, not this object's own, because
    // Press is empty here. Without unlocked content, only direct calls can enter the event.
    if (unlockedContent) _clickId = unlockedContent->OnClickedEvent.SubscribeScoped([this] { TryEnterEvent(); });
    RefreshFromDatabase();
}

void UIButtonGameEvent::OnDisable() {
    _clickId.Reset();
    UIButton::OnDisable();
}

// The first call comes before TryEnterEvent's null check, hence the fallbacks: a missing event is
// logged with the name "null" and type -1.
void UIButtonGameEvent::LogStep(const char* step) const {
    const DB_GameEvent* e = Event();
    engine::Debug::Log(fmt::format(
        "[GameEventLevelDebug] [TryEnterEvent] {} event={} type={} enabled={} tiers={} levelPrefab={} tickets={}", step,
        e != nullptr ? e->name() : "null", e != nullptr ? static_cast<int>(e->EventType()) : -1,
        e != nullptr && e->IsEnabled(), GameEventManager::GetPropertyCount(e),
        e != nullptr && e->LevelPrefab() != nullptr, GameEventManager::GetTicketBalance(e)));
}

// The checks run from cheapest to explain to last needed: event present, era unlocked, popup
// allowed, popup instance found. Each failure logs its own reason and returns, so the last line
// logged tells how far a press got.
void UIButtonGameEvent::TryEnterEvent() {
    DB_GameEvent* gameEvent = Event();
    LogStep("start");
    if (gameEvent == nullptr)
        return engine::Debug::LogWarning("[GameEventLevelDebug] [TryEnterEvent] ABORT eventRef or Entity null.");
    // Tested again although a locked button is not interactable, because OnClick and the page's
    // giant-hunt handler call in without going through the unlocked content.
    if (!GameEventManager::IsEventUnlocked(gameEvent))
        return engine::Debug::LogWarning("[GameEventLevelDebug] [TryEnterEvent] ABORT era not unlocked.");
    LogStep("unlocked");
    if (!GameEventManager::CanOpenEventPopup(gameEvent))
        return engine::Debug::LogWarning("[GameEventLevelDebug] [TryEnterEvent] ABORT CanOpenEventPopup=false.");
    UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance();
    if (popup == nullptr) {
        engine::Debug::LogWarning("[GameEventLevelDebug] [TryEnterEvent] ABORT UIPopUpGameEvent.HasInstance=false.");
        engine::Debug::LogWarning("UIButtonGameEvent: UIPopUpGameEvent instance not found.");
        return;
    }
    LogStep("open");
    popup->Open(gameEvent, returnPageIndex);
}

void UIPageCollection::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    UIPaginationPage::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    RefreshPageUnlockState();
    // A button hidden for a disabled event comes back once the event is enabled again.
    for (UIButtonGameEvent* button : gameObject()->GetComponentsInChildren<UIButtonGameEvent>(true))
        button->RefreshFromDatabase();
}

// Unlike the event button, the page swaps its two contents: exactly one of the locked and unlocked
// objects is made active when both are assigned.
void UIPageCollection::RefreshPageUnlockState() {
    const bool unlocked = SkillProgressUnlock::IsUnlockedForCurrentProgress(pageUnlockEra);
    if (lockedContent) lockedContent->SetActive(!unlocked);
    if (unlockedContent) unlockedContent->SetActive(unlocked);
    if (unlockedEraText)
        unlockedEraText->SetText(unlocked ? std::string()
                                          : SkillProgressUnlock::GetUnlockDescriptionForEra(pageUnlockEra));
}

void UIPageCollection::OnclickButtonSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

// Finds this page by pointer comparison in the parent pagination, so the third page yields 2. Zero
// is also the answer when there is no pagination or the page is not in it, so it does not prove
// that this is the first page.
int UIPageCollection::GetCollectionPageIndex() const {
    const UIPagination* pagination = gameObject()->GetComponentInParent<UIPagination>();
    if (pagination == nullptr) return 0;
    for (int i = 0; i < pagination->PageCount(); ++i)
        if (pagination->GetPage(i) == this) return i;
    return 0;
}

bool UIPageCollection::IsActivePage() const {
    const UIPagination* pagination = gameObject()->GetComponentInParent<UIPagination>();
    return Screens::Main::UIScreenMain::Instance() != nullptr && pagination != nullptr &&
           pagination->CurrentPage() == this;
}

void UIPageCollection::OnClickBtnGiantHunt() {
    // A button on the page takes over completely: its own event and return index are used, and if
    // it refuses there is no fallback to the row below.
    if (auto* button = gameObject()->GetComponentInChildren<UIButtonGameEvent>(true)) return button->TryEnterEvent();
    DB_GameEvent* hunt = DB_GameEvent::GetEntity(std::string_view("GiantHunt"));
    if (GameEventManager::CanOpenUnlockedEventPopup(hunt))
        if (UIPopUpGameEvent* popup = UIPopUpGameEvent::Instance()) popup->Open(hunt, GetCollectionPageIndex());
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
