/*
 * Finds the anvil rung the player is on and turns crafts into inventory rows, counts and events.
 * The rung follows from the era's level, which is itself worked out from the crafted counts, so
 * storing a count can move the anvil to the next rung. Cash crafts pay first and then go through
 * the batch craft, which writes, counts and saves. Temporary grants from the anvil only raise the
 * event.
 */
#include "game/inventory/AnvilManager.h"

#include <cstdint>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilCraftCosts.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Components::Anvil {

using Core::Utilities::LogSystem;

DB_Era* AnvilManager::CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// The level is 1-based and reads one past the end when the ladder is done: with three rungs, level
// 4 gives the third. Returns null without an era, without rungs or for a level below 1, so callers
// must check.
DB_Anvil* AnvilManager::CurrentAnvil() {
    const DB_Era* era = CurrentEra();
    if (era == nullptr) return nullptr;
    const std::vector<DB_Anvil*> rungs = era->Anvil();
    if (rungs.empty()) return nullptr;
    const int level = era->AnvilLevel();
    if (level > static_cast<int>(rungs.size())) return rungs.back();
    if (level < 1) return nullptr;
    return rungs[static_cast<size_t>(level - 1)];
}

DB_Weapons* AnvilManager::GetCurrentAnvilWeaponOrNull() const {
    const DB_Anvil* anvil = CurrentAnvil();
    return anvil != nullptr ? anvil->Weapon() : nullptr;
}

void AnvilManager::IncrementCraftedAmount() {
    DB_Anvil* anvil = CurrentAnvil();
    if (anvil == nullptr) {
        LogSystem::LogError(this, "Current anvil is null. Cannot increment crafted amount.");
        return;
    }
    // The current rung has crafts left unless the whole ladder is done, so the level-up branch is
    // for the finished last rung, whose count stays as it is.
    if (anvil->CraftedAmount() >= static_cast<int>(anvil->CraftCosts().size())) ActionAnvilLevelUp.Invoke(0);
    else anvil->SetCraftedAmount(anvil->CraftedAmount() + 1);
    ActionCraftCounted.Invoke();
    if (auto* analytics = Vexa::Game::Managers::AnalyticManager::Instance()) {
        // The level is read after the count was stored, so a craft that completes a rung reports
        // the level that follows.
        const DB_Era* era = CurrentEra();
        analytics->AnvilItemCraft(era != nullptr ? era->AnvilLevel() : 0);
    }
    Core::Data::PlayerDataSo::SaveToFile();
}

void AnvilManager::GrantTemporaryWeaponsFromCurrentAnvil(int _count) {
    // Must come before the cast below, where a negative count would turn into a huge size.
    if (_count < 1) {
        LogSystem::LogWarning(this, "Count must be greater than 0.");
        return;
    }
    DB_Weapons* weapon = GetCurrentAnvilWeaponOrNull();
    if (weapon == nullptr) {
        LogSystem::LogError(this, "Current weapon is null. Cannot craft weapons.");
        return;
    }
    // This vector is local and goes out by reference, so a listener that keeps the batch must copy
    // it.
    const std::vector<DB_Weapons*> weapons(static_cast<size_t>(_count), weapon);
    ActionItemsCrafted.Invoke(true, weapons);
}

namespace {

// The first row without a weapon, or a new row at the end.
template <typename Row>
Row* FirstEmptyRow() {
    const int count = Row::CountEntities();
    for (int i = 0; i < count; ++i)
        if (Row* row = Row::GetEntity(i); row != nullptr && row->Weapon() == nullptr) return row;
    return Row::NewEntity();
}

}  // namespace

void AnvilManager::CraftItems(const std::vector<DB_Weapons*>& _weapons, bool _isTemporary, bool _raiseEvent) {
    if (_weapons.empty()) return;
    // The table is searched again for each weapon, because the previous SetWeapon has just filled
    // the row found before.
    for (DB_Weapons* weapon : _weapons) {
        if (_isTemporary) FirstEmptyRow<DB_PlayerWeaponInventoryTemporary>()->SetWeapon(weapon);
        else FirstEmptyRow<DB_PlayerWeaponInventory>()->SetWeapon(weapon);
    }
    if (!_isTemporary) {
        if (DB_Anvil* anvil = CurrentAnvil()) {
            // In 64 bits: a saved count near INT_MAX plus the batch must not wrap below the costs.
            const std::int64_t crafted =
                static_cast<std::int64_t>(anvil->CraftedAmount()) + static_cast<std::int64_t>(_weapons.size());
            // A total equal to the number of prices still fits, since that marks the rung as done:
            // with five prices, 3 + 2 is stored as 5.
            if (crafted <= static_cast<std::int64_t>(anvil->CraftCosts().size()))
                anvil->SetCraftedAmount(static_cast<int>(crafted));
            else ActionAnvilLevelUp.Invoke(0);
        }
        Core::Data::PlayerDataSo::SaveToFile();
    }
    if (_raiseEvent) ActionItemsCrafted.Invoke(_isTemporary, _weapons);
}

bool AnvilManager::TryToCraftWithCash() {
    DB_Anvil* anvil = CurrentAnvil();
    DB_Weapons* weapon = anvil != nullptr ? anvil->Weapon() : nullptr;
    const std::vector<DB_AnvilCraftCosts*> costs =
        anvil != nullptr ? anvil->CraftCosts() : std::vector<DB_AnvilCraftCosts*>{};
    // The count doubles as the index of the next price: after two crafts, costs[2] is due. The -1
    // for a missing anvil fails the range check below, which must run before costs is indexed.
    const int crafted = anvil != nullptr ? anvil->CraftedAmount() : -1;
    if (weapon == nullptr || crafted < 0 || crafted >= static_cast<int>(costs.size()) || costs[crafted] == nullptr ||
        costs[crafted]->Currency() == nullptr) {
        LogSystem::LogError(this, "No next craft cost for the current anvil. Cannot craft with cash.");
        return false;
    }
    const DB_AnvilCraftCosts* cost = costs[crafted];
    auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
    const DB_CurrencyBalance* balance = wallet != nullptr ? wallet->GetBalance(cost->Currency()) : nullptr;
    if (balance == nullptr || balance->Amount() < cost->Cost()) {
        LogSystem::LogError(this, "Not enough " + cost->Currency()->name() + " to craft " + weapon->name() + ".");
        return false;
    }
    wallet->SpendBalance(cost->Currency(), cost->Cost(), "Anvil_Craft_" + weapon->name(), "Anvil_Craft", gameObject());
    // Comes after the payment because counting this craft moves the anvil on to its next price.
    CraftItems({weapon}, false, true);
    return true;
}

// With rungs at 5 of 5, 2 of 5 and 0 of 5 the level is 2; with all three done it is 4. A rung
// without prices counts as done, and a null era reads 1.
int CalculatedCurrentAnvilLevel::ForEra(const DB_Era* era) {
    if (era == nullptr) return 1;
    const std::vector<DB_Anvil*> rungs = era->Anvil();
    for (size_t i = 0; i < rungs.size(); ++i)
        if (rungs[i]->CraftedAmount() < static_cast<int>(rungs[i]->CraftCosts().size())) return static_cast<int>(i) + 1;
    return static_cast<int>(rungs.size()) + 1;
}

std::any CalculatedCurrentAnvilLevel::Get(const tabledb::CalcContext& context) {
    // An empty ladder reads 1 (ForEra gives rows + 1 = 1 for it).
    return static_cast<std::int32_t>(ForEra(dynamic_cast<const DB_Era*>(context.row)));
}

}  // namespace Vexa::Game::Components::Anvil
