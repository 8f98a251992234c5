/*
 * Runs the hero page as a loop: a tap asks the hero manager for a change, and a redraw then reads
 * everything back from it. Manager events lead to the same RefreshAll, so changes made elsewhere
 * show up too while the page is subscribed. The page's main state of its own is the selected hero,
 * which decides what the detail panel shows and what the perks, equip and action buttons work on.
 * Cards and node rows are pooled: they are created when the lists grow, and hidden, not destroyed,
 * when they shrink.
 */
#include "ui/pages/heroes/UIPageHero.h"

#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/skills/DB_Hero.h"
#include "events/common/LiveOpsHooks.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/heroes/UIHeroSkillsPopup.h"
#include "ui/pages/heroes/UIHeroWidgets.h"
#include "ui/pages/stages/UIPopupSettings.h"
// Last: it declares Vexa::Game::UI, which the headers above would then find for "UI".
#include "ui/flow/screens/UIScreenMain.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero {

namespace {

// A cost's currency picture, shown with its amount; hidden without one.
void ShowCurrency(engine::Image* icon, DB_Currency* currency) {
    if (icon == nullptr) return;
    engine::Sprite* sprite = currency != nullptr ? currency->DefaultIcon() : nullptr;
    // Without a sprite the old picture stays assigned, but the object is switched off below, so it
    // cannot show beside the wrong cost.
    if (sprite != nullptr) icon->SetSprite(sprite);
    icon->gameObject()->SetActive(sprite != nullptr);
}

}  // namespace

using Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;
using Vexa::Game::Managers::HeroManager;
using Vexa::UI::Core::Components::Pagination::UIPagination;

namespace {

constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kLockedPortrait{0.35f, 0.35f, 0.4f, 1.f};

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void UIPageHero::Awake() {
    UIPaginationPage::Awake();
    // The buttons are wired once here and released in OnDestroy, while the manager events follow
    // enable and disable. The handlers read selectedHero when they run, so a new selection needs
    // no rewiring.
    WireClick(btnPerks, perksId, [this] { OnPerksClicked(); });
    WireClick(btnEquip, equipId, [this] { OnEquipClicked(); });
    WireClick(btnAction, actionId, [this] { OnActionClicked(); });
}

void UIPageHero::OnDestroy() {
    perksId.Reset();
    equipId.Reset();
    actionId.Reset();
}

void UIPageHero::OnEnable() {
    UIPaginationPage::OnEnable();
    Subscribe();
}

void UIPageHero::OnDisable() {
    UIPaginationPage::OnDisable();
    // A disabled page stops reacting to the manager. Show redraws everything, which covers what
    // changed in the meantime.
    Unsubscribe();
}

void UIPageHero::Subscribe() {
    // The flag makes repeated calls harmless; both OnEnable and RefreshAll come through here.
    if (subscribed) return;
    subscribed = true;
    HeroManager* heroes = HeroManager::GetOrCreate();
    loadoutSub = heroes->ActionLoadoutChanged.SubscribeScoped([this] { RefreshAll(); });
    // The hero that changed is ignored on purpose: one unlock or upgrade can alter other cards and
    // the panel as well, so everything is redrawn.
    unlockedSub = heroes->ActionHeroUnlocked.SubscribeScoped([this](DB_Hero*) { RefreshAll(); });
    progressSub = heroes->ActionHeroProgressChanged.SubscribeScoped([this](DB_Hero*) { RefreshAll(); });
}

void UIPageHero::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    loadoutSub.Reset();
    unlockedSub.Reset();
    progressSub.Reset();
}

void UIPageHero::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    UIPaginationPage::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    // Runs after the base class has been given the callbacks, so the content is up to date
    // whatever state the page was last left in.
    RefreshAll();
}

void UIPageHero::RefreshAll() {
    // Makes sure the page is listening even when a refresh comes before OnEnable; it returns at
    // once if it already is.
    Subscribe();
    HeroManager* heroes = HeroManager::GetOrCreate();
    const bool unlocked = heroes->IsHeroSystemUnlocked();
    SetShown(unlockedContent, unlocked);
    SetShown(lockedContent, !unlocked);
    // While the system is locked only the requirement text is filled in. Roster, slots and panel
    // keep their old content inside the hidden group.
    if (!unlocked) {
        SetText(txtLockedRequirement, SkillProgressUnlock::GetUnlockDescriptionForEra(heroes->GetSystemUnlockEra()));
        return;
    }
    // The default is chosen only while nothing is selected, so a refresh never moves the player's
    // selection: first the hero in slot 0, or else the hero with order 0.
    if (!selectedHero)
        selectedHero = heroes->GetEquippedHero(0) ? heroes->GetEquippedHero(0) : heroes->GetHeroByOrder(0);
    RefreshRoster();
    RefreshSlots();
    RefreshSelectedHero();
    // A panel that has no hero bound is skipped; one that has is redrawn along with the page, so a
    // change made here reaches its cards.
    if (skillsPopup && skillsPopup->BoundHero()) skillsPopup->Refresh();
}

void UIPageHero::Select(DB_Hero* _hero) {
    if (!_hero) return;
    selectedHero = _hero;
    // Only the detail panel depends on the selection, so roster and slots are left as they are.
    RefreshSelectedHero();
}

void UIPageHero::RefreshRoster() {
    if (!rosterContainer || !cardPrefab) return;
    const std::vector<DB_Hero*> roster = HeroManager::GetOrCreate()->GetRoster();
    while (spawnedCards.size() < roster.size()) spawnedCards.push_back(cardPrefab(rosterContainer));
    // Walks the whole pool, not just the roster. With 5 cards and 3 heroes, cards 0 to 2 are set
    // up and 3 and 4 are hidden; with 8 heroes, 3 more cards were created above. A null from the
    // template stays in the list, which lets that loop end, and is skipped here.
    for (std::size_t i = 0; i < spawnedCards.size(); ++i) {
        if (!spawnedCards[i]) continue;
        if (i < roster.size())
            spawnedCards[i]->Setup(roster[i], [this](UIHeroCardFrame* card) { Select(card->BoundHero()); });
        else spawnedCards[i]->gameObject()->SetActive(false);
    }
}

void UIPageHero::RefreshSlots() {
    for (UIHeroSlotWidget* slot : slotWidgets) {
        if (!slot) continue;
        slot->SetClickHandler([this](UIHeroSlotWidget* s) { OnSlotClicked(s); });
        slot->Refresh();
    }
}

void UIPageHero::RefreshSelectedHero() {
    if (!selectedHero) return;
    HeroManager* heroes = HeroManager::GetOrCreate();
    const bool owned = heroes->IsUnlocked(selectedHero);
    if (imgPortrait) {
        // The panel prefers the full portrait and falls back to the card sprite; with neither, the
        // image is disabled.
        const engine::Sprite* sprite = selectedHero->Portrait() ? selectedHero->Portrait() : selectedHero->CardSprite();
        imgPortrait->SetSprite(sprite);
        imgPortrait->SetEnabled(sprite != nullptr);
        imgPortrait->SetColor(owned ? kWhite : kLockedPortrait);
    }
    SetText(txtHeroName, selectedHero->DisplayNameKey());
    SetText(txtLevel, owned ? "Level " + std::to_string(heroes->GetHeroLevel(selectedHero)) : "Locked");
    SetText(txtAbilityTag, selectedHero->AbilityTagKey());
    SetShown(txtAbilityTag, !selectedHero->AbilityTagKey().empty());

    if (btnPerks) btnPerks->SetInteractable(true);
    if (btnEquip) {
        const bool canEquip = owned && !heroes->IsEquipped(selectedHero);
        btnEquip->SetInteractable(canEquip);
        DB_Hero* first = heroes->GetEquippedHero(0);
        // When the selected hero cannot be equipped, the label names the hero in slot 0 instead,
        // or reads Empty if nobody is there.
        SetText(txtEquipLabel, canEquip ? "Equip" : (first ? first->DisplayNameKey() : "Empty"));
    }
    if (btnAction) {
        if (owned) {
            DB_HeroUpgradeNode* next = heroes->GetNextNode(selectedHero);
            SetText(txtActionLabel, next ? "Upgrade" : "Maxed");
            // A maxed hero has no next node, so both the cost and its currency picture are hidden.
            SetShown(txtActionCost, next != nullptr);
            if (next) SetText(txtActionCost, LongExtensions::GetPrettyValue(next->CostUpgradeCurrency()));
            ShowCurrency(imgActionCurrency, next != nullptr ? DB_Currency::E_HeroUpgrade() : nullptr);
            btnAction->SetInteractable(heroes->CanPurchaseNextNode(selectedHero));
        } else {
            const bool previous = heroes->IsPreviousHeroUnlocked(selectedHero);
            SetText(txtActionLabel, previous ? "Unlock" : "Locked");
            // A price appears only when this hero is the next to unlock and is not free. A hero
            // further back reads Locked and shows no cost.
            const bool priced = previous && !selectedHero->IsFree();
            SetShown(txtActionCost, priced);
            if (priced) SetText(txtActionCost, LongExtensions::GetPrettyValue(selectedHero->UnlockGoldCost()));
            ShowCurrency(imgActionCurrency, priced ? DB_Currency::E_Gold() : nullptr);
            btnAction->SetInteractable(heroes->CanUnlockHero(selectedHero));
        }
    }
    if (!nodeContainer || !nodeRowPrefab) return;
    const std::vector<DB_HeroUpgradeNode*> nodes = heroes->GetNodes(selectedHero);
    // Fetched again because the one above exists only for an owned hero, while the node list is
    // drawn for locked heroes too. If it is null, no row is marked as next.
    DB_HeroUpgradeNode* next = heroes->GetNextNode(selectedHero);
    while (spawnedRows.size() < nodes.size()) spawnedRows.push_back(nodeRowPrefab(nodeContainer));
    for (std::size_t i = 0; i < spawnedRows.size(); ++i) {
        if (!spawnedRows[i]) continue;
        if (i < nodes.size())
            spawnedRows[i]->Setup(nodes[i], heroes->IsNodeCompleted(selectedHero, nodes[i]), nodes[i] == next);
        else spawnedRows[i]->gameObject()->SetActive(false);
    }
}

// Taps.

void UIPageHero::OnSlotClicked(UIHeroSlotWidget* _slot) {
    HeroManager* heroes = HeroManager::GetOrCreate();
    // Taps on a locked slot do nothing; a tap on an unlocked one empties it.
    if (!_slot || !heroes->IsSlotUnlocked(_slot->SlotIndex())) return;
    heroes->UnequipSlot(_slot->SlotIndex());
    RefreshAll();
}

void UIPageHero::OnPerksClicked() {
    if (skillsPopup && selectedHero) skillsPopup->Open(selectedHero);
}

void UIPageHero::OnEquipClicked() {
    // The manager decides whether there is a free slot; a refused request changes nothing and
    // needs no redraw.
    if (HeroManager::GetOrCreate()->TryEquipToFreeSlot(selectedHero)) RefreshAll();
}

void UIPageHero::OnActionClicked() {
    HeroManager* heroes = HeroManager::GetOrCreate();
    // One button does both jobs, and the same ownership test that chose its label in
    // RefreshSelectedHero chooses the action here.
    const bool done = heroes->IsUnlocked(selectedHero) ? heroes->TryPurchaseNextNode(selectedHero)
                                                       : heroes->TryUnlockHero(selectedHero);
    if (done) RefreshAll();
}

void UIPageHero::OnclickButtonSettings() {
    if (auto* popup = Vexa::Game::UI::Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

void UIPageHero::OnClickBtnGiantHunt() {
    // The hook can be empty, in which case the tap does nothing.
    if (LiveOps::LiveOpsHooks::OpenGiantHuntFromPage)
        LiveOps::LiveOpsHooks::OpenGiantHuntFromPage(gameObject(), GetPageIndex());
}

int UIPageHero::GetPageIndex() const {
    const UIPagination* pagination = gameObject()->GetComponentInParent<UIPagination>();
    if (!pagination) return 0;
    for (int i = 0; i < pagination->PageCount(); ++i)
        if (pagination->GetPage(i) == this) return i;
    // Also the answer when no pagination is found above this object, so 0 does not prove that this
    // is the first page.
    return 0;
}

bool UIPageHero::IsActivePage() const {
    const auto* main = Vexa::Game::UI::Screens::Main::UIScreenMain::Instance();
    const UIPagination* pagination = gameObject()->GetComponentInParent<UIPagination>();
    // The main screen only has to exist; which page is current is decided by the pagination that
    // contains this one.
    return main && pagination && pagination->CurrentPage() == this;
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero
