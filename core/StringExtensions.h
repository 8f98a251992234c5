// Text to flag, lists to one line of text, and UTF-8 texts cut to a number of characters.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa::Core::Utilities {

class StringExtensions {
public:
    // True exactly for "True" (case-sensitive: "true" is false).
    static bool StringToBool(std::string_view _value) { return _value == "True"; }
    // The items in order with "; " between them, for log lines that list them.
    static std::string JoinItems(const std::vector<std::string>& _items) {
        std::string text;
        for (const std::string& item : _items) text += (text.empty() ? "" : "; ") + item;
        return text;
    }
    // The first max characters of a UTF-8 text; the cut falls before a character, never inside it.
    static std::string FirstCharacters(std::string_view _text, std::size_t _max) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < _text.size(); ++i) {
            if (IsContinuationByte(_text[i])) continue;
            if (count++ == _max) return std::string(_text.substr(0, i));
        }
        return std::string(_text);
    }
    // The last max characters of a UTF-8 text, from a character's first byte.
    static std::string LastCharacters(std::string_view _text, std::size_t _max) {
        if (_max == 0) return {};
        std::size_t count = 0;
        for (std::size_t i = _text.size(); i > 0; --i) {
            if (IsContinuationByte(_text[i - 1])) continue;
            if (++count == _max) return std::string(_text.substr(i - 1));
        }
        return std::string(_text);
    }

private:
    static bool IsContinuationByte(char _c) { return (static_cast<unsigned char>(_c) & 0xC0) == 0x80; }
};

}  // namespace Vexa::Core::Utilities
