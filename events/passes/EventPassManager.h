// The event pass: time from a start moment cut into slots of equal length, each running one
// definition of the rotation. A slot counts one metric from play; every reached tier pays a free
// reward and, once the premium lane is bought for the slot, a premium one. All player state lives
// in the progress row; the manager saves after each change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "events/common/RewardTotals.h"
#include "events/passes/EventPassScheduler.h"
#include "data/events/eEventPassTrackerType.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/TimeSpan.h"

class DB_Currency;
class DB_EventPassDefinition;
class DB_EventPassProgress;
class DB_EventPassTier;
class DB_OfferPopupSettings;
class DB_ShopItem;

namespace Vexa::Game::Managers::EventPass {

class EventPassManager final
    : public engine::Cloneable<EventPassManager, Core::Managers::SingletonManager<EventPassManager>> {
public:
    static constexpr std::string_view LOG_KEY = "EventPass";
    static constexpr std::string_view RewardSource = "EventPass";
    static constexpr std::string_view RewardGaItemType = "event_pass_reward";

    using RewardTotals = LiveOps::RewardTotals;

    DB_EventPassProgress* Progress() const;
    bool IsFeatureEnabled() const;
    DB_EventPassDefinition* ActiveDefinition() const { return activeDefinition; }
    std::int64_t MetricProgress() const;
    bool IsPremiumActive() const;
    engine::TimeSpan RemainingTime() const { return EventPassScheduler::GetRemainingTime(); }

    // Finds the current slot; a slot later than the stored one clears the progress. A slot
    // earlier than the stored one (a clock moved back) keeps what was earned and bought.
    bool EnsureCurrentSlot(bool saveIfChanged);
    void AddProgress(eEventPassTrackerType trackerType, std::int64_t amount);

    void ActivateFromIntro(bool save);
    void SyncFromIntroIfNeeded(bool save);
    static DB_OfferPopupSettings* FindEventPassOfferRow();

    bool IsEventPassShopItem(const DB_ShopItem* shopItem) const;
    // Whether buying the item now opens the premium lane; reason says why not.
    bool CanActivateFromShopItem(const DB_ShopItem* shopItem, std::string& reason) const;
    void ActivatePremium();

    std::vector<DB_EventPassTier*> GetActiveTiers();
    bool IsFreeClaimed(int tierIndex) const;
    bool IsPremiumClaimed(int tierIndex) const;
    bool CanClaimFree(int tierIndex, const DB_EventPassTier* tier) const;
    bool CanClaimPremium(int tierIndex, const DB_EventPassTier* tier) const;
    bool HasAnyClaimable();
    // Claims every claimable tier of one lane, one credit per currency; the number claimed.
    int ClaimAllClaimable(bool premiumTrack);

    engine::Transient<engine::Event<>> OnProgressChanged;
    engine::Transient<engine::Event<>> OnSlotChanged;
    engine::Transient<engine::Event<>> OnPremiumActivated;
    engine::Transient<engine::Event<>> OnRewardsClaimed;

    bool operator==(const EventPassManager&) const = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static void Save();

    engine::Transient<engine::DateTime> nextSlotEnd;
    engine::Transient<DB_EventPassDefinition*> activeDefinition{nullptr};
};

}  // namespace Vexa::Game::Managers::EventPass
