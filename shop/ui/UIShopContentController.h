// The shop page's content: one section per visible shop category, in table order, each a label
// and the cards of the category's items that are offered and unlocked. Cards are made once and
// then only refreshed, shown or hidden.
#pragma once
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include "core/SingletonComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "data/shop/eShopTab.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"

class DB_Shop;
class DB_ShopItem;

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Pagination {
class UIPaginationButton;
}

namespace Vexa::Game::UI::Screens::Shop {

class UIButtonShopItemBase;

class UIShopContentController final : public Vexa::Core::Utilities::SingletonComponent<UIShopContentController> {
public:
    struct ShopCategorySection {
        std::string CategoryName;
        engine::Ref<engine::GameObject> CategoryLabel;
        engine::Ref<engine::RectTransform> LayoutRoot;  // the section's cards, laid out by its type
        std::vector<engine::Ref<UIButtonShopItemBase>> Items;
        ::eShopTab Tab = ::eShopTab::Offers;
    };

    UIShopContentController();

    // The page's controller, also while the page is hidden; none without a shop page.
    static UIShopContentController* Find();
    // One line per offered item of the visible categories, in table order, as the cards show them.
    static std::vector<std::string> DescribeShop();
    // The page's own cards as they show now once the page has made them, else DescribeShop.
    static std::vector<std::string> DescribePage();

    void EnsureUnlockedItemsSpawned();
    void UpdateItems();
    engine::GameObject* GetShopItemGameObject(const std::string& shopItemName);
    // Switches the shown tab; animated, the panels slide sideways (towards Cards to the left).
    void SetTab(::eShopTab tab, bool animate = false);
    ::eShopTab CurrentTab() const { return currentTab; }
    bool IsTabTransitioning() const { return isTabTransitioning; }
    const std::vector<engine::Ref<UIButtonShopItemBase>>& SpawnedShopItems() const { return spawnedShopItems; }
    const std::vector<ShopCategorySection>& Sections() const { return shopSections; }
    // The section made for the category (one a name), or none yet.
    const ShopCategorySection* SectionFor(const DB_Shop* category) const;
    ShopCategorySection* SectionFor(const DB_Shop* category) {
        return const_cast<ShopCategorySection*>(std::as_const(*this).SectionFor(category));
    }

    static ::eShopTab GetTabForCategory(const DB_Shop* category);
    static bool IsItemOfferedInShop(const DB_ShopItem* item);
    static bool IsItemUnlockedAndOfferedInShop(const DB_ShopItem* item);
    static std::vector<DB_Shop*> GetVisibleShopCategoriesInOrder();
    static std::vector<DB_ShopItem*> CollectUnlockedOfferedItems(const DB_Shop* category);

    // One line per card in table order: category, item, price and state.
    std::vector<std::string> DescribeItems() const;

    engine::ScrollRect* ScrollRect() const { return scrollRect.get(); }
    // Lays out every section, then the panels, at once; the deferred form waits for the frame's end.
    void RebuildLayoutImmediate();
    void DORebuildLayout();
    // The current panel back at the top of the scroll view.
    void ResetContentContainerPosition();

    engine::Ref<engine::Transform> offersPanel, cardsPanel;
    // The sections' layout templates, by the category's layout type (lists by tab).
    std::string gridLayout3XPrefab, gridLayout2XPrefab, offersListLayoutPrefab, cardsListLayoutPrefab,
        horizontalListLayoutPrefab;
    engine::Ref<engine::ScrollRect> scrollRect;
    float tabTransitionDuration = 0.28f;  // seconds of the slide

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    tasks::Task<> DORefreshLoop(tasks::CancellationToken token);
    void UpdateEmptySections();
    void SyncSectionFlags();
    void ReorderPanel(engine::Transform* panel);
    engine::RectTransform* SpawnLayout(const DB_Shop* category, ::eShopTab tab, engine::Transform* panel) const;
    engine::Transform* PanelOf(::eShopTab tab) const;
    void BindScrollContent();
    void SwitchTabInstantly(::eShopTab tab);
    void SnapPanels();
    void KillSlideTweens();

    std::vector<ShopCategorySection> shopSections;
    std::vector<engine::Ref<UIButtonShopItemBase>> spawnedShopItems;
    std::vector<bool> lastSectionAnyOffered;
    ::eShopTab currentTab = ::eShopTab::Offers;
    bool isTabTransitioning = false;
    bool contentInitialized = false;
    std::optional<tween::Tween> offersSlideTween, cardsSlideTween;
    std::optional<tasks::CancellationTokenSource> cts;
};

// The shop page's tab bar: its Offers and Cards buttons show which tab is current, and a press on
// the other slides to it; presses during a slide are ignored.
class UIShopTabController final : public engine::Behaviour {
public:
    static UIShopTabController* Find();
    void SelectTab(::eShopTab tab, bool withFeedbacks, bool animate);
    void OnClickOffers();
    void OnClickCards();
    ::eShopTab CurrentTab() const { return currentTab; }

    engine::Ref<UIShopContentController> contentController;
    engine::Ref<Vexa::UI::Core::Components::Pagination::UIPaginationButton> btnOffers, btnCards;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ::eShopTab currentTab = ::eShopTab::Offers;
    engine::ScopedSubscription offersSubscription, cardsSubscription;
    bool listening = false;
};

}  // namespace Vexa::Game::UI::Screens::Shop
