#include "services/attribution/AdjustTrackingData.h"

#include <nlohmann/json.hpp>

#include "services/adjustrules/AdjustRules.h"

namespace Vexa::Game::Managers {

namespace {

template <typename T>
void Read(const nlohmann::json& json, const char* key, T& out) {
    const auto it = json.find(key);
    if (it != json.end()) out = it->get<T>();
}

}  // namespace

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
    Read(json, "RewardedWatchCount", d.RewardedWatchCount);
    Read(json, "InterstitialWatchCount", d.InterstitialWatchCount);
    Read(json, "FirstPurchaseSent", d.FirstPurchaseSent);
    Read(json, "MaxSentPlayTimeMinute", d.MaxSentPlayTimeMinute);
    Read(json, "MaxSentRw5Level", d.MaxSentRw5Level);
    Read(json, "MaxSentRw10Level", d.MaxSentRw10Level);
    Read(json, "SentRw5LevelMask", d.SentRw5LevelMask);
    Read(json, "SentRw10LevelMask", d.SentRw10LevelMask);
    Read(json, "RwLevelMaskMigrated", d.RwLevelMaskMigrated);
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
