// Levels the incremental tracks (income, water-jet experience) for currency, and keeps the
// water-jet experience of the current run, announced at most once a frame.
#pragma once
#include <string_view>

#include "core/EventListener.h"
#include "core/SingletonManager.h"

class DB_Incremental;
class DB_IncrementalProperty;
class DB_Weapons;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components::StatsIncremental {

class IncrementalManager final : public Core::Managers::SingletonManager<IncrementalManager> {
public:
    // Pays the next level's price and levels up; false when there is no price or not enough.
    bool TryUpgradeStat(DB_IncrementalProperty* stat, std::string_view source, std::string_view gaItemType,
                        engine::GameObject* sender);
    void UpgradeLevel(DB_IncrementalProperty* stat);
    DB_Incremental* GetIncrementalTable(const DB_IncrementalProperty* property) const;
    bool IsBalanceEnough(const DB_IncrementalProperty* stat) const;
    bool IsPropertyMaxed(const DB_IncrementalProperty* property) const;

    // Run experience (water-jet track only).
    void AddTemporaryXP(const DB_IncrementalProperty* property, float xpAmount);
    void SaveTemporaryXP(DB_IncrementalProperty* property);
    void AddXP(DB_IncrementalProperty* property, float xpAmount);
    void ClearTemporaryXP();
    void FlushEvolverXpEvent();

    float TemporaryWaterJetXP() const { return temporaryWaterJetXP; }
    float TotalWaterJetXP() const;
    DB_Weapons* GetCurrentEvolvedWeapon() const;

protected:
    void LateUpdate() override { FlushEvolverXpEvent(); }
    void OnDisable() override { FlushEvolverXpEvent(); }

private:
    float temporaryWaterJetXP = 0.0f;
    bool evolverXpEventDirty = false;
    static Core::EventPayload s_evolverXpPayload;  // one map, refilled for every announcement
};

}  // namespace Vexa::Game::Components::StatsIncremental
