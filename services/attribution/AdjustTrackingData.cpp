#include "services/attribution/AdjustTrackingData.h"

#include <nlohmann/json.hpp>

#include "services/adjustrules/AdjustRules.h"

namespace Vexa::Game::Managers {
namespace {

// Calls visit(name, member) for the nine members, in file order.
template <typename Data, typename Visit>
void ForEachMember(Data& d, Visit&& visit) {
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

}  // namespace

std::string AdjustTrackingData::ToJsonText() const {
    nlohmann::ordered_json j;
    ForEachMember(*this, [&j](const char* name, const auto& member) { j[name] = member; });
    return j.dump();
}

AdjustTrackingData AdjustTrackingData::FromJson(const nlohmann::json& json) {
    AdjustTrackingData d;
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "tracking data must be an object", &json);
    ForEachMember(d, [&json](const char* name, auto& member) { member = json.value(name, member); });
    return d;
}

bool AdjustTrackingData::MigrateRwLevelMasks() {
    if (RwLevelMaskMigrated) return false;
    SentRw5LevelMask |= AdjustRules::AdjustFunnelRules::BuildLegacyRwLevelMask(MaxSentRw5Level);
    SentRw10LevelMask |= AdjustRules::AdjustFunnelRules::BuildLegacyRwLevelMask(MaxSentRw10Level);
    RwLevelMaskMigrated = true;
    return true;
}

}  // namespace Vexa::Game::Managers
