/*
 * Turns the attribution funnel state into JSON text and back, and folds older combo levels into
 * the masks. Writing and reading both go through ForEachMember, so the two directions share one
 * list of names and cannot drift apart. Reading checks each int through WholeCount, while the
 * bools take the JSON library's own conversion. MigrateRwLevelMasks works on state already loaded
 * and touches no file, so its result lasts only if the caller saves it.
 */
#include "services/attribution/AdjustTrackingData.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "services/adjustrules/AdjustRules.h"

namespace Vexa::Game::Managers {
namespace {

// Calls visit(name, member) for the nine members, in file order.
template <typename Data, typename Visit>
void ForEachMember(Data& d, Visit&& visit) {
    // These names are the keys in the saved file: rename one and the value stored under the old
    // key is ignored, leaving the default.
    visit("RewardedWatchCount", d.RewardedWatchCount);
    visit("InterstitialWatchCount", d.InterstitialWatchCount);
    visit("FirstPurchaseSent", d.FirstPurchaseSent);
    visit("MaxSentPlayTimeMinute", d.MaxSentPlayTimeMinute);
    visit("MaxSentRw5Level", d.MaxSentRw5Level);
    visit("MaxSentRw10Level", d.MaxSentRw10Level);
    visit("SentRw5LevelMask", d.SentRw5LevelMask);
    visit("SentRw10LevelMask", d.SentRw10LevelMask);
    visit("RwLevelMaskMigrated", d.RwLevelMaskMigrated);
}

// A number that is a whole count from 0 to the largest int; none for any other.
std::optional<int> WholeCount(const nlohmann::json& number) {
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        // Compared at 64 bits before narrowing, so 2147483648 is refused instead of wrapping to a
        // negative int.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(value);
    } else if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        if (value >= 0 && value <= std::numeric_limits<int>::max()) return static_cast<int>(value);
    } else if (number.is_number_float()) {
        const double value = number.get<double>();
        // 3.0 is taken as 3, while 3.5 and 1e10 are refused. The range is tested before the cast
        // because converting an out-of-range double to int is undefined.
        if (value >= 0 && value <= std::numeric_limits<int>::max() && value == std::trunc(value))
            return static_cast<int>(value);
    }
    return std::nullopt;
}

}  // namespace

std::string AdjustTrackingData::ToJsonText() const {
    nlohmann::ordered_json j;
    ForEachMember(*this, [&j](const char* name, const auto& member) { j[name] = member; });
    return j.dump();
}

AdjustTrackingData AdjustTrackingData::FromJson(const nlohmann::json& json, std::vector<std::string>* refused) {
    AdjustTrackingData d;
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "tracking data must be an object", &json);
    ForEachMember(d, [&json, refused](const char* name, auto& member) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, int>) {
            const auto found = json.find(name);
            if (found == json.end()) return;
            if (!found->is_number()) {
                member = found->template get<int>();  // throws for the wrong type
                return;
            }
            if (const std::optional<int> count = WholeCount(*found)) member = *count;
            else if (refused != nullptr) refused->push_back(std::string(name) + " = " + found->dump());
        } else {
            member = json.value(name, member);
        }
    });
    return d;
}

bool AdjustTrackingData::MigrateRwLevelMasks() {
    if (RwLevelMaskMigrated) return false;
    // OR keeps the bits already set, so levels recorded in the mask survive the merge.
    SentRw5LevelMask |= AdjustRules::AdjustFunnelRules::BuildLegacyRwLevelMask(MaxSentRw5Level);
    SentRw10LevelMask |= AdjustRules::AdjustFunnelRules::BuildLegacyRwLevelMask(MaxSentRw10Level);
    RwLevelMaskMigrated = true;
    return true;
}

}  // namespace Vexa::Game::Managers
