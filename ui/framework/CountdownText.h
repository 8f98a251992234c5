// A countdown written into a text: the duration text of the remaining time, formatted and set only
// when the whole second it shows changes (or the text no longer holds what was written).
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/TimeSpan.h"

namespace engine {
class Text;
}

namespace Vexa::UI::Core::Components {

class CountdownText {
public:
    // text = GetPrettyTime(remaining); nothing when text is null.
    void Show(engine::Text* text, const engine::TimeSpan& remaining);

private:
    const engine::Text* _text = nullptr;
    std::int64_t _second = 0;
    std::string _shown;
};

}  // namespace Vexa::UI::Core::Components
