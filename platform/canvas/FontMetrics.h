// How wide the window's font sets a text, without the window: the same widths headless as drawn.
#pragma once
#include <string_view>

namespace engine::FontMetrics {

// A character's advance in ems.
float Advance(char32_t code);
// The width of one line of UTF-8 characters (no markup, no line breaks) at the size, each
// character followed by the spacing.
float LineWidth(std::string_view utf8, float fontSize, float characterSpacing = 0.f);
// The font's line height (ascent plus descent) in ems.
inline constexpr float kLineHeight = 1.164f;

}  // namespace engine::FontMetrics
