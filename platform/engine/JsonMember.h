// Reading one member of a JSON object into a value that keeps what it held when the member is
// missing or of another kind: the one read-with-default of the game and its tools.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

// What reading a member found.
enum class eJsonMember { Missing, Read, WrongType };

// A JSON whole number as an integer of type T; false for one that is not a whole number or does
// not fit T (a number past 2^63 is not read as a wrapped negative one).
template <typename T, typename Json>
bool JsonToInt(const Json& v, T& out) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.template get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(n);
        return true;
    }
    const std::int64_t n = v.template get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
    } else {
        if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) return false;
    }
    out = static_cast<T>(n);
    return true;
}

// A JSON number as a float; false for one that is not a number or lies past the float range
// (it would read as infinity).
template <typename Json>
bool JsonToFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.template get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads the member `key` of `object` into `out` when it holds a value of out's kind: true or
// false for bool, a whole number within the type's range for an integer type, a number within
// the type's range for a floating type, a text for std::string. Otherwise `out` keeps its value.
// A value that is not an object has no members.
template <typename T>
eJsonMember ReadJsonMember(const nlohmann::json& object, std::string_view key, T& out) {
    if (!object.is_object()) return eJsonMember::Missing;
    const auto it = object.find(key);
    if (it == object.end()) return eJsonMember::Missing;
    const nlohmann::json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return eJsonMember::WrongType;
        out = v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!JsonToInt(v, out)) return eJsonMember::WrongType;
    } else if constexpr (std::is_same_v<T, float>) {
        if (!JsonToFloat(v, out)) return eJsonMember::WrongType;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return eJsonMember::WrongType;
        out = v.get<T>();
    } else {
        static_assert(std::is_same_v<T, std::string>, "a member reads into bool, a number or std::string");
        if (!v.is_string()) return eJsonMember::WrongType;
        out = v.get<std::string>();
    }
    return eJsonMember::Read;
}

}  // namespace engine
