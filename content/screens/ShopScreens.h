// The shop's layouts: its managers, the shop page and the shop's popups (ShopScreens.cpp), the
// chest popups (ShopChestPopups.cpp).
#pragma once
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine
namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {
class UIPageShop;
}

namespace content::screens {

// The shop, reward and timed-offer managers, placed in the level scene beside the wallet.
void AddShopManagers();
// The shop page's content, and on the stages page the timed-offer and offer hub buttons.
void BuildShopPage(Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop* page, engine::Transform* container,
                   engine::Transform* stagesContainer);
// The shop's popups, the purchase overlay and the offer popup scheduler bound to them.
void BuildShopScreens(engine::Transform* canvas);
// The chest reveal, its summary and the drop chances, with their templates.
void BuildChestPopups(engine::Transform* canvas);

// A vertical scroll view of rows: the content ("name") across the masked viewport's top, growing
// down with the rows it stacks.
struct ScrollList {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};
ScrollList VerticalScrollList(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                              float spacing);

}  // namespace content::screens
