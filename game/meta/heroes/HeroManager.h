// The hero meta game: the roster, one progress row per hero, unlocking for currency, the two
// equip slots (the second one premium), upgrade nodes with their stat bonuses and the perma
// skills. Everything the player owns lives in DB_PlayerHero rows and is saved at once; the
// manager keeps only the premium-slot flag and the equipped heroes' node-bonus cache.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonManager.h"
#include "data/skills/eHeroNodeEffectType.h"
#include "platform/engine/Event.h"

class DB_Currency;
class DB_Era;
class DB_Hero;
class DB_HeroPermaSkill;
class DB_HeroUpgradeNode;
class DB_PlayerHero;
class DB_ViewSkills;

namespace Vexa::Game::Components::Hero {

using eHeroNodeEffectType = ::eHeroNodeEffectType;

}  // namespace Vexa::Game::Components::Hero

namespace Vexa::Game::Managers {

// Ownership, node counts and perma masks are read from the hero rows, and the node bonuses are
// sums derived from them. Code that replaces rows without going through this class must call
// InvalidateNodeBonusCache, or the old sums stay in use.
class HeroManager final : public Core::Managers::SingletonManager<HeroManager> {
public:
    using eHeroNodeEffectType = Components::Hero::eHeroNodeEffectType;
    static constexpr int SLOT_COUNT = 2;
    static constexpr int SLOT_NONE = -1;
    static constexpr std::string_view LOG_KEY = "HeroManager";
    static constexpr std::string_view SOURCE_UNLOCK = "HeroUnlock";
    static constexpr std::string_view SOURCE_UPGRADE = "HeroUpgrade";
    static constexpr std::string_view GA_ITEM_TYPE = "Hero";

    static HeroManager* GetOrCreate();

    // Creation and rows.
    void BootstrapProgressRows();
    std::vector<DB_Hero*> GetRoster() const;
    DB_Hero* GetHeroByOrder(int _orderIndex) const;
    DB_PlayerHero* GetProgress(DB_Hero* _hero);
    void Save();

    // System and unlock.
    DB_Era* GetSystemUnlockEra() const;
    // With no hero of order 0 there is no gating era, and the system counts as unlocked.
    bool IsHeroSystemUnlocked() const;
    bool IsUnlocked(DB_Hero* _hero);
    bool IsPreviousHeroUnlocked(DB_Hero* _hero);
    void GetUnlockCurrencyProgress(DB_Hero* _hero, std::int64_t& _current, std::int64_t& _required) const;
    static bool HasBalance(DB_Currency* _currency, std::int64_t _amount);
    bool CanUnlockHero(DB_Hero* _hero);
    // A refusal spends nothing. Success takes both prices, then raises ActionHeroUnlocked followed
    // by ActionHeroProgressChanged.
    bool TryUnlockHero(DB_Hero* _hero);
    // Skips the price and the unlock order; granting an owned hero raises no event.
    void GrantHero(DB_Hero* _hero);
    int GetHeroLevel(DB_Hero* _hero);

    // Slots.
    bool IsPremiumSlotUnlocked() const { return premiumSlotUnlocked; }
    // Opening raises ActionLoadoutChanged once. Closing with a hero in slot 1 also unequips it, so
    // listeners hear two notifications.
    void SetIsPremiumSlotUnlocked(bool _value);
    bool IsSlotUnlocked(int _slot) const;
    DB_PlayerHero* GetEquippedProgress(int _slot) const;
    DB_Hero* GetEquippedHero(int _slot) const;
    std::vector<DB_Hero*>& GetEquippedHeroes(std::vector<DB_Hero*>& _result) const;
    bool IsEquipped(DB_Hero* _hero);
    // A hero occupies one slot at a time: equipping it elsewhere moves it. Equipping it where it
    // already sits returns true without a notification.
    bool TryEquip(DB_Hero* _hero, int _slot);
    // With slot 0 taken, the hero goes to slot 1 if the premium slot is open; otherwise it
    // replaces the hero in slot 0.
    bool TryEquipToFreeSlot(DB_Hero* _hero);
    void UnequipSlot(int _slot);

    // Nodes and bonuses.
    std::vector<DB_HeroUpgradeNode*> GetNodes(const DB_Hero* _hero) const;
    DB_HeroUpgradeNode* GetNextNode(DB_Hero* _hero);
    bool IsNodeCompleted(DB_Hero* _hero, const DB_HeroUpgradeNode* _node);
    bool CanPurchaseNextNode(DB_Hero* _hero);
    bool TryPurchaseNextNode(DB_Hero* _hero);
    // An effect number outside 0 to 3 yields 0.
    float GetEquippedNodeBonus(int _effect);
    float GetEquippedNodeBonus(eHeroNodeEffectType _effect) { return GetEquippedNodeBonus(static_cast<int>(_effect)); }
    void RebuildNodeBonusCache();
    // Clears only the flag; the old sums stay in the array until they are rebuilt.
    void InvalidateNodeBonusCache() { nodeBonusCacheValid = false; }
    int GetCraftCountReduction();

    // Skills.
    std::vector<DB_ViewSkills*> GetHeroSkills(const DB_Hero* _hero) const;
    static int GetRarityOrder(const DB_ViewSkills* _skill);
    std::vector<DB_HeroPermaSkill*> GetPermaSkills(const DB_Hero* _hero) const;
    bool IsPermaSkillUnlocked(const DB_HeroPermaSkill* _perma);
    bool TryUnlockPermaSkill(DB_HeroPermaSkill* _perma);
    std::vector<DB_HeroPermaSkill*>& GetActivePermaSkills(std::vector<DB_HeroPermaSkill*>& _result);
    // Character i of the mask is '1' when skill i is unlocked. A negative index, or one past the
    // end, reads as locked.
    static bool MaskHas(std::string_view _mask, int _index);
    static std::string MaskSet(std::string_view _mask, int _index);

    // Notifications.
    engine::Event<DB_Hero*> ActionHeroUnlocked;
    engine::Event<> ActionLoadoutChanged;
    engine::Event<DB_Hero*> ActionHeroProgressChanged;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool premiumSlotUnlocked = false;
    // One sum per effect number, so an effect numbered 4 or higher has no place here.
    std::array<float, 4> nodeBonusCache{};
    bool nodeBonusCacheValid = false;
    engine::ScopedSubscription cloudAppliedSubscription;
};

}  // namespace Vexa::Game::Managers
