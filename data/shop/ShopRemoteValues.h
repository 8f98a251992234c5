// The tables' side of the remote configuration values "AdSettings", "AdUnits", "TestDevices",
// "DoubleReward" and "OfferPopup": applying a value (JSON text) to the rows, and exporting the
// rows in the same shape. A value that cannot be read, has a member of the wrong type, or lacks
// its row or list changes nothing and is logged as an error; Apply then answers false.
#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Vexa::Data::Shop {

class ShopRemoteValues {
public:
    // Members present overwrite the fields of the same names on the "Default" row; the others
    // keep their values.
    static bool ApplyAdSettings(std::string_view value);
    static nlohmann::json ExportAdSettings();

    // {"Units": [{"name", "UnitType", "IOSId", "DRDId", "IsActive"}]}: rows under "Default"
    // matched by exact name; rows the list lacks are deleted, missing ones created.
    static bool ApplyAdUnits(std::string_view value);
    static nlohmann::json ExportAdUnits();

    // {"Devices": [{"name", "IDFA"}]}: rows matched by IDFA, ignoring case.
    static bool ApplyTestDevices(std::string_view value);
    static nlohmann::json ExportTestDevices();

    // Enabled, FreeAdsBeforeCooldown, CooldownHours and Price of the "Default" row.
    static bool ApplyDoubleReward(std::string_view value);
    static nlohmann::json ExportDoubleReward();

    // {"Popups": [{"name", "IsEnabled", "IsShowOnStart", "TriggerLevel", "LoopLevel"}]}: each
    // entry overwrites the four fields of the row of that name (a member left out as false or
    // 0); an entry naming no row is skipped with a warning.
    static bool ApplyOfferPopup(std::string_view value);
    static nlohmann::json ExportOfferPopup();
};

}  // namespace Vexa::Data::Shop
