// One parse for every file and value that comes from outside: text nested deeper than a bound
// is refused before it is parsed, since anything walking such a tree (dump, copy, a recursive
// reader) would run out of stack.
#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// No file or value of ours nests anywhere near this.
inline constexpr int MaxJsonNesting = 64;

// Whether no array or object in the text (strings skipped) opens deeper than the bound.
bool JsonNestsWithin(std::string_view text, int bound = MaxJsonNesting);

// Parses the text into out and returns true; on text that is not JSON or nests deeper than the
// bound returns false, leaves out as it was and, when given, sets why (a short reason). Never throws.
bool ParseJsonBounded(std::string_view text, nlohmann::json& out, std::string* why = nullptr,
                      int bound = MaxJsonNesting);
bool ParseJsonBounded(std::string_view text, nlohmann::ordered_json& out, std::string* why = nullptr,
                      int bound = MaxJsonNesting);

// Whether a dump writes the text as it stands between quotes: printable ASCII without a quote or
// a backslash. Read eight bytes at a time, for the long texts of a save.
bool JsonTextIsPlain(std::string_view text);

}  // namespace engine
