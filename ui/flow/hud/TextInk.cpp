#include "ui/flow/hud/TextInk.h"

#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/Text.h"

namespace Vexa::Game::UI {

TextMeasure MeasureText(const engine::Text& text) {
    return {text.shownWidth(), float(text.shownLineCount()) * text.shownFontSize(), static_cast<int>(text.alignment())};
}

ScreenBox TextInk(const engine::Text& text, const ScreenBox& box, float perUnit) {
    return TextInk(MeasureText(text), box, perUnit);
}

ScreenBox TextInk(const TextMeasure& text, const ScreenBox& box, float perUnit) {
    const float width = text.width * perUnit;
    const float height = text.lines * perUnit * engine::FontMetrics::kLineHeight;
    const int align = text.align;
    const int column = align % 3, row = align / 3;
    const float left = column == 0   ? box.low.x
                       : column == 1 ? (box.low.x + box.high.x - width) * 0.5f
                                     : box.high.x - width;
    const float top = row == 0 ? box.high.y : row == 1 ? (box.low.y + box.high.y + height) * 0.5f : box.low.y + height;
    ScreenBox ink;
    ink.Add({left, top - height});
    ink.Add({left + width, top});
    return ink;
}

}  // namespace Vexa::Game::UI
