// The shipped shop, offer and ad rows load cleanly and hold every row the game reaches by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/core/DB_Currency.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/shop/DB_ChanceMeter.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/shop/DB_GameSpeedBonusSettings.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopBundle.h"
#include "data/shop/DB_ShopBundleItem.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopNoAds.h"
#include "data/shop/DB_ShopOffer.h"
#include "data/shop/DB_SpecialOfferSettings.h"
#include "data/shop/DB_VIPOfferSettings.h"
#include "game/testing/TableTestKit.h"
#include "game/testing/RowChecks.h"

namespace Vexa::Data {
namespace {

// The checks treat the shipped rows as data and follow their references: from sections to items,
// from items to currencies, store products and bundles, and from offers to the templates of their
// bundle lines. This set limits the load check to the shop's tables, so a new shop table has to be
// added here for its problems to be reported. The other tests don't use the set; they look rows up
// by name or walk a whole table. Each test gets its own fixture and so its own shipped content.
const std::set<std::string> kShopTables = {"AdSettings",
                                           "ChanceMeter",
                                           "Shop",
                                           "InAppPurchaseCatalog",
                                           "ShopBundle",
                                           "ShopItemPrefab",
                                           "ShopNoAds",
                                           "ShopCategoryPrefab",
                                           "ShopOfferPopupPrefab",
                                           "ShopOfferPopupBundleItemPrefab",
                                           "ShopPurchasedItems",
                                           "ShopStoreOrder",
                                           "ShopItem",
                                           "ShopBundleItem",
                                           "ShopOffer",
                                           "ShopDailyOfferChain",
                                           "ShopSpecialOfferItem",
                                           "DoubleRewardSettings",
                                           "VIPOfferSettings",
                                           "OfferPopupSettings",
                                           "GameSpeedBonusSettings",
                                           "SpecialOfferSettings",
                                           "AdUnits",
                                           "TestDevices"};

struct ShopContent : ::testing::Test {
    Testing::Shipped shipped;
};

// Comparing with an empty list, not just testing for emptiness, makes a failure print the problems
// themselves.
TEST_F(ShopContent, LoadsWithoutProblems) { EXPECT_EQ(shipped.ProblemsIn(kShopTables), std::vector<std::string>{}); }

TEST_F(ShopContent, EveryNamedRowAndSettingsRowExists) {
    // The sections are listed by hand through their accessors, so a section added to the content
    // is covered only once it is named here.
    for (DB_Shop* section :
         {DB_Shop::E_FreeItem(), DB_Shop::E_NoAdsPack(), DB_Shop::E_Bundles(), DB_Shop::E_GearChests(),
          DB_Shop::E_EnergyPacks(), DB_Shop::E_GoldPacks(), DB_Shop::E_EraOffer(), DB_Shop::E_11Offer(),
          DB_Shop::E_VIPOffer(), DB_Shop::E_PetBundle(), DB_Shop::E_SpecialOffer(), DB_Shop::E_PremiumCards(),
          DB_Shop::E_EventPass(), DB_Shop::E_Funds()}) {
        // The next line reads through the pointer, so a missing section must end the test here. It
        // ends the whole test, and later sections are then not checked.
        ASSERT_NE(section, nullptr);
        EXPECT_FALSE(section->ShopItem().empty()) << section->name();
    }
    EXPECT_NE(DB_AdSettings::E_Default(), nullptr);
    EXPECT_NE(DB_ChanceMeter::E_Default(), nullptr);
    EXPECT_NE(DB_DoubleRewardSettings::E_Default(), nullptr);
    EXPECT_NE(DB_VIPOfferSettings::E_Default(), nullptr);
    EXPECT_NE(DB_ShopNoAds::E_Default(), nullptr);
    EXPECT_NE(DB_GameSpeedBonusSettings::GetEntity(std::string_view("Default")), nullptr);
    ASSERT_NE(DB_SpecialOfferSettings::E_Default(), nullptr);
    // The default row must also be the first row, so that lookup by index 0 and by name give the
    // same settings.
    EXPECT_EQ(DB_SpecialOfferSettings::E_Default(), DB_SpecialOfferSettings::GetEntity(0));
    EXPECT_EQ(DB_SpecialOfferSettings::E_Default()->SourceShop(), DB_Shop::E_SpecialOffer());
}

TEST_F(ShopContent, ItemsTheGameFindsByNameSitInTheirSections) {
    const struct {
        const char* section;
        const char* item;
    } cases[] = {{"Energy Packs", "Energy Free"}, {"Free Item", "Free Diamond"}, {"No Ads Pack", "No Ads"}};
    // Each item is checked against its section because finding an item by name says nothing about
    // where it is listed. Rows are compared by pointer, so it must be the very row the section
    // name finds.
    for (const auto& c : cases) {
        const DB_ShopItem* item = DB_ShopItem::GetEntity(std::string_view(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->Shop(), DB_Shop::GetEntity(std::string_view(c.section))) << c.item;
    }
    // What an item sells can be a row of several tables, so the cast yields null for anything but
    // a no-ads row and the comparison then fails. It must be the default row, since that is the
    // one whose entitlement is read.
    const auto* noAds = dynamic_cast<const DB_ShopNoAds*>(DB_ShopItem::GetEntity(std::string_view("No Ads"))->Item());
    EXPECT_EQ(noAds, DB_ShopNoAds::E_Default());
    // A non-consumable product is bought once and can be restored by the store, which a lasting
    // entitlement needs.
    EXPECT_EQ(DB_ShopItem::GetEntity(std::string_view("No Ads"))->IAPProduct()->ProductType(),
              eStoreProductType::NonConsumable);
}

TEST_F(ShopContent, EveryItemCanBeShownAndPaid) {
    // Inside the lambda a failed ASSERT leaves only the current call, so one bad item does not
    // keep the remaining rows from being checked.
    Testing::ForEveryRow<DB_ShopItem>([](DB_ShopItem* item) {
        EXPECT_NE(item->Prefab(), nullptr) << item->name();
        ASSERT_NE(item->PriceCurrency(), nullptr) << item->name();
        // Items sold for real money need a store product, and their Price is not checked. Items in
        // any other currency need a Price of at least 1.
        if (item->PriceCurrency() == DB_Currency::E_RealMoney()) {
            ASSERT_NE(item->IAPProduct(), nullptr) << item->name();
            // Calling rfind with position 0 tests for a prefix: an id beginning with "vexa." gives
            // 0, while one with it further in, or an empty id, gives npos and fails.
            EXPECT_EQ(item->IAPProduct()->DRDProductID().rfind("vexa.", 0), 0u) << item->name();
        } else {
            EXPECT_GT(item->Price(), 0) << item->name();
        }
    });
    // Timed bundle offers show every line through a template.
    Testing::ForEveryRow<DB_ShopOffer>([](DB_ShopOffer* offer) {
        ASSERT_NE(offer->Item(), nullptr) << offer->name();
        // Offers must ship inactive; a row saved as active would appear to be running before
        // anything had started it.
        EXPECT_FALSE(offer->IsActive()) << offer->name();
        // Offers that sell something other than a bundle give null here and have no lines to
        // check.
        if (const auto* bundle = dynamic_cast<const DB_ShopBundle*>(offer->Item()->Item())) {
            for (const DB_ShopBundleItem* line : bundle->ShopBundleItem()) {
                EXPECT_NE(line->OfferPopupItemPrefab(), nullptr) << line->name();
            }
        }
    });
}

TEST_F(ShopContent, StoreProductIdsAreUnique) {
    std::set<std::string> ids;
    Testing::ForEveryRow<DB_InAppPurchaseCatalog>([&ids](DB_InAppPurchaseCatalog* product) {
        // The insert reports false when the id is already in the set. An empty id counts as a
        // value too, so two rows without one would fail.
        EXPECT_TRUE(ids.insert(product->DRDProductID()).second) << product->DRDProductID();
        // Restores and attribution match an id on either store's column, first row first: each
        // of the row's ids must lead back to the row itself.
        for (const std::string& id : {product->DRDProductID(), product->IOSProductID()}) {
            // An empty id names no product and would match the first row with an empty column, so
            // it is skipped.
            if (id.empty()) continue;
            // The search covers both columns and returns the first match. If an earlier row had
            // this id in its iOS column, that row would come back instead of product, a clash the
            // set above cannot see because it holds only the other column.
            EXPECT_EQ(DB_InAppPurchaseCatalog::FindEntity([&id](DB_InAppPurchaseCatalog* r) {
                          return r->IOSProductID() == id || r->DRDProductID() == id;
                      }),
                      product)
                << product->name() << ": " << id;
        }
    });
}

TEST_F(ShopContent, AdUnitsBelongToTheDefaultSettings) {
    // The left side counts the units listed under the default settings and the right side the
    // whole table, so a unit with no parent or another parent makes them differ.
    EXPECT_EQ(static_cast<int>(DB_AdSettings::E_Default()->AdUnits().size()), DB_AdUnits::CountEntities());
    // One active unit per type is enough; a type whose units are all switched off fails just like
    // a type with none.
    for (eAdUnitType type : {eAdUnitType::Rewarded, eAdUnitType::Interstitial, eAdUnitType::Banner})
        EXPECT_NE(DB_AdUnits::FindEntity([type](DB_AdUnits* u) { return u->UnitType() == type && u->IsActive(); }),
                  nullptr);
}

}  // namespace
}  // namespace Vexa::Data
