/*
 * Switches a bonus button's badge between a price, an ad icon and no price text. Text and icon may
 * each be null and are handled separately.
 */
#include "ui/flow/bonuses/BonusPriceBadge.h"

#include <string>

#include "data/core/DB_Currency.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Bonuses {

void HideBonusPrice(engine::Text* text) {
    // Touches only the text; the icon keeps its state.
    if (text) text->gameObject()->SetActive(false);
}

void ShowBonusPrice(engine::Image* icon, engine::Text* text, std::int32_t price, DB_Currency* currency) {
    if (text) {
        text->SetText(std::to_string(price));
        text->gameObject()->SetActive(true);
    }
    if (icon) {
        // Without a currency or icon the previous sprite stays, and the image is still shown.
        if (currency != nullptr && currency->DefaultIcon() != nullptr) icon->SetSprite(currency->DefaultIcon());
        icon->gameObject()->SetActive(true);
    }
}

void ShowBonusAdIcon(engine::Image* icon, engine::Text* text) {
    HideBonusPrice(text);
    if (icon) {
        if (DB_Currency* ad = DB_Currency::E_AdWatch(); ad != nullptr && ad->DefaultIcon() != nullptr)
            icon->SetSprite(ad->DefaultIcon());
        icon->gameObject()->SetActive(true);
    }
}

}  // namespace Vexa::Game::UI::Bonuses
