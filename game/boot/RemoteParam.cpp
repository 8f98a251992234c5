/*
 * Turns JSON into checked C++ values for the parameter groups, and a group's values back into
 * short JSON text. On the way in, ParseObject gives the root object and the Read functions check
 * one member each; a wrong type ends in Fail, which throws. A number of the right type but outside
 * its range goes another way: RangeProblem words the reason and WarnRefused logs it, so the caller
 * can go on with its old value. On the way out, ToCompactJson rewrites numbers in the dumped text.
 */
#include "game/boot/RemoteParam.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "platform/engine/BoundedJson.h"

namespace Vexa::Core::Data::Remote {
namespace {

// 4 decimal places, ties to even, "0.####" with a point whatever the locale.
std::string RoundDecimal(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) return text;
    // nearbyint follows the current rounding mode, so the mode is set for this step and then put
    // back. A tie goes to the even digit: 0.03125 becomes 312.5, then 312, and prints as 0.0312.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value * 10000.0) / 10000.0;
    std::fesetround(oldMode);
    // Also true for -0.0, so -1.5e-05 gives 0 and not -0.
    if (rounded == 0.0) return "0";
    // The fixed four digits guarantee a point, which keeps the trimming away from the whole part:
    // 100.0 goes from 100.0000 to 100. and then to 100.
    std::string out = fmt::format("{:.4f}", rounded);
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

}  // namespace

std::string RemoteParam::ToCompactJson(const nlohmann::ordered_json& o) {
    const std::string compact = o.dump();
    static const std::regex decimal{std::string(DecimalNumber)};
    // Numbers only: skip string contents so text that looks like a number keeps its spelling.
    std::string out;
    out.reserve(compact.size());
    std::size_t i = 0;
    while (i < compact.size()) {
        const char c = compact[i];
        if (c == '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            std::size_t j = i + 1;
            while (j < compact.size() && compact[j] != '"') j += compact[j] == '\\' ? 2 : 1;
            out.append(compact, i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // Outside strings, a minus sign or digit here starts a number. The whole token is gathered
        // before matching: 12 has no point and is copied as it stands, 2.0 becomes 2.
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t j = i + 1;
            while (j < compact.size() && std::string_view("0123456789.eE+-").find(compact[j]) != std::string_view::npos)
                ++j;
            const std::string number = compact.substr(i, j - i);
            out += std::regex_match(number, decimal) ? RoundDecimal(number) : number;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

nlohmann::json RemoteParam::ParseObject(std::string_view raw) const {
    nlohmann::json root;
    if (!engine::ParseJsonBounded(raw, root))
        throw std::runtime_error("[" + std::string(Key()) + "] the value is not valid JSON");
    // find() on a JSON array or number returns end(), so without this check such a value would
    // pass as an object with every member absent.
    if (!root.is_object()) throw std::runtime_error("[" + std::string(Key()) + "] the value is not a JSON object");
    return root;
}

void RemoteParam::Fail(std::string_view member, std::string_view expected) const {
    throw std::runtime_error("[" + std::string(Key()) + "] member '" + std::string(member) + "' must be " +
                             std::string(expected));
}

void RemoteParam::WarnRefused(std::string_view member, const nlohmann::ordered_json& value, std::string_view rule,
                              const nlohmann::ordered_json& kept) const {
    Core::Utilities::LogSystem::LogWarning(LOG_KEY, fmt::format("[{}] member '{}' is {}, which {}; refused, {} stays",
                                                                Key(), member, value.dump(), rule, kept.dump()));
}

std::string RangeProblem(eRange range, double value) {
    if (range == eRange::NotNegative && value < 0) return "must not be below 0";
    // Written as a negation so that NaN is refused along with 0.
    if (range == eRange::Positive && !(value > 0)) return "must be above 0";
    return "";
}

// The low end is excluded and the high end included: with Limits{2, 50}, 2 is refused and 50
// passes.
std::string RangeProblem(const Limits& limits, double value) {
    if (value > limits.low && value <= limits.high) return "";
    return fmt::format("must be above {} and at most {}", limits.low, limits.high);
}

bool RemoteParam::ReadBool(const nlohmann::json& v, std::string_view member) const {
    if (!v.is_boolean()) Fail(member, "true or false");
    return v.get<bool>();
}

std::int32_t RemoteParam::ReadInt(const nlohmann::json& v, std::string_view member) const {
    const std::int64_t value = ReadLong(v, member);
    // 2147483648 passes ReadLong and is refused here instead of wrapping to a negative number.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        Fail(member, "a 32-bit whole number");
    return static_cast<std::int32_t>(value);
}

std::int64_t RemoteParam::ReadLong(const nlohmann::json& v, std::string_view member) const {
    // Must come before the signed check: is_number_integer() is also true for unsigned values, and
    // one above the int64 maximum would turn negative in the conversion.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(member, "a 64-bit whole number");
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    if (!v.is_number_integer()) Fail(member, "a whole number");
    return v.get<std::int64_t>();
}

float RemoteParam::ReadFloat(const nlohmann::json& v, std::string_view member) const {
    if (!v.is_number()) Fail(member, "a number");
    const float value = v.get<float>();
    // Whole numbers are accepted too. A value such as 1e39 fits a double but becomes infinity as a
    // float, so the check follows the conversion.
    if (!std::isfinite(value)) Fail(member, "a number within the float range");
    return value;
}

std::string RemoteParam::ReadText(const nlohmann::json& v, std::string_view member) const {
    if (!v.is_string()) Fail(member, "a text");
    return v.get<std::string>();
}

std::vector<nlohmann::json> RemoteParam::ReadList(const nlohmann::json& root, std::string_view member) const {
    std::vector<nlohmann::json> items;
    auto it = root.find(std::string(member));
    if (it == root.end()) return items;
    // Only an absent member counts as empty; an explicit null fails here, and one element that is
    // not an object fails the whole list.
    if (!it->is_array()) Fail(member, "a list");
    for (const nlohmann::json& item : *it) {
        if (!item.is_object()) Fail(member, "a list of objects");
        items.push_back(item);
    }
    return items;
}

}  // namespace Vexa::Core::Data::Remote
