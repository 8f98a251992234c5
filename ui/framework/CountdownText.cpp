#include "ui/framework/CountdownText.h"

#include "core/TimeExtensions.h"
#include "platform/canvas/Text.h"

namespace Vexa::UI::Core::Components {

void CountdownText::Show(engine::Text* text, const engine::TimeSpan& remaining) {
    if (text == nullptr) return;
    // The duration text reads hours, minutes and seconds only, all of them from the whole seconds
    // (rounded towards zero).
    const std::int64_t second = remaining.Ticks() / engine::TimeSpan::TicksPerSecond;
    if (Holds(text, second)) return;
    Write(text, second, Vexa::Core::Utilities::TimeExtensions::GetPrettyTime(remaining));
}

bool CountdownText::Holds(const engine::Text* text, std::int64_t key) const {
    return text == _text && key == _second && text->text() == _shown;
}

void CountdownText::Write(engine::Text* text, std::int64_t key, std::string shown) {
    _shown = std::move(shown);
    _text = text;
    _second = key;
    text->SetText(_shown);
}

}  // namespace Vexa::UI::Core::Components
