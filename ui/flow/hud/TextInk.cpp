/*
 * Measures a live text so that the header's inline TextInk can place its letters.
 */
#include "ui/flow/hud/TextInk.h"

#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/Text.h"

namespace Vexa::Game::UI {

TextMeasure MeasureText(const engine::Text& text) {
    // The alignment value counts row by row, three columns each: 5 gives column 2, row 1.
    const int align = static_cast<int>(text.alignment());
    return {text.shownWidth(), float(text.shownLineCount()) * text.shownFontSize(), align % 3, align / 3};
}

ScreenBox TextInk(const engine::Text& text, const ScreenBox& box, float perUnit) {
    return TextInk(MeasureText(text), box, perUnit);
}

}  // namespace Vexa::Game::UI
