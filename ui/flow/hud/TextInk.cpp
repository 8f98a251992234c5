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

}  // namespace Vexa::Game::UI
