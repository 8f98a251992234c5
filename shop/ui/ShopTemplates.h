// Copies of the shop's table-named templates (cards, labels, offer buttons and popup contents).
#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace tabledb {
class AssetField;
}
class DB_Shop;
class DB_ShopItem;

namespace Vexa::Game::UI::Screens::Shop {

// The template the row's asset field names, built fresh under parent by its registered builder
// (so every component comes with it), or else copied; null when the row names none.
engine::GameObject* InstantiateRowTemplate(const tabledb::AssetField* field, int rowIndex, engine::Transform* parent);

class UIButtonShopItemBase;
// The item's card from its template, bound to the item; null (nothing made) when the item names
// no template or the template carries no card.
UIButtonShopItemBase* InstantiateShopItemButton(DB_ShopItem* item, engine::Transform* parent);

// A category's layout copied from the named template under parent, named "Layout_" + the
// category's name at scale 1; null when the template is unnamed or cannot be copied.
engine::GameObject* InstantiateCategoryLayout(const std::string& templateName, const DB_Shop* category,
                                              engine::Transform* parent);

}  // namespace Vexa::Game::UI::Screens::Shop
