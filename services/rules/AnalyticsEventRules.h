// Formatting and bounding of the values that analytics events carry.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Vexa::AnalyticsRules {

class FirebaseEventRules {
public:
    // Saturates: the largest level count stays the largest instead of wrapping.
    static int ToOneBasedIndex(int zeroBasedIndex) {
        return zeroBasedIndex == INT32_MAX ? zeroBasedIndex : zeroBasedIndex + 1;
    }
    static int ClampEraProgression(int value);
    static int ClampToInt(std::int64_t value);
    static int ResolvePrestigeParam(bool prestigeUnlocked, int prestigeLevel);
    static std::string_view ToPascalBoolString(bool value) { return value ? "True" : "False"; }
    static std::string_view ToLowerBoolString(bool value) { return value ? "true" : "false"; }
};

class PurchaseEventRules {
public:
    static constexpr std::string_view DefaultSource = "shop";

    // Truncated toward zero; out-of-range prices saturate.
    static int ToRevenueCents(double price);
    static std::string ResolveSource(std::string_view source);
};

}  // namespace Vexa::AnalyticsRules
