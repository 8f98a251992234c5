/*
 * Builds the debug panel's gear entries, each a name with closures that run when the panel reads,
 * edits or presses it. The closures look the managers up at that moment, so the list itself can be
 * built before a wallet or gear manager exists. Their one piece of shared state is the set picked
 * for equipping. Chest opens are paid for from the wallet first and then passed to GearManager one
 * at a time, so each open gets its own log line with the pity count that follows it.
 */
#include "game/meta/gear/GearDebugOptions.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_GearChest.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"

namespace Vexa::Game::Components::Gear {

namespace {

using Core::Utilities::LogSystem;
using Managers::GearManager;
using Managers::WalletManager;

constexpr const char* kCategory = "Gear";
constexpr const char* kTag = "GearDebug";
constexpr int kKeysPerGrant = 10;

// The fields are filled by position: a button carries just the last closure, the action, and
// leaves the read and edit closures empty.
sdk::DebugOption Button(std::string name, std::function<void()> invoke) {
    return {kCategory, std::move(name), sdk::DebugOptionKind::Button, 0, {}, {}, std::move(invoke)};
}
// Fills the read closure alone, which makes the entry display-only.
sdk::DebugOption Value(std::string name, std::function<std::string()> get) {
    return {kCategory, std::move(name), sdk::DebugOptionKind::Value, 0, std::move(get), {}, {}};
}

// Gear Stone is tested first because such a reward carries a null Gear and a placeholder rarity; a
// gear reward reads like "<rarity> <name> x2".
std::string Describe(const GearChestOpenReward& reward) {
    if (reward.IsGearStone) return std::to_string(reward.Amount) + " Gear Stone";
    return std::string(GearRarityName(reward.Rarity)) + " " + (reward.Gear ? reward.Gear->name() : std::string("?")) +
           " x" + std::to_string(reward.Amount);
}

// A key purchase: one key per open, as many as the chest allows in one go.
void OpenWithKeys(const char* chestName) {
    GearManager* gear = GearManager::GetOrCreate();
    WalletManager* wallet = WalletManager::Instance();
    DB_GearChest* chest = DB_GearChest::GetEntity(std::string_view(chestName));
    // The balance row is checked as well as the currency, so a failure is reported before a key is
    // spent or a chest counter moves.
    if (!chest || !wallet || !chest->KeyCurrency() || !wallet->GetBalance(chest->KeyCurrency())) {
        LogSystem::LogError(kTag,
                            std::string("Cannot open '") + chestName + "': chest, wallet or key balance missing.");
        return;
    }
    const std::int64_t opens = GearChestDropConfig::ResolveKeyOpenCount(chest);
    if (opens < 1) {
        LogSystem::LogWarning(kTag, std::string("No keys for '") + chestName + "'.");
        return;
    }
    // The keys for the whole run are paid at once, before the first open. OpenChest takes no
    // payment itself, so leaving this out would make the opens free.
    wallet->SpendBalance(chest->KeyCurrency(), opens, "Debugger", "Debugger");
    const int every = chest->GuaranteeEveryOpens();
    for (std::int64_t i = 0; i < opens; ++i) {
        // Read before the open, which moves the counter. With a guarantee every 10 opens and a
        // counter of 9, one open is left, and the next call is the guaranteed one.
        const int before = GearChestDropConfig::GetOpensUntilPity(chest);
        // Opened singly rather than passing the whole count, since the pity state has to be read
        // before and after each open. The list holds at most one reward and is empty when the open
        // granted nothing.
        const auto rewards = gear->OpenChest(chest, 1, "Debugger", "Debugger", nullptr);
        // A chest with no guarantee interval has no pity drop, whatever the remaining count says.
        const bool pity = every > 0 && before == 1;
        LogSystem::Log(kTag, std::string("Opened ") + chestName + ": " +
                                 (rewards.empty() ? "nothing" : Describe(rewards[0])) + (pity ? " (pity drop)" : "") +
                                 ", opens until pity " + std::to_string(GearChestDropConfig::GetOpensUntilPity(chest)));
    }
}

}  // namespace

std::vector<sdk::DebugOption> BuildGearDebugOptions() {
    // Which set "Equip Set" puts on; shared by the edit and the button.
    auto selected = std::make_shared<eGearSet>(eGearSet::King);
    std::vector<sdk::DebugOption> options;
    options.push_back(Value("Gear Stacks", [] { return std::to_string(DB_PlayerGearInventory::CountEntities()); }));
    options.push_back(Value("Active Set Bonus", [] {
        // Uses Instance rather than GetOrCreate, so merely showing this value does not bring a
        // manager into being.
        const GearManager* gear = GearManager::Instance();
        const auto set = gear ? gear->GetSelectedSetBonus() : std::nullopt;
        return set ? GearSetConfig::GetDisplayName(*set) : std::string("none");
    }));
    options.push_back(Button("Grant Chest Keys", [] {
        WalletManager* wallet = WalletManager::Instance();
        const auto keys = {DB_Currency::E_RareKey(), DB_Currency::E_EpicKey()};
        // Both keys or neither.
        for (DB_Currency* key : keys)
            if (!wallet || !key || !wallet->GetBalance(key)) {
                LogSystem::LogError(kTag, "Chest keys cannot be granted: wallet or key balance missing.");
                return;
            }
        for (DB_Currency* key : keys) wallet->AddBalance(key, kKeysPerGrant, "Debugger", "Debugger", nullptr, 5, false);
        LogSystem::Log(kTag, "Granted " + std::to_string(kKeysPerGrant) + " RareKey and EpicKey.");
    }));
    options.push_back(Button("Open Rare Chest", [] { OpenWithKeys("Rare Chest"); }));
    options.push_back(Button("Open Epic Chest", [] { OpenWithKeys("Epic Chest"); }));
    options.push_back({kCategory,
                       "Gear Set",
                       sdk::DebugOptionKind::Edit,
                       0,
                       [selected] { return std::string(GearSetName(*selected)); },
                       [selected](std::string_view text) {
                           // The text has to equal a set's name exactly. Anything else returns
                           // false and keeps the earlier choice.
                           for (eGearSet set : kAllGearSets)
                               if (text == GearSetName(set)) {
                                   *selected = set;
                                   return true;
                               }
                           return false;
                       },
                       {}});
    options.push_back(Button("Equip Set", [selected] {
        GearManager* gear = GearManager::GetOrCreate();
        // Subscribed just for this press, so that bonus changes caused by the equips below reach
        // the log.
        engine::ScopedSubscription announce =
            gear->ActionSetBonusChanged.SubscribeScoped([](eGearSet set, bool active) {
                LogSystem::Log(kTag,
                               "Set bonus " + GearSetConfig::GetDisplayName(set) + (active ? " active" : " inactive"));
            });
        int equipped = 0;
        DB_Gear::ForEachEntity([&](DB_Gear* piece) {
            if (piece->GearSet() != *selected) return;
            // Prefers the highest rarity already owned, and grants a single Common copy only when
            // the player has none. The grant returns null for locked gear, and that piece is then
            // left out of the count.
            DB_PlayerGearInventory* row = gear->GetBestOwnedStack(piece);
            if (!row) row = gear->GrantGear(piece, eGearRarity::Common, 1);
            if (row && gear->Equip(row)) ++equipped;
        });
        // Ends the subscription before the summary is logged; later loadout changes are not
        // announced from here.
        announce.Reset();
        LogSystem::Log(kTag, "Equipped " + std::to_string(equipped) + " " + GearSetName(*selected) + " pieces.");
    }));
    options.push_back(Button("Quick Merge", [] {
        LogSystem::Log(
            kTag, "Quick merge made " + std::to_string(GearManager::GetOrCreate()->TryQuickMergeAll()) + " merges.");
    }));
    return options;
}

}  // namespace Vexa::Game::Components::Gear
