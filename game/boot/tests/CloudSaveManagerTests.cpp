#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/boot/CloudSaveCodec.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/SettingsManager.h"
#include "game/boot/tests/RemoteFixture.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/CloudSave.h"

namespace {

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::CloudMeta;
using Vexa::Game::Managers::CloudSaveManager;
namespace Codec = Vexa::Game::Managers::CloudSaveCodec;
using Decision = CloudSaveManager::ESyncDecision;

engine::Routine Launch(CloudSaveManager* m) {
    co_yield m->DOInitialization();
    co_yield m->DOResolveCloudSync();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CloudSaveTest : public RemoteFixture {
protected:
    CloudSaveTest() {
        PlayerDataSo::ResetStatics();
        sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
        cloud->SetIsCloudSaveOn(true);  // a player who already had it on: enabling saves nothing
        applied = CloudSaveManager::CloudDataApplied().Subscribe([this] { ++appliedCount; });
    }
    ~CloudSaveTest() override { CloudSaveManager::CloudDataApplied().Unsubscribe(applied); }

    // Save bytes of a player at that level and prestige; the live rows are left as they were.
    std::string BlobAt(int level, int prestige) {
        const int oldLevel = progress->CurrentLevelIndex(), oldPrestige = progress->PrestigeLevel();
        progress->SetCurrentLevelIndex(level);
        progress->SetPrestigeLevel(prestige);
        std::string bytes = PlayerDataSo::GetSaveBytes();
        progress->SetCurrentLevelIndex(oldLevel);
        progress->SetPrestigeLevel(oldPrestige);
        return Codec::EncodeBase64(bytes);
    }
    void SeedCloud(std::int64_t version, const std::string& blob, int level, int prestige, std::int64_t unixTime) {
        CloudMeta meta;
        meta.hasProgress = true;
        meta.levelIndex = level;
        meta.prestige = prestige;
        meta.unixTime = unixTime;
        nlohmann::json vars = {{"SaveBlob", {{"value", blob}}},
                               {"SaveVersion", {{"value", version}}},
                               {"SaveMeta", {{"value", meta.ToJson()}}}};
        std::filesystem::create_directories(sdk::CloudSave::Folder());
        std::ofstream(std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json") << vars.dump();
    }
    // The save the cloud copy holds, decoded; empty when it does not decode.
    std::string CloudBlob() {
        const auto j =
            nlohmann::json::parse(ReadFile(std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json"));
        const auto blob = Codec::DecodeBase64(j["SaveBlob"]["value"].get<std::string>());
        EXPECT_TRUE(blob) << "the cloud's save does not decode";
        return blob ? *blob : std::string();
    }
    int CloudFileVersion() {
        const auto j =
            nlohmann::json::parse(ReadFile(std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json"));
        return j["SaveVersion"]["value"].get<int>();
    }
    // A fresh device state for the next case of a table: no save, settings, cloud side.
    void NextCase() {
        h.Restart();
        engine::Application::SetIsPlaying(true);
        capture.reset();  // its listener id may be handed out again after the restart
        capture = std::make_unique<engine::testing::LogCapture>();
        engine::PlayerPrefs::DeleteAll();
        PlayerDataSo::ResetStatics();
        std::filesystem::remove(PlayerDataSo::SavePath());
        std::filesystem::remove_all(h.dataFolder() / "cloud-side");
        sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
    }
    // The next case with a local save of a player at that level and prestige.
    void NextCaseSavedAt(int level, int prestige) {
        NextCase();
        progress->SetCurrentLevelIndex(level);
        progress->SetPrestigeLevel(prestige);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
    }
    CloudSaveManager* Start() {
        manager = engine::GameObject::Create("CloudSaveManager")->AddComponent<CloudSaveManager>();
        engine::Coroutine c = manager->StartCoroutine(Launch(manager));
        EXPECT_TRUE(h.StepUntil([&] { return !engine::RoutineScheduler::IsRunning(c); }, 60 * 7));
        h.Step(3);  // the upload's answer
        return manager;
    }

    // The process killed: nothing more is written (no quit, no settings save), then the next
    // launch loads the save and the settings from disk.
    void KillAndRelaunch() {
        engine::DestroyImmediate(manager->gameObject());
        manager = nullptr;
        h.Restart();
        engine::Application::SetIsPlaying(true);
        capture.reset();
        capture = std::make_unique<engine::testing::LogCapture>();
        PlayerDataSo::ResetStatics();
        sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
        progress->SetCurrentLevelIndex(0);  // what the launch shows comes from the file
        cash->SetAmount(0);
        PlayerDataSo::LoadFile();
    }

    CloudSaveManager* manager = nullptr;
    int appliedCount = 0;
    engine::Subscription applied = 0;
};

TEST_F(CloudSaveTest, LaunchSyncDecisions) {
    struct Case {
        const char* name;
        int synced, dirty;  // the device's sync state
        int cloudVersion, cloudLevel, cloudPrestige;
        bool signInWorks, userDisabled;
        const char* logLine;
        int levelAfter;  // local level 5, prestige 1 before
        int cloudVersionAfter;
        int appliedEvents;
        int cloudAgeSeconds = 60;  // how long before the local file the cloud copy was made
    };
    const Case cases[] = {
        {"local ahead", 3, 1, 4, 2, 1, true, false, "Auto-resolve: local ahead → keep local.", 5, 5, 0},
        {"cloud ahead", 4, 1, 5, 0, 2, true, false, "Auto-resolve: cloud ahead → apply cloud.", 0, 5, 0},
        {"cloud newer, local clean", 3, 0, 4, 9, 1, true, false, "Launch sync decision: AutoApplyCloud", 9, 4, 0, -60},
        // Clean at an older version, yet the file was written after the newer cloud copy: it is not
        // that clean copy (saves while the cloud was off, an older settings file put back).
        {"cloud newer by version, the local file written after it", 3, 0, 4, 5, 1, true, false,
         "Auto-resolve: progress tie → local newer/equal → keep local.", 5, 5, 0},
        {"equal", 4, 0, 4, 5, 1, true, false, "Launch sync decision: NoOp", 5, 4, 0},
        // Clean at the same version, yet the file is not that copy: an older save was put back.
        {"equal versions, an older file put back", 4, 0, 4, 9, 1, true, false,
         "Auto-resolve: cloud ahead → apply cloud.", 9, 4, 0},
        {"equal versions, a newer file put back", 4, 0, 4, 2, 1, true, false, "Auto-resolve: local ahead → keep local.",
         5, 5, 0},
        {"new device", 0, 0, 4, 7, 1, true, false, "Launch sync decision: AutoApplyCloud", 7, 4, 0, -60},
        {"signed out", 3, 1, 4, 9, 1, false, false, "Cloud values not loaded within timeout → continuing local-only.",
         5, 4, 0},
        {"disabled by the player", 3, 1, 4, 9, 1, true, true,
         "Cloud save disabled by player → local-only, init skipped (no sign-in).", 5, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCaseSavedAt(5, 1);
        // Written now on the game's clock, as the game's own saves stamp it.
        const std::int64_t now = engine::DateTime::UtcNow().ToUnixTimeSeconds();
        std::filesystem::last_write_time(
            PlayerDataSo::SavePath(),
            std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(now))));
        SeedCloud(c.cloudVersion, BlobAt(c.cloudLevel, c.cloudPrestige), c.cloudLevel, c.cloudPrestige,
                  now - c.cloudAgeSeconds);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, c.synced);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, c.dirty);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_USER_DISABLED, c.userDisabled ? 1 : 0);
        sdk::CloudSave::SetSignInSucceeds(c.signInWorks);
        appliedCount = 0;
        ClearLog();
        Start();
        EXPECT_TRUE(LogHas(c.logLine));
        EXPECT_EQ(progress->CurrentLevelIndex(), c.levelAfter);
        EXPECT_EQ(CloudFileVersion(), c.cloudVersionAfter);
        EXPECT_EQ(appliedCount, c.appliedEvents);
    }
}

// A cloud file that is not a JSON object reads as empty: the launch would upload the local state
// over it. It is kept aside instead and stays as it is while it is broken.
TEST_F(CloudSaveTest, GarbageCloudFileIsKeptAsideAndNotUploadedOver) {
    const std::filesystem::path vars = std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json";
    std::filesystem::create_directories(vars.parent_path());
    const std::string garbage = "{\"SaveBlob\": {\"value\": \"QUJD";  // cut off mid-write
    std::ofstream(vars) << garbage;
    progress->SetCurrentLevelIndex(5);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    ClearLog();

    Start();
    EXPECT_TRUE(LogHas("Launch sync decision: UploadLocal"));
    EXPECT_EQ(ReadFile(vars), garbage) << "not overwritten";
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(vars.parent_path()))
        if (e.path().filename().string().rfind("variables.json.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), garbage);
    EXPECT_TRUE(LogHas("Cloud save failed; will retry on next dirty flush."));
    EXPECT_TRUE(LogHas("a copy was kept as " + aside[0].string()));
    EXPECT_EQ(progress->CurrentLevelIndex(), 5) << "the local state is untouched";

    // Later saves retry and still leave it alone; one copy is enough.
    progress->SetCurrentLevelIndex(6);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    h.StepSeconds(4.f);
    EXPECT_EQ(ReadFile(vars), garbage);
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(vars.parent_path()))
        copies += e.path().filename().string().rfind("variables.json.corrupt-", 0) == 0;
    EXPECT_EQ(copies, 1);

    // Once removed, the next upload writes a fresh file.
    std::filesystem::remove(vars);
    progress->SetCurrentLevelIndex(7);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    h.StepSeconds(4.f);
    EXPECT_GT(CloudFileVersion(), 0);
}

TEST_F(CloudSaveTest, SavesWithinTheUploadDelayGiveOneUploadAndAnUnchangedSaveNone) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    Start();
    ASSERT_TRUE(manager->CloudEnabled());
    const int uploads = sdk::CloudSave::SaveCount();  // the first launch uploads the local state
    for (int i = 0; i < 10; ++i) {
        cash->SetAmount(200 + i);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        h.StepSeconds(0.2f);
    }
    h.StepSeconds(2.6f);  // 2.8 s after the last save
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads);
    h.StepSeconds(0.4f);
    h.Step(2);
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 0);

    ClearLog();
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 1);
    h.StepSeconds(3.2f);
    h.Step(2);
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads + 1);
    EXPECT_TRUE(LogHas("UploadNow skipped: local already matches synced cloud copy."));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 0);

    // A change after the unchanged save goes up as it is now.
    cash->SetAmount(999);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    h.StepSeconds(3.2f);
    h.Step(2);
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads + 2);
    const std::optional<std::string> uploaded =
        Vexa::Game::Managers::CloudSaveCodec::DecodeBase64(sdk::CloudSave::GetString(CloudSaveManager::KEY_BLOB, ""));
    ASSERT_TRUE(uploaded.has_value());
    EXPECT_EQ(*uploaded, PlayerDataSo::GetSaveBytes());
}

TEST_F(CloudSaveTest, CloudBlobThatIsNotSaveDataLeavesTheLocalSaveUntouched) {
    struct Case {
        const char* name;
        std::string blob;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "ApplyCloudBlob called but SaveBlob is empty."},
        {"not base64", "%%not*base64%%", "Cloud blob is not valid base64: "},
        {"not save data", Codec::EncodeBase64("{\"tables\": 12"), "Cloud blob is not valid save data"},
        {"truncated", "", "Cloud blob is not valid save data"},
    };
    progress->SetCurrentLevelIndex(5);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    const std::string good = PlayerDataSo::GetSaveBytes();
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "truncated") c.blob = Codec::EncodeBase64(good.substr(0, good.size() / 2));
        NextCase();
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        const std::string fileBefore = ReadFile(PlayerDataSo::SavePath());
        SeedCloud(6, c.blob, 9, 3, 0);
        const std::filesystem::path vars = std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json";
        const std::string cloudBefore = ReadFile(vars);
        ClearLog();
        Start();
        EXPECT_TRUE(LogHas(c.error));
        EXPECT_EQ(progress->CurrentLevelIndex(), 5);
        EXPECT_EQ(progress->PrestigeLevel(), 0);
        EXPECT_EQ(ReadFile(PlayerDataSo::SavePath()), fileBefore);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED), 0);
        EXPECT_EQ(appliedCount, 0);
        // A blob that is there but does not load is kept with the cloud side's file, which the next
        // upload writes over.
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(vars.parent_path()))
            if (entry.path().filename().string().rfind("variables.json.corrupt-", 0) == 0) kept.push_back(entry);
        EXPECT_EQ(kept.size(), c.blob.empty() ? 0u : 1u);
        if (kept.size() == 1u) {
            EXPECT_EQ(ReadFile(kept[0]), cloudBefore);
            EXPECT_TRUE(LogHas("holds a \"SaveBlob\" that cannot be used"));
            EXPECT_TRUE(LogHas("a copy was kept as " + kept[0].string()));
        }
    }
}

// A cloud copy written by a game with more content (a row or a table this content lacks, as a
// newer version's new era would be) is neither applied, which would drop those rows from the
// local save, nor uploaded over by the later saves, which would drop them from the cloud.
TEST_F(CloudSaveTest, ACloudCopyWithRowsThisContentLacksIsNeitherAppliedNorUploadedOver) {
    const auto withExtra = [this](bool table) {
        nlohmann::json doc = nlohmann::json::parse(*Codec::DecodeBase64(BlobAt(9, 3)));
        const nlohmann::json row = {{"id", "00000000000000090000000000000009"}, {"fields", nlohmann::json::object()}};
        if (table) doc["tables"].push_back({{"table", "NewerEraState"}, {"rows", {row}}});
        else doc["tables"][0]["rows"].push_back(row);
        return doc.dump();
    };
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "a table" : "a row");
        NextCase();
        progress->SetCurrentLevelIndex(5);
        progress->SetPrestigeLevel(0);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        const std::string fileBefore = ReadFile(PlayerDataSo::SavePath());
        const std::string newer = withExtra(table);
        SeedCloud(6, Codec::EncodeBase64(newer), 9, 3, 0);
        ClearLog();
        Start();
        EXPECT_TRUE(LogHas("The cloud copy holds rows this game's content does not have"));
        EXPECT_EQ(progress->CurrentLevelIndex(), 5);
        EXPECT_EQ(progress->PrestigeLevel(), 0);
        EXPECT_EQ(ReadFile(PlayerDataSo::SavePath()), fileBefore);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED), 0);
        EXPECT_EQ(appliedCount, 0);

        // The player plays on: the saves are written, the cloud copy stays as it is.
        cash->SetAmount(cash->Amount() + 100);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        h.StepSeconds(3.5f);
        EXPECT_TRUE(LogHas("UploadNow skipped: the cloud copy holds rows this game cannot keep"));
        EXPECT_EQ(CloudBlob(), newer);
        EXPECT_EQ(CloudFileVersion(), 6);
        EXPECT_NE(ReadFile(PlayerDataSo::SavePath()), fileBefore);
    }
}

// A local save holding a row this content lacks is loaded but never saved over; nor is the cloud
// copy uploaded over with the state that lacks the row, even with the local save marked dirty.
TEST_F(CloudSaveTest, ALocalSaveTheGameWillNotSaveOverIsNotUploadedEither) {
    progress->SetCurrentLevelIndex(5);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    nlohmann::json doc = nlohmann::json::parse(ReadFile(PlayerDataSo::SavePath()));
    doc["tables"][0]["rows"].push_back(
        {{"id", "00000000000000090000000000000009"}, {"fields", nlohmann::json::object()}});
    std::ofstream(PlayerDataSo::SavePath()) << doc.dump();
    const std::string cloudBytes = *Codec::DecodeBase64(BlobAt(4, 0));
    SeedCloud(6, Codec::EncodeBase64(cloudBytes), 4, 0, 0);
    engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, 6);
    engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 1);
    PlayerDataSo::ResetStatics();
    PlayerDataSo::LoadFile();
    ASSERT_FALSE(PlayerDataSo::SaveBlockedReason().empty());
    Start();
    EXPECT_TRUE(LogHas("UploadNow skipped: the local save is not written"));
    EXPECT_EQ(CloudBlob(), cloudBytes);
    EXPECT_EQ(CloudFileVersion(), 6);
}

// A cloud copy with a value this game refuses is applied without it; the copy as it came is
// kept beside the save first, since the next save and upload drop that value, as a loaded file's
// original is kept aside.
TEST_F(CloudSaveTest, ACloudCopyWithRefusedValuesIsKeptAsideBeforeItIsApplied) {
    progress->SetCurrentLevelIndex(5);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    nlohmann::json doc = nlohmann::json::parse(*Codec::DecodeBase64(BlobAt(9, 0)));
    bool changed = false;
    for (auto& table : doc["tables"])
        if (table["table"] == "CurrencyBalance")
            for (auto& row : table["rows"])
                if (row["fields"]["name"] == "Cash") {
                    row["fields"]["Amount"] = -5;
                    changed = true;
                }
    ASSERT_TRUE(changed);
    const std::string cloudBytes = doc.dump();
    cash->SetAmount(70);
    SeedCloud(6, Codec::EncodeBase64(cloudBytes), 9, 0, 0);
    Start();
    EXPECT_EQ(progress->CurrentLevelIndex(), 9);
    EXPECT_EQ(cash->Amount(), 70) << "the refused balance keeps its value";
    EXPECT_TRUE(LogHas("The cloud copy had 1 value(s) that could not be used"));
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(h.dataFolder()))
        if (entry.path().filename().string().rfind("SaveData.json.cloud-refused-", 0) == 0) kept.push_back(entry);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(LogHas("the cloud copy was kept as " + kept[0].string()));
    EXPECT_EQ(ReadFile(kept[0]), cloudBytes);
}

// A save made while an upload is on its way is not in that upload: it stays to be uploaded.
TEST_F(CloudSaveTest, ASaveDuringAnUploadStaysDirtyAndGoesUpNext) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    Start();
    ASSERT_TRUE(manager->CloudEnabled());
    sdk::CloudSave::SetLatency(1.f);
    cash->SetAmount(300);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    h.StepSeconds(3.1f);  // the upload is requested, its answer a second away
    const int uploads = sdk::CloudSave::SaveCount();
    cash->SetAmount(400);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    h.StepSeconds(1.2f);
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 1);
    h.StepSeconds(3.f);
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads + 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 0);
    EXPECT_EQ(CloudBlob(), PlayerDataSo::GetSaveBytes());
}

// Versions at the largest int stay there: each upload is committed and read back as the cloud's
// copy, never as none. The local save counter past it starts again and still tells a save made
// during an upload apart.
TEST_F(CloudSaveTest, VersionsAtTheLargestIntKeepUploadingAndCommitting) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct Case {
        const char* name;
        std::int64_t cloudVersion;
        int synced, localVersion;
        int versionAfter;
    } cases[] = {
        {"cloud and synced one below the largest", kMax - 1, kMax - 1, 0, kMax},
        {"cloud and synced at the largest", kMax, kMax, 0, kMax},
        {"synced at the largest, the cloud behind", 5, kMax, 0, kMax},
        {"the local save counter at the largest", 5, 5, kMax, 6},
        {"the cloud past the int range", std::int64_t{1} << 40, 5, 0, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCaseSavedAt(5, 1);
        SeedCloud(c.cloudVersion, BlobAt(5, 0), 5, 0, 0);  // behind the dirty local save
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, c.synced);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 1);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_VERSION, c.localVersion);
        Start();
        EXPECT_EQ(CloudFileVersion(), c.versionAfter);
        EXPECT_EQ(CloudSaveManager::CloudVersion(), c.versionAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED), c.versionAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 0);
        EXPECT_TRUE(LogHas(fmt::format("Cloud upload committed at version {}.", c.versionAfter)));

        // The next save goes up as well, and one made during its upload stays to go up next.
        sdk::CloudSave::SetLatency(1.f);
        cash->SetAmount(300);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        h.StepSeconds(3.1f);
        cash->SetAmount(400);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        h.StepSeconds(1.2f);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 1);
        h.StepSeconds(3.f);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 0);
        EXPECT_EQ(CloudBlob(), PlayerDataSo::GetSaveBytes());
        EXPECT_GE(CloudFileVersion(), c.versionAfter);
        EXPECT_GT(CloudFileVersion(), 0);
        sdk::CloudSave::SetLatency(0.f);
        engine::DestroyImmediate(manager->gameObject());
        manager = nullptr;
    }
}

// A cloud copy's time in seconds (a meta without milliseconds) far in the future is the newest,
// held at the limit, not wrapped to the far past: on a progress tie the cloud copy is applied,
// clean or dirty, and the local state does not go up over it.
TEST_F(CloudSaveTest, ACloudTimeAtTheLimitOfTheMillisecondsIsTheNewest) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (const int dirty : {0, 1})
        for (const std::int64_t unixTime : {kMax, kMax / 1000 + 1}) {
            SCOPED_TRACE(fmt::format("dirty {} cloud time {}", dirty, unixTime));
            NextCaseSavedAt(5, 1);
            SeedCloud(4, BlobAt(5, 1), 5, 1, unixTime);
            engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, 3);
            engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, dirty);
            ClearLog();
            Start();
            EXPECT_TRUE(LogHas("Applied cloud blob at version 4"));
            EXPECT_EQ(CloudFileVersion(), 4);
            EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED), 4);
        }
}

// A cloud copy that could not be written to the local file is not recorded as synced.
TEST_F(CloudSaveTest, ACloudCopyWhoseLocalWriteFailsIsNotRecordedAsSynced) {
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    SeedCloud(7, BlobAt(8, 0), 8, 0, 0);  // a newer copy, applied at launch
    PlayerDataSo::SetSavingSuspended(true);
    Start();
    PlayerDataSo::SetSavingSuspended(false);
    EXPECT_EQ(progress->CurrentLevelIndex(), 8);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LAST_SYNCED), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 1);
    EXPECT_TRUE(LogHas("the local save could not be written; the sync is not recorded."));
}

// The settings switch reaches the cloud save: off stops the uploads, and stays off at the next launch.
TEST_F(CloudSaveTest, TurningCloudSaveOffInTheSettingsStopsUploadsAcrossLaunches) {
    auto* settings =
        engine::GameObject::Create("SettingsManager")->AddComponent<Vexa::Game::Managers::SettingsManager>();
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    Start();
    ASSERT_TRUE(manager->CloudEnabled());
    settings->ToggleCloudSave(false);
    EXPECT_FALSE(manager->CloudEnabled());
    const int uploads = sdk::CloudSave::SaveCount();
    cash->SetAmount(900);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    h.StepSeconds(4.f);
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploads);

    // The next launch, signed in as before.
    h.Restart();
    engine::Application::SetIsPlaying(true);
    capture.reset();
    capture = std::make_unique<engine::testing::LogCapture>();
    sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
    PlayerDataSo::LoadFile();
    const int uploadsBefore = sdk::CloudSave::SaveCount();
    Start();
    EXPECT_FALSE(manager->CloudEnabled());
    EXPECT_FALSE(cloud->IsCloudSaveOn());
    EXPECT_EQ(sdk::CloudSave::SaveCount(), uploadsBefore);
}

// A platform sign-in turns the cloud switch on by itself, and the save file on disk keeps it on.
TEST_F(CloudSaveTest, ASignInTurnsTheCloudSwitchOnAndTheSaveFileKeepsIt) {
    cloud->SetIsCloudSaveOn(false);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    Start();
    EXPECT_TRUE(LogHas("Cloud auto-enabled (platform login detected)."));
    EXPECT_TRUE(manager->CloudEnabled());
    EXPECT_TRUE(cloud->IsCloudSaveOn());
    cloud->SetIsCloudSaveOn(false);
    PlayerDataSo::LoadFile();
    EXPECT_TRUE(cloud->IsCloudSaveOn()) << "written to the save file, not only to the row";
}

// The switch is written and saved only when it changes, and a missing settings row is left alone.
TEST_F(CloudSaveTest, PersistingTheCloudSwitchSavesOnlyAChange) {
    Start();
    int saves = 0;
    const engine::Subscription counted = PlayerDataSo::SaveCompleted().Subscribe([&] { ++saves; });
    struct Step {
        bool on;
        bool after;
        int saves;
    };
    cloud->SetIsCloudSaveOn(true);
    for (const Step& step : {Step{true, true, 0}, Step{false, false, 1}, Step{false, false, 1}, Step{true, true, 2}}) {
        manager->PersistCloudSaveOn(step.on);
        EXPECT_EQ(cloud->IsCloudSaveOn(), step.after);
        EXPECT_EQ(saves, step.saves);
    }
    ASSERT_TRUE(DB_CloudSaveSettings::MetaDefault()->DeleteRow(cloud));
    manager->PersistCloudSaveOn(false);
    EXPECT_EQ(saves, 2);
    PlayerDataSo::SaveCompleted().Unsubscribe(counted);
}

// A kill right after a save, before the settings file is written again: the save is still marked
// as not uploaded, so a cloud copy another device uploaded earlier is weighed against it (the
// local save is newer and goes up) instead of replacing it as a clean copy would be.
TEST_F(CloudSaveTest, ASaveKilledBeforeTheSettingsAreWrittenStaysMarkedNotUploaded) {
    progress->SetCurrentLevelIndex(5);
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    Start();
    ASSERT_EQ(CloudFileVersion(), 1);
    ASSERT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::PREF_LOCAL_DIRTY), 0);
    const std::string firstCopy = BlobAt(5, 0);
    cash->SetAmount(900);  // a purchase, saved
    ASSERT_TRUE(PlayerDataSo::SaveToFile());
    // Another device still on the first copy uploaded it again a minute before that save.
    SeedCloud(2, firstCopy, 5, 0, engine::DateTime::UtcNow().ToUnixTimeSeconds() - 60);
    KillAndRelaunch();
    ASSERT_EQ(cash->Amount(), 900);
    ClearLog();
    Start();
    EXPECT_TRUE(LogHas("Launch sync decision: Conflict"));
    EXPECT_TRUE(LogHas("Auto-resolve: progress tie → local newer/equal → keep local."));
    EXPECT_EQ(cash->Amount(), 900);
    EXPECT_EQ(CloudFileVersion(), 3);
    EXPECT_EQ(CloudBlob(), PlayerDataSo::GetSaveBytes());
}

// The settings file that holds the sync state deleted, the cloud copy a level behind: the local
// progress is kept and uploaded, whatever the lost state said; a cloud copy ahead still applies.
TEST_F(CloudSaveTest, LostSyncStateNeverTradesLocalProgressForAnOlderCloudCopy) {
    struct Case {
        const char* name;
        int cloudLevel;
        const char* logLine;
        int levelAfter;
        int cloudVersionAfter;
    };
    const Case cases[] = {
        {"cloud a level behind", 3, "Auto-resolve: local ahead → keep local.", 4, 4},
        // A missing sync state counts as not synced, as an unreadable one: the progress decides.
        {"cloud a level ahead", 5, "Auto-resolve: cloud ahead → apply cloud.", 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        progress->SetCurrentLevelIndex(4);
        ASSERT_TRUE(PlayerDataSo::SaveToFile());
        SeedCloud(3, BlobAt(c.cloudLevel, 0), c.cloudLevel, 0, 0);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, 3);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        // Deleted from outside while the game is not running.
        h.Restart();
        engine::Application::SetIsPlaying(true);
        capture.reset();
        capture = std::make_unique<engine::testing::LogCapture>();
        ASSERT_TRUE(std::filesystem::remove(engine::PlayerPrefs::FilePath()));
        PlayerDataSo::ResetStatics();
        sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
        progress->SetCurrentLevelIndex(0);
        PlayerDataSo::LoadFile();
        ASSERT_EQ(progress->CurrentLevelIndex(), 4);
        ClearLog();
        Start();
        EXPECT_TRUE(LogHas(c.logLine));
        EXPECT_EQ(progress->CurrentLevelIndex(), c.levelAfter);
        EXPECT_EQ(CloudFileVersion(), c.cloudVersionAfter);
        EXPECT_EQ(appliedCount, 0);
    }
}

// The save file gone while the settings still say it is the cloud's copy (or a newer one): the
// fresh game the launch starts is no progress, so the cloud copy is taken and nothing goes up.
TEST_F(CloudSaveTest, AMissingSaveTakesTheCloudCopyWhateverTheSyncStateSays) {
    struct Case {
        const char* name;
        int synced, dirty;
    };
    const Case cases[] = {{"synced and clean", 3, 0}, {"synced, saved since", 3, 1}, {"never synced", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        SeedCloud(3, BlobAt(4, 0), 4, 0, 0);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, c.synced);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, c.dirty);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        progress->SetCurrentLevelIndex(0);
        PlayerDataSo::LoadFile();  // no file: a first run, which writes one
        ASSERT_TRUE(PlayerDataSo::FileExists());
        ClearLog();
        Start();
        EXPECT_TRUE(LogHas("Launch sync decision: AutoApplyCloud"));
        EXPECT_EQ(progress->CurrentLevelIndex(), 4);
        EXPECT_EQ(CloudFileVersion(), 3) << "nothing was uploaded over the cloud copy";
    }
}

// A cloud side whose version is below 0 or past the int range, whose metadata does not read, or
// whose blob is not Base64 where the launch compares it with the save, was read as 0, the largest
// int, no metadata or another copy without a word, and the next upload wrote over the only copy
// of what it held. Each is now said in one line naming the copy of the file kept aside, and the
// launch goes on as before with what it reads.
TEST_F(CloudSaveTest, ACloudValueTheLaunchCannotUseIsKeptAsideWithOneLine) {
    CloudMeta meta;
    meta.hasProgress = true;
    meta.levelIndex = 7;
    meta.unixTime = engine::DateTime::UtcNow().ToUnixTimeSeconds() + 3600;  // made after the local save
    CloudMeta tie = meta;                                                   // the local save's progress, made before it
    tie.levelIndex = 5;
    tie.unixTime -= 7200;
    const struct Case {
        const char* name;
        nlohmann::json version;
        std::string meta;   // the SaveMeta text
        std::string blob;   // the SaveBlob text; empty: a save at level 7
        bool savedLocally;  // a local save at level 5, synced at version 3 and clean
        const char* line;   // the error line's words; none: nothing is refused
        const char* decision;
        int levelAfter;
    } cases[] = {
        {"a version of -1 on a new device", -1, meta.ToJson(), "", false,
         "holds -1 for \"SaveVersion\", not a whole number from 0 to 2147483647; it reads as 0",
         "Launch sync decision: FirstInstall", 0},
        {"the smallest version", std::numeric_limits<std::int64_t>::min(), meta.ToJson(), "", false,
         "holds -9223372036854775808 for \"SaveVersion\", not a whole number from 0 to 2147483647; it reads as 0",
         "Launch sync decision: FirstInstall", 0},
        {"a version past the int range", std::int64_t{1} << 40, meta.ToJson(), "", true,
         "holds 1099511627776 for \"SaveVersion\", not a whole number from 0 to 2147483647; it reads as 2147483647",
         "Launch sync decision: AutoApplyCloud", 7},
        {"metadata that is not JSON", 4, "{\"levelIndex\": 7", "", true,
         "holds a \"SaveMeta\" that cannot be used (not the cloud copy's metadata",
         "Launch sync decision: AutoApplyCloud", 7},
        {"metadata with a member of the wrong type", 4, R"({"hasProgress":true,"levelIndex":"7"})", "", true,
         "holds a \"SaveMeta\" that cannot be used (not the cloud copy's metadata",
         "Launch sync decision: AutoApplyCloud", 7},
        // The local save is not the copy of the synced version: it is kept and uploaded over it.
        {"a blob that is not Base64 at the synced version", 3, tie.ToJson(), "QUJD*", true,
         "holds a \"SaveBlob\" that cannot be used (not Base64 text",
         "Auto-resolve: progress tie → local newer/equal → keep local.", 5},
        {"a version and metadata the game wrote", 4, meta.ToJson(), "", true, nullptr,
         "Launch sync decision: AutoApplyCloud", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.savedLocally) {
            NextCaseSavedAt(5, 0);
            // Written now on the game's clock, before the cloud copy was made.
            std::filesystem::last_write_time(
                PlayerDataSo::SavePath(), std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                                              std::chrono::seconds(engine::DateTime::UtcNow().ToUnixTimeSeconds()))));
        } else {
            NextCase();
        }
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LAST_SYNCED, c.savedLocally ? 3 : 0);
        engine::PlayerPrefs::SetInt(CloudSaveManager::PREF_LOCAL_DIRTY, 0);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        const nlohmann::json vars = {{"SaveBlob", {{"value", c.blob.empty() ? BlobAt(7, 0) : c.blob}}},
                                     {"SaveVersion", {{"value", c.version}}},
                                     {"SaveMeta", {{"value", c.meta}}}};
        const std::filesystem::path file = std::filesystem::path(sdk::CloudSave::Folder()) / "variables.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << vars.dump();
        const std::string seeded = ReadFile(file);
        ClearLog();
        Start();
        EXPECT_TRUE(LogHas(c.decision));
        EXPECT_EQ(progress->CurrentLevelIndex(), c.levelAfter);
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind("variables.json.corrupt-", 0) == 0) kept.push_back(entry);
        if (c.line == nullptr) {
            EXPECT_TRUE(kept.empty());
            EXPECT_FALSE(LogHas("CloudSave: " + file.string()));
        } else {
            EXPECT_TRUE(LogHas("CloudSave: " + file.string() + " " + c.line)) << c.line;
            EXPECT_EQ(kept.size(), 1u) << "the cloud side's file is not kept aside";
            if (kept.size() == 1u) {
                EXPECT_EQ(ReadFile(kept[0]), seeded);
                EXPECT_TRUE(LogHas("a copy was kept as " + kept[0].string()));
            }
        }
        engine::DestroyImmediate(manager->gameObject());
        manager = nullptr;
    }
}

TEST(CloudSaveCodec, Base64RoundTripsAndRefusesBadText) {
    for (std::string bytes :
         {std::string(""), std::string("a"), std::string("ab"), std::string("abc"), std::string("\0\xff\x10", 3)})
        EXPECT_EQ(Codec::DecodeBase64(Codec::EncodeBase64(bytes)), bytes);
    EXPECT_EQ(Codec::EncodeBase64("Man"), "TWFu");
    // Every tail length, and bytes above 127 (read unsigned).
    const std::pair<std::string, std::string> known[] = {
        {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},          {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [bytes, text] : known) EXPECT_EQ(Codec::EncodeBase64(bytes), text) << text;
    // The same bytes again, each twice in a row and after others, and after the empty ones: the
    // last text kept is given only for the bytes it was made from.
    for (int round = 0; round < 2; ++round)
        for (const auto& [bytes, text] : known) {
            EXPECT_EQ(Codec::EncodeBase64(bytes), text) << text << ", round " << round;
            EXPECT_EQ(Codec::EncodeBase64(bytes), text) << text << ", again";
            EXPECT_EQ(Codec::EncodeBase64(""), "") << "after " << text;
        }
    std::string save(3000, 'x');
    const std::string first = Codec::EncodeBase64(save);
    save[1500] = 'y';  // one byte other in the middle: a new text
    EXPECT_NE(Codec::EncodeBase64(save), first);
    EXPECT_EQ(Codec::DecodeBase64(Codec::EncodeBase64(save)), save);
    for (const char* bad : {"abc", "ab=c", "a===", "ab$d", "=abc"}) EXPECT_FALSE(Codec::DecodeBase64(bad)) << bad;
}

TEST(CloudSaveCodec, MetaReadsMissingMembersAsZeroAndRefusesWrongTypes) {
    const auto meta = CloudMeta::TryParse(R"({"prestige": 2, "hasProgress": true})");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->prestige, 2);
    EXPECT_EQ(meta->levelIndex, 0);
    for (const char* bad : {"0", "", "[1]", R"({"prestige": "2"})", R"({"unixTime": 1.5})"})
        EXPECT_FALSE(CloudMeta::TryParse(bad)) << bad;
}

}  // namespace
