/*
 * Bounds numbers before they go into analytics events, saturating instead of wrapping, and fills
 * in a missing purchase source.
 */
#include "services/rules/AnalyticsEventRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexa::AnalyticsRules {

int FirebaseEventRules::ClampEraProgression(int value) { return std::clamp(value, 0, 100); }

int FirebaseEventRules::ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int FirebaseEventRules::ResolvePrestigeParam(bool prestigeUnlocked, int prestigeLevel) {
    // Zero is kept for "locked", so an unlocked prestige level 0 is sent as 1.
    return prestigeUnlocked ? FirebaseEventRules::ToOneBasedIndex(prestigeLevel) : 0;
}

int PurchaseEventRules::ToRevenueCents(double price) {
    const double cents = std::trunc(price * 100.0);
    // NaN fails both range comparisons below and would reach the int cast, which is undefined for
    // it.
    if (std::isnan(cents)) return 0;
    if (cents >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (cents <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(cents);
}

std::string PurchaseEventRules::ResolveSource(std::string_view source) {
    return std::string(source.empty() ? DefaultSource : source);
}

}  // namespace Vexa::AnalyticsRules
