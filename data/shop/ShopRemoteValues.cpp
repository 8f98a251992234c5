/*
 * Takes settings that arrive as JSON text, one value per key, and writes them into the ad, test
 * device, double reward and popup tables; the Export functions turn the same tables back into JSON
 * of the same shape. Each Apply function first parses and checks the whole value and only then
 * touches a row, so a refused value changes nothing. The small readers throw BadMember on a wrong
 * type, and the Apply function catches it, logs the reason and returns false. Settings rows are
 * updated member by member, while the unit and device lists also remove rows that are no longer
 * listed.
 */
#include "data/shop/ShopRemoteValues.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_TestDevices.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/Table.h"

namespace Vexa::Data::Shop {

namespace {

using nlohmann::json;

constexpr const char* kTag = "[RemoteParameters] ";

// A member of the wrong type; the whole value is refused.
class BadMember : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that parses but is an array, a number or null is refused as well. The error is logged here,
// so callers just return false.
std::optional<json> ParseObject(std::string_view key, std::string_view value) {
    json parsed;
    if (!engine::ParseJsonBounded(value, parsed) || !parsed.is_object()) {
        engine::Debug::LogError(std::string(kTag) + "Remote value \"" + std::string(key) +
                                "\" is not a JSON object; nothing was changed.");
        return std::nullopt;
    }
    return parsed;
}

// The message promises that nothing was changed, so this may only be called before the first write
// to a table.
void Refuse(std::string_view key, const std::string& why) {
    engine::Debug::LogError(std::string(kTag) + "Remote value \"" + std::string(key) + "\" refused: " + why +
                            "; nothing was changed.");
}

// Only a missing member takes the fallback. One that is present as null has the wrong type and
// throws, unlike in ReadString.
bool ReadBool(const json& object, const char* member, bool fallback) {
    auto it = object.find(member);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw BadMember(std::string(member) + " must be true or false");
    return it->get<bool>();
}

std::int32_t ReadInt(const json& object, const char* member, std::int32_t fallback) {
    auto it = object.find(member);
    if (it == object.end()) return fallback;
    // The stored type decides, not the value, so 5 is accepted and 5.0 is refused.
    if (!it->is_number_integer()) throw BadMember(std::string(member) + " must be a whole number");
    // The library can keep whole numbers as signed or unsigned 64-bit values, and each is compared
    // in its own type. Read as signed, 18446744073709551615 would turn into -1 and pass. So
    // 2147483647 fits and 2147483648 does not.
    const bool fits =
        it->is_number_unsigned()
            ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
            : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                  it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) throw BadMember(std::string(member) + " is out of the 32-bit range");
    return static_cast<std::int32_t>(it->get<std::int64_t>());
}

float ReadFloat(const json& object, const char* member, float fallback) {
    auto it = object.find(member);
    if (it == object.end()) return fallback;
    // Whole numbers are accepted too, so 4 is read as 4.0.
    if (!it->is_number()) throw BadMember(std::string(member) + " must be a number");
    return it->get<float>();
}

// There is no fallback to pass in: a missing member and a null one both read as an empty text.
std::string ReadString(const json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw BadMember(std::string(member) + " must be a text");
    return it->get<std::string>();
}

// The list member of a value, every entry an object.
const json* ReadList(std::string_view key, const json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end() || !it->is_array()) {
        Refuse(key, std::string("it has no list \"") + member + "\"");
        return nullptr;
    }
    // Checking every entry up front matters because find() on a value that is not an object just
    // returns end(). Such an entry would then read as all defaults instead of being refused.
    for (const json& entry : *it) {
        if (!entry.is_object()) {
            Refuse(key, std::string("an entry of \"") + member + "\" is not an object");
            return nullptr;
        }
    }
    // The pointer leads into the caller's object, so that object has to outlive every use of the
    // list.
    return &*it;
}

// The sizes are compared first because this form of std::equal trusts the second range to be as
// long as the first. The casts to unsigned char are needed as std::tolower is undefined for
// negative values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The table is taken from the row itself, so one helper serves both units and devices. Callers do
// not read through the pointer afterwards.
void DeleteRow(tabledb::Row* row) { row->OwnerTable()->DeleteRow(row); }

// Holds one checked entry of the list until the whole list has been read; only then are the rows
// written. DeviceEntry and PopupEntry below do the same for their lists.
struct AdUnitEntry {
    std::string name;
    std::int32_t unitType = 0;
    std::string iosId;
    std::string drdId;
    bool isActive = false;
};

struct DeviceEntry {
    std::string name;
    std::string idfa;
};

struct PopupEntry {
    std::string name;
    bool isEnabled = false;
    bool isShowOnStart = false;
    std::int32_t triggerLevel = 0;
    std::int32_t loopLevel = 0;
};

}  // namespace

// A value may carry only some of the members. Each one left out falls back to what the row holds
// now, so {"AdFreeDays": 3} changes the days and writes the other eight back as they were.
bool ShopRemoteValues::ApplyAdSettings(std::string_view value) {
    constexpr std::string_view key = "AdSettings";
    const auto object = ParseObject(key, value);
    if (!object) return false;
    DB_AdSettings* row = DB_AdSettings::E_Default();
    if (row == nullptr) {
        Refuse(key, "the AdSettings table has no row \"Default\"");
        return false;
    }
    try {
        // Every member is read into a local before the first setter runs. If setters were mixed
        // in, a wrong type in the last member would leave the row half changed.
        const bool enabled = ReadBool(*object, "Enabled", row->Enabled());
        const bool interstitial = ReadBool(*object, "InterstitialEnabled", row->InterstitialEnabled());
        const bool banner = ReadBool(*object, "BannerEnabled", row->BannerEnabled());
        const std::int32_t firstCooldown =
            ReadInt(*object, "InterstitialFirstCooldown", row->InterstitialFirstCooldown());
        const std::int32_t cooldown = ReadInt(*object, "InterstitialCooldown", row->InterstitialCooldown());
        const std::int32_t freeDays = ReadInt(*object, "AdFreeDays", row->AdFreeDays());
        const std::int32_t freeLevels = ReadInt(*object, "AdFreeLevels", row->AdFreeLevels());
        const std::int32_t freeMinutes = ReadInt(*object, "AdFreePlaytimeMinutes", row->AdFreePlaytimeMinutes());
        const bool autoBid = ReadBool(*object, "AutoBidSystem", row->AutoBidSystem());
        row->SetEnabled(enabled);
        row->SetInterstitialEnabled(interstitial);
        row->SetBannerEnabled(banner);
        row->SetInterstitialFirstCooldown(firstCooldown);
        row->SetInterstitialCooldown(cooldown);
        row->SetAdFreeDays(freeDays);
        row->SetAdFreeLevels(freeLevels);
        row->SetAdFreePlaytimeMinutes(freeMinutes);
        row->SetAutoBidSystem(autoBid);
    } catch (const BadMember& e) {
        Refuse(key, e.what());
        return false;
    }
    return true;
}

// The member names must stay the same as those read in ApplyAdSettings, or an exported value fed
// back would silently lose the renamed member. Without the Default row an empty object is
// returned.
nlohmann::json ShopRemoteValues::ExportAdSettings() {
    const DB_AdSettings* row = DB_AdSettings::E_Default();
    if (row == nullptr) return json::object();
    return json{{"Enabled", row->Enabled()},
                {"InterstitialEnabled", row->InterstitialEnabled()},
                {"BannerEnabled", row->BannerEnabled()},
                {"InterstitialFirstCooldown", row->InterstitialFirstCooldown()},
                {"InterstitialCooldown", row->InterstitialCooldown()},
                {"AdFreeDays", row->AdFreeDays()},
                {"AdFreeLevels", row->AdFreeLevels()},
                {"AdFreePlaytimeMinutes", row->AdFreePlaytimeMinutes()},
                {"AutoBidSystem", row->AutoBidSystem()}};
}

// The list is the complete set of units under the Default settings row. With A, B and C in the
// table and B and D in the list, A and C are deleted, B is updated, D is created, and the log
// reports 2 removed. An empty list therefore removes them all.
bool ShopRemoteValues::ApplyAdUnits(std::string_view value) {
    constexpr std::string_view key = "AdUnits";
    const auto object = ParseObject(key, value);
    if (!object) return false;
    DB_AdSettings* owner = DB_AdSettings::E_Default();
    if (owner == nullptr) {
        Refuse(key, "the AdSettings table has no row \"Default\"");
        return false;
    }
    const json* list = ReadList(key, *object, "Units");
    if (list == nullptr) return false;
    // Unlike the single settings row, an entry does not fall back to the stored values: a unit
    // listed without IsActive becomes inactive, and one without UnitType gets 0.
    std::vector<AdUnitEntry> entries;
    try {
        for (const json& e : *list)
            entries.push_back({ReadString(e, "name"), ReadInt(e, "UnitType", 0), ReadString(e, "IOSId"),
                               ReadString(e, "DRDId"), ReadBool(e, "IsActive", false)});
    } catch (const BadMember& e) {
        Refuse(key, e.what());
        return false;
    }

    int removed = 0;
    for (DB_AdUnits* row : owner->AdUnits()) {
        // Units are matched by exact name, upper and lower case included. A unit renamed in the
        // list is thus deleted and created anew.
        const bool listed =
            std::any_of(entries.begin(), entries.end(), [row](const AdUnitEntry& e) { return e.name == row->name(); });
        if (!listed) {
            DeleteRow(row);
            ++removed;
        }
    }
    // The units are fetched again after the deletions, so the search below cannot land on a row
    // that was just removed.
    const std::vector<DB_AdUnits*> remaining = owner->AdUnits();
    for (const AdUnitEntry& e : entries) {
        DB_AdUnits* row = nullptr;
        for (DB_AdUnits* candidate : remaining)
            if (candidate->name() == e.name) {
                row = candidate;
                break;
            }
        // The new row is created under the owner, which makes it one of the units that
        // owner->AdUnits() returns.
        if (row == nullptr) row = DB_AdUnits::NewEntity(owner);
        row->Setname(e.name);
        row->SetUnitType(static_cast<eAdUnitType>(e.unitType));
        row->SetIOSId(e.iosId);
        row->SetDRDId(e.drdId);
        row->SetIsActive(e.isActive);
    }
    if (removed > 0)
        engine::Debug::Log(std::string(kTag) + "[AdUnits] removed " + std::to_string(removed) +
                           " unit(s) absent from remote list");
    return true;
}

nlohmann::json ShopRemoteValues::ExportAdUnits() {
    // Starting as an array makes an empty table export as [] and not as null, which ReadList would
    // refuse when the value is applied again.
    json units = json::array();
    if (const DB_AdSettings* owner = DB_AdSettings::E_Default()) {
        for (const DB_AdUnits* row : owner->AdUnits())
            units.push_back({{"name", row->name()},
                             {"UnitType", static_cast<std::int32_t>(row->UnitType())},
                             {"IOSId", row->IOSId()},
                             {"DRDId", row->DRDId()},
                             {"IsActive", row->IsActive()}});
    }
    return json{{"Units", units}};
}

// The list is the complete set of test devices, keyed by IDFA without regard to case. The name is
// not part of the match and is simply overwritten.
bool ShopRemoteValues::ApplyTestDevices(std::string_view value) {
    constexpr std::string_view key = "TestDevices";
    const auto object = ParseObject(key, value);
    if (!object) return false;
    const json* list = ReadList(key, *object, "Devices");
    if (list == nullptr) return false;
    std::vector<DeviceEntry> entries;
    try {
        for (const json& e : *list) entries.push_back({ReadString(e, "name"), ReadString(e, "IDFA")});
    } catch (const BadMember& e) {
        Refuse(key, e.what());
        return false;
    }

    // Rows to remove are gathered first and deleted after the walk, so the table does not change
    // while ForEachEntity is still going through it.
    std::vector<DB_TestDevices*> absent;
    DB_TestDevices::ForEachEntity([&](DB_TestDevices* row) {
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [row](const DeviceEntry& e) { return SameIgnoringCase(e.idfa, row->IDFA()); });
        if (!listed) absent.push_back(row);
    });
    for (DB_TestDevices* row : absent) DeleteRow(row);
    for (const DeviceEntry& e : entries) {
        // An entry without an IDFA has no key to find or create a row by. It is passed over and
        // the rest of the list still applies.
        if (e.idfa.empty()) continue;
        // The search runs on the table again for each entry, so after "ab12" has been handled, an
        // entry "AB12" finds the same row and the later one wins.
        DB_TestDevices* row =
            DB_TestDevices::FindEntity([&e](DB_TestDevices* r) { return SameIgnoringCase(r->IDFA(), e.idfa); });
        if (row == nullptr) row = DB_TestDevices::NewEntity();
        row->Setname(e.name);
        row->SetIDFA(e.idfa);
    }
    if (!absent.empty())
        engine::Debug::Log(std::string(kTag) + "[TestDevices] removed " + std::to_string(absent.size()) +
                           " device(s) absent from remote list");
    return true;
}

nlohmann::json ShopRemoteValues::ExportTestDevices() {
    // As with the units, this must be an array from the start, so that no devices still gives a
    // list.
    json devices = json::array();
    DB_TestDevices::ForEachEntity([&devices](DB_TestDevices* row) {
        devices.push_back({{"name", row->name()}, {"IDFA", row->IDFA()}});
    });
    return json{{"Devices", devices}};
}

// Works like ApplyAdSettings: a missing member keeps the row's current value, so {"Price": 50}
// changes the price alone.
bool ShopRemoteValues::ApplyDoubleReward(std::string_view value) {
    constexpr std::string_view key = "DoubleReward";
    const auto object = ParseObject(key, value);
    if (!object) return false;
    DB_DoubleRewardSettings* row = DB_DoubleRewardSettings::E_Default();
    if (row == nullptr) {
        Refuse(key, "the DoubleRewardSettings table has no row \"Default\"");
        return false;
    }
    try {
        const bool enabled = ReadBool(*object, "Enabled", row->Enabled());
        const std::int32_t freeAds = ReadInt(*object, "FreeAdsBeforeCooldown", row->FreeAdsBeforeCooldown());
        // This is the one member that may have a fraction: 1.5 hours is accepted, while a Price of
        // 1.5 is refused.
        const float hours = ReadFloat(*object, "CooldownHours", row->CooldownHours());
        const std::int32_t price = ReadInt(*object, "Price", row->Price());
        // From here on nothing throws BadMember, so the four setters run only when all four reads
        // have succeeded.
        row->SetEnabled(enabled);
        row->SetFreeAdsBeforeCooldown(freeAds);
        row->SetCooldownHours(hours);
        row->SetPrice(price);
    } catch (const BadMember& e) {
        Refuse(key, e.what());
        return false;
    }
    return true;
}

nlohmann::json ShopRemoteValues::ExportDoubleReward() {
    const DB_DoubleRewardSettings* row = DB_DoubleRewardSettings::E_Default();
    if (row == nullptr) return json::object();
    return json{{"Enabled", row->Enabled()},
                {"FreeAdsBeforeCooldown", row->FreeAdsBeforeCooldown()},
                {"CooldownHours", row->CooldownHours()},
                {"Price", row->Price()}};
}

// Popups are only updated, never created or deleted: a row that is not in the list stays as it is.
// That differs from units and devices, where being left out means removal.
bool ShopRemoteValues::ApplyOfferPopup(std::string_view value) {
    constexpr std::string_view key = "OfferPopup";
    const auto object = ParseObject(key, value);
    if (!object) return false;
    const json* list = ReadList(key, *object, "Popups");
    if (list == nullptr) return false;
    std::vector<PopupEntry> entries;
    // A member left out of an entry reads as false or 0 and is written that way, so an entry has
    // to carry all the values it wants to keep.
    try {
        for (const json& e : *list)
            entries.push_back({ReadString(e, "name"), ReadBool(e, "IsEnabled", false),
                               ReadBool(e, "IsShowOnStart", false), ReadInt(e, "TriggerLevel", 0),
                               ReadInt(e, "LoopLevel", 0)});
    } catch (const BadMember& e) {
        Refuse(key, e.what());
        return false;
    }
    for (const PopupEntry& e : entries) {
        DB_OfferPopupSettings* row = DB_OfferPopupSettings::GetEntity(std::string_view(e.name));
        if (row == nullptr) {
            engine::Debug::LogWarning(std::string(kTag) + "[OfferPopup] no popup named '" + e.name + "', skipped");
            // An unknown name costs only its own entry. The function still returns true at the
            // end, so true means the value was well formed, not that every popup was found.
            continue;
        }
        row->SetIsEnabled(e.isEnabled);
        row->SetIsShowOnStart(e.isShowOnStart);
        row->SetTriggerLevel(e.triggerLevel);
        row->SetLoopLevel(e.loopLevel);
    }
    return true;
}

// Every popup row is exported with all of its members, as ApplyOfferPopup would reset any that
// were left out.
nlohmann::json ShopRemoteValues::ExportOfferPopup() {
    json popups = json::array();
    DB_OfferPopupSettings::ForEachEntity([&popups](DB_OfferPopupSettings* row) {
        popups.push_back({{"name", row->name()},
                          {"IsEnabled", row->IsEnabled()},
                          {"IsShowOnStart", row->IsShowOnStart()},
                          {"TriggerLevel", row->TriggerLevel()},
                          {"LoopLevel", row->LoopLevel()}});
    });
    return json{{"Popups", popups}};
}

}  // namespace Vexa::Data::Shop
