// The tap-play bonus buttons' price badge: hidden while the bonus is off, the price and its
// currency's icon while only a paid claim is left, the ad icon otherwise.
#pragma once
#include <cstdint>

class DB_Currency;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Bonuses {

void HideBonusPrice(engine::Text* text);
void ShowBonusPrice(engine::Image* icon, engine::Text* text, std::int32_t price, DB_Currency* currency);
void ShowBonusAdIcon(engine::Image* icon, engine::Text* text);

}  // namespace Vexa::Game::UI::Bonuses
