/*
 * Creates shop UI objects from templates named in table data and places them under a given parent.
 * For a card, the item leads to its prefab row, the row to a new object, and the card component on
 * that object is then bound to the item. A failed step gives null, so callers must check the
 * result.
 */
#include "shop/ui/ShopTemplates.h"

#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopItemPrefab.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/tabledb/Fields.h"
#include "shop/ui/UIButtonShopItem.h"

namespace Vexa::Game::UI::Screens::Shop {

engine::GameObject* InstantiateRowTemplate(const tabledb::AssetField* field, int rowIndex, engine::Transform* parent) {
    if (field == nullptr || rowIndex < 0) return nullptr;
    const std::string& path = field->Path(rowIndex);
    if (path.empty()) return nullptr;
    // A registered path wins, and the asset itself is fetched only when no builder is registered
    // for it.
    if (engine::Prefabs::IsRegistered(path)) return engine::Instantiate(std::string_view(path), parent);
    auto* original = static_cast<engine::GameObject*>(field->Get(rowIndex));
    return original != nullptr ? engine::Instantiate(original, parent) : nullptr;
}

UIButtonShopItemBase* InstantiateShopItemButton(DB_ShopItem* item, engine::Transform* parent) {
    const DB_ShopItemPrefab* row = item != nullptr ? item->Prefab() : nullptr;
    if (row == nullptr) return nullptr;
    engine::GameObject* object = InstantiateRowTemplate(DB_ShopItemPrefab::_Prefab(), row->RowIndex(), parent);
    if (object == nullptr) return nullptr;
    auto* card = object->GetComponent<UIButtonShopItemBase>();
    if (card == nullptr) {
        // The object already sits under parent by now, so returning without destroying it would
        // leave a stray entry in the layout.
        engine::Destroy(object);
        return nullptr;
    }
    // An object named "Card" for the item "Energy Free" becomes "Card_Energy Free".
    object->SetName(object->name() + "_" + item->name());
    card->SetItemData(item);
    return card;
}

engine::GameObject* InstantiateCategoryLayout(const std::string& templateName, const DB_Shop* category,
                                              engine::Transform* parent) {
    if (templateName.empty()) return nullptr;
    engine::GameObject* object = engine::Instantiate(templateName, parent);
    if (object == nullptr) return nullptr;
    object->SetName("Layout_" + category->name());
    object->transform()->SetLocalScale(glm::vec3(1.f));
    return object;
}

}  // namespace Vexa::Game::UI::Screens::Shop
