// The shipped play scripts of content/plays, run as `vexa play --script FILE --data-dir FRESH`
// runs them: each must pass, and what it claims to change is in the save it leaves (settings,
// progress, live-ops, gear, heroes, prestige, shop and offers).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/tests/PrintedLine.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

namespace vexa::app {
namespace {

struct ShippedPlay {
    int code;
    std::string out, err;
    nlohmann::json save;
    std::filesystem::path folder;  // the data folder it played on
};

ShippedPlay PlayShipped(const engine::testing::Harness& h, const std::string& name,
                        std::vector<std::string> more = {}) {
    const std::filesystem::path script = std::filesystem::path(VEXA_PLAYS_DIR) / name;
    const std::filesystem::path folder = h.dataFolder() / name;
    engine::testing::LogCapture capture;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    std::vector<std::string> args{"--script", script.string(), "--data-dir", folder.string()};
    args.insert(args.end(), more.begin(), more.end());
    const int code = RunPlay(args);
    ShippedPlay played{
        code, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr(), {}, folder};
    std::ifstream in(folder / "SaveData.json", std::ios::binary);
    if (in) played.save = nlohmann::json::parse(in, nullptr, false);
    return played;
}

// The one row of a single-row table in the save.
nlohmann::json Fields(const nlohmann::json& save, const std::string& table) {
    if (save.is_object() && save.contains("tables"))
        for (const auto& t : save.at("tables"))
            if (t.at("table") == table && !t.at("rows").empty()) return t.at("rows").at(0).at("fields");
    return nlohmann::json::object();
}

const nlohmann::json& Rows(const nlohmann::json& save, const std::string& table) {
    static const nlohmann::json none = nlohmann::json::array();
    if (!save.contains("tables")) return none;
    for (const auto& t : save.at("tables"))
        if (t.at("table") == table) return t.at("rows");
    return none;
}

TEST(ShippedPlays, SettingsSwitchesStayOffOverARestart) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "settings.play");
    ASSERT_EQ(run.code, 0) << run.err;
    // The popup's state words, in the closing screen dump.
    EXPECT_NE(run.out.find("ToggleSound  UIToggle"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("State  Text  [680 1200 160 120]  \"OFF\""), std::string::npos) << run.out;
    const nlohmann::json settings = Fields(run.save, "PlayerSettings");
    EXPECT_EQ(settings.value("IsSoundOn", true), false) << settings;
    EXPECT_EQ(settings.value("IsHapticOn", true), false) << settings;
    EXPECT_EQ(Fields(run.save, "CloudSaveSettings").value("IsCloudSaveOn", false), true);
}

TEST(ShippedPlays, ProgressFailsRetriesReachesBronzeAndTakesTheFreeEnergy) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "progress.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Fields(run.save, "PlayerProgress").value("CurrentEraIndex", -1), 1);
    // Ten to start, two runs, ten from the era, then emptied; five from the free pack, one run.
    EXPECT_EQ(PrintedAfter(run.out, "balance Energy "), "4") << run.out;
    EXPECT_EQ(PrintedAfter(run.out, "game state: "), "Game");
    EXPECT_NE(run.out.find("Title  Text  [90 1640 900 120]  \"Era Complete!\""), std::string::npos) << run.out;
}

TEST(ShippedPlays, LiveOpsWinsTheGiantHuntForATicketAndOpensTheFundsAndTheSeasonPass) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "liveops.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(PrintedAfter(run.out, "balance GiantHuntTicket "), "2") << run.out;
    EXPECT_EQ(Fields(run.save, "PlayerProgress").value("CurrentEraIndex", -1), 2);
    // No debug option: the Bronze era's tutorial step switched the funds on.
    EXPECT_EQ(Fields(run.save, "FundSettings").value("Enabled", false), true);
    std::ifstream log(run.folder / "vexa.log", std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("[TutorialCondition] Tutorial step 'tutorial_funds' shown."), std::string::npos);
    EXPECT_NE(logged.find("Funds feature enabled"), std::string::npos);
    EXPECT_EQ(Fields(run.save, "TarvexPassSettings").value("Enabled", false), true);
    EXPECT_NE(run.out.find("FundTitle  Text  [190 1445 700 70]  \"RAID FUND\""), std::string::npos) << run.out;
}

TEST(ShippedPlays, GearOpensChestsEquipsTheArmourAndMergesThreeTwins) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "gear.play");
    ASSERT_EQ(run.code, 0) << run.err;
    int stacks = 0, equipped = 0, triples = 0, rarePairs = 0;
    for (const auto& row : Rows(run.save, "PlayerGearInventory")) {
        const auto& fields = row.at("fields");
        ++stacks;
        if (fields.value("IsEquipped", false)) ++equipped;
        if (fields.value("DuplicateCount", 0) >= 3) ++triples;
        if (fields.value("Rarity", -1) == 1 && fields.value("DuplicateCount", 0) == 2) ++rarePairs;
    }
    EXPECT_GT(stacks, 5);
    EXPECT_EQ(equipped, 1);
    EXPECT_EQ(triples, 0) << "Quick Merge leaves no three twins";
    // This seed's drops leave two.
    EXPECT_EQ(rarePairs, 2) << "the merged Rare joined the one that dropped";
    // The new era starts with no diamonds; 5000 added, an Epic Chest (450) and eighteen Rare
    // Chests (150 each) paid, one Rare Chest free.
    EXPECT_EQ(PrintedAfter(run.out, "balance Diamond "), "1850") << run.out;
}

TEST(ShippedPlays, HeroesUnlocksEquipsAndUpgradesBlaze) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "heroes.play");
    ASSERT_EQ(run.code, 0) << run.err;
    bool found = false;
    for (const auto& row : Rows(run.save, "PlayerHero")) {
        const auto& fields = row.at("fields");
        if (fields.value("name", "") != "Blaze") {
            EXPECT_FALSE(fields.value("IsUnlocked", true)) << fields.dump();
            continue;
        }
        found = true;
        EXPECT_TRUE(fields.value("IsUnlocked", false));
        EXPECT_EQ(fields.value("EquippedSlot", -1), 0);
        EXPECT_EQ(fields.value("CompletedNodeCount", 0), 2) << "two upgrades";
    }
    EXPECT_TRUE(found);
}

TEST(ShippedPlays, PrestigeBuysTheCardADamageLevelAndPrestigesAndTheCardPays) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "prestige.play");
    ASSERT_EQ(run.code, 0) << run.err;
    const auto& progress = Rows(run.save, "PlayerProgress");
    ASSERT_FALSE(progress.empty());
    const auto& fields = progress.at(0).at("fields");
    EXPECT_EQ(fields.value("PrestigeLevel", 0), 1);
    EXPECT_EQ(fields.value("PrestigeLevelProgress", -1), 0) << "the six levels start again";
    EXPECT_EQ(fields.value("TotalPrestigeUpgradeCount", 0), 2);
    EXPECT_EQ(fields.value("CurrentEraIndex", 0), 1) << "the era stays";
    const auto& stats = Rows(run.save, "StatPrestige");
    ASSERT_GE(stats.size(), 5u);
    EXPECT_EQ(stats.at(0).at("fields").value("CurrentLevel", 0), 1) << "the damage level bought";
    EXPECT_EQ(stats.at(4).at("fields").value("CurrentLevel", 0), 1) << "the money-stack capacity level bought";
    // Ten to start and ten from the era, then the Prestige Card's ten once the era was rebuilt.
    EXPECT_EQ(PrintedAfter(run.out, "balance Energy "), "30") << run.out;
    // Every giant-hunt health is worked out afresh against the prestiged squad.
    const auto& tiers = Rows(run.save, "EventProperty");
    ASSERT_FALSE(tiers.empty());
    for (const auto& tier : tiers) EXPECT_EQ(tier.at("fields").value("CalculatedBaseHP", 0), -1) << tier;
}

TEST(ShippedPlays, DiamondCardPaysAtTheNextErasStartAndAtTheLevelStart) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "diamond-card.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(PrintedAfter(run.out, "balance Diamond "), "52") << run.out;
}

// Sessions days apart: the VIP offer bought and its bonuses run out, a banner shown on the
// second day.
TEST(ShippedPlays, VipBannerBuysTheOfferSeesABannerTheNextDayAndTheOfferEnds) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "vip-banner.play", {"--clock", "2026-01-05T09:00:00Z"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(PrintedAfter(run.out, "balance Gold "), "220") << run.out;
    const nlohmann::json vip = Fields(run.save, "VIPOfferSettings");
    EXPECT_EQ(vip.value("GoldGranted", false), true) << vip;
    std::string log;
    for (const char* name : {"vexa.log.1", "vexa.log"}) {
        std::ifstream in(run.folder / name);
        log += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(log.find("<visible>"), std::string::npos) << "no banner shown";
    EXPECT_NE(log.find("[VIP Offer Manager] VIP offer expired, deactivating..."), std::string::npos);
}

TEST(ShippedPlays, CloudPromptReachesASignedOutPlayerAndEnableTurnsCloudSaveOn) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "cloud-prompt.play");
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json cloud = Fields(run.save, "CloudSaveSettings");
    EXPECT_EQ(cloud.value("IsCloudSaveOn", false), true) << cloud;
    EXPECT_EQ(cloud.value("LastPromptActualLevel", -1), 4) << "offered as the fifth level loaded";
    // The stand-in's request log: the start's automatic sign-in found the account signed out.
    std::ifstream log(run.folder / "sdk" / "cloud-save.jsonl");
    const std::string requests((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(requests.find("\"signed out\""), std::string::npos) << requests;
}

TEST(ShippedPlays, ShopBuysEnergyABundleAndDiamonds) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "shop.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(PrintedAfter(run.out, "balance Energy "), "20") << run.out;
    // The bundle's 5000 Cash and 100 Diamonds, the handful's 80, the energy's 50 spent.
    EXPECT_EQ(PrintedAfter(run.out, "balance Cash "), "5300");
    EXPECT_EQ(PrintedAfter(run.out, "balance Diamond "), "180");
    std::ifstream store(run.folder / "sdk" / "store.jsonl", std::ios::binary);
    const std::string records((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(records.find("\"productId\":\"vexa.bundle.starter\""), std::string::npos) << records;
    EXPECT_NE(records.find("\"productId\":\"vexa.diamond.handful\""), std::string::npos) << records;
}

TEST(ShippedPlays, PetOfferBuysAPetThroughTheStore) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "pet-offer.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Active Pet = 5DayPet until "), std::string::npos) << run.out;
    EXPECT_EQ(PrintedAfter(run.out, "level index: "), "9") << "nine levels won";
    int active = 0;
    for (const auto& row : Rows(run.save, "PetSettings"))
        if (row.at("fields").value("IsPetActive", false)) ++active;
    EXPECT_EQ(active, 1);
}

// Every offer popup and both chest popups read as the player sees them; only the free chest is
// taken, so nothing is bought and the rare pity counter has one open.
TEST(ShippedPlays, OffersShowWhatEachOfferAndChestHolds) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "offers.play");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(
        Rows(run.save, "ShopPurchasedItems").empty() ||
        std::none_of(Rows(run.save, "ShopPurchasedItems").begin(), Rows(run.save, "ShopPurchasedItems").end(),
                     [](const nlohmann::json& row) { return row.at("fields").value("PurchasedAmount", 0) > 0; }))
        << "reading the offers buys none of them";
    EXPECT_EQ(Fields(run.save, "PlayerGearSettings").value("RareChestOpenCount", -1), 1);
}

TEST(ShippedPlays, SpecialOfferSellsTheHeadOfItsQueueTwice) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "special-offer.play");
    ASSERT_EQ(run.code, 0) << run.err;
    // The Special Cash Pack's 6000 Cash for 20 of the 50 Diamonds, then the Gem Pack's 120.
    EXPECT_EQ(PrintedAfter(run.out, "balance Cash "), "6300") << run.out;
    EXPECT_EQ(PrintedAfter(run.out, "balance Diamond "), "150");
    int claimed = 0;
    for (const auto& row : Rows(run.save, "ShopSpecialOfferItem"))
        if (!row.at("fields").value("Claimed", nlohmann::json()).is_null()) ++claimed;
    EXPECT_EQ(claimed, 2);
    bool windowOpen = false;
    for (const auto& row : Rows(run.save, "SpecialOfferSettings"))
        if (row.at("fields").contains("OfferEndTime")) windowOpen = true;
    EXPECT_TRUE(windowOpen) << "the first opening started the offer window";
}

TEST(ShippedPlays, HudShowsTheBalancesOnTheMainScreenAndInTheRun) {
    engine::testing::Harness h;
    const ShippedPlay run = PlayShipped(h, "hud.play");
    ASSERT_EQ(run.code, 0) << run.err;
    // The dump taken in the run: the run screen holds its Cash bar, showing an amount.
    const auto game = run.out.find("  UIScreenGame  UIScreenGame");
    ASSERT_NE(game, std::string::npos) << run.out;
    const auto bar = run.out.find("ResourceBarCash  UIResourceBar", game);
    ASSERT_NE(bar, std::string::npos) << run.out;
    const auto amount = run.out.find("Amount  Text", bar);
    ASSERT_NE(amount, std::string::npos);
    const std::string line = run.out.substr(amount, run.out.find('\n', amount) - amount);
    const auto quote = line.find('"');
    ASSERT_NE(quote, std::string::npos) << line;
    EXPECT_GT(std::stoll(line.substr(quote + 1)), 0) << line;
}

// A finger that takes the squad to either edge of the road and stays there: the level still ends,
// on the complete or the fail screen, within the three simulated minutes the script runs.
TEST(ShippedPlays, SteeringToEitherEdgeStillEndsTheLevel) {
    for (const char* name : {"steer-left.play", "steer-right.play"}) {
        engine::testing::Harness h;
        const ShippedPlay run = PlayShipped(h, name);
        ASSERT_EQ(run.code, 0) << name << run.err;
        const bool complete =
            run.out.find("  UIScreenComplete  UIScreenComplete  [0 0 1080 1920]\n    Container") != std::string::npos;
        const bool failed =
            run.out.find("  UIScreenFail  UIScreenFail  [0 0 1080 1920]\n    Container") != std::string::npos;
        EXPECT_TRUE(complete || failed) << name << "\n" << run.out;
    }
}

}  // namespace
}  // namespace vexa::app
