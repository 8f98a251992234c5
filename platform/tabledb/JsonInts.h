// Whole JSON numbers as 32- and 64-bit ints, read alike from content and from saves.
#pragma once
#include <cstdint>

namespace tabledb {

// A JSON whole number as a 32-bit int; false when it is not one or does not fit.
template <typename Json>
bool JsonToInt32(const Json& v, std::int32_t& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()
            ? v.template get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
            : v.template get<std::int64_t>() < INT32_MIN || v.template get<std::int64_t>() > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(v.template get<std::int64_t>());
    return true;
}

// The same for a 64-bit integer: false past INT64_MAX (an unsigned number) or for no integer.
template <typename Json>
bool JsonToInt64(const Json& v, std::int64_t& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned() && v.template get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = v.template get<std::int64_t>();
    return true;
}

}  // namespace tabledb
