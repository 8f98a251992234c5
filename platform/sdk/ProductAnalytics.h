// The product-analytics service stand-in: a dependency check answered after a scripted number of
// frames with a scripted status, named events with typed parameters, user properties and the
// user id. Every call is kept in memory for tests and written to "sdk/product_analytics.jsonl".
// An event that names its order ("transaction_id") is taken once per order across restarts.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class ProductAnalytics {
public:
    enum class eDependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdaterequired,
        UnavailableUpdating,
        UnavailableOther
    };
    using Parameter = std::variant<std::int64_t, double, std::string>;
    using Parameters = std::vector<std::pair<std::string, Parameter>>;

    // The answer arrives at the start of a later frame (never for a negative delay).
    static void CheckAndFixDependencies(std::function<void(eDependencyStatus)> continuation);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();

    static void LogEvent(const std::string& name, const Parameters& parameters);
    static void SetUserProperty(const std::string& name, const std::optional<std::string>& value);
    static void SetUserId(const std::string& id);

    // Scripting and inspection for tests.
    static void SetDependencyAnswer(eDependencyStatus status, int delayFrames);
    static const std::vector<nlohmann::json>& Calls();                   // {"call", ...}
    static std::vector<nlohmann::json> Events(const std::string& name);  // "params" objects in order
    static std::optional<std::string> UserProperty(const std::string& name);
    static const std::string& UserId();
    static std::string StatusName(eDependencyStatus status);
};

}  // namespace sdk
