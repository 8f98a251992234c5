/*
 * Builds the shop page from the shop tables and keeps it current while it is enabled. OnEnable
 * spawns the missing cards and starts a loop whose passes only refresh, show or hide cards that
 * exist. Rows flow from DB_Shop through the offered and unlocked rules into ShopCategorySection
 * entries, and lastSectionAnyOffered runs parallel to that list by index. The tab bar hands a
 * choice to SetTab, which either slides the two panels or jumps; both ways end in
 * SwitchTabInstantly, which puts panels, scroll view and layout in their resting state. The static
 * blocks at the top fill hook slots through which other code reaches the page.
 */
#include "shop/ui/UIShopContentController.h"

#include <algorithm>
#include <cctype>

#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopCategoryPrefab.h"
#include "data/shop/DB_ShopItem.h"
#include "core/LogSystem.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Instantiate.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Application.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/CanvasTweens.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ShopIconCache.h"
#include "shop/ShopScreenHooks.h"
#include "shop/ui/UIScreenOutOfEnergy.h"
#include "shop/ui/ShopTemplates.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UILabelShopCategory.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIRewardedAdChecker.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/framework/widgets/UIPaginationButton.h"

namespace Vexa::Game::UI::Screens::Shop {

namespace {

// The shop's debug options describe this page and show the out-of-energy screen.
VEXA_LINKED_HOOK const bool kShopScreenHooks = [] {
    namespace Hooks = ::Vexa::Game::Components::Shop::Screens;
    // The slots are filled during static initialization, before a page need exist, so each lambda
    // looks up its page or screen when it is called instead of holding a pointer.
    Hooks::DescribeShopPage() = [] { return UIShopContentController::DescribePage(); };
    Hooks::RefreshShopPageSlot() = [](Hooks::PageRefresh what) {
        UIShopContentController* content = UIShopContentController::Find();
        if (content == nullptr) return;
        // Spawning is the wider request: it adds cards for newly unlocked items, while a plain
        // refresh touches only the cards already made.
        if (what == Hooks::PageRefresh::SpawnUnlockedItems) content->EnsureUnlockedItemsSpawned();
        else content->UpdateItems();
    };
    // False tells the caller that there was no screen instance to show.
    Hooks::ShowOutOfEnergy() = [] {
        auto* screen = OutOfEnergy::UIScreenOutOfEnergy::Instance();
        if (screen == nullptr) return false;
        screen->Show(true);
        return true;
    };
    return true;
}();

// The framework's free-diamond pointer finds its card on the shop page through these.
VEXA_LINKED_HOOK const bool kShopHooks = [] {
    ::Vexa::UI::Core::FrameworkHooks::ShopItemObject() = [](std::string_view item,
                                                            bool& shopFound) -> engine::GameObject* {
        // Both "no shop page" and "no such card" return null, so shopFound tells them apart. The
        // lookup can spawn cards, because GetShopItemGameObject does.
        UIShopContentController* shop = UIShopContentController::Find();
        shopFound = shop != nullptr;
        return shop != nullptr ? shop->GetShopItemGameObject(std::string(item)) : nullptr;
    };
    ::Vexa::UI::Core::FrameworkHooks::ShopCardButton() =
        [](engine::GameObject* object, bool& hasCard) -> ::Vexa::UI::Core::Components::Button::UIButton* {
        // hasCard can be true with a null result: the object is a shop card but its button is not
        // set.
        auto* card = object != nullptr ? object->GetComponent<UIButtonShopItemBase>() : nullptr;
        hasCard = card != nullptr;
        return card != nullptr ? card->button.get() : nullptr;
    };
    return true;
}();

// The size test comes first because the three-iterator std::equal reads as many characters from b
// as a has. The casts keep negative char values out of std::tolower, where they are undefined.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A copy of the panel beside it, without its children, inactive. The panel itself when it cannot
// be copied, so the Cards sections still have a place.
engine::Transform* EmptyCopyOf(engine::Transform* panel, const std::string& name) {
    // The copy goes under the same parent and brings the panel's children along, so they are
    // removed before the copy is used.
    engine::GameObject* copy = engine::Instantiate(panel->gameObject(), panel->parent());
    if (copy == nullptr) return panel;
    copy->SetName(name);
    engine::Transform* made = copy->transform();
    // Runs from the last child to the first, so a removal does not move the indexes still to come:
    // three children go as 2, 1, 0.
    for (int i = made->childCount() - 1; i >= 0; --i) engine::DestroyImmediate(made->GetChild(i)->gameObject());
    copy->SetActive(false);
    return made;
}

// Null when the category has no label row or the template cannot be made. The section's label then
// stays empty, and the next EnsureUnlockedItemsSpawned tries again.
engine::GameObject* SpawnLabel(DB_Shop* category, engine::Transform* panel) {
    const DB_ShopCategoryPrefab* row = category->LabelPrefab();
    if (row == nullptr) return nullptr;
    engine::GameObject* label = InstantiateRowTemplate(DB_ShopCategoryPrefab::_Prefab(), row->RowIndex(), panel);
    if (label == nullptr) return nullptr;
    label->SetName("Category_" + category->name());
    if (auto* heading = label->GetComponent<UILabelShopCategory>()) heading->SetCategory(category->name());
    return label;
}

}  // namespace

// The rows the icons come from may be new with every boot of the game.
UIShopContentController::UIShopContentController() { Components::Shop::ShopIconCache::ResetStatics(); }

// Rules.

::eShopTab UIShopContentController::GetTabForCategory(const DB_Shop* category) {
    return category != nullptr ? category->ShopTab() : ::eShopTab::Offers;
}

bool UIShopContentController::IsItemOfferedInShop(const DB_ShopItem* item) { return Components::Shop::IsOffered(item); }

// Both rules decide whether a card is made; once it exists, UpdateItems asks only whether the item
// is offered. An offered item that is still locked gets its card from a later
// EnsureUnlockedItemsSpawned, not from the refresh loop.
bool UIShopContentController::IsItemUnlockedAndOfferedInShop(const DB_ShopItem* item) {
    return IsItemOfferedInShop(item) && UIButtonShopItemBase::IsUnlockedForCurrentProgress(item);
}

std::vector<DB_Shop*> UIShopContentController::GetVisibleShopCategoriesInOrder() {
    return DB_Shop::FindEntities([](DB_Shop* row) { return row->VisibleInShop(); });
}

// Keeps the category's item order, and gives an empty list for a null category.
std::vector<DB_ShopItem*> UIShopContentController::CollectUnlockedOfferedItems(const DB_Shop* category) {
    std::vector<DB_ShopItem*> items;
    if (category == nullptr) return items;
    for (DB_ShopItem* item : category->ShopItem())
        if (IsItemUnlockedAndOfferedInShop(item)) items.push_back(item);
    return items;
}

// The page found is kept in s_protectedInstance, so the scene is searched again only while no live
// instance is held there.
UIShopContentController* UIShopContentController::Find() {
    if (UIShopContentController* live = s_protectedInstance.get()) return live;
    s_protectedInstance = engine::SceneManager::FindFirstObjectByType<UIShopContentController>(true);
    return s_protectedInstance.get();
}

std::vector<std::string> UIShopContentController::DescribeShop() {
    std::vector<std::string> lines;
    for (DB_Shop* category : GetVisibleShopCategoriesInOrder()) {
        for (DB_ShopItem* item : category->ShopItem()) {
            // Locked items are listed here as long as they are offered, whereas the page's own
            // cards exist only for items that were unlocked when they were spawned.
            if (!IsItemOfferedInShop(item)) continue;
            // The same four parts, in the same order, as DescribeItems writes. DescribePage
            // returns either form, so a change to one belongs in both.
            lines.push_back(category->name() + " | " + item->name() + " | " + UIButtonShopItemBase::PriceTextFor(item) +
                            " | " + UIButtonShopItemBase::StateTextFor(item));
        }
    }
    return lines;
}

std::vector<std::string> UIShopContentController::DescribePage() {
    if (const UIShopContentController* page = Find(); page != nullptr && !page->spawnedShopItems.empty())
        return page->DescribeItems();
    return DescribeShop();
}

// Spawning and refreshing.

void UIShopContentController::EnsureUnlockedItemsSpawned() {
    // Leaves before contentInitialized is set, so a later call can still do the setup once the
    // panel is assigned.
    if (!offersPanel) {
        Core::Utilities::LogSystem::LogWarning("UIShopContentController", "Offers panel is not assigned.");
        return;
    }
    // One-time setup. The cards panel must be in place before SnapPanels, which shows one panel
    // and hides the other only when there are two different ones.
    if (!contentInitialized) {
        contentInitialized = true;
        if (!cardsPanel) cardsPanel = EmptyCopyOf(offersPanel.get(), "CardsPanel");
        SnapPanels();
        BindScrollContent();
    }
    bool spawned = false;
    for (DB_Shop* category : GetVisibleShopCategoriesInOrder()) {
        const std::vector<DB_ShopItem*> items = CollectUnlockedOfferedItems(category);
        // A category gets its section only when a first item qualifies, so shopSections is in
        // order of creation. ReorderPanel restores the table's order among the siblings.
        if (items.empty()) continue;
        ShopCategorySection* section = SectionFor(category);
        if (section == nullptr) {
            // push_back may move the whole list, so the pointer is taken afresh from back(), and
            // no section pointer may be held across this step. The flag is added together with the
            // section to keep both lists the same length.
            shopSections.push_back({category->name(), {}, {}, {}, GetTabForCategory(category)});
            lastSectionAnyOffered.push_back(false);
            section = &shopSections.back();
        }
        engine::Transform* panel = PanelOf(section->Tab);
        if (!section->CategoryLabel) section->CategoryLabel = SpawnLabel(category, panel);
        if (!section->LayoutRoot) section->LayoutRoot = SpawnLayout(category, section->Tab, panel);
        // Without a layout object the cards go straight into the tab's panel.
        engine::Transform* layout =
            section->LayoutRoot ? static_cast<engine::Transform*>(section->LayoutRoot.get()) : panel;
        for (DB_ShopItem* item : items) {
            // A card counts as existing by its item's row pointer, and only while its reference is
            // live, so a destroyed card is made again.
            const bool exists = std::any_of(spawnedShopItems.begin(), spawnedShopItems.end(),
                                            [item](const auto& card) { return card && card->ShopItemData() == item; });
            if (exists) continue;
            UIButtonShopItemBase* card = InstantiateShopItemButton(item, layout);
            // Nothing is recorded for such an item, so the next call tries it again and repeats
            // the warning.
            if (card == nullptr) {
                Core::Utilities::LogSystem::LogWarning(
                    "UIShopContentController",
                    "ShopItem '" + item->name() + "' has no Prefab assigned. Skipping UI creation.");
                continue;
            }
            card->transform()->SetLocalScale(glm::vec3(1.f));
            // Each card is held in two lists: the flat one drives refreshing and lookup, and the
            // section's own one drives its visibility and the cards' order.
            spawnedShopItems.emplace_back(card);
            section->Items.emplace_back(card);
            spawned = true;
        }
    }
    if (spawned) {
        ReorderPanel(offersPanel.get());
        // When the panel could not be copied, both references name the same panel, and one pass is
        // enough.
        if (cardsPanel.get() != offersPanel.get()) ReorderPanel(cardsPanel.get());
        UpdateItems();
        // With the flags already current, the UpdateEmptySections after it finds no change and
        // only sets labels and layouts active or inactive. The rebuild that follows is needed in
        // any case, because new cards take up room.
        SyncSectionFlags();
        UpdateEmptySections();
        RebuildLayoutImmediate();
    } else {
        SyncSectionFlags();
        UpdateEmptySections();
    }
}

engine::Transform* UIShopContentController::PanelOf(::eShopTab tab) const {
    return tab == ::eShopTab::Cards ? cardsPanel.get() : offersPanel.get();
}

// Starts from the tab's list template, and the category's layout type may replace it; types not
// named in the switch keep the list. Null when the template cannot be made or its root is not a
// RectTransform.
engine::RectTransform* UIShopContentController::SpawnLayout(const DB_Shop* category, ::eShopTab tab,
                                                            engine::Transform* panel) const {
    const std::string& list = tab == ::eShopTab::Cards ? cardsListLayoutPrefab : offersListLayoutPrefab;
    const std::string* name = &list;
    switch (category->LayoutType()) {
        case ::eShopLayoutType::Grid2X: name = &gridLayout2XPrefab; break;
        case ::eShopLayoutType::Grid3X: name = &gridLayout3XPrefab; break;
        case ::eShopLayoutType::Horizontal:
            // Without a horizontal template the error is logged and the tab's list template stays
            // in use, so the section still gets a layout.
            if (!horizontalListLayoutPrefab.empty()) {
                name = &horizontalListLayoutPrefab;
            } else {
                Core::Utilities::LogSystem::LogError("UIShopContentController",
                                                     "Horizontal list layout prefab is not assigned.");
            }
            break;
        default: break;
    }
    engine::GameObject* object = InstantiateCategoryLayout(*name, category, panel);
    if (object == nullptr) return nullptr;
    return dynamic_cast<engine::RectTransform*>(object->transform());
}

// Matches by category name, not by row pointer. The result points into shopSections and is valid
// only until a section is added.
const UIShopContentController::ShopCategorySection* UIShopContentController::SectionFor(const DB_Shop* category) const {
    if (category == nullptr) return nullptr;
    for (const ShopCategorySection& section : shopSections)
        if (section.CategoryName == category->name()) return &section;
    return nullptr;
}

// Labels and layouts first, in category order; the cards inside follow their items' order.
void UIShopContentController::ReorderPanel(engine::Transform* panel) {
    if (panel == nullptr) return;
    int index = 0;
    for (DB_Shop* category : GetVisibleShopCategoriesInOrder()) {
        const ShopCategorySection* section = SectionFor(category);
        if (section == nullptr) continue;
        engine::GameObject* label = section->CategoryLabel.get();
        engine::RectTransform* layout = section->LayoutRoot.get();
        // Sections lacking a label or layout, sections whose category has since changed its tab,
        // and those that live in the other panel are left where they are and take no index.
        if (label == nullptr || layout == nullptr || GetTabForCategory(category) != section->Tab ||
            label->transform()->parent() != panel)
            continue;
        // A label and its layout take two neighbouring places: the first section gets 0 and 1, the
        // second 2 and 3.
        label->transform()->SetSiblingIndex(index);
        layout->SetSiblingIndex(index + 1);
        index += 2;
        // Counts only the cards found, so an item without a card leaves no gap: with the second of
        // three items missing, the cards get 0 and 1.
        int child = 0;
        for (DB_ShopItem* item : category->ShopItem())
            for (const auto& ref : section->Items)
                if (ref && ref->ShopItemData() == item) ref->transform()->SetSiblingIndex(child++);
    }
}

void UIShopContentController::UpdateItems() {
    bool changed = false;
    for (const auto& ref : spawnedShopItems) {
        UIButtonShopItemBase* card = ref.get();
        if (card == nullptr || card->ShopItemData() == nullptr) continue;
        card->UpdateUI();
        const bool offered = IsItemOfferedInShop(card->ShopItemData());
        // Compared before SetActive, which would hide the difference. activeSelf is the card's own
        // flag, so a card on the hidden tab's panel does not count as changed.
        changed = changed || card->gameObject()->activeSelf() != offered;
        card->gameObject()->SetActive(offered);
    }
    UpdateEmptySections();
    // A card that came or went moves the cards after it.
    if (changed) RebuildLayoutImmediate();
}

namespace {

// Asks the items' rules and not the cards' active flags, so the answer does not depend on
// UpdateItems having run first. A section without cards gives false.
bool AnyOffered(const UIShopContentController::ShopCategorySection& section) {
    return std::any_of(section.Items.begin(), section.Items.end(), [](const auto& ref) {
        return ref && ref->ShopItemData() != nullptr &&
               UIShopContentController::IsItemOfferedInShop(ref->ShopItemData());
    });
}

}  // namespace

// Records the present state without touching objects or layout, so a following UpdateEmptySections
// sees nothing new.
void UIShopContentController::SyncSectionFlags() {
    for (std::size_t i = 0; i < shopSections.size(); ++i) {
        if (lastSectionAnyOffered.size() <= i) lastSectionAnyOffered.push_back(false);
        lastSectionAnyOffered[i] = AnyOffered(shopSections[i]);
    }
}

void UIShopContentController::UpdateEmptySections() {
    bool changed = false;
    for (std::size_t i = 0; i < shopSections.size(); ++i) {
        ShopCategorySection& section = shopSections[i];
        const bool anyOffered = AnyOffered(section);
        if (lastSectionAnyOffered.size() <= i) lastSectionAnyOffered.push_back(false);
        // One rebuild covers every section that changed. If the flags were {true, false} and both
        // sections now offer something, changed becomes true at the second one and the layout is
        // rebuilt once after the loop.
        changed = changed || lastSectionAnyOffered[i] != anyOffered;
        lastSectionAnyOffered[i] = anyOffered;
        if (engine::GameObject* label = section.CategoryLabel.get()) label->SetActive(anyOffered);
        if (engine::RectTransform* layout = section.LayoutRoot.get()) layout->gameObject()->SetActive(anyOffered);
    }
    if (changed) RebuildLayoutImmediate();
}

void UIShopContentController::RebuildLayoutImmediate() {
    // Counts only when both references name the same panel: the first pass makes it 1 and goes on,
    // the second makes it 2 and is skipped. With two panels it stays 0.
    int visits = 0;
    for (engine::Transform* panel : {offersPanel.get(), cardsPanel.get()}) {
        auto* rect = dynamic_cast<engine::RectTransform*>(panel);
        // A panel serving both tabs is rebuilt once.
        if (rect == nullptr || (panel == cardsPanel.get() && panel == offersPanel.get() && ++visits > 1)) continue;
        // The sections' layouts come before the panel that holds them, because the panel is
        // arranged from their sizes.
        for (const ShopCategorySection& section : shopSections)
            if (engine::RectTransform* layout = section.LayoutRoot.get(); layout != nullptr && layout->IsChildOf(panel))
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupVertical;
        // The group measures in both directions before it places anything, since the Set calls use
        // what the Calculate calls worked out.
        if (auto* group = panel->gameObject()->GetComponent<UILayoutGroupVertical>()) {
            group->CalculateLayoutInputHorizontal();
            group->CalculateLayoutInputVertical();
            group->SetLayoutHorizontal();
            group->SetLayoutVertical();
        }
    }
}

void UIShopContentController::DORebuildLayout() {
    // The controller is passed to the coroutine as a parameter, not captured. Parameters are
    // copied into the coroutine's frame, whereas captures belong to the lambda object, which is
    // gone once this statement ends.
    engine::Ref<UIShopContentController> self(this);
    [](engine::Ref<UIShopContentController> controller) -> tasks::Task<> {
        co_await tasks::Yield(tasks::ePlayerLoopTiming::EndOfFrame);
        // Looked up again after the wait, because the controller may be gone by the end of the
        // frame.
        if (UIShopContentController* c = controller.get()) c->RebuildLayoutImmediate();
    }(self)
                                                               .Forget();
}

void UIShopContentController::ResetContentContainerPosition() {
    auto* rect = dynamic_cast<engine::RectTransform*>(PanelOf(currentTab));
    if (rect == nullptr) return;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, 0.f});
    // A panel shorter than the view already rests at the top, where the scroll view's range is empty.
    engine::ScrollRect* scroll = scrollRect.get();
    // Only a panel taller than the view is scrolled: with a view of 1600, a panel of 2400 is set
    // to 1, the top, and one of 1200 is left alone.
    if (scroll != nullptr && scroll->viewport() != nullptr && rect->rect().height > scroll->viewport()->rect().height)
        scroll->SetVerticalNormalizedPosition(1.f);
}

// Makes the current tab's panel the one that scrolls, so it must run after currentTab changes.
void UIShopContentController::BindScrollContent() {
    engine::ScrollRect* scroll = scrollRect.get();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(PanelOf(currentTab)); scroll != nullptr && rect != nullptr)
        scroll->SetContent(rect);
}

// Spawns first, so an item unlocked since the last call is found too. The card may be inactive, as
// its shown state is not checked; null means that no live card bears the name.
engine::GameObject* UIShopContentController::GetShopItemGameObject(const std::string& shopItemName) {
    EnsureUnlockedItemsSpawned();
    for (const auto& ref : spawnedShopItems)
        if (UIButtonShopItemBase* card = ref.get();
            card && card->ShopItemData() && SameNameIgnoringCase(card->ShopItemData()->name(), shopItemName))
            return card->gameObject();
    return nullptr;
}

void UIShopContentController::SnapPanels() {
    // A shared panel must stay out of the switching below. On the Offers tab its first entry would
    // turn it on and its second, as Cards, would turn it off again, leaving the page blank.
    const bool separate = offersPanel && cardsPanel && offersPanel.get() != cardsPanel.get();
    for (const auto& [panel, tab] :
         {std::pair{offersPanel.get(), ::eShopTab::Offers}, std::pair{cardsPanel.get(), ::eShopTab::Cards}}) {
        auto* rect = dynamic_cast<engine::RectTransform*>(panel);
        if (rect == nullptr) continue;
        rect->SetAnchoredPosition({0.f, rect->anchoredPosition().y});
        if (separate) rect->gameObject()->SetActive(tab == currentTab);
    }
}

void UIShopContentController::KillSlideTweens() {
    if (offersSlideTween) offersSlideTween->Kill(false);
    if (cardsSlideTween) cardsSlideTween->Kill(false);
    offersSlideTween.reset();
    cardsSlideTween.reset();
}

// The resting state of a tab change. The tweens end first, or they would move the panels again
// after SnapPanels, and currentTab is set before the steps below because they choose their panel
// by it.
void UIShopContentController::SwitchTabInstantly(::eShopTab tab) {
    KillSlideTweens();
    currentTab = tab;
    isTabTransitioning = false;
    SnapPanels();
    UpdateEmptySections();
    ResetContentContainerPosition();
    BindScrollContent();
    // Undoes the disabling that SetTab does for the length of a slide.
    if (engine::ScrollRect* scroll = scrollRect.get()) scroll->SetEnabled(true);
    DORebuildLayout();
}

void UIShopContentController::SetTab(::eShopTab tab, bool animate) {
    // During a slide currentTab already names the target, so asking for that tab again changes
    // nothing.
    if (tab == currentTab) return;
    auto* incoming = dynamic_cast<engine::RectTransform*>((tab == ::eShopTab::Cards ? cardsPanel : offersPanel).get());
    auto* outgoing = dynamic_cast<engine::RectTransform*>((tab == ::eShopTab::Cards ? offersPanel : cardsPanel).get());
    // A slide needs a running application and two different panels. A request for the other tab in
    // the middle of a slide also lands here and jumps straight to its end.
    if (!animate || !engine::Application::isPlaying() || isTabTransitioning || incoming == nullptr ||
        outgoing == nullptr || incoming == outgoing)
        return SwitchTabInstantly(tab);
    isTabTransitioning = true;
    KillSlideTweens();
    currentTab = tab;
    const auto* offers = dynamic_cast<const engine::RectTransform*>(offersPanel.get());
    const engine::RectTransform* viewport = scrollRect ? scrollRect->viewport() : nullptr;
    // The slide distance is the view's width, else the offers panel's width, and 1080 when neither
    // has a positive one.
    float width = 1080.f;
    if (viewport != nullptr && viewport->rect().width > 0.f) width = viewport->rect().width;
    else if (offers != nullptr && offers->rect().width > 0.f) width = offers->rect().width;
    // With a width of 1080 and Cards chosen, the old panel moves from 0 to -1080 while the new one
    // starts at 1080 and ends at 0. Going back to Offers swaps the signs.
    const float outgoingEndX = tab == ::eShopTab::Cards ? -width : width;
    UpdateEmptySections();
    incoming->gameObject()->SetActive(true);
    outgoing->gameObject()->SetActive(true);
    incoming->SetAnchoredPosition({-outgoingEndX, incoming->anchoredPosition().y});
    outgoing->SetAnchoredPosition({0.f, outgoing->anchoredPosition().y});
    // The scroll view is stopped and switched off so that it does not move its content during the
    // slide. SwitchTabInstantly turns it on again.
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
    engine::Ref<UIShopContentController> self(this);
    // The incoming panel's tween is kept here whichever tab it belongs to, and the outgoing one's
    // in cardsSlideTween. KillSlideTweens ends both, so the names do not matter to it.
    offersSlideTween = tween::DOAnchorPosX(incoming, 0.f, tabTransitionDuration)
                           .SetEase(tween::Ease::OutCubic)
                           .SetUpdate(true)
                           .OnComplete([self] {
                               // Only this tween has a completion step, since both run for the
                               // same time. The flag is clear if something else has already ended
                               // the slide.
                               if (UIShopContentController* c = self.get(); c != nullptr && c->isTabTransitioning) {
                                   // Drops the finished tween before SwitchTabInstantly, whose
                                   // KillSlideTweens would otherwise kill the tween from inside
                                   // its own callback.
                                   c->offersSlideTween.reset();
                                   c->SwitchTabInstantly(c->currentTab);
                               }
                           });
    cardsSlideTween = tween::DOAnchorPosX(outgoing, outgoingEndX, tabTransitionDuration)
                          .SetEase(tween::Ease::OutCubic)
                          .SetUpdate(true);
}

UIShopTabController* UIShopTabController::Find() {
    return engine::SceneManager::FindFirstObjectByType<UIShopTabController>(true);
}

void UIShopTabController::SelectTab(::eShopTab tab, bool withFeedbacks, bool animate) {
    UIShopContentController* content = contentController.get();
    // Leaves before currentTab and the buttons change, so the bar cannot show a tab that the
    // content did not take.
    if (content != nullptr && content->IsTabTransitioning()) return;
    currentTab = tab;
    using State = Vexa::UI::Core::Components::Pagination::UIPaginationButton::eButtonState;
    for (const auto& [button, own] :
         {std::pair{btnOffers.get(), ::eShopTab::Offers}, std::pair{btnCards.get(), ::eShopTab::Cards}}) {
        if (button == nullptr) continue;
        if (!button->IsVisible()) button->Show(false);
        button->ChangeState(own == tab ? State::Current : State::Other, withFeedbacks);
    }
    // The content follows last and is optional: without it the buttons still change state.
    if (content != nullptr) content->SetTab(tab, animate);
}

void UIShopTabController::OnClickOffers() {
    if (const UIShopContentController* content = contentController.get();
        content == nullptr || !content->IsTabTransitioning())
        SelectTab(::eShopTab::Offers, true, true);
}

void UIShopTabController::OnClickCards() {
    if (const UIShopContentController* content = contentController.get();
        content == nullptr || !content->IsTabTransitioning())
        SelectTab(::eShopTab::Cards, true, true);
}

void UIShopTabController::OnEnable() {
    // Guards against subscribing twice, which would make one press count as two.
    if (!listening) {
        if (auto* b = btnOffers.get())
            offersSubscription = b->ClickedEvent().SubscribeScoped([this] { OnClickOffers(); });
        if (auto* b = btnCards.get()) cardsSubscription = b->ClickedEvent().SubscribeScoped([this] { OnClickCards(); });
        listening = true;
    }
    // Shows the remembered tab again when the bar comes back, without feedbacks or a slide.
    SelectTab(currentTab, false, false);
}

void UIShopTabController::OnDisable() {
    if (!listening) return;
    // The handlers hold a plain this pointer, so they are let go here and subscribed again by the
    // next OnEnable.
    offersSubscription.Reset();
    cardsSubscription.Reset();
    listening = false;
}

std::vector<std::string> UIShopContentController::DescribeItems() const {
    std::vector<std::string> lines;
    for (const ShopCategorySection& section : shopSections) {
        for (const auto& ref : section.Items) {
            const UIButtonShopItemBase* card = ref.get();
            if (card == nullptr || card->ShopItemData() == nullptr) continue;
            // Uses the card's own flag, so cards on the tab that is not shown keep their state
            // text and do not read "Hidden". The ad note below needs the checker to be active in
            // the whole hierarchy.
            const bool shown = card->gameObject()->activeSelf();
            std::string state = shown ? card->StateText() : std::string("Hidden");
            if (const auto* checker = card->adChecker.get();
                shown && checker != nullptr && checker->gameObject()->activeInHierarchy() && checker->IsVisible())
                state += " (waiting for an ad)";
            lines.push_back(section.CategoryName + " | " + card->ShopItemData()->name() + " | " + card->PriceText() +
                            " | " + state);
        }
    }
    return lines;
}

// The refresh loop: every 500 ms while the page is up.

void UIShopContentController::OnEnable() {
    SingletonComponent::OnEnable();
    // Ends a loop left from an earlier enable before the new source replaces its token, so two
    // loops do not run side by side.
    if (cts) cts->Cancel();
    cts.emplace();
    EnsureUnlockedItemsSpawned();
    DORefreshLoop(cts->Token()).Forget();
}

void UIShopContentController::OnDisable() {
    // Completes a slide cut short by the page closing, so the page does not come back with its
    // panels halfway and its scroll view off.
    if (isTabTransitioning) SwitchTabInstantly(currentTab);
    KillSlideTweens();
    if (cts) {
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
}

tasks::Task<> UIShopContentController::DORefreshLoop(tasks::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            // Waits before its first refresh, as OnEnable has just spawned the cards. Unscaled
            // time keeps the loop running while game time is stopped. Cancelling during the wait
            // throws, and the catch below makes that a normal end.
            co_await tasks::Delay(500, tasks::DelayType::UnscaledDeltaTime, tasks::ePlayerLoopTiming::Update, token);
            UpdateItems();
        }
    } catch (const tasks::OperationCanceled&) {}
}

}  // namespace Vexa::Game::UI::Screens::Shop
