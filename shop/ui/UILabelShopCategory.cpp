/*
 * Keeps the category name for later reads and writes it to the heading when a text is assigned.
 */
#include "shop/ui/UILabelShopCategory.h"

#include "platform/canvas/Text.h"

namespace Vexa::Game::UI::Screens::Shop {

void UILabelShopCategory::SetCategory(const std::string& _category) {
    category = _category;
    if (engine::Text* text = txtCategory.get()) text->SetText(_category);
}

}  // namespace Vexa::Game::UI::Screens::Shop
