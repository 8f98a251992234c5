// The attribution funnel state kept in "<data folder>/AdjustTracking.json", outside the save
// file: watch counters, the first-purchase flag, the highest play-time step and the combo masks.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Vexa::Game::Managers {

struct AdjustTrackingData {
    int RewardedWatchCount = 0;
    int InterstitialWatchCount = 0;
    bool FirstPurchaseSent = false;
    int MaxSentPlayTimeMinute = 0;
    int MaxSentRw5Level = 0;   // older combo state, read only by the migration
    int MaxSentRw10Level = 0;  // older combo state, read only by the migration
    int SentRw5LevelMask = 0;
    int SentRw10LevelMask = 0;
    bool RwLevelMaskMigrated = false;

    // The nine members in file order; members missing from the object keep their default,
    // other members are ignored. A member of the wrong type throws nlohmann::json::exception.
    // A count, level or mask that is not a whole number from 0 to the largest int keeps its
    // default and is named in `refused`, as "member = value".
    std::string ToJsonText() const;  // compact, members in file order
    static AdjustTrackingData FromJson(const nlohmann::json& json, std::vector<std::string>* refused = nullptr);
    // Folds the older highest-level values into the masks once; true when anything changed.
    bool MigrateRwLevelMasks();
};

}  // namespace Vexa::Game::Managers
