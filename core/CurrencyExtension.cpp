/*
 * Finds currency symbols in a fixed table and splits price text with one regular expression. Both
 * are built on first use and never change afterwards.
 */
#include "core/CurrencyExtension.h"

#include <regex>
#include <unordered_map>

namespace Vexa::Core::Utilities {

std::string CurrencyExtension::GetCurrencySymbol(std::string_view isoCurrencyCode) {
    if (isoCurrencyCode.empty()) return {};
    // The views point at string literals, which last for the whole program, so nothing is copied.
    static const std::unordered_map<std::string_view, std::string_view> symbols = {
        {"AED", "د.إ"}, {"AUD", "A$"}, {"BGN", "лв"}, {"BRL", "R$"},  {"CAD", "C$"},  {"CHF", "CHF"}, {"CLP", "$"},
        {"CNY", "¥"},   {"COP", "$"},  {"CZK", "Kč"}, {"DKK", "kr"},  {"EUR", "€"},   {"GBP", "£"},   {"HKD", "HK$"},
        {"HUF", "Ft"},  {"IDR", "Rp"}, {"ILS", "₪"},  {"INR", "₹"},   {"JPY", "¥"},   {"KRW", "₩"},   {"KZT", "₸"},
        {"EGP", "ج.م"}, {"MXN", "$"},  {"MYR", "RM"}, {"NGN", "₦"},   {"NOK", "kr"},  {"NZD", "NZ$"}, {"PEN", "S/"},
        {"PHP", "₱"},   {"PKR", "₨"},  {"PLN", "zł"}, {"QAR", "ر.ق"}, {"RON", "lei"}, {"RUB", "₽"}, {"SAR", "﷼"},
        {"SEK", "kr"},  {"SGD", "S$"}, {"THB", "฿"},  {"TRY", "₺"},   {"TWD", "NT$"}, {"TZS", "TSh"}, {"USD", "$"},
        {"VND", "₫"},   {"ZAR", "R"}};
    const auto found = symbols.find(isoCurrencyCode);
    return std::string(found == symbols.end() ? isoCurrencyCode : found->second);
}

std::optional<CurrencyExtension::CurrencyMatch> CurrencyExtension::SplitCurrency(std::string_view _value) {
    // The first group is greedy and takes dots too: "Rp.500" splits into "Rp." and "500". A symbol
    // after the number, as in "12 €", gives no match.
    static const std::regex pattern(R"(^(\D+)?([\d,.]+)$)");
    // The match refers into this string, so it must outlive the groups read below.
    const std::string text(_value);
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return std::nullopt;
    return CurrencyMatch{match[1].matched, match[1].str(), match[2].str()};
}

}  // namespace Vexa::Core::Utilities
