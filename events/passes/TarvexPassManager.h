// The season pass: a long reward track that restarts every season. Once the progress reaches
// the pass's unlock era it switches itself on; from then on each season of D hours (672 unless
// the settings say otherwise) climbs its tiers by experience. Free rewards are claimed in tier
// order and may cost Gold; the premium lane, bought once a season, opens the premium rewards and
// the premium hero slot. Created on demand and kept across scene loads.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "events/common/RewardTotals.h"
#include "events/passes/TarvexPassScheduler.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Event.h"
#include "platform/engine/TimeSpan.h"

class DB_Currency;
class DB_ShopItem;
class DB_TarvexPassDefinition;
class DB_TarvexPassPremiumReward;
class DB_TarvexPassProgress;
class DB_TarvexPassSettings;
class DB_TarvexPassTier;

namespace Vexa::Game::Managers::TarvexPass {

class TarvexPassManager final
    : public engine::Cloneable<TarvexPassManager, Core::Managers::SingletonManager<TarvexPassManager>> {
public:
    static constexpr std::string_view LOG_KEY = "TarvexPass";
    static constexpr std::string_view SOURCE = "TarvexPass";
    static constexpr std::string_view MASK_SEPARATOR = ",";

    using RewardTotals = LiveOps::RewardTotals;

    static TarvexPassManager* GetOrCreate();
    static bool HasBalance(DB_Currency* currency, std::int64_t amount);
    static void Save();
    // The start-up step: switches the pass on at its unlock era, then the season and hero slot.
    static void RunStartup();

    bool IsFeatureEnabled() const;
    bool IsUnlockedForProgress() const;
    void ActivateFeature(bool save);
    // Switches the pass on, saved, once the player's era unlocks it; nothing when it is on.
    void ActivateIfUnlocked();
    DB_TarvexPassDefinition* GetDefinition() const { return TarvexPassScheduler::CurrentDefinition(); }
    DB_TarvexPassProgress* GetProgress() const;
    engine::TimeSpan GetRemainingTime() const { return TarvexPassScheduler::GetRemainingTime(); }
    // A later season clears the progress; an earlier one (a clock moved back) keeps it.
    void EnsureCurrentSeason(bool saveIfChanged);

    std::vector<DB_TarvexPassTier*> GetTiers() const;
    std::vector<DB_TarvexPassPremiumReward*> GetPremiumRewards(const DB_TarvexPassTier* tier) const;
    RewardTotals GetTotalPremiumRewards() const;

    std::int64_t GetXp() const;
    void AddXp(std::int64_t amount, bool save);
    int GetCurrentLevel() const;
    void GetXpProgress(std::int64_t& current, std::int64_t& required) const;
    bool IsTierReached(const DB_TarvexPassTier* tier) const;

    bool IsFreeClaimed(const DB_TarvexPassTier* tier) const;
    bool IsPremiumClaimed(const DB_TarvexPassTier* tier) const;
    DB_TarvexPassTier* GetNextFreeTier() const;
    bool CanClaimFree(const DB_TarvexPassTier* tier) const;
    bool TryClaimFree(DB_TarvexPassTier* tier);
    bool CanClaimPremium(const DB_TarvexPassTier* tier) const;
    bool TryClaimPremium(DB_TarvexPassTier* tier);
    bool HasAnyClaimable() const;

    bool IsPremiumActive() const;
    void ActivatePremium(bool save);
    bool IsPremiumShopItem(const DB_ShopItem* shopItem) const;
    // Whether buying the item now opens the running season's premium lane; reason says why not.
    bool CanActivateFromShopItem(const DB_ShopItem* shopItem, std::string& reason) const;
    void SyncHeroPremiumSlot() const;

    engine::Transient<engine::Event<>> ActionProgressChanged;
    engine::Transient<engine::Event<>> ActionSeasonChanged;

    bool operator==(const TarvexPassManager&) const = default;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Transient<engine::DateTime> nextSeasonEnd{engine::DateTime::MinValue};
};

}  // namespace Vexa::Game::Managers::TarvexPass
