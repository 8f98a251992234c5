// The game's wrapper around the attribution service: starts it, gathers the device and
// attribution ids, sends the milestone events of the funnels, hands store purchases over for
// verification, and keeps the funnel state in its own file (AdjustTrackingData).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/SingletonManager.h"
#include "platform/sdk/Attribution.h"
#include "services/attribution/AdjustTrackingData.h"

namespace Vexa::Game::Managers {

class AdjustManager final : public Core::Managers::SingletonManager<AdjustManager> {
public:
    static constexpr const char* TRACKING_DATA_FILE = "AdjustTracking.json";
    // Optional per-app settings in the data folder: the app token and the event tokens.
    static constexpr const char* SETTINGS_FILE = "AdjustSettings.json";
    static constexpr int ATTRIBUTION_TIMEOUT_MS = 2000;
    static constexpr float ATTRIBUTION_WAIT_SECONDS = 3.0f;
    // The id requests have no limit of their own; start-up never waits longer than this for each.
    static constexpr float ID_WAIT_SECONDS = 10.0f;

    struct UserAttribution {
        std::optional<std::string> Idfa, Idfv, SystemDeviceId, AdjustDeviceId, GoogleAdvertisingId;
        std::optional<sdk::AttributionRecord> AdjustAttribution = sdk::AttributionRecord{};
    };

    // Start-up.
    engine::Routine DOInitialization() override;
    void AttributionChangedDelegate(const sdk::AttributionRecord* attribution);

    // Funnels.
    void TrackEvent(const std::string& token);
    void TryTrackLevelEvent(int actualLevelIndex);
    void TryTrackEraCompleteEvent(int timelineIndex, int eraIndex);
    void TryTrackPrestigeEvent(int prestigeLevel);
    void TryTrackPlayTimeEvent(int currentMinute);
    void TrackRewardedWatch();
    void TrackInterstitialWatch();
    void TryTrackFirstPurchaseEvent();

    // Purchases: one answer, whether revenue analytics may be sent. The order key, when given,
    // lets the service take the purchase's events once however often they are sent.
    void VerifyAndTrackPurchase(const std::string& productId, const std::string& transactionId,
                                const std::string& receiptJson, double revenue, const std::string& currency,
                                std::function<void(bool)> onShouldTrackAnalytics, const std::string& orderKey = {});
    static std::optional<std::string> ResolveProductEventToken(const std::string& productId);
    // The Android store's purchase token inside a store receipt; null when absent or unreadable.
    static std::optional<std::string> ReadPurchaseToken(const std::string& receiptJson);

    // The state as loaded (loading it first when needed).
    const AdjustTrackingData& TrackingData();
    static std::string TrackingFilePath();

    UserAttribution UserAttributionData;

    void Update() override;

private:
    AdjustTrackingData& Data();
    void LoadTrackingData();
    // The failure, logged, or none.
    std::optional<std::string> SaveTrackingData();
    void LoadSettings();
    void TryTrackRwLevelComboEvents(int actualLevelIndex);
    std::string AttributionText(std::string_view heading) const;

    std::optional<AdjustTrackingData> trackingData;
};

}  // namespace Vexa::Game::Managers
