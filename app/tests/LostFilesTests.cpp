// Every file the game keeps, lost in every way, alone and with the others: the next start keeps
// the best progress and the paid orders any remaining copy holds, and never uploads a worse state
// over a better one. Each case starts the real game on copies of one played account.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "content/scenes/GameContent.h"
#include "data/Tables.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/CloudSaveCodec.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/testing/TempFolder.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/SaveData.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* NoAds = "vexa.noads.remove_ads";

const std::string Shop = "wait-for ButtonPageGear\nwait 3\npress TabShop\nwait 1\n";
const std::string BuyHandful = "press \"shop_item_button_Diamond Handful\"\nwait 4\n";
const std::string BuyNoAds =
    "drag 540 500 540 1100 0.5\npress \"shop_item_button_No Ads\"\nwait 4\ndrag 540 1100 540 500 0.5\n";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

json Parse(const std::string& bytes) { return json::parse(bytes, nullptr, false); }

// A data, a store and a cloud folder: one install of the game and its account.
struct Install {
    fs::path root;
    fs::path Data() const { return root / "data"; }
    fs::path Store() const { return root / "store"; }
    fs::path Cloud() const { return root / "cloud"; }

    int Play(const std::string& script, std::string* log = nullptr) const {
        const fs::path file = root / "play.txt";
        WriteBytes(file, script);
        return Run({"--script", file.string()}, log);
    }
    // The autoplayer's levels, on the clock the save goes on from.
    int PlayLevels(int levels, std::string* log = nullptr) const {
        return Run({"--levels", std::to_string(levels), "--seed", "1"}, log);
    }

    int Run(std::vector<std::string> args, std::string* log) const {
        for (const std::string& arg : {std::string("--data-dir"), Data().string(), std::string("--store-dir"),
                                       Store().string(), std::string("--cloud-dir"), Cloud().string()})
            args.push_back(arg);
        engine::testing::LogCapture capture;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = RunPlay(args);
        const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        if (log != nullptr) {
            *log = out;
            for (const std::string& line : capture.Texts()) *log += line + "\n";
        }
        return code;
    }
};

// What one copy of the save holds.
struct Progress {
    int level = -1;                    // -1: no readable save
    std::vector<std::string> granted;  // transaction ids of the granted store orders
    std::vector<std::string> keys;     // their order keys: transaction id and purchase time
};

Progress ProgressOf(const std::string& bytes) {
    Progress p;
    const json save = Parse(bytes);
    if (save.is_discarded() || !save.contains("tables")) return p;
    for (const json& table : save["tables"]) {
        if (table.value("table", "") == "PlayerProgress")
            for (const json& row : table["rows"])
                if (row["fields"].contains("CurrentLevelIndex"))
                    p.level = row["fields"]["CurrentLevelIndex"].get<int>();
        if (table.value("table", "") == "ShopStoreOrder")
            for (const json& row : table["rows"]) {
                const json& fields = row["fields"];
                p.granted.push_back(fields.value("TransactionId", ""));
                p.keys.push_back(fmt::format("{}@{}", p.granted.back(), fields.value("PurchaseTime", std::int64_t{0})));
            }
    }
    if (p.level < 0) p.level = 0;
    return p;
}

Progress LocalProgress(const Install& at) { return ProgressOf(ReadBytes(at.Data() / "SaveData.json")); }

Progress CloudProgress(const Install& at) {
    const json vars = Parse(ReadBytes(at.Cloud() / "variables.json"));
    if (vars.is_discarded() || !vars.contains("SaveBlob")) return {};
    const json& blob = vars["SaveBlob"];
    if (!blob.is_object() || !blob.contains("value") || !blob["value"].is_string()) return {};
    return ProgressOf(
        Vexa::Game::Managers::CloudSaveCodec::DecodeBase64(blob["value"].get<std::string>()).value_or(""));
}

// The revenue lines of one channel the data folder's services were given.
int RevenueLines(const Install& at, const char* file, const char* key, const char* value) {
    std::istringstream lines(ReadBytes(at.Data() / "sdk" / file));
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        const json entry = Parse(line);
        n += entry.is_object() && entry.value(key, "") == value;
    }
    return n;
}

// The ids of the notifications the device holds, scheduled and shown; empty when unreadable.
std::multiset<int> NotificationIds(const Install& at) {
    std::multiset<int> ids;
    const json state = Parse(ReadBytes(at.Data() / "sdk" / "notifications.json"));
    if (!state.is_object()) return ids;
    for (const char* list : {"scheduled", "shown"})
        if (state.contains(list) && state[list].is_array())
            for (const json& n : state[list])
                if (n.is_object() && n.contains("id") && n["id"].is_number_integer()) ids.insert(n["id"].get<int>());
    return ids;
}

bool OwnsNoAds(const Install& at) {
    for (const char* name : {"account.json", "account.copy.json"}) {
        const json account = Parse(ReadBytes(at.Store() / name));
        if (account.is_discarded() || !account.contains("owned") || !account["owned"].is_array()) continue;
        for (const json& product : account["owned"])
            if ((product.is_object()   ? product.value("productId", "")
                 : product.is_string() ? product.get<std::string>()
                                       : "") == NoAds)
                return true;
    }
    return false;
}

void CopyInstall(const Install& from, const Install& to) {
    fs::remove_all(to.root);
    fs::create_directories(to.root);
    fs::copy(from.root, to.root, fs::copy_options::recursive);
}

// A save holding that level and nothing else played.
void WriteSave(const fs::path& folder, int level) {
    tabledb::Database db;
    data::RegisterTables(db);
    tabledb::Database::SetCurrent(&db);
    tabledb::ContentLoader::LoadDirectory(db, content::DefaultContentDir() / "database");
    DB_PlayerProgress::E_Default()->SetCurrentLevelIndex(level);
    WriteBytes(folder / "SaveData.json", tabledb::SaveData::Write(db));
    tabledb::Database::SetCurrent(nullptr);
}

// The save file moved on to that level, as levels played since would leave it.
void MoveSavedLevel(const fs::path& file, int level) {
    json save = Parse(ReadBytes(file));
    for (json& table : save["tables"])
        if (table["table"] == "PlayerProgress")
            for (json& row : table["rows"])
                if (row["fields"].contains("CurrentLevelIndex")) {
                    row["fields"]["CurrentLevelIndex"] = level;
                    row["fields"]["ActualLevelIndex"] = level;  // far enough to be asked for notifications
                }
    WriteBytes(file, save.dump());
}

// One account played twice: "older" after level 1 and a Diamond Handful, "current" at level 3
// after No Ads and a second Diamond Handful. Built once for all the cases.
struct Played {
    engine::testing::TempFolder folder{"vexa-lost-files"};
    Install older{folder / "older"};
    Install current{folder / "current"};
    Progress olderProgress, currentProgress;
    std::string failure;

    Played() {
        Install live{folder / "live"};
        WriteSave(live.Data(), 1);
        if (live.Play(Shop + BuyHandful) != 0) failure = "the first purchase play failed";
        CopyInstall(live, older);
        MoveSavedLevel(live.Data() / "SaveData.json", 3);
        if (live.Play(Shop + BuyNoAds + BuyHandful) != 0) failure = "the second purchase play failed";
        // Signed in as the platform account keeps it, so the cloud's account file is there too.
        if (live.Play("cloud signed-in\nwait-for ButtonPageGear\nwait 2\n") != 0) failure = "the settling play failed";
        CopyInstall(live, current);
        olderProgress = LocalProgress(older);
        currentProgress = LocalProgress(current);
        if (olderProgress.level != 1 || olderProgress.granted.size() != 1) failure = "the older copy is not as played";
        if (currentProgress.level != 3 || currentProgress.granted.size() != 3 ||
            CloudProgress(current).granted.size() != 3 || !OwnsNoAds(current) || NotificationIds(current).empty())
            failure = "the current copy is not as played";
    }
};

const Played& Account() {
    static const Played played;
    return played;
}

// The files the game keeps, by their place in an install.
struct Kept {
    const char* name;
    fs::path (*path)(const Install&);
    bool progress;  // a copy of the save: its loss takes the progress it held
};

const Kept kFiles[] = {
    {"SaveData.json", [](const Install& i) { return i.Data() / "SaveData.json"; }, true},
    {"PlayerPrefs.json", [](const Install& i) { return i.Data() / "PlayerPrefs.json"; }, false},
    {"cloud copy", [](const Install& i) { return i.Cloud() / "variables.json"; }, true},
    {"store account", [](const Install& i) { return i.Store() / "account.json"; }, false},
    {"account copy", [](const Install& i) { return i.Store() / "account.copy.json"; }, false},
    {"account lock", [](const Install& i) { return i.Store() / "account.lock"; }, false},
    {"AdjustTracking.json", [](const Install& i) { return i.Data() / "AdjustTracking.json"; }, false},
    {"product analytics orders", [](const Install& i) { return i.Data() / "sdk" / "product_analytics_orders.json"; },
     false},
    {"business orders", [](const Install& i) { return i.Data() / "sdk" / "game_analytics_orders.json"; }, false},
    {"social orders", [](const Install& i) { return i.Data() / "sdk" / "social_orders.json"; }, false},
    {"attribution orders", [](const Install& i) { return i.Data() / "sdk" / "attribution_orders.json"; }, false},
    {"notifications", [](const Install& i) { return i.Data() / "sdk" / "notifications.json"; }, false},
    {"cloud lock", [](const Install& i) { return i.Cloud() / "cloud.lock"; }, false},
    {"cloud account", [](const Install& i) { return i.Cloud() / "account.json"; }, false},
};

// Marks an older build left beside the save (no longer written, still read): every order the
// account holds, listed as reported.
const Kept kRevenueMarks{"revenue marks", [](const Install& i) { return i.Data() / "StoreRevenue.json"; }, false};

// Files a played install leaves that are not kept state: the stand-ins' request logs and the log.
bool IsLogFile(const fs::path& path) { return path.extension() == ".jsonl" || path.filename() == "vexa.log"; }

enum class Loss { Deleted, Empty, Truncated, Garbage, Older, OlderBuild };
const char* LossName(Loss loss) {
    switch (loss) {
        case Loss::Deleted: return "deleted";
        case Loss::Empty: return "empty";
        case Loss::Truncated: return "truncated";
        case Loss::Garbage: return "garbage";
        case Loss::Older: return "older copy";
        case Loss::OlderBuild: return "left by an older build";
    }
    return "";
}

void Spoil(const Kept& file, Loss loss, const Install& at) {
    const fs::path path = file.path(at);
    std::error_code ec;
    const std::string bytes = ReadBytes(path);
    switch (loss) {
        case Loss::Deleted: fs::remove(path, ec); break;
        case Loss::Empty: WriteBytes(path, ""); break;
        case Loss::Truncated: WriteBytes(path, bytes.substr(0, bytes.size() / 3)); break;
        case Loss::Garbage: WriteBytes(path, "\x01 not what was written \xff"); break;
        case Loss::Older: {
            const fs::path older = file.path(Account().older);
            if (fs::exists(older)) fs::copy_file(older, path, fs::copy_options::overwrite_existing, ec);
            else fs::remove(path, ec);
            break;
        }
        case Loss::OlderBuild: {
            json marks = {{"reported", json::array()}};
            for (const std::string& key : ProgressOf(ReadBytes(at.Data() / "SaveData.json")).keys)
                marks["reported"].push_back(key);
            WriteBytes(path, marks.dump());
            break;
        }
    }
}

struct LossCase {
    std::string what;
    std::vector<std::pair<const Kept*, Loss>> losses;
};

std::vector<LossCase> Matrix() {
    std::vector<LossCase> cases;
    const Loss losses[] = {Loss::Deleted, Loss::Empty, Loss::Truncated, Loss::Garbage, Loss::Older};
    for (const Kept& file : kFiles)
        for (Loss loss : losses) cases.push_back({fmt::format("{} {}", file.name, LossName(loss)), {{&file, loss}}});
    // The save with each other file.
    for (const Kept& other : kFiles) {
        if (&other == &kFiles[0]) continue;
        for (Loss loss : {Loss::Deleted, Loss::Garbage, Loss::Older})
            cases.push_back({fmt::format("SaveData.json and {} {}", other.name, LossName(loss)),
                             {{&kFiles[0], loss}, {&other, loss}}});
    }
    // Both account files, and every file at once.
    for (Loss loss : losses) {
        cases.push_back(
            {fmt::format("both account files {}", LossName(loss)), {{&kFiles[3], loss}, {&kFiles[4], loss}}});
        LossCase all{fmt::format("every file {}", LossName(loss)), {}};
        for (const Kept& file : kFiles) all.losses.push_back({&file, loss});
        cases.push_back(all);
    }
    cases.push_back({"revenue marks left by an older build", {{&kRevenueMarks, Loss::OlderBuild}}});
    cases.push_back(
        {"revenue marks left by an older build and every file garbage", {{&kRevenueMarks, Loss::OlderBuild}}});
    for (const Kept& file : kFiles) cases.back().losses.push_back({&file, Loss::Garbage});
    return cases;
}

const Kept& File(std::string_view name) {
    for (const Kept& file : kFiles)
        if (name == file.name) return file;
    throw std::invalid_argument(std::string(name));
}

// Two kept files the game weighs against each other, lost apart: one lost or emptied while the
// other is an older copy put back, each way round, and both older.
std::vector<LossCase> Pairs() {
    const std::pair<const char*, const char*> pairs[] = {
        // The settings beside every other file (the sync state, the tutorial's and VIP's marks).
        {"PlayerPrefs.json", "SaveData.json"},
        {"PlayerPrefs.json", "cloud copy"},
        {"PlayerPrefs.json", "cloud account"},
        {"PlayerPrefs.json", "notifications"},
        {"PlayerPrefs.json", "store account"},
        // The store's account and the save's granted orders.
        {"store account", "SaveData.json"},
        {"account copy", "SaveData.json"},
        {"store account", "account lock"},
        // Each revenue receiver's order records beside the store account and the save.
        {"store account", "product analytics orders"},
        {"store account", "business orders"},
        {"store account", "social orders"},
        {"store account", "attribution orders"},
        {"SaveData.json", "product analytics orders"},
        {"SaveData.json", "business orders"},
        {"SaveData.json", "social orders"},
        {"SaveData.json", "attribution orders"},
        // The attribution's once-only events and its order records.
        {"AdjustTracking.json", "attribution orders"},
        {"AdjustTracking.json", "SaveData.json"},
        // The device's notifications and the save's schedule.
        {"notifications", "SaveData.json"},
        // The cloud's copy, account and lock.
        {"cloud copy", "cloud account"},
        {"cloud copy", "cloud lock"},
        {"cloud account", "cloud lock"},
        {"cloud copy", "SaveData.json"},
    };
    const std::pair<Loss, Loss> ways[] = {
        {Loss::Deleted, Loss::Older}, {Loss::Older, Loss::Deleted}, {Loss::Empty, Loss::Older},
        {Loss::Older, Loss::Empty},   {Loss::Older, Loss::Older},
    };
    std::vector<LossCase> cases;
    for (const auto& [a, b] : pairs)
        for (const auto& [lossA, lossB] : ways)
            cases.push_back({fmt::format("{} {} and {} {}", a, LossName(lossA), b, LossName(lossB)),
                             {{&File(a), lossA}, {&File(b), lossB}}});
    return cases;
}

struct LossOutcome {
    int level = -1, expectedLevel = -1, cloudBefore = -1, cloudLevel = -1;
    std::size_t cloudOrdersBefore = 0, cloudOrders = 0;
    std::size_t granted = 0, expectedGranted = 0;
    int twice = 0, lost = 0;
    int revenue[4] = {0, 0, 0, 0};
    // The notifications the device holds after the quit, and those of the played account.
    std::multiset<int> notifications, expectedNotifications;
    bool cloudLock = false;  // the cloud's lock is there again for the next change
    bool noAds = false;
    // No Ads must stay owned: an account file still holds the account. Pending: only a spoiled
    // file that still names it is left, which the store does not read yet.
    enum class NoAdsRule { Kept, Pending, Gone } noAdsRule = NoAdsRule::Gone;
    int exitCode = 0;
    std::string log;
};

// A copy of the account spoiled as the case says, and what its next start must keep.
struct Spoiled {
    const Progress* best = nullptr;  // the best copy of the save that survives, if any
    bool notificationsIntact = true;
    LossOutcome::NoAdsRule noAdsRule = LossOutcome::NoAdsRule::Gone;
};

Spoiled SpoilCopy(const LossCase& c, const Install& at) {
    const Played& account = Account();
    CopyInstall(account.current, at);
    // The best copy of the save that survives: the current one, the older one, or none.
    bool localCurrent = true, cloudCurrent = true, localOlder = false, cloudOlder = false;
    bool accountFileIntact = true, accountCopyIntact = true, notificationsIntact = true;
    for (const auto& [file, loss] : c.losses) {
        Spoil(*file, loss, at);
        if (file == &kFiles[0]) localCurrent = false, localOlder = loss == Loss::Older;
        if (file == &kFiles[2]) cloudCurrent = false, cloudOlder = loss == Loss::Older;
        // An account file that says nothing starts signed out: the cloud copy is out of reach for
        // this start, and must only stay as it was.
        if (std::string_view(file->name) == "cloud account" && loss != Loss::Deleted && loss != Loss::Older)
            cloudCurrent = false, cloudOlder = false;
        if (file == &kFiles[3]) accountFileIntact = false;
        if (std::string_view(file->name) == "notifications") notificationsIntact = false;
        if (file == &kFiles[4]) accountCopyIntact = false;
    }
    const bool named = ReadBytes(kFiles[3].path(at)).find(NoAds) != std::string::npos ||
                       ReadBytes(kFiles[4].path(at)).find(NoAds) != std::string::npos;
    Spoiled spoiled;
    spoiled.best = localCurrent || cloudCurrent ? &account.currentProgress
                   : localOlder || cloudOlder   ? &account.olderProgress
                                                : nullptr;
    spoiled.notificationsIntact = notificationsIntact;
    spoiled.noAdsRule = accountFileIntact || accountCopyIntact ? LossOutcome::NoAdsRule::Kept
                        : named                                ? LossOutcome::NoAdsRule::Pending
                                                               : LossOutcome::NoAdsRule::Gone;
    return spoiled;
}

// Plays one start, then a purchase and a quit, on a copy spoiled by SpoilCopy.
LossOutcome StartSpoiled(const Spoiled& spoiled, const Install& at) {
    const Played& account = Account();
    const Progress* best = spoiled.best;
    LossOutcome o;
    const Progress cloudBefore = CloudProgress(at);
    o.cloudBefore = cloudBefore.level;
    o.cloudOrdersBefore = cloudBefore.granted.size();
    o.exitCode = at.Play(Shop + BuyHandful, &o.log);
    const Progress local = LocalProgress(at);
    o.level = local.level;
    o.expectedLevel = best ? best->level : 0;
    const Progress cloudAfter = CloudProgress(at);
    o.cloudLevel = cloudAfter.level;
    o.cloudOrders = cloudAfter.granted.size();
    // Every order the best copy held, and the one bought now.
    o.expectedGranted = (best ? best->granted.size() : 0) + 1;
    o.granted = local.granted.size();
    std::map<std::string, int> counts;
    for (const std::string& id : local.granted) ++counts[id];
    for (const auto& [id, n] : counts) o.twice += n > 1;
    if (best)
        for (const std::string& id : best->granted) o.lost += counts.count(id) == 0;
    o.revenue[0] = RevenueLines(at, "product_analytics.jsonl", "name", "purchase");
    o.revenue[1] = RevenueLines(at, "game_analytics.jsonl", "call", "business");
    o.revenue[2] = RevenueLines(at, "attribution.jsonl", "event", "verify_and_track_purchase");
    o.revenue[3] = RevenueLines(at, "social.jsonl", "call", "purchase");
    o.notifications = NotificationIds(at);
    // The device keeps them, or asks again at the start of a player past the permission's level;
    // one set back below it is asked once it gets there.
    if (spoiled.notificationsIntact || best == &account.currentProgress)
        o.expectedNotifications = NotificationIds(account.current);
    o.cloudLock = fs::is_regular_file(at.Cloud() / "cloud.lock");
    o.noAds = OwnsNoAds(at);
    o.noAdsRule = spoiled.noAdsRule;
    return o;
}

LossOutcome StartSpoiled(const LossCase& c, const Install& at) { return StartSpoiled(SpoilCopy(c, at), at); }

bool Holds(const LossOutcome& o) {
    return o.exitCode == 0 && o.level == o.expectedLevel && o.granted == o.expectedGranted && o.twice == 0 &&
           o.lost == 0 && o.cloudLevel >= o.cloudBefore && o.cloudOrders >= o.cloudOrdersBefore && o.revenue[0] == 4 &&
           o.revenue[1] == 4 && o.revenue[2] == 4 && o.revenue[3] == 4 && o.notifications == o.expectedNotifications &&
           o.cloudLock && (o.noAds || o.noAdsRule != LossOutcome::NoAdsRule::Kept);
}

// The table is the files a played install keeps: a file the game starts to keep fails here until
// it is listed with what its loss may cost, and a listed file the game no longer writes too.
TEST(LostFiles, TheTableListsEveryFileAPlayedInstallKeeps) {
    engine::testing::Harness h;
    const Played& account = Account();
    ASSERT_TRUE(account.failure.empty()) << account.failure;
    for (const Install* install : {&account.older, &account.current}) {
        SCOPED_TRACE(install->root.filename().string());
        std::set<fs::path> listed;
        for (const Kept& file : kFiles) {
            listed.insert(file.path(*install));
            if (install == &account.current) {
                EXPECT_TRUE(fs::is_regular_file(file.path(*install))) << file.name << " is listed but not kept";
            }
        }
        int found = 0;
        for (const auto& entry : fs::recursive_directory_iterator(install->root)) {
            if (!entry.is_regular_file() || IsLogFile(entry.path()) || entry.path() == install->root / "play.txt")
                continue;
            ++found;
            EXPECT_TRUE(listed.count(entry.path()) > 0)
                << fs::relative(entry.path(), install->root) << " is kept by the game but not in the table";
        }
        if (install == &account.current) {
            EXPECT_GE(found, static_cast<int>(std::size(kFiles)));
        }
    }
}

// Starts every case on a fresh copy of the account and checks what the start kept; the table of
// outcomes goes to the file VEXA_LOST_FILES_TABLE names.
void ExpectEveryCaseHolds(const std::vector<LossCase>& cases, std::string_view prefix) {
    const Played& account = Account();
    std::string table =
        "| case | level (best kept) | orders granted (expected) | twice | lost | cloud level "
        "(before) | revenue product/business/attribution/social | notifications (expected) | No Ads owned (expected) "
        "| result |\n";
    int failed = 0;
    int n = 0;
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own each: the stand-ins' logs reopen when the data folder changes.
        const Install at{account.folder / fmt::format("{}-{}", prefix, n++)};
        const LossOutcome o = StartSpoiled(c, at);
        fs::remove_all(at.root);
        const bool ok = Holds(o);
        failed += !ok;
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.level, o.expectedLevel) << "progress lost";
        EXPECT_EQ(o.granted, o.expectedGranted) << "paid orders lost or granted again";
        EXPECT_EQ(o.twice, 0) << "an order granted twice";
        EXPECT_EQ(o.lost, 0) << "an order the remaining copies held is gone";
        EXPECT_GE(o.cloudLevel, o.cloudBefore) << "a worse state went up over the cloud copy";
        EXPECT_GE(o.cloudOrders, o.cloudOrdersBefore) << "a state with fewer orders went up over the cloud copy";
        for (int lines : o.revenue) EXPECT_EQ(lines, 4) << "revenue not once per paid order";
        EXPECT_EQ(o.notifications, o.expectedNotifications) << "notifications doubled or lost";
        EXPECT_TRUE(o.cloudLock) << "the cloud lock is not there again";
        if (o.noAdsRule == LossOutcome::NoAdsRule::Kept) {
            EXPECT_TRUE(o.noAds) << "No Ads dropped off the account";
        }
        if (!ok) ADD_FAILURE() << o.log.substr(0, 20000);
        table += fmt::format("| {} | {} ({}) | {} ({}) | {} | {} | {} ({}) | {}/{}/{}/{} | {} ({}) | {} ({}) | {} |\n",
                             c.what, o.level, o.expectedLevel, o.granted, o.expectedGranted, o.twice, o.lost,
                             o.cloudLevel, o.cloudBefore, o.revenue[0], o.revenue[1], o.revenue[2], o.revenue[3],
                             o.notifications.size(), o.expectedNotifications.size(), o.noAds ? "yes" : "no",
                             o.noAdsRule == LossOutcome::NoAdsRule::Kept      ? "yes"
                             : o.noAdsRule == LossOutcome::NoAdsRule::Pending ? "yes, pending the store"
                                                                              : "-",
                             ok ? "holds" : "FAILS");
    }
    if (const char* out = std::getenv("VEXA_LOST_FILES_TABLE"); out != nullptr && *out != '\0')
        std::ofstream(prefix == "case" ? std::string(out) : fmt::format("{}.{}", out, prefix)) << table;
    EXPECT_EQ(failed, 0) << table;
}

TEST(LostFiles, EveryLostFileKeepsTheBestProgressAndEveryPaidOrder) {
    engine::testing::Harness h;
    ASSERT_TRUE(Account().failure.empty()) << Account().failure;
    ExpectEveryCaseHolds(Matrix(), "case");
}

TEST(LostFiles, TwoFilesLostApartKeepTheBestProgressAndEveryPaidOrder) {
    engine::testing::Harness h;
    ASSERT_TRUE(Account().failure.empty()) << Account().failure;
    ExpectEveryCaseHolds(Pairs(), "pair");
}

// A folder where a kept file belongs (a restore gone wrong, a tool's mistake): the game starts and
// plays on, says what it cannot write, and leaves what the folder holds where it finds it or aside.
TEST(LostFiles, AFolderInAKeptFilesPlaceStopsNothingAndLosesNothing) {
    engine::testing::Harness h;
    const Played& account = Account();
    ASSERT_TRUE(account.failure.empty()) << account.failure;
    int n = 0;
    for (const Kept& file : kFiles) {
        SCOPED_TRACE(file.name);
        const Install at{account.folder / fmt::format("folder-{}", n++)};
        CopyInstall(account.current, at);
        const fs::path place = file.path(at);
        fs::remove(place);
        WriteBytes(place / "left.txt", "what the folder holds");
        std::string log;
        const int code = at.PlayLevels(1, &log);
        // Only the save in a folder's place stops saving, which the play reports.
        if (file.progress && file.path(at).filename() == "SaveData.json") {
            EXPECT_EQ(code, 1);
            EXPECT_NE(log.find("vexa play: no save could be written: "), std::string::npos) << log.substr(0, 20000);
        } else {
            EXPECT_EQ(code, 0) << log.substr(0, 20000);
        }
        int kept = 0;
        for (const auto& entry : fs::recursive_directory_iterator(at.root))
            kept += entry.path().filename() == "left.txt" && ReadBytes(entry.path()) == "what the folder holds";
        EXPECT_EQ(kept, 1) << "what the folder held is gone";
        fs::remove_all(at.root);
    }
}

// A purchase made while the cloud was off, so only the local save holds it, then the settings
// file that keeps the sync state lost, or put back from before: the next start signed in keeps
// the order and sends it up, never taking the cloud copy without it for a fresh reinstall.
TEST(LostFiles, AnOrderOnlyTheLocalSaveHoldsOutlivesTheLossOfTheSyncState) {
    engine::testing::Harness h;
    const Played& account = Account();
    ASSERT_TRUE(account.failure.empty()) << account.failure;
    const std::size_t expected = account.currentProgress.granted.size() + 1;
    int n = 0;
    for (Loss loss : {Loss::Deleted, Loss::Empty, Loss::Truncated, Loss::Garbage, Loss::Older}) {
        SCOPED_TRACE(LossName(loss));
        const Install at{account.folder / fmt::format("sync-state-{}", n++)};
        CopyInstall(account.current, at);
        ASSERT_EQ(at.Play("cloud signed-out\n" + Shop + BuyHandful), 0);
        ASSERT_EQ(LocalProgress(at).granted.size(), expected);
        ASSERT_EQ(CloudProgress(at).granted.size(), expected - 1) << "the cloud was off: it holds no new order";
        Spoil(kFiles[1], loss, at);
        std::string log;
        EXPECT_EQ(at.Play("cloud signed-in\nwait-for ButtonPageGear\nwait 5\n", &log), 0);
        const Progress local = LocalProgress(at);
        EXPECT_EQ(local.level, account.currentProgress.level);
        EXPECT_EQ(local.granted.size(), expected) << "the order only the local save held is gone\n"
                                                  << log.substr(0, 20000);
        EXPECT_EQ(std::set<std::string>(local.granted.begin(), local.granted.end()).size(), local.granted.size());
        EXPECT_EQ(CloudProgress(at).granted.size(), expected) << "the local save did not go up";
        fs::remove_all(at.root);
    }
}

// Both account files spoiled while one still names No Ads (a truncated account): the product
// stays owned, read back from the copies the store moved aside.
TEST(LostFiles, NoAdsComesBackFromASpoiledAccountThatStillNamesIt) {
    engine::testing::Harness h;
    const Played& account = Account();
    ASSERT_TRUE(account.failure.empty()) << account.failure;
    int pending = 0, n = 0;
    for (const LossCase& c : Matrix()) {
        const Install at{account.folder / fmt::format("no-ads-{}", n++)};
        // The spoiled files alone tell which cases leave only a spoiled account naming No Ads:
        // only those start (the others are played by the matrix above).
        const Spoiled spoiled = SpoilCopy(c, at);
        if (spoiled.noAdsRule != LossOutcome::NoAdsRule::Pending) {
            fs::remove_all(at.root);
            continue;
        }
        const LossOutcome o = StartSpoiled(spoiled, at);
        fs::remove_all(at.root);
        ++pending;
        EXPECT_TRUE(o.noAds) << c.what;
    }
    EXPECT_GT(pending, 0) << "no case leaves only a spoiled account that names No Ads";
}

}  // namespace
}  // namespace vexa::app
