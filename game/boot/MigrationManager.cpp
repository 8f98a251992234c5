/*
 * Runs four repairs in a row over the loaded tables and gathers in one flag whether the save has
 * to be written. Both the player data and a MigrationManager in the scene are needed, since the
 * two replacement lists live on that object; without either, all four repairs are skipped. The
 * list-driven repairs parse textual row ids, look up the replacement row and pass over an entry
 * with a warning when that fails, so one bad entry does not stop the rest.
 */
#include "game/boot/MigrationManager.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LogSystem.h"
#include "data/gear/DB_PlayerGearSettings.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/world/DB_Tutorial.h"
#include "events/common/LiveOpsHooks.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Strings.h"

namespace Vexa::Game::Managers {

using Core::Data::PlayerDataSo;
using Core::Utilities::LogSystem;

namespace {

// A whole unsigned decimal number, nothing else (no sign).
bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    text = engine::Trim(text);
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Trailing characters leave end short of the text and a value beyond 64 bits sets error, so
    // both "12x" and an overlong number are refused.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void MigrationManager::RunMigrations() { RunMigrationsInternal(true); }
// With persist false the repairs stay in the tables: no save is written here and the completion
// line is not logged.
void MigrationManager::RunMigrationsNoSave() { RunMigrationsInternal(false); }

void MigrationManager::RunMigrationsInternal(bool persist) {
    if (PlayerDataSo::Instance() == nullptr) {
        LogSystem::Log(LOG_KEY, "PlayerDataSo not available - skipping migrations");
        return;
    }
    MigrationManager* manager = engine::SceneManager::FindFirstObjectByType<MigrationManager>();
    if (manager == nullptr) {
        LogSystem::Log(LOG_KEY, "MigrationManager not found in scene - skipping migrations");
        return;
    }
    // Every migration runs whatever the earlier ones did.
    bool changed = manager->MigrateOrphanedShopPurchasedItems();
    // The call stands to the left of ||; the other way round, a changed that is already true would
    // short-circuit and skip the migration.
    changed = manager->MigrateTutorialPermanentState() || changed;
    changed = MigrateLegacyEnergyBoost() || changed;
    changed = MigratePlayerGearSettings() || changed;
    if (changed && persist && PlayerDataSo::Instance() != nullptr) {
        PlayerDataSo::SaveToFile();
        LogSystem::Log(LOG_KEY, "Migrations completed - save file updated");
    }
}

bool MigrationManager::TryParseRowKey(std::string_view _idString, tabledb::RowId& _result) {
    // Cleared first, so that a refusal further down leaves a default id and not the caller's old
    // value.
    _result = tabledb::RowId{};
    const std::string_view text = engine::Trim(_idString);
    if (text.empty()) return false;
    // The underscore decides the form: "12_34" becomes key1 12 and key2 34, while text without one
    // is left to RowId's own parser.
    const auto underscore = text.find('_');
    if (underscore == std::string_view::npos) return tabledb::RowId::TryParse(text, _result);
    // Exactly two decimal halves, spaces allowed around either.
    const std::string_view first = text.substr(0, underscore);
    const std::string_view second = text.substr(underscore + 1);
    if (second.find('_') != std::string_view::npos) return false;
    std::uint64_t key1 = 0, key2 = 0;
    if (!ParseUnsigned(first, key1) || !ParseUnsigned(second, key2)) return false;
    _result = tabledb::RowId{key1, key2};
    return true;
}

// Writes the decimal form that TryParseRowKey reads back: key1 12 and key2 34 give "12_34".
std::string MigrationManager::ToIdKey(const tabledb::RowId& _id) {
    return std::to_string(_id.key1) + "_" + std::to_string(_id.key2);
}

bool MigrationManager::MigrateOrphanedShopPurchasedItems() {
    // Without purchases or without a list nothing can be re-pointed; leaving here also means that
    // an empty list does not log a warning for each orphan.
    if (DB_ShopPurchasedItems::CountEntities() == 0 || shopItemMigrations.empty()) return false;
    // The orphans are collected before the loop, so SetItem does not alter the set being walked.
    std::vector<DB_ShopPurchasedItems*> orphans =
        DB_ShopPurchasedItems::FindEntities([](DB_ShopPurchasedItems* row) { return row->Item() == nullptr; });
    bool changed = false;
    for (DB_ShopPurchasedItems* row : orphans) {
        // Item() is null for these rows, so the id they still hold has to be read from the stored
        // field itself.
        const tabledb::RowId stored = DB_ShopPurchasedItems::_Item()->GetRawStoredValue(*row);
        const std::string key = ToIdKey(stored);
        const ShopItemMigrationEntry* match = nullptr;
        for (const ShopItemMigrationEntry& entry : shopItemMigrations) {
            tabledb::RowId old;
            // Comparing parsed ids instead of text lets OldRowKey match in either spelling. An
            // empty or malformed OldRowKey is passed over without a log line, and the first
            // matching entry wins.
            if (!entry.OldRowKey.empty() && TryParseRowKey(entry.OldRowKey, old) && old == stored) {
                match = &entry;
                break;
            }
        }
        if (match == nullptr) {
            LogSystem::LogWarning(LOG_KEY, "Orphaned ShopPurchasedItems found with old ID '" + key + "' (or '" +
                                               stored.ToString() +
                                               "') - add to Shop Item Migrations list with OldRowKey and NewRowKey");
            continue;
        }
        tabledb::RowId newId;
        // Parsed only after an entry has matched, so a malformed NewRowKey is reported only when a
        // purchase record needs it.
        if (!TryParseRowKey(match->NewRowKey, newId)) {
            LogSystem::LogWarning(LOG_KEY, "Invalid NewRowKey format '" + match->NewRowKey + "' for entry '" +
                                               match->ShopItem +
                                               "' - use the 32-hex-digit row id (e.g. "
                                               "'0123456789abcdef0123456789abcdef') or the 'Hi_Lo' form of two "
                                               "unsigned decimals");
            continue;
        }
        DB_ShopItem* item = DB_ShopItem::GetEntity(newId);
        if (item == nullptr) {
            LogSystem::LogWarning(LOG_KEY, "ShopItem not found for NewRowKey '" + match->NewRowKey +
                                               "' - migration skipped for old ID '" + key + "'");
            continue;
        }
        // The record changes only once its replacement row is found. On the exits above it keeps
        // its old id, so a later run with a corrected list can still match it.
        row->SetItem(item);
        changed = true;
        LogSystem::Log(
            LOG_KEY, "Migrated orphaned purchase record: old ID '" + key + "' -> new ShopItem '" + item->name() + "'");
    }
    return changed;
}

bool MigrationManager::MigrateTutorialPermanentState() {
    bool changed = false;
    for (const TutorialPermanentMigrationEntry& entry : tutorialPermanentMigrations) {
        // OldWasPermanent carries the old state and OldRowKey is not read, so the replaced row
        // need not exist any more.
        if (!entry.OldWasPermanent || entry.NewRowKey.empty()) continue;
        tabledb::RowId id;
        if (!TryParseRowKey(entry.NewRowKey, id)) {
            LogSystem::LogWarning(LOG_KEY, "Invalid NewRowKey format '" + entry.NewRowKey + "' for tutorial '" +
                                               entry.TutorialName + "' - migration skipped");
            continue;
        }
        DB_Tutorial* tutorial = DB_Tutorial::GetEntity(id);
        if (tutorial == nullptr) {
            LogSystem::LogWarning(LOG_KEY, "Tutorial not found for NewRowKey '" + entry.NewRowKey +
                                               "' (TutorialName: '" + entry.TutorialName + "') - migration skipped");
            continue;
        }
        // An already permanent tutorial does not count as a change, so repeated runs do not cause
        // a save on its account.
        if (tutorial->isPermanent()) continue;
        tutorial->SetisPermanent(true);
        changed = true;
        LogSystem::Log(LOG_KEY, "Migrated tutorial isPermanent: '" + entry.TutorialName + "' (NewRowKey '" +
                                    entry.NewRowKey + "') set to isPermanent=true");
    }
    return changed;
}

// An unassigned hook counts as no change.
bool MigrationManager::MigrateLegacyEnergyBoost() {
    // The legacy boost moves onto the Energy premium card; the card rules live with its manager.
    return LiveOps::LiveOpsHooks::MigrateLegacyEnergyBoost && LiveOps::LiveOpsHooks::MigrateLegacyEnergyBoost();
}

// Only negative counters are touched: -3 becomes 0, while 0 and 7 stay as they are.
bool MigrationManager::MigratePlayerGearSettings() {
    DB_PlayerGearSettings* gear = DB_PlayerGearSettings::E_Default();
    if (gear == nullptr) return false;
    bool changed = false;
    if (gear->RareChestOpenCount() < 0) {
        gear->SetRareChestOpenCount(0);
        changed = true;
    }
    if (gear->EpicChestOpenCount() < 0) {
        gear->SetEpicChestOpenCount(0);
        changed = true;
    }
    return changed;
}

}  // namespace Vexa::Game::Managers
