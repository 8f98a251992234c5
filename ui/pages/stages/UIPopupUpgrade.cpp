/*
 * Runs the era upgrade popup and the button that leads to it. The popup shows the current era in
 * its header, collects the names of stats upgraded while it is open, and plays feedback on the
 * player's character once it has closed. The button shows how many upgrades in the popup can be
 * bought now, and recounts when a level loads, a stat or prestige level rises, or the balance
 * changes. Both find the era through the same progress lookup. Managers may appear after these
 * objects, so subscribing is tried again at later shows.
 */
#include "ui/pages/stages/UIPopupUpgrade.h"

#include <any>

#include "core/EventManager.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Collectibles.h"
#include "data/world/DB_Era.h"
#include "game/boot/GameManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/UpgradeManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "ui/flow/bonuses/UIButtonUpgradeProperty.h"

namespace Vexa::Game::UI::Popups::Upgrade {

using ::Vexa::Core::Managers::EventManager;
using ::Vexa::Game::Components::Upgrade::UpgradeManager;
using ::Vexa::Game::Managers::GameManager;
using ::Vexa::Game::Managers::PrestigeManager;
using ::Vexa::Game::Managers::WalletManager;
using Row = ::Vexa::Game::UI::Components::Upgrade::UIButtonUpgradeProperty;
using engine::Debug;

namespace {

// The era at CurrentEraIndex among the eras of the timeline at CurrentTimelineIndex; why none
// was found goes to the log when log is set.
DB_Era* EraOfProgress(bool log) {
    // Each index is checked before use, so bad progress data gives null instead of an out-of-range
    // read. With three eras in the timeline, era index 2 is the last valid one and 3 gives null. A
    // missing progress row gives null without a log entry, even when log is set.
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return nullptr;
    const int t = progress->CurrentTimelineIndex();
    const int e = progress->CurrentEraIndex();
    if (t < 0 || t >= DB_Timeline::CountEntities()) {
        if (log) Debug::LogWarning("UIPopupUpgrade: Invalid timeline index: " + std::to_string(t));
        return nullptr;
    }
    DB_Timeline* timeline = DB_Timeline::GetEntity(t);
    if (timeline == nullptr) {
        if (log) Debug::LogWarning("UIPopupUpgrade: Timeline is null at index: " + std::to_string(t));
        return nullptr;
    }
    const std::vector<DB_Era*> eras = timeline->RelatedEraListUsingTimelineRelation().value_or(std::vector<DB_Era*>{});
    if (eras.empty()) {
        if (log) Debug::LogWarning("UIPopupUpgrade: Era list is empty for timeline: " + timeline->name());
        return nullptr;
    }
    if (e < 0 || e >= static_cast<int>(eras.size())) {
        if (log)
            Debug::LogWarning("UIPopupUpgrade: Invalid era index: " + std::to_string(e) +
                              ", Era list count: " + std::to_string(eras.size()));
        return nullptr;
    }
    return eras[static_cast<size_t>(e)];
}

// Checks the timeline alone; the era index may still be out of range, so callers also test the era
// they get.
bool TimelineOfProgressExists() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (progress == nullptr) return false;
    const int t = progress->CurrentTimelineIndex();
    return t >= 0 && t < DB_Timeline::CountEntities() && DB_Timeline::GetEntity(t) != nullptr;
}

DB_Era* ProgressEra() { return Vexa::Data::EraTracks::CurrentEra(); }

DB_Currency* NextCurrencyOf(const DB_StatsPlayerBase* stat) {
    const std::any value = stat->NextCostCurrency();
    // The pointer form of any_cast returns null on an empty value or another type instead of
    // throwing, so a stat without a next currency is simply not counted.
    if (const auto* currency = std::any_cast<DB_Currency*>(&value)) return *currency;
    return nullptr;
}

// Unlike the row's own lock, a missing current era counts as locked here.
bool IsButtonUnlocked(const Row* row) {
    const DB_Era* unlockEra = row->UnlockEra();
    const DB_Timeline* unlockTimeline = row->UnlockTimeline();
    // An upgrade without an unlock era or timeline is open from the start.
    if (unlockEra == nullptr || unlockTimeline == nullptr) return true;
    const DB_Era* current = ProgressEra();
    if (current == nullptr || current->Timeline() == nullptr) return false;
    const int currentTimeline = current->Timeline()->RowIndex();
    // The timeline decides first, and eras are compared only within the same one. For an unlock at
    // timeline 1, era row 5: a player in timeline 2 has it whatever the era, while one in timeline
    // 1 at era row 4 does not.
    if (currentTimeline != unlockTimeline->RowIndex()) return currentTimeline > unlockTimeline->RowIndex();
    return current->RowIndex() >= unlockEra->RowIndex();
}

// Counts an upgrade only if it is unlocked, not maxed, allowed by the prestige level, priced in
// diamonds and covered by the balance. Upgrades priced in another currency never add to the dot.
bool IsButtonAffordable(const Row* row) {
    if (row == nullptr || !IsButtonUnlocked(row)) return false;
    UpgradeManager* manager = UpgradeManager::Instance();
    DB_StatsPlayerBase* stat = row->StatRef();
    if (manager == nullptr || stat == nullptr) return false;
    if (manager->IsPropertyMaxed(stat) || !manager->HasRequiredPrestigeLevel(stat)) return false;
    DB_Currency* currency = NextCurrencyOf(stat);
    if (currency == nullptr || !currency->Equals(DB_Currency::E_Diamond())) return false;
    return manager->IsBalanceEnough(stat);
}

}  // namespace

// Popup.

void UIPopupUpgrade::OnEnable() {
    UIPopup::OnEnable();
    SubscribeUpgrades();
}

// The popup is built with the UI before the level scene brings the upgrade manager, so a show
// subscribes too when the enable found none.
void UIPopupUpgrade::SubscribeUpgrades() {
    // The Active check lets both the enable and each show call this without replacing a live
    // subscription.
    if (_statSubscription.Active() || !engine::Application::isPlaying()) return;
    if (UpgradeManager* manager = UpgradeManager::Instance())
        _statSubscription =
            manager->ActionStatUpgraded.SubscribeScoped([this](DB_StatsPlayerBase* s, int l) { OnStatUpgraded(s, l); });
}

void UIPopupUpgrade::OnDisable() {
    UIPopup::OnDisable();
    // The callback captures this popup, so it must not outlive the enabled state. The next enable
    // subscribes again.
    _statSubscription.Reset();
}

// The header is refreshed on every show: a header of the era the popup was built in would be
// stale after the first era change.
void UIPopupUpgrade::OnShowStart() {
    UIPopup::OnShowStart();
    SubscribeUpgrades();
    // Cleared before the popup can be used, so the list holds only upgrades from this showing.
    upgradedPropertyNamesDuringSession.clear();
    Initialize();
}

// Needs both a fully initialized game manager and a valid timeline. It does not look at the eras,
// which is why Initialize still handles a null era.
bool UIPopupUpgrade::IsDatabaseReady() const {
    const GameManager* game = GameManager::TryGetInstance();
    if (game == nullptr || game->InitState != GameManager::eInitState::Initialized) return false;
    return TimelineOfProgressExists();
}

DB_Era* UIPopupUpgrade::GetCurrentEra() const { return EraOfProgress(true); }

void UIPopupUpgrade::Initialize() {
    if (!IsDatabaseReady()) {
        Debug::LogWarning("UIPopupUpgrade: Database not ready. Cannot initialize era components.");
        return;
    }
    const DB_Era* era = GetCurrentEra();
    if (era == nullptr) {
        Debug::LogWarning("UIPopupUpgrade: Current era is null. Cannot initialize.");
        return;
    }
    if (currentEraText) currentEraText->SetText(era->name());
    // A missing sprite leaves the previous picture in place and logs a warning; the name above has
    // already been updated.
    if (currentEraImage) {
        if (era->EraSprite() != nullptr) currentEraImage->SetSprite(era->EraSprite());
        else Debug::LogWarning("UIPopupUpgrade: Era sprite is null for era: " + era->name());
    }
}

void UIPopupUpgrade::OnStatUpgraded(DB_StatsPlayerBase* _stat, int) {
    if (_stat == nullptr) return;
    // Falls back from the title to the row name to a fixed word, so an entry is never empty.
    // Repeats are kept: three upgrades of one stat add three entries.
    upgradedPropertyNamesDuringSession.push_back(!_stat->Title().empty()  ? _stat->Title()
                                                 : !_stat->name().empty() ? _stat->name()
                                                                          : std::string("Unknown"));
}

void UIPopupUpgrade::OnHideComplete() {
    UIPopup::OnHideComplete();
    if (!upgradedPropertyNamesDuringSession.empty()) {
        auto* player = ::Vexa::Game::Components::Player::PlayerController::TryGetInstance();
        auto* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
        // Feedback plays on the character of the first weapon point. Each link on the way there
        // may be missing, and then it is skipped.
        if (spawner != nullptr && !spawner->WeaponPoints().empty() && spawner->WeaponPoints().front() &&
            spawner->WeaponPoints().front()->characterManager) {
            // The feedback gets a pointer to a copy, so changes to the member list during the call
            // do not affect it. The copy lives until the end of this block.
            const std::vector<std::string> names = upgradedPropertyNamesDuringSession;
            spawner->WeaponPoints().front()->characterManager->PlayUpgradeFeedback(&names);
        }
    }
    // Also runs when no feedback could play, so the names do not carry over to the next closing.
    upgradedPropertyNamesDuringSession.clear();
}

// Entry button.

void EraUpgradeButton::Awake() {
    if (!engine::Application::isPlaying()) return;
    // The lookup is silent here: if progress points to no era at level load, the old text simply
    // stays.
    _levelLoadListening = EventManager::Listen(DB_EventBus::E_OnLevelLoad(), [this](const ::Vexa::Core::EventPayload*) {
        if (const DB_Era* era = EraOfProgress(false); era != nullptr && currentEraText)
            currentEraText->SetText(era->name() + currentEraTextSuffix);
        UpdateDotText();
    });
    _statLevelUpListening = EventManager::Listen(DB_EventBus::E_OnIncrementalStatLevelUp(),
                                                 [this](const ::Vexa::Core::EventPayload*) { UpdateDotText(); });
    if (WalletManager* wallet = WalletManager::Instance()) {
        _spendSubscription =
            wallet->ActionBalanceSpend.SubscribeScoped([this](DB_CurrencyBalance*) { UpdateDotText(); });
        _addSubscription = wallet->ActionBalanceAdd.SubscribeScoped(
            [this](DB_CurrencyBalance* balance, engine::GameObject*, int, bool) {
                // Only added diamonds matter, since upgrades in other currencies are not counted.
                // A spend of any currency triggers a recount.
                if (balance && balance->Currency() && balance->Currency()->Equals(DB_Currency::E_Diamond()))
                    UpdateDotText();
            });
    }
    // Must be set before the call below, which returns at once while it is false.
    subscribed = true;
    SubscribeManagers();
}

// Called from Awake and again from each Init, so a manager that did not exist earlier is picked up
// later. The Active checks keep one subscription per manager.
void EraUpgradeButton::SubscribeManagers() {
    if (!subscribed) return;
    if (!_upgradeSubscription.Active())
        if (UpgradeManager* manager = UpgradeManager::Instance())
            _upgradeSubscription =
                manager->ActionStatUpgraded.SubscribeScoped([this](DB_StatsPlayerBase*, int) { UpdateDotText(); });
    // A prestige level opens the upgrades that waited for it.
    if (!_prestigeLevelUpSubscription.Active())
        if (PrestigeManager* prestige = PrestigeManager::Instance())
            _prestigeLevelUpSubscription =
                prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int) { UpdateDotText(); });
}

void EraUpgradeButton::OnDestroy() {
    // False when Awake did not subscribe, so there is nothing to release. Otherwise the callbacks,
    // which capture this button, are all dropped here, and clearing the flag stops a later Init
    // from subscribing again.
    if (!subscribed) return;
    _levelLoadListening.Reset();
    _statLevelUpListening.Reset();
    _spendSubscription.Reset();
    _addSubscription.Reset();
    _upgradeSubscription.Reset();
    _prestigeLevelUpSubscription.Reset();
    subscribed = false;
}

void EraUpgradeButton::OpenEraUpgradePopup() {
    if (popupUpgrade) popupUpgrade->Show(true);
}

void EraUpgradeButton::OpenEraOfferPopup() {
    if (auto* popup = Offers::UIPopUpEraOffer::Instance()) popup->Show(true);
}

void EraUpgradeButton::Init() {
    // Comes before the data checks, so the managers are connected even when the method returns
    // early.
    SubscribeManagers();
    if (!TimelineOfProgressExists()) {
        Debug::LogWarning("EraUpgradeButton: Database not ready. Cannot initialize.");
        return;
    }
    const DB_Era* era = EraOfProgress(false);
    if (era == nullptr) {
        Debug::LogWarning("EraUpgradeButton: Current era is null. Cannot initialize.");
        return;
    }
    if (currentEraText) currentEraText->SetText(era->name() + currentEraTextSuffix);
    UpdateEraIcon(era);
    UpdateDotText();
}

void EraUpgradeButton::UpdateEraIcon(const DB_Era* _currentEra) {
    if (!currentEraIcon || _currentEra == nullptr) return;
    const std::vector<DB_Collectibles*> collectibles = _currentEra->Collectibles();
    // The icon is the part sprite of the era's first collectible. If there is none, the current
    // icon stays.
    if (!collectibles.empty() && collectibles.front() && collectibles.front()->CollectiblePartSprite())
        currentEraIcon->SetSprite(collectibles.front()->CollectiblePartSprite());
}

int EraUpgradeButton::CountAffordableUpgrades() const {
    if (!popupUpgrade) return 0;
    int count = 0;
    // The search includes inactive objects, so the rows are found and counted while the popup is
    // closed.
    for (Row* row : popupUpgrade->gameObject()->GetComponentsInChildren<Row>(true))
        if (IsButtonAffordable(row)) ++count;
    return count;
}

void EraUpgradeButton::UpdateDotText() {
    // Without a text field the count is skipped and the dot keeps its state. A count of 0 still
    // writes the text but hides the dot.
    if (!DotText) return;
    const int count = CountAffordableUpgrades();
    DotText->SetText(std::to_string(count));
    if (dotGO) dotGO->SetActive(count > 0);
}

}  // namespace Vexa::Game::UI::Popups::Upgrade
