#include "services/attribution/AdjustTrackingData.h"

#include <nlohmann/json.hpp>

#include "services/adjustrules/AdjustRules.h"

namespace Vexa::Game::Managers {

std::string AdjustTrackingData::ToJsonText() const {
    nlohmann::ordered_json j;
    j["RewardedWatchCount"] = RewardedWatchCount;
    j["InterstitialWatchCount"] = InterstitialWatchCount;
    j["FirstPurchaseSent"] = FirstPurchaseSent;
    j["MaxSentPlayTimeMinute"] = MaxSentPlayTimeMinute;
    j["MaxSentRw5Level"] = MaxSentRw5Level;
    j["MaxSentRw10Level"] = MaxSentRw10Level;
    j["SentRw5LevelMask"] = SentRw5LevelMask;
    j["SentRw10LevelMask"] = SentRw10LevelMask;
    j["RwLevelMaskMigrated"] = RwLevelMaskMigrated;
    return j.dump();
}

AdjustTrackingData AdjustTrackingData::FromJson(const nlohmann::json& json) {
    AdjustTrackingData d;
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "tracking data must be an object", &json);
    d.RewardedWatchCount = json.value("RewardedWatchCount", d.RewardedWatchCount);
    d.InterstitialWatchCount = json.value("InterstitialWatchCount", d.InterstitialWatchCount);
    d.FirstPurchaseSent = json.value("FirstPurchaseSent", d.FirstPurchaseSent);
    d.MaxSentPlayTimeMinute = json.value("MaxSentPlayTimeMinute", d.MaxSentPlayTimeMinute);
    d.MaxSentRw5Level = json.value("MaxSentRw5Level", d.MaxSentRw5Level);
    d.MaxSentRw10Level = json.value("MaxSentRw10Level", d.MaxSentRw10Level);
    d.SentRw5LevelMask = json.value("SentRw5LevelMask", d.SentRw5LevelMask);
    d.SentRw10LevelMask = json.value("SentRw10LevelMask", d.SentRw10LevelMask);
    d.RwLevelMaskMigrated = json.value("RwLevelMaskMigrated", d.RwLevelMaskMigrated);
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
