/*
 * Turns a label's string into characters, colour runs and measured lines, on demand. Setters store
 * a value and the text setters also mark the parse stale; a later reader runs Parse, which strips
 * markup, and, for lines and sizes, Shaped, which breaks lines and picks the drawn size. Both keep
 * their results in mutable fields, so const readers can fill them. Character visibility is a
 * separate layer over the parsed characters: hiding one changes neither the lines nor the measured
 * size.
 */
#include "platform/canvas/Text.h"

#include <algorithm>

#include <fmt/format.h>
#include <cctype>
#include <string>
#include <unordered_map>

#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LoopCast.h"

namespace engine {
namespace {

// Reads the length from the lead byte's top bits: 0xC3 shifted right by 5 is 0x6, so two bytes.
// The bytes that follow are not checked.
int CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // stray continuation byte: one character, as written
}

// Accepts a known name or #RRGGBB[AA], in any letter case and with optional quotes. On failure out
// is left untouched and the caller shows the tag as text.
bool ParseColor(std::string value, glm::vec4& out) {
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.erase(0, 1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.pop_back();
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const std::unordered_map<std::string, glm::vec4> named = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},      {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
    };
    if (auto it = named.find(value); it != named.end()) {
        out = it->second;
        return true;
    }
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    for (std::size_t i = 1; i < value.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
    // The digit check above must come first, since std::stoi throws on text it cannot read. For
    // #ff8000 the channels are 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1.
    auto channel = [&](int i) { return float(std::stoi(value.substr(1 + 2 * i, 2), nullptr, 16)) / 255.f; };
    out = glm::vec4(channel(0), channel(1), channel(2), value.size() == 9 ? channel(3) : 1.f);
    return true;
}

}  // namespace

void Text::SetText(std::string text) {
    // The same text still goes through when there are hidden flags, because setting a text also
    // reveals it.
    if (text == _text && _hidden.empty()) return;
    _text = std::move(text);
    _hidden.clear();
    _parsed = false;
    SetLayoutDirty();
}

void Text::SetRichText(bool value) {
    if (value == _richText) return;
    _richText = value;
    _parsed = false;
    SetLayoutDirty();
}

void Text::SetFontSize(float size) {
    // The negated test refuses NaN as well.
    if (!(size > 0)) {
        Debug::LogError(fmt::format("Text.SetFontSize: the size must be positive; the text keeps size {}", _fontSize),
                        this);
        return;
    }
    _fontSize = size;
    SetLayoutDirty();
}

void Text::SetCharacterSpacing(float v) {
    _characterSpacing = v;
    SetLayoutDirty();
}

void Text::SetLineSpacing(float v) {
    _lineSpacing = v;
    SetLayoutDirty();
}

void Text::SetWordSpacing(float v) {
    _wordSpacing = v;
    SetLayoutDirty();
}

void Text::Parse() const {
    if (_parsed) return;
    _parsed = true;
    static std::uint64_t s_parses = 0;
    // The counter is shared by all labels, so a stamp stands for one parse. Shaped compares it to
    // learn whether its lines came from the current parsed text.
    _parseStamp = ++s_parses;
    _parsedText.clear();
    _characters.clear();
    _runs.clear();
    _runTagged.clear();
    std::vector<glm::vec4> colorStack;
    auto append = [&](const std::string& chunk) {
        const bool tagged = !colorStack.empty();
        // A new run starts when text passes into or out of a tag, or when the tag's colour
        // changes. "a<color=red>b</color>c" gives three runs, while dropped tags such as <b> do
        // not split one.
        if (_runs.empty() || _runTagged.back() != tagged || (tagged && _runs.back().color != colorStack.back())) {
            // White is a placeholder for untagged runs; GetColorRuns puts the label's colour in
            // its place.
            _runs.push_back({"", tagged ? colorStack.back() : glm::vec4(1.f)});
            _runTagged.push_back(tagged);
        }
        _runs.back().text += chunk;
        _parsedText += chunk;
    };
    for (std::size_t i = 0; i < _text.size();) {
        if (_richText && _text[i] == '<') {
            const std::size_t close = _text.find('>', i);
            // A "<" with no ">" after it falls through and is kept as an ordinary character.
            if (close != std::string::npos) {
                const std::string tag = _text.substr(i + 1, close - i - 1);
                bool markup = true;
                if (tag.rfind("color=", 0) == 0) {
                    glm::vec4 c;
                    // An unknown colour leaves the tag in the text. Only its "<" is taken below,
                    // and the rest follows as ordinary characters.
                    if (ParseColor(tag.substr(6), c)) colorStack.push_back(c);
                    else markup = false;
                } else if (tag == "/color") {
                    // A closing tag without an opening one is dropped without effect.
                    if (!colorStack.empty()) colorStack.pop_back();
                } else if (tag.empty() || tag.find(' ') == 0) {
                    markup = false;  // "< " or "<>" is text
                }
                if (markup) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A sequence cut off by the end of the text becomes a shorter last character instead of
        // running past the end.
        const int n = std::min<int>(CodePointLength(static_cast<unsigned char>(_text[i])), int(_text.size() - i));
        const std::string ch = _text.substr(i, n);
        _characters.push_back(ch);
        append(ch);
        i += n;
    }
}

const std::string& Text::parsedText() const {
    Parse();
    return _parsedText;
}

std::vector<Text::ColorRun> Text::GetColorRuns() const {
    Parse();
    std::vector<ColorRun> runs = _runs;
    // The label's colour is filled in at each call, so changing it needs no new parse.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!_runTagged[i]) runs[i].color = color();
    return runs;
}

int Text::characterCount() const {
    Parse();
    return int(_characters.size());
}

void Text::SetTextHidden(std::string text) {
    _text = std::move(text);
    _parsed = false;
    SetLayoutDirty();
    // Counting parses the new text, so _parsed has to be cleared before this line or the flags
    // would be sized for the old one.
    _hidden.assign(std::size_t(characterCount()), true);
}

void Text::SetCharacterVisible(int index, bool visible) {
    if (index < 0 || index >= characterCount()) return;
    if (_hidden.empty()) {
        // No flags means nothing is hidden, so showing a character needs no work; the first hide
        // creates the flags.
        if (visible) return;
        _hidden.assign(std::size_t(characterCount()), false);
    }
    _hidden[std::size_t(index)] = !visible;
}

bool Text::IsCharacterVisible(int index) const {
    if (index < 0 || index >= characterCount() || index < _firstVisible) return false;
    // Compares a difference because _firstVisible + _maxVisible would overflow an int at the
    // default maximum. A first index of 3 and a maximum of 2 let through 3 and 4.
    if (std::int64_t(index) - _firstVisible >= _maxVisible) return false;
    return _hidden.empty() || !_hidden[std::size_t(index)];
}

int Text::visibleCharacterCount() const {
    int count = 0;
    for (int i = 0; i < characterCount(); ++i) count += IsCharacterVisible(i) ? 1 : 0;
    return count;
}

std::string Text::visibleText() const {
    std::string shown;
    for (int i = 0; i < characterCount(); ++i)
        if (IsCharacterVisible(i)) shown += _characters[std::size_t(i)];
    return shown;
}

// Measures the lines as currently broken; they are not wrapped again for the given size.
float Text::WidthAt(float fontSize) const { return WidthOf(Shaped().lines, fontSize); }

void Text::SetWrap(bool on) {
    _wrap = on;
    SetLayoutDirty();
}

// Splits at '\n' and then, for a positive room, at spaces. Widths are taken at the full font size,
// even when best fit later draws the lines smaller.
std::vector<std::string> Text::LinesIn(float room) const {
    const std::string& shown = parsedText();
    std::vector<std::string> lines;
    // The "<=" yields a last empty line after a trailing '\n', and one empty line for an empty
    // text.
    for (std::size_t at = 0; at <= shown.size();) {
        std::size_t end = shown.find('\n', at);
        if (end == std::string::npos) end = shown.size();
        std::string line = shown.substr(at, end - at);
        at = end + 1;
        // Break at the last space that leaves the head within the room.
        while (room > 0 && FontMetrics::LineWidth(line, _fontSize, _characterSpacing) > room) {
            // If five equally wide characters fit, "ab cd ef" has spaces at 2 and 5. Both heads
            // fit, so the cut is 5 and the lines are "ab cd" and "ef"; the space at the cut is
            // dropped.
            std::size_t cut = std::string::npos;
            for (std::size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', space + 1)) {
                if (FontMetrics::LineWidth(std::string_view(line).substr(0, space), _fontSize, _characterSpacing) >
                    room)
                    break;
                cut = space;
            }
            if (cut == std::string::npos) cut = line.find(' ');  // a word too long: on its own
            // A remainder without spaces cannot be broken, so it stays whole and wider than the
            // room. Stopping here also keeps the loop from running forever.
            if (cut == std::string::npos || cut == 0) break;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut + 1);
        }
        lines.push_back(line);
    }
    return lines;
}

float Text::WidthOf(const std::vector<std::string>& lines, float fontSize) const {
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, FontMetrics::LineWidth(line, fontSize, _characterSpacing));
    return std::max(0.f, widest);
}

// Returns the cached shape while its inputs are unchanged. A setting that LinesIn, WidthOf or the
// fitting below comes to read must join both the comparison and the copies, or stale lines are
// returned. The reference points at the cache, which the next reshaping overwrites.
const Text::Shape& Text::Shaped() const {
    Parse();
    // The rect is looked up just for wrapping or best fit, so for other labels a change of width
    // does not force a new shape.
    const auto* rect = _wrap || _bestFit ? LoopCast<RectTransform>(transform()) : nullptr;
    const float width = rect != nullptr ? rect->rect().width : 0.f;
    Shape& shape = _shape;
    if (shape.valid && shape.parse == _parseStamp && shape.rect == rect && shape.room == width &&
        shape.fontSize == _fontSize && shape.spacing == _characterSpacing && shape.wrap == _wrap &&
        shape.bestFit == _bestFit && shape.bestFitMinSize == _bestFitMinSize)
        return shape;
    shape.valid = true;
    shape.parse = _parseStamp;
    shape.rect = rect;
    shape.room = width;
    shape.fontSize = _fontSize;
    shape.spacing = _characterSpacing;
    shape.wrap = _wrap;
    shape.bestFit = _bestFit;
    shape.bestFitMinSize = _bestFitMinSize;
    // A room of 0 turns wrapping off, which also covers a label without a rect.
    shape.lines = LinesIn(_wrap && rect != nullptr ? width : 0.f);
    shape.size = _fontSize;
    if (_bestFit && rect != nullptr) {
        const float room = width;
        const float full = WidthOf(shape.lines, _fontSize);
        if (!(full <= room || full <= 0)) {
            // Width grows with the size, but for the spacing, which stays: solve for the size that fits.
            const float spacing = WidthOf(shape.lines, 0.f);
            // At size 40 with a full width of 220, of which 20 is spacing, each unit of size adds
            // 5. A room of 120 then fits size (120 - 20) / 5 = 20.
            const float perSize = (full - spacing) / _fontSize;
            const float fits = perSize > 0 ? (room - spacing) / perSize : _fontSize;
            // The inner min keeps the clamp's bounds in order when the smallest size exceeds the
            // font size. If the smallest size wins, the text still overruns the rect.
            shape.size = std::clamp(fits, std::min(_bestFitMinSize, _fontSize), _fontSize);
        }
    }
    shape.width = WidthOf(shape.lines, shape.size);
    return shape;
}

std::vector<std::string> Text::shownLines() const { return Shaped().lines; }

int Text::shownLineCount() const { return int(Shaped().lines.size()); }

void Text::SetBestFit(bool on, float minSize) {
    _bestFit = on;
    _bestFitMinSize = std::max(0.f, minSize);
    SetLayoutDirty();
}

float Text::shownFontSize() const { return Shaped().size; }

float Text::shownWidth() const { return Shaped().width; }

// Uses the font size and not the best fit's, so the width asked of the layout is not reduced by
// the shrinking.
float Text::preferredWidth() const { return WidthAt(_fontSize); }

float Text::preferredHeight() const {
    Parse();
    // An empty text still has one line in its shape, so without this test it would ask for one
    // line's height. A text made of markup alone also measures 0.
    if (_characters.empty()) return 0;
    const int lines = int(shownLines().size());
    // Two lines at size 36 with a line spacing of 4 give 2 * (43.2 + 4) = 94.4. A strongly
    // negative spacing stops at 0.
    return std::max(0.f, float(lines) * (_fontSize * 1.2f + _lineSpacing));
}

}  // namespace engine
