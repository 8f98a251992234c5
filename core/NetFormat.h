// The .NET number formats the game's texts use, with the rounding of the runtime the game was
// designed on: a double is first rounded to 15 significant digits, then to the format's
// decimals, half away from zero. Invariant culture ('.' decimals, ',' groups).
//
// Number formats: custom patterns of '0' (digit), '#' (optional digit), ',' (groups) and '.'
// ("0", "00", "0.#", "0.##", "#,##0.00"), and the standard "F<n>", "N<n>" and "D<n>".
// Format("{0:0.##}{1}", {1.5, "K"}) fills a composite format, as string.Format does.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Vexa::Core {

class NetFormat {
public:
    using Arg = std::variant<double, std::int64_t, bool, std::string>;
    struct Argument {
        Argument(double v) : value(v) {}
        Argument(float v) : value(static_cast<double>(v)) {}
        Argument(int v) : value(static_cast<std::int64_t>(v)) {}
        Argument(long v) : value(static_cast<std::int64_t>(v)) {}
        Argument(long long v) : value(static_cast<std::int64_t>(v)) {}
        Argument(bool v) : value(v) {}
        Argument(const char* v) : value(std::string(v)) {}
        Argument(std::string_view v) : value(std::string(v)) {}
        Argument(std::string v) : value(std::move(v)) {}
        Arg value;
    };

    // An unsupported format is logged as an error and the value shown in the general form.
    static std::string Number(double value, std::string_view format);
    static std::string Number(std::int64_t value, std::string_view format);

    // "{index}" and "{index:format}"; "{{" and "}}" are braces. An item without an argument is
    // kept as written and logged as an error.
    static std::string Format(std::string_view composite, std::initializer_list<Argument> args);
};

}  // namespace Vexa::Core
