// The shop's layouts (ShopScreens.cpp): its managers, the shop page and the shop's popups.
#pragma once

namespace engine {
class Transform;
}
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

}  // namespace content::screens
