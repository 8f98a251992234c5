#include "core/NetFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace Vexa::Core {
namespace {

// A decimal number: the digits with the decimal point after pointPos of them (positions
// outside the digits are zeros). No digits is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;

    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
    char DigitAt(int pos) const { return pos < 0 || pos >= static_cast<int>(digits.size()) ? '0' : digits[pos]; }

    void StripTrailingZeros() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }

    // Half away from zero, on the decimal digits.
    void RoundToDecimals(int decimals) {
        const int keep = pointPos + decimals;
        if (keep >= static_cast<int>(digits.size())) return;
        if (keep < 0) {
            digits.clear();
            return;
        }
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
        StripTrailingZeros();
    }
};

// The double rounded to 15 significant digits, as the runtime's formatting starts.
Decimal FromDouble(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    // d.dddddddddddddde+XX, as "{:.14e}" writes it (both round exactly), without a format parsed.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const std::string_view written(text, std::size_t(end - text));
    const std::size_t e = written.find('e');
    d.digits.reserve(e - 1);
    d.digits.push_back(written[0]);
    d.digits.append(written.substr(2, e - 2));
    int exponent = 0;  // always signed
    std::from_chars(text + e + 2, end, exponent);
    d.pointPos = (text[e + 1] == '-' ? -exponent : exponent) + 1;
    d.StripTrailingZeros();
    return d;
}

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    d.StripTrailingZeros();
    return d;
}

struct Layout {
    std::string prefix, suffix;
    int minIntegerDigits = 1;
    int requiredDecimals = 0;
    int maxDecimals = 0;
    bool groups = false;
};

void Group(std::string& integer) {
    for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(static_cast<std::size_t>(i), ",");
}

std::string Render(Decimal d, const Layout& layout) {
    d.RoundToDecimals(layout.maxDecimals);
    std::string integer;
    for (int pos = 0; pos < d.pointPos; ++pos) integer += d.DigitAt(pos);
    if (static_cast<int>(integer.size()) < layout.minIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(layout.minIntegerDigits) - integer.size(), '0');
    if (layout.groups) Group(integer);
    std::string fraction;
    for (int i = 0; i < layout.maxDecimals; ++i) fraction += d.DigitAt(d.pointPos + i);
    while (static_cast<int>(fraction.size()) > layout.requiredDecimals && fraction.back() == '0') fraction.pop_back();
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    out += layout.prefix + integer;
    if (!fraction.empty()) out += "." + fraction;
    return out + layout.suffix;
}

std::optional<int> Precision(std::string_view text, int fallback) {
    if (text.empty()) return fallback;
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > 99) return std::nullopt;
    return n;
}

bool IsPlaceholder(char c) { return c == '0' || c == '#' || c == ',' || c == '.'; }

// Custom patterns and the standard F and N forms; nullopt for anything else.
std::optional<Layout> ParseLayout(std::string_view format) {
    Layout layout;
    if (format.size() >= 1 && (format[0] == 'F' || format[0] == 'f' || format[0] == 'N' || format[0] == 'n')) {
        const auto n = Precision(format.substr(1), 2);
        if (!n) return std::nullopt;
        layout.requiredDecimals = layout.maxDecimals = *n;
        layout.groups = format[0] == 'N' || format[0] == 'n';
        return layout;
    }
    const std::size_t first = format.find_first_of("0#");
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t last = first;
    while (last < format.size() && IsPlaceholder(format[last])) ++last;
    layout.prefix = std::string(format.substr(0, first));
    layout.suffix = std::string(format.substr(last));
    if (layout.prefix.find_first_of("0#") != std::string::npos ||
        layout.suffix.find_first_of("0#") != std::string::npos)
        return std::nullopt;
    const std::string_view body = format.substr(first, last - first);
    const std::size_t dot = body.find('.');
    const std::string_view integer = body.substr(0, dot);
    const std::size_t firstZero = integer.find('0');
    layout.minIntegerDigits = 0;
    if (firstZero != std::string_view::npos)
        for (std::size_t i = firstZero; i < integer.size(); ++i)
            layout.minIntegerDigits += integer[i] == '0' || integer[i] == '#';
    const std::size_t lastDigit = integer.find_last_of("0#");
    layout.groups = integer.find(',') < lastDigit;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = body.substr(dot + 1);
        for (std::size_t i = 0; i < fraction.size(); ++i) {
            if (fraction[i] != '0' && fraction[i] != '#') continue;
            ++layout.maxDecimals;
            if (fraction[i] == '0') layout.requiredDecimals = layout.maxDecimals;
        }
    }
    return layout;
}

// The general form: up to 15 significant digits, scientific outside 1e-5 .. 1e15.
std::string General(const Decimal& d) {
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    const int exponent = d.pointPos - 1;
    if (exponent >= 15 || exponent < -5) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        return out + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    Layout layout;
    layout.maxDecimals = std::max(0, static_cast<int>(d.digits.size()) - d.pointPos);
    return Render(d, layout);
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

std::optional<std::string> TryNumber(const Decimal& d, std::string_view format, bool integer) {
    if (format.empty()) return General(d);
    if (format[0] == 'D' || format[0] == 'd') {
        const auto n = Precision(format.substr(1), 1);
        if (!integer || !n) return std::nullopt;
        Layout layout;
        layout.minIntegerDigits = *n;
        return Render(d, layout);
    }
    const auto layout = ParseLayout(format);
    if (!layout) return std::nullopt;
    return Render(d, *layout);
}

void LogBadFormat(std::string_view format) {
    engine::Debug::LogError(fmt::format(
        "NetFormat: the number format \"{}\" is not supported; the value is shown in the general form.", format));
}

std::string FormatArgument(const NetFormat::Arg& arg, std::string_view format) {
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    if (const auto* flag = std::get_if<bool>(&arg)) return *flag ? "True" : "False";
    if (const auto* whole = std::get_if<std::int64_t>(&arg)) return NetFormat::Number(*whole, format);
    return NetFormat::Number(std::get<double>(arg), format);
}

}  // namespace

std::string NetFormat::Number(double value, std::string_view format) {
    if (auto nonFinite = NonFinite(value)) return *nonFinite;
    const Decimal d = FromDouble(value);
    if (auto text = TryNumber(d, format, false)) return *text;
    LogBadFormat(format);
    return General(d);
}

std::string NetFormat::Number(std::int64_t value, std::string_view format) {
    const Decimal d = FromInteger(value);
    if (auto text = TryNumber(d, format, true)) return *text;
    LogBadFormat(format);
    return General(d);
}

std::string NetFormat::Format(std::string_view composite, std::initializer_list<Argument> args) {
    std::string out;
    std::size_t i = 0;
    while (i < composite.size()) {
        const char c = composite[i];
        if ((c == '{' || c == '}') && i + 1 < composite.size() && composite[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = composite.find('}', i);
        const std::string_view item =
            close == std::string_view::npos ? composite.substr(i) : composite.substr(i + 1, close - i - 1);
        const std::size_t colon = item.find(':');
        const std::string_view indexText = item.substr(0, colon);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (close == std::string_view::npos || ec != std::errc() || end != indexText.data() + indexText.size() ||
            index >= args.size()) {
            engine::Debug::LogError(
                fmt::format("NetFormat: the item \"{}\" of \"{}\" has no argument; it is kept as written.",
                            composite.substr(i, close == std::string_view::npos ? close : close - i + 1), composite));
            out += composite.substr(i, close == std::string_view::npos ? close : close - i + 1);
            i = close == std::string_view::npos ? composite.size() : close + 1;
            continue;
        }
        const std::string_view format = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        out += FormatArgument((args.begin() + index)->value, format);
        i = close + 1;
    }
    return out;
}

}  // namespace Vexa::Core
