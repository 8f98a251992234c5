// Keeps one stable user id for the player in the table "PlayerTracking" (row "Default", field
// "UserId"), reached by name, and hands it to the product-analytics service and the crash reporter.
#pragma once
#include <optional>
#include <string>

namespace Vexa::Game::Managers {

class SegmentTracker {
public:
    static constexpr const char* SEG_META_NAME = "PlayerTracking";
    static constexpr const char* SEG_ENTITY_NAME = "Default";
    static constexpr const char* LOG_KEY = "SegmentTracker";

    // After the save, the migrations and the cloud sync decision at start-up.
    static void PublishAll();
    // After a cloud copy replaced the player data.
    static void RefreshAfterCloudRestore();
    // The debug panel's text.
    static std::string DebugSnapshot();

    // The id in the table, created when empty; none when the table is missing.
    static std::optional<std::string> EnsureUserId();
};

}  // namespace Vexa::Game::Managers
