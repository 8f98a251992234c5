// A text label. With rich text on, tags in angle brackets are markup, not characters:
// <color=#RRGGBB[AA]> or <color=name> ... </color> colour their span, other tags are dropped.
// Characters are UTF-8 code points of the text without its markup.
//
// Preferred size: the width of the longest line ('\n' breaks lines) as the window's font sets
// it (FontMetrics), each character followed by the character spacing; a line is font size x 1.2
// plus the line spacing, the height is the line count times the line height; an empty text
// measures 0 x 0.
//
// Best fit: with it on, a text whose longest line is wider than its rect is set smaller, at the
// largest size that fits, but never below the smallest size given; the font size stays the
// largest it is set in.
//
// Wrapping: with it on, a line wider than the rect breaks at its last space that fits (a word
// wider than the rect stands on its own line).
//
// Animated text: a character is visible when it is not hidden, its index is at least the first
// visible character, and it is among the first maxVisibleCharacters from there.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/canvas/Graphic.h"
#include "platform/canvas/Layout.h"
#include "platform/engine/Cloneable.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Cloneable<Text, Graphic>, public ILayoutElement {
public:
    bool operator==(const Text&) const = default;
    struct ColorRun {
        std::string text;  // UTF-8, without markup
        glm::vec4 color;   // the tag's colour, or the text colour outside tags
    };

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    bool richText() const { return _richText; }
    void SetRichText(bool value);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);  // non-positive sizes are refused with an error
    float characterSpacing() const { return _characterSpacing; }
    void SetCharacterSpacing(float v);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float v);
    float wordSpacing() const { return _wordSpacing; }
    void SetWordSpacing(float v);
    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) {
        if (a == _alignment) return;
        _alignment = a;
        NoteLookChange();
    }
    bool bestFit() const { return _bestFit; }
    float bestFitMinSize() const { return _bestFitMinSize; }
    void SetBestFit(bool on, float minSize = 0.f);
    bool wrap() const { return _wrap; }
    void SetWrap(bool on);

    // The lines as drawn: the text's own lines, each broken to the rect's width when wrapping.
    std::vector<std::string> shownLines() const;
    int shownLineCount() const;  // shownLines().size(), without the copy

    // The size the text is drawn in: the font size, or the best fit's size for its rect.
    float shownFontSize() const;
    // The longest line's width at the shown size.
    float shownWidth() const;
    // The longest line's width at a size.
    float WidthAt(float fontSize) const;

    // The text without markup, and its colour spans in order.
    const std::string& parsedText() const;
    std::vector<ColorRun> GetColorRuns() const;
    int characterCount() const;

    // Animated-text operations.
    void SetTextHidden(std::string text);               // sets the text with every character hidden
    void SetCharacterVisible(int index, bool visible);  // out-of-range indices are ignored
    bool IsCharacterVisible(int index) const;
    int firstVisibleCharacter() const { return _firstVisible; }
    void SetFirstVisibleCharacter(int index) { _firstVisible = std::max(0, index); }
    int maxVisibleCharacters() const { return _maxVisible; }
    void SetMaxVisibleCharacters(int count) { _maxVisible = std::max(0, count); }
    int visibleCharacterCount() const;
    std::string visibleText() const;  // the visible characters, in order

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    void Parse() const;
    // The lines and the size the text is shown at, kept until the parsed text, a setting they
    // read or the rect's width changes.
    struct Shape {
        bool valid = false;
        std::uint64_t parse = 0;  // the stamp of the parse read
        const void* rect = nullptr;
        float room = 0, fontSize = 0, spacing = 0, bestFitMinSize = 0;
        bool wrap = false, bestFit = false;
        std::vector<std::string> lines;
        float size = 0, width = 0;  // the shown font size, the widest line at that size
        bool operator==(const Shape&) const = default;
    };
    const Shape& Shaped() const;
    std::vector<std::string> LinesIn(float room) const;
    float WidthOf(const std::vector<std::string>& lines, float fontSize) const;

    std::string _text;
    bool _richText = true;
    float _fontSize = 36.f;
    float _characterSpacing = 0;
    float _lineSpacing = 0;
    float _wordSpacing = 0;
    TextAlignment _alignment = TextAlignment::UpperLeft;
    bool _bestFit = false;
    bool _wrap = false;
    float _bestFitMinSize = 0;
    int _firstVisible = 0;
    int _maxVisible = std::numeric_limits<int>::max();
    std::vector<bool> _hidden;  // per character; empty means none hidden

    mutable Transient<bool> _parsed{false};
    mutable Transient<std::uint64_t> _parseStamp{0};  // changes with each parse
    mutable Transient<Shape> _shape;
    mutable Transient<std::string> _parsedText;
    mutable Transient<std::vector<std::string>> _characters;  // one code point each
    mutable Transient<std::vector<ColorRun>> _runs;
    mutable Transient<std::vector<bool>> _runTagged;  // false: the run takes the text colour
};

}  // namespace engine
