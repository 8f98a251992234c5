#include "ui/framework/CountdownText.h"

#include "core/TimeExtensions.h"
#include "platform/canvas/Text.h"

namespace Vexa::UI::Core::Components {

void CountdownText::Show(engine::Text* text, const engine::TimeSpan& remaining) {
    if (text == nullptr) return;
    // The duration text reads hours, minutes and seconds only, all of them from the whole seconds
    // (rounded towards zero).
    const std::int64_t second = remaining.Ticks() / engine::TimeSpan::TicksPerSecond;
    if (text == _text && second == _second && text->text() == _shown) return;
    _shown = Vexa::Core::Utilities::TimeExtensions::GetPrettyTime(remaining);
    _text = text;
    _second = second;
    text->SetText(_shown);
}

}  // namespace Vexa::UI::Core::Components
