#include "shop/ui/UIShopContentController.h"

#include <algorithm>
#include <cctype>

#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopCategoryPrefab.h"
#include "data/shop/DB_ShopItem.h"
#include "core/LogSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/tasks/FrameAwaitables.h"
#include "shop/ShopPurchasePhaseHelper.h"
#include "shop/ShopIconCache.h"
#include "shop/ui/ShopTemplates.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UILabelShopCategory.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIRewardedAdChecker.h"

namespace Vexa::Game::UI::Screens::Shop {

namespace {

// The panel's grid: three cards a row under each category label, from the top down.
constexpr float kTop = 1560.f;
constexpr float kLabelStep = 56.f;
constexpr float kRowStep = 112.f;
constexpr int kColumns = 3;
constexpr float kColumnWidth = 350.f;
constexpr float kLeft = 190.f;

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

engine::GameObject* SpawnLabel(DB_Shop* category, engine::Transform* panel) {
    const DB_ShopCategoryPrefab* row = category->LabelPrefab();
    if (row == nullptr) return nullptr;
    engine::GameObject* label = InstantiateRowTemplate(DB_ShopCategoryPrefab::_Prefab(), row->RowIndex(), panel);
    if (label == nullptr) return nullptr;
    label->SetName("Category_" + category->name());
    if (auto* heading = label->GetComponent<UILabelShopCategory>()) heading->SetCategory(category->name());
    return label;
}

void Place(engine::GameObject* object, glm::vec2 centre) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(object->transform())) rect->SetAnchoredPosition(centre);
}

}  // namespace

// The rows the icons come from may be new with every boot of the game.
UIShopContentController::UIShopContentController() { Components::Shop::ShopIconCache::Clear(); }

// Rules.

::eShopTab UIShopContentController::GetTabForCategory(const DB_Shop* category) {
    return category != nullptr ? category->ShopTab() : ::eShopTab::Offers;
}

bool UIShopContentController::IsItemOfferedInShop(const DB_ShopItem* item) { return Components::Shop::IsOffered(item); }

bool UIShopContentController::IsItemUnlockedAndOfferedInShop(const DB_ShopItem* item) {
    return IsItemOfferedInShop(item) && UIButtonShopItemBase::IsUnlockedForCurrentProgress(item);
}

std::vector<DB_Shop*> UIShopContentController::GetVisibleShopCategoriesInOrder() {
    return DB_Shop::FindEntities([](DB_Shop* row) { return row->VisibleInShop(); });
}

std::vector<DB_ShopItem*> UIShopContentController::CollectUnlockedOfferedItems(const DB_Shop* category) {
    std::vector<DB_ShopItem*> items;
    if (category == nullptr) return items;
    for (DB_ShopItem* item : category->ShopItem())
        if (IsItemUnlockedAndOfferedInShop(item)) items.push_back(item);
    return items;
}

UIShopContentController* UIShopContentController::Find() {
    if (UIShopContentController* live = s_protectedInstance.get()) return live;
    s_protectedInstance = engine::SceneManager::FindFirstObjectByType<UIShopContentController>(true);
    return s_protectedInstance.get();
}

std::vector<std::string> UIShopContentController::DescribeShop() {
    std::vector<std::string> lines;
    for (DB_Shop* category : GetVisibleShopCategoriesInOrder()) {
        for (DB_ShopItem* item : category->ShopItem()) {
            if (!IsItemOfferedInShop(item)) continue;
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
    if (!offersPanel) return;
    if (!cardsPanel) cardsPanel = offersPanel;
    bool spawned = false;
    for (DB_Shop* category : GetVisibleShopCategoriesInOrder()) {
        const std::vector<DB_ShopItem*> items = CollectUnlockedOfferedItems(category);
        if (items.empty()) continue;
        auto section = std::find_if(shopSections.begin(), shopSections.end(),
                                    [&](const ShopCategorySection& s) { return s.CategoryName == category->name(); });
        if (section == shopSections.end()) {
            shopSections.push_back({category->name(), {}, {}, GetTabForCategory(category)});
            section = std::prev(shopSections.end());
        }
        engine::Transform* panel = section->Tab == ::eShopTab::Cards ? cardsPanel.get() : offersPanel.get();
        if (!section->CategoryLabel) section->CategoryLabel = SpawnLabel(category, panel);
        for (DB_ShopItem* item : items) {
            const bool exists = std::any_of(spawnedShopItems.begin(), spawnedShopItems.end(), [item](const auto& card) {
                return card && card->ShopItemData() == item;
            });
            if (exists) continue;
            UIButtonShopItemBase* card = InstantiateShopItemButton(item, panel);
            if (card == nullptr) {
                Core::Utilities::LogSystem::LogWarning("UIShopContentController", "ShopItem '" + item->name() +
                                                       "' has no Prefab assigned. Skipping UI creation.");
                continue;
            }
            spawnedShopItems.emplace_back(card);
            section->Items.emplace_back(card);
            spawned = true;
        }
    }
    if (spawned) UpdateItems();
}

void UIShopContentController::UpdateItems() {
    for (const auto& ref : spawnedShopItems) {
        UIButtonShopItemBase* card = ref.get();
        if (card == nullptr || card->ShopItemData() == nullptr) continue;
        card->UpdateUI();
        card->gameObject()->SetActive(IsItemOfferedInShop(card->ShopItemData()));
    }
    UpdateEmptySections();
    Layout();
}

void UIShopContentController::UpdateEmptySections() {
    for (ShopCategorySection& section : shopSections) {
        const bool anyOffered = std::any_of(section.Items.begin(), section.Items.end(), [](const auto& ref) {
            return ref && ref->ShopItemData() != nullptr && IsItemOfferedInShop(ref->ShopItemData());
        });
        if (engine::GameObject* label = section.CategoryLabel.get()) label->SetActive(anyOffered);
    }
}

void UIShopContentController::Layout() {
    for (const ::eShopTab tab : {::eShopTab::Offers, ::eShopTab::Cards}) {
        float y = kTop;
        for (ShopCategorySection& section : shopSections) {
            if (section.Tab != tab) continue;
            engine::GameObject* label = section.CategoryLabel.get();
            if (label != nullptr && !label->activeSelf()) continue;
            if (label != nullptr) Place(label, {540.f, y});
            y -= kLabelStep;
            int column = 0;
            for (const auto& ref : section.Items) {
                UIButtonShopItemBase* card = ref.get();
                if (card == nullptr || !card->gameObject()->activeSelf()) continue;
                if (column == kColumns) {
                    column = 0;
                    y -= kRowStep;
                }
                Place(card->gameObject(), {kLeft + kColumnWidth * static_cast<float>(column), y});
                ++column;
            }
            y -= kRowStep;
        }
    }
}

engine::GameObject* UIShopContentController::GetShopItemGameObject(const std::string& shopItemName) {
    EnsureUnlockedItemsSpawned();
    for (const auto& ref : spawnedShopItems)
        if (UIButtonShopItemBase* card = ref.get(); card && card->ShopItemData() &&
                                                     SameNameIgnoringCase(card->ShopItemData()->name(), shopItemName))
            return card->gameObject();
    return nullptr;
}

void UIShopContentController::SetTab(::eShopTab tab) {
    if (tab == currentTab) return;
    currentTab = tab;
    if (offersPanel && cardsPanel && offersPanel.get() != cardsPanel.get()) {
        offersPanel->gameObject()->SetActive(tab == ::eShopTab::Offers);
        cardsPanel->gameObject()->SetActive(tab == ::eShopTab::Cards);
    }
}

std::vector<std::string> UIShopContentController::DescribeItems() const {
    std::vector<std::string> lines;
    for (const ShopCategorySection& section : shopSections) {
        for (const auto& ref : section.Items) {
            const UIButtonShopItemBase* card = ref.get();
            if (card == nullptr || card->ShopItemData() == nullptr) continue;
            const bool shown = card->gameObject()->activeSelf();
            std::string state = shown ? card->StateText() : std::string("Hidden");
            if (const auto* checker = card->adChecker.get(); shown && checker != nullptr &&
                                                              checker->gameObject()->activeInHierarchy() && checker->IsVisible())
                state += " (waiting for an ad)";
            lines.push_back(section.CategoryName + " | " + card->ShopItemData()->name() + " | " + card->PriceText() + " | " + state);
        }
    }
    return lines;
}

// The refresh loop: every 500 ms while the page is up.

void UIShopContentController::OnEnable() {
    SingletonComponent::OnEnable();
    if (cts) cts->Cancel();
    cts.emplace();
    EnsureUnlockedItemsSpawned();
    DORefreshLoop(cts->Token()).Forget();
}

void UIShopContentController::OnDisable() {
    if (cts) {
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
}

tasks::Task<> UIShopContentController::DORefreshLoop(tasks::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            co_await tasks::Delay(500, tasks::DelayType::UnscaledDeltaTime, tasks::ePlayerLoopTiming::Update, token);
            UpdateItems();
        }
    } catch (const tasks::OperationCanceled&) {
    }
}

}  // namespace Vexa::Game::UI::Screens::Shop
