// The two funds, permanent reward tracks: the prestige fund follows the prestige level, the raid
// fund counts giant-hunt wins. A tier's free reward is claimable once its threshold is reached;
// its premium rewards too once the fund's premium lane is bought, which also pays the fund's
// instant rewards once per save. Keeps no state: content and progress are table rows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "data/events/eFundType.h"
#include "events/common/RewardTotals.h"
#include "platform/engine/Event.h"

class DB_Currency;
class DB_FundDefinition;
class DB_FundProgress;
class DB_FundTier;
class DB_ShopItem;

namespace Vexa::Game::Managers::Funds {

class FundManager final : public engine::Cloneable<FundManager, Core::Managers::SingletonManager<FundManager>> {
public:
    static constexpr std::string_view LOG_KEY = "Fund";
    static constexpr std::string_view RewardSource = "Fund";
    static constexpr std::string_view RewardGaItemType = "fund_reward";
    static constexpr std::string_view DebugOwner = "FundManager";

    using RewardTotals = LiveOps::RewardTotals;

    // Queries.
    bool IsFeatureEnabled() const;
    bool IsFundContentUnlocked(eFundType type) const;
    bool IsFundUnlocked(eFundType type) const;
    bool HasAnyContentUnlocked() const;
    bool HasAnyUnlockedFund() const;
    static DB_FundDefinition* GetDefinition(eFundType type);
    static DB_FundProgress* GetProgress(eFundType type);
    static std::int64_t GetMetric(eFundType type);
    static bool IsPremiumActive(eFundType type);
    static std::vector<DB_FundTier*> GetTiers(eFundType type);
    static bool IsFreeClaimed(eFundType type, int tierIndex);
    static bool IsPremiumClaimed(eFundType type, int tierIndex);
    static bool CanClaimFree(eFundType type, int tierIndex, const DB_FundTier* tier);
    static bool CanClaimPremium(eFundType type, int tierIndex, const DB_FundTier* tier);
    bool HasAnyClaimable(std::optional<eFundType> type = std::nullopt) const;
    static bool IsFundShopItem(const DB_ShopItem* item);
    static std::optional<eFundType> GetFundTypeForShopItem(const DB_ShopItem* item);
    // Whether buying this fund item would open a lane and could pay its instant rewards; false
    // with the reason when it would not.
    static bool CanActivateFromShopItem(const DB_ShopItem* item, std::string& reason);

    // Commands.
    void EnableFeature();
    void SyncPrestigeMetric(bool save);
    void AddRaidProgress(std::int64_t amount);
    void ActivatePremium(eFundType type, bool grantInstantRewards);
    // False when no enabled fund of the item's type could be opened.
    bool ActivatePremiumFromShopItem(const DB_ShopItem* item);
    int ClaimAllClaimable(eFundType type, bool premiumTrack);

    static const char* TypeName(eFundType type);

    engine::Transient<engine::Event<>> OnProgressChanged;
    engine::Transient<engine::Event<>> OnPremiumActivated;
    engine::Transient<engine::Event<>> OnRewardsClaimed;

    bool operator==(const FundManager&) const = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasAnyClaimableForFund(eFundType type) const;
    static bool TryGrantInstantRewards(eFundType type, DB_FundProgress* progress);
    static bool HasPremiumRewards(const DB_FundTier* tier);
    static void AddPremiumTierTotals(RewardTotals& totals, const DB_FundTier* tier);
    // The fund's instant rewards summed per currency; empty without a definition.
    static RewardTotals InstantRewardTotals(eFundType type);
    static void PayTotals(const RewardTotals& totals);
    static void Save();
    void HandlePrestigeLevelUp(int level);
    static void RegisterDebugOptions();

    engine::ScopedSubscription _prestigeSubscription, _forceUnlockSubscription;
};

}  // namespace Vexa::Game::Managers::Funds
