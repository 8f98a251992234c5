#include "platform/engine/BoundedJson.h"

#include <nlohmann/json.hpp>

namespace engine {

bool JsonNestsWithin(std::string_view text, int bound) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > bound) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

namespace {

template <class Json>
bool Parse(std::string_view text, Json& out, std::string* why, int bound) {
    if (!JsonNestsWithin(text, bound)) {
        if (why) *why = "nested deeper than " + std::to_string(bound) + " levels";
        return false;
    }
    try {
        Json parsed = Json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
}

}  // namespace

bool ParseJsonBounded(std::string_view text, nlohmann::json& out, std::string* why, int bound) {
    return Parse(text, out, why, bound);
}

bool ParseJsonBounded(std::string_view text, nlohmann::ordered_json& out, std::string* why, int bound) {
    return Parse(text, out, why, bound);
}

}  // namespace engine
