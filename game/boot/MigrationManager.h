// Repairs a save right after it was merged into the database: re-points purchase records at the
// shop items that replaced their rows, carries tutorial permanence over to replacement rows,
// moves the legacy energy boost onto the Energy premium card and clamps negative chest counters.
// The two replacement lists are scene content.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/tabledb/RowId.h"

namespace Vexa::Game::Managers {

struct ShopItemMigrationEntry {
    std::string ShopItem;   // label for log lines
    std::string OldRowKey;  // shop-item id that purchase records may still point at
    std::string NewRowKey;  // shop-item id that replaces it
    bool operator==(const ShopItemMigrationEntry&) const = default;
};

struct TutorialPermanentMigrationEntry {
    std::string TutorialName;  // label for log lines
    std::string OldRowKey;
    std::string NewRowKey;
    bool OldWasPermanent = false;
    bool operator==(const TutorialPermanentMigrationEntry&) const = default;
};

class MigrationManager final : public engine::Cloneable<MigrationManager, engine::Behaviour> {
public:
    static constexpr std::string_view LOG_KEY = "MigrationManager";

    // Runs all four migrations; the first saves the file when any changed something.
    static void RunMigrations();
    static void RunMigrationsNoSave();
    static void RunMigrationsInternal(bool persist);

    // Row ids in either the standard text form or two unsigned decimal halves joined by "_".
    static bool TryParseRowKey(std::string_view _idString, tabledb::RowId& _result);
    static std::string ToIdKey(const tabledb::RowId& _id);

    // Each returns whether it changed something.
    bool MigrateOrphanedShopPurchasedItems();
    bool MigrateTutorialPermanentState();
    static bool MigrateLegacyEnergyBoost();
    static bool MigratePlayerGearSettings();

    std::vector<ShopItemMigrationEntry> shopItemMigrations;
    std::vector<TutorialPermanentMigrationEntry> tutorialPermanentMigrations;

    bool operator==(const MigrationManager&) const = default;
};

}  // namespace Vexa::Game::Managers
