// The player state of the shop, offer and ad tables: exactly the fields the game writes are
// saved, and each of them survives a save and a merge into a freshly loaded database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "game/testing/TableTestKit.h"
#include "platform/engine/DateTime.h"

namespace Vexa::Data {
namespace {

using Testing::SavedCase;

// Table names with the fields each one saves; an empty list states that the table saves nothing.
// ShopPurchasedItems lists its name as well, since its rows are created at run time, as in the
// purchase log test below.
const std::vector<SavedCase> kShopSaved = {
    {"AdSettings", {"LastInterShownTime"}},
    {"ChanceMeter", {"UseCount", "FirstUsedTime"}},
    {"Shop", {}},
    {"InAppPurchaseCatalog", {}},
    {"ShopBundle", {}},
    {"ShopItemPrefab", {}},
    {"ShopNoAds", {}},
    {"ShopCategoryPrefab", {}},
    {"ShopOfferPopupPrefab", {}},
    {"ShopOfferPopupBundleItemPrefab", {}},
    {"ShopPurchasedItems", {"name", "Item", "PurchasedTime", "PurchasedAmount"}},
    {"ShopStoreOrder", {"name", "TransactionId", "ProductId", "PurchaseTime", "Item", "GrantedTime", "RevenuePending"}},
    {"ShopItem", {"AmountPaid"}},
    {"ShopBundleItem", {}},
    {"ShopOffer", {"IsActive", "LastStartTime"}},
    {"ShopDailyOfferChain", {}},
    {"ShopSpecialOfferItem", {"Claimed"}},
    {"DoubleRewardSettings", {"FreeAdsUsed", "CoolDownEndTime"}},
    {"VIPOfferSettings", {"EndTime", "GoldGranted"}},
    {"OfferPopupSettings", {"LastShownActualLevel", "HasBeenShown"}},
    {"GameSpeedBonusSettings", {"CooldownEndTime", "BuffEndTime", "ShowedRewardsCount"}},
    {"SpecialOfferSettings", {"OfferEndTime", "CooldownEndTime"}},
    {"AdUnits", {}},
    {"TestDevices", {}},
};

TEST(ShopSave, ExactlyThePlayerStateFieldsAreSaved) { Testing::ExpectExactlyTheseSavedFields("shop", kShopSaved); }

// Works from the same list as the test above, so a field added there is checked here too.
TEST(ShopSave, EverySavedFieldSurvivesSaveAndMerge) {
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kShopSaved));
}

TEST(ShopSave, PurchaseLogRowsComeBackInOrderAndDriveTheItemState) {
    const engine::DateTime bought(2026, 2, 10, 14, 0, 0);
    // Declared outside the block because the saved bytes must outlive the database that wrote
    // them.
    std::string bytes;
    {
        // This database is gone at the end of the block, before the second is built, so the rows
        // checked later come from the merge.
        Testing::Shipped shipped;
        for (const char* name : {"Energy Free", "No Ads"}) {
            DB_ShopPurchasedItems* log = DB_ShopPurchasedItems::NewEntity();
            log->SetItem(DB_ShopItem::GetEntity(std::string_view(name)));
            log->SetPurchasedTime(bought);
            // The comparison goes through std::string because == on two char pointers would
            // compare addresses. Energy Free gets 3 and No Ads gets 1.
            log->SetPurchasedAmount(name == std::string("No Ads") ? 1 : 3);
        }
        bytes = tabledb::SaveData::Write(*shipped.db);
    }
    Testing::Shipped shipped;
    tabledb::SaveData::Merge(*shipped.db, bytes);
    // An ASSERT, since the next checks fetch rows 0 and 1.
    ASSERT_EQ(DB_ShopPurchasedItems::CountEntities(), 2);
    // Compared with a row looked up in the second database, so the saved reference must have been
    // resolved again there.
    EXPECT_EQ(DB_ShopPurchasedItems::GetEntity(0)->Item(), DB_ShopItem::GetEntity(std::string_view("Energy Free")));
    EXPECT_EQ(DB_ShopPurchasedItems::GetEntity(1)->Item(), DB_ShopItem::GetEntity(std::string_view("No Ads")));
    const DB_ShopItem* energy = DB_ShopItem::GetEntity(std::string_view("Energy Free"));
    // Nothing here sets an amount on the item itself: the 3 comes from its merged log row.
    EXPECT_EQ(energy->PurchasedAmount(), 3);
    EXPECT_TRUE(energy->PurchaseLimitReached());
    // The any_cast throws std::bad_any_cast when the value is empty or of another type, which
    // gtest reports as a failure.
    EXPECT_EQ(std::any_cast<engine::DateTime>(energy->LastPurchasedTime()), bought);
}

}  // namespace
}  // namespace Vexa::Data
