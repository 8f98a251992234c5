// Which weapon the anvil makes in the player's era, the count of bought crafts, and the grants of
// that weapon into the run's inventory (announced only; the icon animation writes them).
#pragma once
#include <any>
#include <vector>

#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/tabledb/Calculators.h"

class DB_Anvil;
class DB_Era;
class DB_Weapons;

namespace Vexa::Game::Components::Anvil {

class AnvilManager final : public Core::Managers::SingletonManager<AnvilManager> {
public:
    DB_Weapons* GetCurrentAnvilWeaponOrNull() const;
    // Counts one bought craft on the current rung, reports it and saves.
    void IncrementCraftedAmount();
    void GrantTemporaryWeaponsFromCurrentAnvil(int _count);
    // Writes the batch into the first empty rows of the permanent (or the run's) inventory; a
    // permanent batch counts its crafts on the current rung and saves. Raises ActionItemsCrafted
    // when asked.
    void CraftItems(const std::vector<DB_Weapons*>& _weapons, bool _isTemporary, bool _raiseEvent);
    // Spends the current rung's next price and crafts its weapon into the permanent inventory;
    // false, with an error, when there is no price or the balance is short.
    bool TryToCraftWithCash();
    void TestAnvil(int _count) { GrantTemporaryWeaponsFromCurrentAnvil(_count); }

    // The rung the anvil is on: the last rung once the whole ladder is done; none without rungs.
    static DB_Anvil* CurrentAnvil();
    static DB_Era* CurrentEra();

    // (isTemporary, the granted weapons).
    engine::Event<bool, const std::vector<DB_Weapons*>&> ActionItemsCrafted;
    // Raised with 0 when a craft is counted on a rung that is already done.
    engine::Event<int> ActionAnvilLevelUp;
    // Raised for every bought craft, once it is counted.
    engine::Event<> ActionCraftCounted;
};

// The era's AnvilLevel: 1-based position of the first rung whose crafts are not all done.
class CalculatedCurrentAnvilLevel {
public:
    static std::any Get(const tabledb::CalcContext& context);
    static int ForEra(const DB_Era* era);
};

}  // namespace Vexa::Game::Components::Anvil
