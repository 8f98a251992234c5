// Every shop table's reference holders and binder name the table's own id (derived from its
// stored name, as no id is fixed for these tables), and the reward view's holder names the view.
#include <gtest/gtest.h>

#include "data/shop/DB_AdSettings.h"
#include "data/shop/MB_AdSettings.h"
#include "data/shop/DB_ChanceMeter.h"
#include "data/shop/MB_ChanceMeter.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/MB_Shop.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/MB_InAppPurchaseCatalog.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/MB_ShopBundle.h"
#include "data/shop/DB_ShopItemPrefab.h"
#include "data/shop/MB_ShopItemPrefab.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/MB_ShopNoAds.h"
#include "data/shop/DB_ShopCategoryPrefab.h"
#include "data/shop/MB_ShopCategoryPrefab.h"
#include "data/shop/DB_ShopOfferPopupPrefab.h"
#include "data/shop/MB_ShopOfferPopupPrefab.h"
#include "data/shop/DB_ShopOfferPopupBundleItemPrefab.h"
#include "data/shop/MB_ShopOfferPopupBundleItemPrefab.h"
#include "data/shop/DB_ShopPurchasedItems.h"
#include "data/shop/MB_ShopPurchasedItems.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/MB_ShopItem.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/MB_ShopBundleItem.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/MB_ShopOffer.h"
#include "data/shop/DB_ShopDailyOfferChain.h"
#include "data/shop/MB_ShopDailyOfferChain.h"
#include "data/shop/DB_ShopSpecialOfferItem.h"
#include "data/shop/MB_ShopSpecialOfferItem.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/shop/MB_DoubleRewardSettings.h"
#include "data/shop/DB_VIPOfferSettings.h"
#include "data/shop/MB_VIPOfferSettings.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/MB_OfferPopupSettings.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "data/shop/MB_GameSpeedBonusSettings.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "data/shop/MB_SpecialOfferSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/shop/MB_AdUnits.h"
#include "data/shop/DB_TestDevices.h"
#include "data/shop/MB_TestDevices.h"
#include "data/shop/DB_ViewReward.h"
#include "data/shop/tests/TableIdsCheck.h"
#include "game/testing/TableTestKit.h"
#include "platform/tabledb/DerivedIds.h"

namespace Vexa::Data {
namespace {

// The id checks compare what the generated classes carry with an id computed afresh from the
// table's name, so a class left with a stale or copied id fails. The first test settles the ids
// table by table, the second puts the binder of each of the same tables through its own check, and
// the last does the id comparison for the reward view. The two table lists are written by hand and
// have to be kept in step: a new table needs its two headers and a line in each test.
TEST(ShopIds, ReferenceHoldersNameTheirTable) {
    Testing::Shipped shipped(false);
    // The name appears twice for different uses. The bare word selects the table's classes, while
    // the quoted one is the stored name the id is derived from. The quoted name must match the
    // stored name exactly, since another spelling derives another id.
    VEXA_EXPECT_TABLE_IDS(AdSettings, tabledb::DerivedTableId("AdSettings"));
    VEXA_EXPECT_TABLE_IDS(ChanceMeter, tabledb::DerivedTableId("ChanceMeter"));
    VEXA_EXPECT_TABLE_IDS(Shop, tabledb::DerivedTableId("Shop"));
    VEXA_EXPECT_TABLE_IDS(InAppPurchaseCatalog, tabledb::DerivedTableId("InAppPurchaseCatalog"));
    VEXA_EXPECT_TABLE_IDS(ShopBundle, tabledb::DerivedTableId("ShopBundle"));
    VEXA_EXPECT_TABLE_IDS(ShopItemPrefab, tabledb::DerivedTableId("ShopItemPrefab"));
    VEXA_EXPECT_TABLE_IDS(ShopNoAds, tabledb::DerivedTableId("ShopNoAds"));
    VEXA_EXPECT_TABLE_IDS(ShopCategoryPrefab, tabledb::DerivedTableId("ShopCategoryPrefab"));
    VEXA_EXPECT_TABLE_IDS(ShopOfferPopupPrefab, tabledb::DerivedTableId("ShopOfferPopupPrefab"));
    // This name differs from the one above only in its middle part. Each line must pair a table
    // with its own name, as a mismatched pair would compare one table's classes with another
    // table's id.
    VEXA_EXPECT_TABLE_IDS(ShopOfferPopupBundleItemPrefab, tabledb::DerivedTableId("ShopOfferPopupBundleItemPrefab"));
    VEXA_EXPECT_TABLE_IDS(ShopPurchasedItems, tabledb::DerivedTableId("ShopPurchasedItems"));
    VEXA_EXPECT_TABLE_IDS(ShopItem, tabledb::DerivedTableId("ShopItem"));
    VEXA_EXPECT_TABLE_IDS(ShopBundleItem, tabledb::DerivedTableId("ShopBundleItem"));
    VEXA_EXPECT_TABLE_IDS(ShopOffer, tabledb::DerivedTableId("ShopOffer"));
    VEXA_EXPECT_TABLE_IDS(ShopDailyOfferChain, tabledb::DerivedTableId("ShopDailyOfferChain"));
    VEXA_EXPECT_TABLE_IDS(ShopSpecialOfferItem, tabledb::DerivedTableId("ShopSpecialOfferItem"));
    VEXA_EXPECT_TABLE_IDS(DoubleRewardSettings, tabledb::DerivedTableId("DoubleRewardSettings"));
    VEXA_EXPECT_TABLE_IDS(VIPOfferSettings, tabledb::DerivedTableId("VIPOfferSettings"));
    VEXA_EXPECT_TABLE_IDS(OfferPopupSettings, tabledb::DerivedTableId("OfferPopupSettings"));
    VEXA_EXPECT_TABLE_IDS(GameSpeedBonusSettings, tabledb::DerivedTableId("GameSpeedBonusSettings"));
    VEXA_EXPECT_TABLE_IDS(SpecialOfferSettings, tabledb::DerivedTableId("SpecialOfferSettings"));
    VEXA_EXPECT_TABLE_IDS(AdUnits, tabledb::DerivedTableId("AdUnits"));
    VEXA_EXPECT_TABLE_IDS(TestDevices, tabledb::DerivedTableId("TestDevices"));
}

// No id is passed in this test, because the expected ids are settled in the one before. If both
// tests fail for a table, look at its id first.
TEST(ShopIds, BindersAcceptOnlyTheirTable) {
    // The content object is built before the first check and lives until the last one, so all the
    // binders are tried against the same tables.
    Testing::Shipped shipped(false);
    VEXA_EXPECT_BINDER(AdSettings);
    VEXA_EXPECT_BINDER(ChanceMeter);
    VEXA_EXPECT_BINDER(Shop);
    VEXA_EXPECT_BINDER(InAppPurchaseCatalog);
    VEXA_EXPECT_BINDER(ShopBundle);
    VEXA_EXPECT_BINDER(ShopItemPrefab);
    VEXA_EXPECT_BINDER(ShopNoAds);
    VEXA_EXPECT_BINDER(ShopCategoryPrefab);
    VEXA_EXPECT_BINDER(ShopOfferPopupPrefab);
    VEXA_EXPECT_BINDER(ShopOfferPopupBundleItemPrefab);
    VEXA_EXPECT_BINDER(ShopPurchasedItems);
    VEXA_EXPECT_BINDER(ShopItem);
    VEXA_EXPECT_BINDER(ShopBundleItem);
    VEXA_EXPECT_BINDER(ShopOffer);
    // Several tables here are closely related, such as items, bundle lines and offers, so a binder
    // that took a neighbour's rows would be an easy mistake to overlook. That is why each one has
    // its own line and none stands in for a group.
    VEXA_EXPECT_BINDER(ShopDailyOfferChain);
    VEXA_EXPECT_BINDER(ShopSpecialOfferItem);
    VEXA_EXPECT_BINDER(DoubleRewardSettings);
    VEXA_EXPECT_BINDER(VIPOfferSettings);
    VEXA_EXPECT_BINDER(OfferPopupSettings);
    VEXA_EXPECT_BINDER(GameSpeedBonusSettings);
    VEXA_EXPECT_BINDER(SpecialOfferSettings);
    VEXA_EXPECT_BINDER(AdUnits);
    VEXA_EXPECT_BINDER(TestDevices);
}

// A view is not a table, so it has no binder header above and no line in the two lists; its
// reference holder is the only part checked.
TEST(ShopIds, RewardViewHolderNamesTheView) {
    // The id comes from DerivedViewId, not DerivedTableId, and is compared with the holder's view
    // constraint. A default-built holder is enough because the constraint belongs to the holder's
    // type, not to a row it refers to, so this test loads no content.
    EXPECT_EQ(DB_ViewReward_RefC().ViewIdConstraint(), tabledb::DerivedViewId("ViewReward"));
}

}  // namespace
}  // namespace Vexa::Data
