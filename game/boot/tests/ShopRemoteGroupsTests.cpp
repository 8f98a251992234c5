// The remote groups of the ad, test-device, double reward and offer popup rows, applied to and
// exported from the shipped content as the start-up applies them.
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
#include "game/boot/RemoteParameters.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/testing/LogCapture.h"

namespace {

using Vexa::Core::Data::Remote::RemoteParameters;

// The group's export, as JSON.
nlohmann::json Exported(const std::string& key) {
    for (const auto& group : RemoteParameters::ExportGroups())
        if (group.Key == key) return nlohmann::json::parse(group.Json);
    // ADD_FAILURE marks the test as failed but lets it go on. Without it, a mistyped key would
    // give null before and after, and the comparison would pass.
    ADD_FAILURE() << "no group " << key;
    return {};
}

bool Apply(const std::string& key, const std::string& value) { return RemoteParameters::ApplyOne(key, value); }

// Reads the units in the order of the settings row's own list, so comparing the result checks
// position as well as membership.
std::vector<std::string> UnitNames() {
    std::vector<std::string> names;
    for (const DB_AdUnits* row : DB_AdSettings::E_Default()->AdUnits()) names.push_back(row->name());
    return names;
}

// RemoteParameters keeps static state, so it is reset on both sides of a test to stop one test
// from affecting the next. The shipped content is a member: it is loaded before the constructor
// body and released after the destructor body, so both resets run while it exists.
struct ShopRemoteGroups : ::testing::Test {
    ShopRemoteGroups() { RemoteParameters::ResetStatics(); }
    ~ShopRemoteGroups() override { RemoteParameters::ResetStatics(); }
    Vexa::Data::Testing::Shipped shipped;
};

TEST_F(ShopRemoteGroups, AdSettingsOverwriteOnlyTheMembersGiven) {
    const nlohmann::json before = Exported("AdSettings");
    ASSERT_TRUE(Apply("AdSettings", R"({"AdFreeDays": 9})"));
    EXPECT_EQ(DB_AdSettings::E_Default()->AdFreeDays(), 9);
    // The expected value is the earlier export with one member changed, so any other member that
    // moved would show up as a difference.
    nlohmann::json expected = before;
    expected["AdFreeDays"] = 9;
    EXPECT_EQ(Exported("AdSettings"), expected);
}

TEST_F(ShopRemoteGroups, BadValuesChangeNothingAndSaySo) {
    // Some cases start with a valid part, such as AdFreeDays 2 before a wrongly typed Enabled, or
    // a good banner before a unit of type 3. Those must leave no trace of the valid part either.
    // The others cover broken JSON, a number beyond the 32-bit limit of 2147483647, text where a
    // number belongs, a negative type and an array in place of the object.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"AdSettings", "{not json"},
        {"AdSettings", R"({"AdFreeDays": 2, "Enabled": "yes"})"},
        {"AdSettings", R"({"InterstitialCooldown": 99999999999})"},
        {"AdUnits", R"({"Units": [{"name": "Banner Main", "UnitType": "Banner"}]})"},
        {"AdUnits", R"({"Units": [{"name": "Banner Main", "UnitType": 2}, {"name": "Rewarded Main", "UnitType": 3}]})"},
        {"AdUnits", R"({"Units": [{"name": "Banner Main", "UnitType": -1}]})"},
        {"TestDevices", "[]"},
        {"DoubleReward", R"({"Price": 5, "CooldownHours": "4h"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        const nlohmann::json before = Exported(c.key);
        // Created anew for each case, after the first export, so the count of one problem covers
        // just this apply and the export that follows.
        engine::testing::LogCapture log;
        EXPECT_FALSE(Apply(c.key, c.value));
        EXPECT_EQ(Exported(c.key), before);
        const std::vector<std::string> problems = log.Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(std::string("[") + c.key + "] apply failed"), std::string::npos) << problems[0];
    }
}

// A value without its list reads as an empty list: every ad unit goes, no popup changes.
TEST_F(ShopRemoteGroups, AValueWithoutItsListAppliesAnEmptyList) {
    const nlohmann::json popups = Exported("OfferPopup");
    // The key is "Popup", not "Popups", so no list is found. Popups are only updated by name and
    // never removed, so an empty list has nothing to do.
    ASSERT_TRUE(Apply("OfferPopup", R"({"Popup": []})"));
    EXPECT_EQ(Exported("OfferPopup"), popups);
    engine::testing::LogCapture log;
    // Keys are case sensitive: "units" is not "Units". The apply still reports success, and since
    // units absent from the list are removed, all five shipped ones go.
    ASSERT_TRUE(Apply("AdUnits", R"({"units": []})"));
    EXPECT_TRUE(UnitNames().empty());
    EXPECT_EQ(log.Occurrences("[RemoteParameters] [AdUnits] removed 5 unit(s) absent from remote list"), 1);
}

TEST_F(ShopRemoteGroups, AdUnitsKeepListedRowsInPlaceAndAppendNewOnes) {
    // Pins down the shipped order first, because the expected positions and the count of removed
    // units below depend on it.
    ASSERT_EQ(UnitNames(), (std::vector<std::string>{"Rewarded Main", "Rewarded Backup", "Interstitial Main",
                                                     "Interstitial Backup", "Banner Main"}));
    engine::testing::LogCapture log;
    // Of the five shipped units, Interstitial Main and Banner Main are listed and stay. Rewarded
    // Main, Rewarded Backup and Interstitial Backup are not, which gives the 3 removals. The
    // lower-case "rewarded main" matches nothing and is added at the end.
    ASSERT_TRUE(Apply("AdUnits", R"({"Units": [
        {"name": "Banner Main", "UnitType": 2, "IOSId": "b-ios", "DRDId": "b-drd", "IsActive": false},
        {"name": "rewarded main", "UnitType": 0, "DRDId": "r2", "IsActive": true},
        {"name": "Interstitial Main", "UnitType": 1, "IOSId": "i-ios", "DRDId": "i-drd", "IsActive": true}]})"));
    // Remote order does not move kept rows; a name differing in case is a new unit.
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"Interstitial Main", "Banner Main", "rewarded main"}));
    // The banner came first in the remote list but sits at index 1, behind the interstitial that
    // preceded it in the shipped order.
    const DB_AdUnits* banner = DB_AdSettings::E_Default()->AdUnits()[1];
    EXPECT_EQ(banner->DRDId(), "b-drd");
    EXPECT_EQ(banner->IOSId(), "b-ios");
    EXPECT_FALSE(banner->IsActive());
    EXPECT_EQ(DB_AdSettings::E_Default()->AdUnits()[2]->UnitType(), eAdUnitType::Rewarded);
    // A newly added unit must also point back at the settings row whose list it joined.
    EXPECT_EQ(DB_AdSettings::E_Default()->AdUnits()[2]->AdSettings(), DB_AdSettings::E_Default());
    EXPECT_EQ(log.Occurrences("[RemoteParameters] [AdUnits] removed 3 unit(s) absent from remote list"), 1);

    // An explicit empty list acts like a missing one, and the export still writes "Units" as an
    // empty array.
    ASSERT_TRUE(Apply("AdUnits", R"({"Units": []})"));
    EXPECT_TRUE(UnitNames().empty());
    EXPECT_EQ(Exported("AdUnits"), nlohmann::json::parse(R"({"Units": []})"));
}

TEST_F(ShopRemoteGroups, TestDevicesMatchByIdIgnoringCase) {
    const std::string shippedId = DB_TestDevices::GetEntity(0)->IDFA();
    // The shipped identifier is sent back in upper case, so it matches the existing row only if
    // case is ignored.
    std::string upper = shippedId;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const nlohmann::json value = {{"Devices",
                                   {{{"name", "Lead Phone"}, {"IDFA", upper}},
                                    {{"name", "No Id"}, {"IDFA", ""}},
                                    {{"name", "Tablet"}, {"IDFA", "aa-bb"}}}}};
    // Three devices go in and two come out, because the one with an empty IDFA is skipped. The
    // matched device stays at index 0 and takes over both the new name and the new spelling of its
    // identifier.
    ASSERT_TRUE(Apply("TestDevices", value.dump()));
    ASSERT_EQ(DB_TestDevices::CountEntities(), 2);
    EXPECT_EQ(DB_TestDevices::GetEntity(0)->name(), "Lead Phone");
    EXPECT_EQ(DB_TestDevices::GetEntity(0)->IDFA(), upper);
    EXPECT_EQ(DB_TestDevices::GetEntity(1)->IDFA(), "aa-bb");

    engine::testing::LogCapture log;
    // "AA-BB" matches the stored "aa-bb", so the tablet stays and only Lead Phone, now absent from
    // the list, is removed.
    ASSERT_TRUE(Apply("TestDevices", R"({"Devices": [{"name": "Tablet", "IDFA": "AA-BB"}]})"));
    EXPECT_EQ(DB_TestDevices::CountEntities(), 1);
    EXPECT_EQ(log.Occurrences("[RemoteParameters] [TestDevices] removed 1 device(s) absent from remote list"), 1);
}

TEST_F(ShopRemoteGroups, DoubleRewardOverwritesOnlyItsFourContentFields) {
    DB_DoubleRewardSettings* row = DB_DoubleRewardSettings::E_Default();
    const bool enabled = row->Enabled();
    const int freeAds = row->FreeAdsBeforeCooldown();
    const float hours = row->CooldownHours();
    // The number of free ads used belongs to the player. It is set to 2 so that the 0 sent below
    // would be noticed if it were written.
    row->SetFreeAdsUsed(2);
    // Only Price is a content field here. The used count and the null currency must be ignored
    // without making the apply fail.
    ASSERT_TRUE(Apply("DoubleReward", R"({"Price": 35, "FreeAdsUsed": 0, "PriceCurrency": null})"));
    EXPECT_EQ(row->Price(), 35);
    EXPECT_EQ(row->Enabled(), enabled);
    EXPECT_EQ(row->FreeAdsBeforeCooldown(), freeAds);
    EXPECT_FLOAT_EQ(row->CooldownHours(), hours);
    EXPECT_EQ(row->FreeAdsUsed(), 2);
    EXPECT_NE(row->PriceCurrency(), nullptr);
    // The second apply covers two more of the four fields. CooldownHours accepts a fraction.
    ASSERT_TRUE(Apply("DoubleReward", R"({"CooldownHours": 2.5, "Enabled": false})"));
    EXPECT_FLOAT_EQ(row->CooldownHours(), 2.5f);
    EXPECT_FALSE(row->Enabled());
}

TEST_F(ShopRemoteGroups, OfferPopupEntriesWriteTheirFourFieldsAndSkipUnknownNames) {
    DB_OfferPopupSettings* noAds = DB_OfferPopupSettings::GetEntity(std::string_view("No Ads Popup"));
    DB_OfferPopupSettings* vip = DB_OfferPopupSettings::GetEntity(std::string_view("VIP Offer Popup"));
    // The popup has to start enabled, otherwise finding it disabled at the end would prove
    // nothing.
    ASSERT_TRUE(noAds->IsEnabled());
    noAds->SetHasBeenShown(true);
    engine::testing::LogCapture log;
    // The unknown name comes first on purpose: the two entries after it must still be applied.
    // Unlike an ad unit, an unknown popup is not created, and the apply as a whole still succeeds.
    ASSERT_TRUE(Apply("OfferPopup", R"({"Popups": [
        {"name": "Missing Popup", "IsEnabled": true},
        {"name": "No Ads Popup", "TriggerLevel": 4},
        {"name": "VIP Offer Popup", "IsEnabled": true, "IsShowOnStart": true, "TriggerLevel": 20, "LoopLevel": 3}]})"));
    EXPECT_EQ(log.Problems(),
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

TEST_F(ShopRemoteGroups, ExportsApplyBackWithoutChange) {
    // The sizes are checked first, since a round trip of empty lists would pass without showing
    // anything.
    EXPECT_EQ(Exported("AdUnits")["Units"].size(), 5u);
    EXPECT_EQ(Exported("OfferPopup")["Popups"].size(),
              static_cast<std::size_t>(DB_OfferPopupSettings::CountEntities()));
    for (const char* key : {"AdSettings", "AdUnits", "TestDevices", "DoubleReward", "OfferPopup"}) {
        SCOPED_TRACE(key);
        const nlohmann::json before = Exported(key);
        // The export has to carry every member that apply writes. A popup flag left out of it, for
        // instance, would come back as false and break the comparison.
        ASSERT_TRUE(Apply(key, before.dump()));
        EXPECT_EQ(Exported(key), before);
    }
}

}  // namespace
