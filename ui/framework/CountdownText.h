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

    // text = make(), made and set only when `key` changed since the last write (or the text no
    // longer holds it). The key stands for all the text reads: its whole second, and its state
    // where it has more than one (see KeyOf).
    template <typename Make>
    void ShowKeyed(engine::Text* text, std::int64_t key, const Make& make) {
        if (text == nullptr || Holds(text, key)) return;
        Write(text, key, make());
    }

    // The whole second of a duration (rounded towards zero), with a state beside it.
    static std::int64_t KeyOf(const engine::TimeSpan& remaining, int state = 0) {
        return remaining.Ticks() / engine::TimeSpan::TicksPerSecond * 4 + state;
    }

private:
    bool Holds(const engine::Text* text, std::int64_t key) const;
    void Write(engine::Text* text, std::int64_t key, std::string shown);

    const engine::Text* _text = nullptr;
    std::int64_t _second = 0;
    std::string _shown;
};

}  // namespace Vexa::UI::Core::Components
