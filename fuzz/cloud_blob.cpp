// Feeds arbitrary text as the cloud copy ("SaveBlob") to the cloud save's apply over the shipped
// content. A refused copy must say why in an error and leave the tables and the local save file
// exactly as they were; an accepted one must leave a local save file that holds what the tables
// hold. Each run starts again from the shipped state and its save file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "data/Tables.h"
#include "data/core/CoreCalculators.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/sdk/CloudSave.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/SaveData.h"

namespace fs = std::filesystem;
using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::CloudSaveManager;

namespace {

void Check(bool ok, const char* what) { fuzz::Check("cloud_blob", ok, what); }

using fuzz::ReadFile;
using fuzz::ShippedFiles;

struct World {
    World() {
        engine::Debug::SetEchoToStderr(false);
        engine::Application::SetIsPlaying(true);
        Vexa::Core::Data::RegisterCoreCalculators();
        errorsSub = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string&, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error || type == engine::LogType::Exception) ++errors;
            });
        Reset();
        manager = engine::GameObject::Create("CloudSaveManager")->AddComponent<CloudSaveManager>();
    }

    // The shipped tables, and a save file written from them.
    void Reset() {
        db.reset();
        db = std::make_unique<tabledb::Database>();
        data::RegisterTables(*db);
        tabledb::Database::SetCurrent(db.get());
        tabledb::ContentLoader::LoadTexts(*db, ShippedFiles());
        Check(PlayerDataSo::SaveToFile(), "the shipped state could not be saved");
        file = ReadFile(PlayerDataSo::SavePath());
        state = tabledb::SaveData::Write(*db);
    }

    // Goes at exit: the engine is reset while the tables its objects read still live.
    ~World() {
        engine::App::ResetAll();
        tabledb::Database::SetCurrent(nullptr);
    }

    engine::testing::Harness harness;
    std::unique_ptr<tabledb::Database> db;
    CloudSaveManager* manager = nullptr;
    std::string file;
    std::string state;
    int errors = 0;
    engine::Subscription errorsSub = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string blob(reinterpret_cast<const char*>(data), size);
    sdk::CloudSave::SetString(CloudSaveManager::KEY_BLOB, blob);

    const int errorsBefore = world.errors;
    const bool applied = world.manager->ApplyCloudBlob(false);
    if (!applied) {
        Check(world.errors > errorsBefore, "a refused cloud copy logged no error");
        Check(tabledb::SaveData::Write(*world.db) == world.state, "a refused cloud copy changed the tables");
        Check(ReadFile(PlayerDataSo::SavePath()) == world.file, "a refused cloud copy changed the save file");
        return 0;
    }
    Check(ReadFile(PlayerDataSo::SavePath()) == tabledb::SaveData::Write(*world.db),
          "the save file does not hold the applied state");
    world.Reset();
    return 0;
}
