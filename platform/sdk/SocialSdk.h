// The social service stand-in: start-up with a completion callback a scripted number of frames
// later, app activation, app events with an optional value to sum, and purchases. Every call is
// kept in memory for tests and written to "sdk/social.jsonl". A purchase that names its order
// ("fb_order_id") is taken once per order across restarts.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class SocialSdk {
public:
    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static void SetAdvertiserIdCollectionEnabled(bool enabled);

    // Parameters are a JSON object; a missing value to sum is sent as none.
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const nlohmann::json& parameters);
    static void LogPurchase(double amount, const std::string& currency, const nlohmann::json& parameters);

    // Scripting and inspection for tests.
    static void SetInitDelayFrames(int frames);            // negative: never
    static void SetFailAdvertiserIdCollection(bool fail);  // the call throws
    static const std::vector<nlohmann::json>& Calls();
    static std::vector<nlohmann::json> CallsOf(const std::string& call);
};

}  // namespace sdk
