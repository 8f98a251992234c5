// Remote configuration values applied to, and exported from, the ad, test-device, double
// reward and offer popup rows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_TestDevices.h"
#include "data/shop/ShopRemoteValues.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/Debug.h"

namespace Vexa::Data {
namespace {

using Shop::ShopRemoteValues;

// Collects the log lines of one type while it lives.
struct LogLines {
    // The handler captures this, so a LogLines has to stay at the address where it was built for
    // as long as it is subscribed.
    explicit LogLines(engine::LogType type) : _type(type) {
        _sub = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType t) {
                // Lines of other types are dropped, so the tests can compare the whole list or its
                // size without noise from other severities.
                if (t == _type) lines.push_back(text);
            });
    }
    // The body runs before the members are destroyed, so the handler is gone before the list it
    // appends to.
    ~LogLines() { engine::Debug::logMessageReceived().Unsubscribe(_sub); }
    std::vector<std::string> lines;

private:
    engine::LogType _type;
    decltype(engine::Debug::logMessageReceived().Subscribe(nullptr)) _sub;
};

// Reads the default settings row's unit list anew on each call, in list order, so it shows both
// which units the latest apply left and where they stand.
std::vector<std::string> UnitNames() {
    std::vector<std::string> names;
    for (const DB_AdUnits* row : DB_AdSettings::E_Default()->AdUnits()) names.push_back(row->name());
    return names;
}

// gtest builds a new fixture object for each test, so every test constructs its own Shipped before
// its body looks up rows through the static accessors.
struct RemoteFixture : ::testing::Test {
    Testing::Shipped shipped;
};

TEST_F(RemoteFixture, AdSettingsOverwriteOnlyTheMembersGiven) {
    DB_AdSettings* row = DB_AdSettings::E_Default();
    // Taken before the apply: the expected export is this snapshot with one member replaced, so a
    // change to another exported member fails the comparison too.
    const nlohmann::json before = ShopRemoteValues::ExportAdSettings();
    ASSERT_TRUE(ShopRemoteValues::ApplyAdSettings(R"({"AdFreeDays": 9})"));
    EXPECT_EQ(row->AdFreeDays(), 9);
    nlohmann::json expected = before;
    expected["AdFreeDays"] = 9;
    EXPECT_EQ(ShopRemoteValues::ExportAdSettings(), expected);
}

TEST_F(RemoteFixture, BadValuesChangeNothingAndSaySo) {
    // Each case pairs an apply function with the export of the same table, so one loop can check
    // that a rejected value left the table as it was. The second case puts a good AdFreeDays
    // before a bad Enabled: the good member must not be written either. 99999999999 is above the
    // 2147483647 that a 32-bit int can hold, and "units" and "Popup" are near misses of the
    // required "Units" and "Popups".
    const struct {
        const char* key;
        bool (*apply)(std::string_view);
        nlohmann::json (*exported)();
        const char* value;
    } cases[] = {
        {"AdSettings", &ShopRemoteValues::ApplyAdSettings, &ShopRemoteValues::ExportAdSettings, "{not json"},
        {"AdSettings", &ShopRemoteValues::ApplyAdSettings, &ShopRemoteValues::ExportAdSettings,
         R"({"AdFreeDays": 2, "Enabled": "yes"})"},
        {"AdSettings", &ShopRemoteValues::ApplyAdSettings, &ShopRemoteValues::ExportAdSettings,
         R"({"InterstitialCooldown": 99999999999})"},
        {"AdUnits", &ShopRemoteValues::ApplyAdUnits, &ShopRemoteValues::ExportAdUnits, R"({"units": []})"},
        {"AdUnits", &ShopRemoteValues::ApplyAdUnits, &ShopRemoteValues::ExportAdUnits,
         R"({"Units": [{"name": "Banner Main", "UnitType": "Banner"}]})"},
        {"TestDevices", &ShopRemoteValues::ApplyTestDevices, &ShopRemoteValues::ExportTestDevices, "[]"},
        {"DoubleReward", &ShopRemoteValues::ApplyDoubleReward, &ShopRemoteValues::ExportDoubleReward,
         R"({"Price": 5, "CooldownHours": "4h"})"},
        {"OfferPopup", &ShopRemoteValues::ApplyOfferPopup, &ShopRemoteValues::ExportOfferPopup, R"({"Popup": []})"},
    };
    for (const auto& c : cases) {
        const nlohmann::json before = c.exported();
        // Built anew for each case, so the single expected line belongs to this apply alone. It
        // also covers the export that follows, which must log no error.
        LogLines errors(engine::LogType::Error);
        EXPECT_FALSE(c.apply(c.value)) << c.key << " " << c.value;
        EXPECT_EQ(c.exported(), before) << c.key << " " << c.value;
        // An ASSERT, because the next check reads the first element.
        ASSERT_EQ(errors.lines.size(), 1u) << c.key << " " << c.value;
        EXPECT_NE(errors.lines[0].find(c.key), std::string::npos) << errors.lines[0];
    }
}

TEST_F(RemoteFixture, AdUnitsKeepListedRowsInPlaceAndAppendNewOnes) {
    // The later expectations rest on this starting list. The remote list names two of the five
    // exactly, Interstitial Main and Banner Main, so three rows go, which is the count in the log
    // line.
    ASSERT_EQ(UnitNames(), (std::vector<std::string>{"Rewarded Main", "Rewarded Backup", "Interstitial Main",
                                                     "Interstitial Backup", "Banner Main"}));
    LogLines info(engine::LogType::Log);
    ASSERT_TRUE(ShopRemoteValues::ApplyAdUnits(R"({"Units": [
        {"name": "Banner Main", "UnitType": 2, "IOSId": "b-ios", "DRDId": "b-drd", "IsActive": false},
        {"name": "rewarded main", "UnitType": 0, "DRDId": "r2", "IsActive": true},
        {"name": "Interstitial Main", "UnitType": 1, "IOSId": "i-ios", "DRDId": "i-drd", "IsActive": true}]})"));
    // Remote order does not move kept rows; a name differing in case is a new unit.
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"Interstitial Main", "Banner Main", "rewarded main"}));
    // Banner Main comes first in the remote list but stays behind Interstitial Main in the table,
    // hence index 1.
    const DB_AdUnits* banner = DB_AdSettings::E_Default()->AdUnits()[1];
    EXPECT_EQ(banner->DRDId(), "b-drd");
    EXPECT_EQ(banner->IOSId(), "b-ios");
    EXPECT_FALSE(banner->IsActive());
    EXPECT_EQ(DB_AdSettings::E_Default()->AdUnits()[2]->UnitType(), eAdUnitType::Rewarded);
    // The appended row has to refer back to the settings row that lists it, like a unit that was
    // there from the start.
    EXPECT_EQ(DB_AdSettings::E_Default()->AdUnits()[2]->AdSettings(), DB_AdSettings::E_Default());
    EXPECT_EQ(info.lines,
              (std::vector<std::string>{"[RemoteParameters] [AdUnits] removed 3 unit(s) absent from remote list"}));

    // An empty list is a valid value and removes every unit, whereas a value without the "Units"
    // key is rejected in the test above.
    ASSERT_TRUE(ShopRemoteValues::ApplyAdUnits(R"({"Units": []})"));
    EXPECT_TRUE(UnitNames().empty());
    EXPECT_EQ(ShopRemoteValues::ExportAdUnits(), nlohmann::json::parse(R"({"Units": []})"));
}

TEST_F(RemoteFixture, TestDevicesMatchByIdIgnoringCase) {
    // Copied into a string of its own, because the apply below overwrites this row's IDFA.
    const std::string shippedId = DB_TestDevices::GetEntity(0)->IDFA();
    std::string upper = shippedId;
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values other than EOF.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // nlohmann reads a braced list as an object when each element is a pair starting with a
    // string, and otherwise as an array. So Devices holds an array of three objects.
    const nlohmann::json value = {{"Devices",
                                   {{{"name", "Lead Phone"}, {"IDFA", upper}},
                                    {{"name", "No Id"}, {"IDFA", ""}},
                                    {{"name", "Tablet"}, {"IDFA", "aa-bb"}}}}};
    ASSERT_TRUE(ShopRemoteValues::ApplyTestDevices(value.dump()));
    // Three entries give two rows, as the one with an empty IDFA is passed over. The first entry
    // matched the shipped row despite its case, and that row took over the remote name and the
    // remote spelling of the id.
    ASSERT_EQ(DB_TestDevices::CountEntities(), 2);
    EXPECT_EQ(DB_TestDevices::GetEntity(0)->name(), "Lead Phone");
    EXPECT_EQ(DB_TestDevices::GetEntity(0)->IDFA(), upper);
    EXPECT_EQ(DB_TestDevices::GetEntity(1)->IDFA(), "aa-bb");

    // Subscribed only after the first apply, so that call's log lines do not enter the comparison.
    LogLines info(engine::LogType::Log);
    // "AA-BB" matches the row stored as "aa-bb", so Tablet is kept and Lead Phone is the one
    // device removed. A match that minded case would have removed two.
    ASSERT_TRUE(ShopRemoteValues::ApplyTestDevices(R"({"Devices": [{"name": "Tablet", "IDFA": "AA-BB"}]})"));
    EXPECT_EQ(DB_TestDevices::CountEntities(), 1);
    EXPECT_EQ(
        info.lines,
        (std::vector<std::string>{"[RemoteParameters] [TestDevices] removed 1 device(s) absent from remote list"}));
}

TEST_F(RemoteFixture, DoubleRewardOverwritesOnlyItsFourContentFields) {
    DB_DoubleRewardSettings* row = DB_DoubleRewardSettings::E_Default();
    const bool enabled = row->Enabled();
    const int freeAds = row->FreeAdsBeforeCooldown();
    const float hours = row->CooldownHours();
    // Set to 2 so that the remote FreeAdsUsed of 0 would show if it were written.
    row->SetFreeAdsUsed(2);
    // Besides Price, the value holds a player state field and a null currency. Neither makes the
    // apply fail, and neither reaches the row.
    ASSERT_TRUE(ShopRemoteValues::ApplyDoubleReward(R"({"Price": 35, "FreeAdsUsed": 0, "PriceCurrency": null})"));
    EXPECT_EQ(row->Price(), 35);
    EXPECT_EQ(row->Enabled(), enabled);
    EXPECT_EQ(row->FreeAdsBeforeCooldown(), freeAds);
    EXPECT_FLOAT_EQ(row->CooldownHours(), hours);
    EXPECT_EQ(row->FreeAdsUsed(), 2);
    EXPECT_NE(row->PriceCurrency(), nullptr);
    // A second partial value shows that the cooldown takes fractions and that an explicit false is
    // written; 2.5 is exact in a float.
    ASSERT_TRUE(ShopRemoteValues::ApplyDoubleReward(R"({"CooldownHours": 2.5, "Enabled": false})"));
    EXPECT_FLOAT_EQ(row->CooldownHours(), 2.5f);
    EXPECT_FALSE(row->Enabled());
}

TEST_F(RemoteFixture, OfferPopupEntriesWriteTheirFourFieldsAndSkipUnknownNames) {
    // Both pointers are fetched before the apply and read after it, so the test relies on entries
    // being written into the existing rows.
    DB_OfferPopupSettings* noAds = DB_OfferPopupSettings::GetEntity(std::string_view("No Ads Popup"));
    DB_OfferPopupSettings* vip = DB_OfferPopupSettings::GetEntity(std::string_view("VIP Offer Popup"));
    // The popup must start enabled, or finding it disabled after the apply would prove nothing.
    ASSERT_TRUE(noAds->IsEnabled());
    noAds->SetHasBeenShown(true);
    LogLines warnings(engine::LogType::Warning);
    // The unknown name comes first, so the two entries after it show that a skip does not end the
    // loop. The apply still reports success, with a warning in place of an error.
    ASSERT_TRUE(ShopRemoteValues::ApplyOfferPopup(R"({"Popups": [
        {"name": "Missing Popup", "IsEnabled": true},
        {"name": "No Ads Popup", "TriggerLevel": 4},
        {"name": "VIP Offer Popup", "IsEnabled": true, "IsShowOnStart": true, "TriggerLevel": 20, "LoopLevel": 3}]})"));
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"[RemoteParameters] [OfferPopup] no popup named 'Missing Popup', skipped"}));
    // Members left out are written as false or 0; player state and type are never touched.
    EXPECT_FALSE(noAds->IsEnabled());
    EXPECT_FALSE(noAds->IsShowOnStart());
    EXPECT_EQ(noAds->TriggerLevel(), 4);
    EXPECT_EQ(noAds->LoopLevel(), 0);
    EXPECT_TRUE(noAds->HasBeenShown());
    EXPECT_EQ(noAds->PopupType(), eOfferPopupType::NoAds);
    EXPECT_TRUE(vip->IsShowOnStart());
    EXPECT_EQ(vip->TriggerLevel(), 20);
    EXPECT_EQ(vip->LoopLevel(), 3);
}

TEST_F(RemoteFixture, ExportsApplyBackWithoutChange) {
    // All five exports are taken before the first apply, so each one describes the untouched
    // tables.
    const nlohmann::json ads = ShopRemoteValues::ExportAdSettings();
    const nlohmann::json units = ShopRemoteValues::ExportAdUnits();
    const nlohmann::json devices = ShopRemoteValues::ExportTestDevices();
    const nlohmann::json reward = ShopRemoteValues::ExportDoubleReward();
    const nlohmann::json popups = ShopRemoteValues::ExportOfferPopup();
    // These sizes make sure the round trip carries real rows, since empty lists would compare
    // equal as well.
    EXPECT_EQ(units["Units"].size(), 5u);
    EXPECT_EQ(popups["Popups"].size(), static_cast<std::size_t>(DB_OfferPopupSettings::CountEntities()));
    // Going through dump sends the values through text and the parser, as a remote value would, so
    // number formatting is covered too.
    ASSERT_TRUE(ShopRemoteValues::ApplyAdSettings(ads.dump()));
    ASSERT_TRUE(ShopRemoteValues::ApplyAdUnits(units.dump()));
    ASSERT_TRUE(ShopRemoteValues::ApplyTestDevices(devices.dump()));
    ASSERT_TRUE(ShopRemoteValues::ApplyDoubleReward(reward.dump()));
    ASSERT_TRUE(ShopRemoteValues::ApplyOfferPopup(popups.dump()));
    EXPECT_EQ(ShopRemoteValues::ExportAdSettings(), ads);
    EXPECT_EQ(ShopRemoteValues::ExportAdUnits(), units);
    EXPECT_EQ(ShopRemoteValues::ExportTestDevices(), devices);
    EXPECT_EQ(ShopRemoteValues::ExportDoubleReward(), reward);
    EXPECT_EQ(ShopRemoteValues::ExportOfferPopup(), popups);
}

}  // namespace
}  // namespace Vexa::Data
