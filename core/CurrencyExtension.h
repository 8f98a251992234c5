// Currency symbols of ISO 4217 codes, and splitting a localized price into symbol and number.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Vexa::Core::Utilities {

class CurrencyExtension {
public:
    // "EUR" gives "€"; an unknown code is returned unchanged, an empty one gives "". Exact match.
    static std::string GetCurrencySymbol(std::string_view isoCurrencyCode);

    // The two groups of "^(\D+)?([\d,.]+)$": an optional run of non-digits, then only digits,
    // commas and dots.
    struct CurrencyMatch {
        bool hasSymbol = false;  // whether the first group took part
        std::string symbol;
        std::string number;
    };
    static std::optional<CurrencyMatch> SplitCurrency(std::string_view _value);
};

}  // namespace Vexa::Core::Utilities
