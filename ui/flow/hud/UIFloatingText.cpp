/*
 * Sets the text and any colour first, then hands over to the base element's show.
 */
#include "ui/flow/hud/UIFloatingText.h"

#include "platform/canvas/Text.h"

namespace Vexa::Game::UI::Components::FloatingText {

void UIFloatingText::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete,
                          const std::string& _text, std::optional<glm::vec4> _color) {
    if (textValue) {
        textValue->SetText(_text);
        // With no colour given, the text keeps the one it has, even from an earlier show.
        if (_color) textValue->SetColor(*_color);
    }
    UIElement::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

}  // namespace Vexa::Game::UI::Components::FloatingText
