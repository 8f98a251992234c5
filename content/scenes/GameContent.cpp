/*
 * Makes the game's assets, prefabs and scenes known to the engine under the names that the rest of
 * the program loads them by. Installing stores the content folder, adds the registration as a
 * start-up hook and runs the hooks that are pending. The registration mostly hands over factories,
 * then loads the table database at once so that it is current before a scene wakes. The folder is
 * shared through a function-local static, so it has to be set before the hook runs.
 */
#include "content/scenes/GameContent.h"

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "content/layouts/LevelLayouts.h"
#include "content/prefabs/Prefabs.h"
#include "content/scenes/GameScenes.h"
#include "content/screens/Screens.h"
#include "content/screens/ResourceBars.h"
#include "content/screens/EventScreens.h"
#include "data/Tables.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteConfigSo.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/render/ShaderVariantCollection.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

namespace content {
namespace {

// The table database asset: every table, the shipped rows, current while the asset lives.
class GameDatabase final : public engine::Object {
public:
    // The tables must be registered before the rows are loaded into them. Problems in the content
    // are logged and not thrown, so the database stays current with whatever was loaded.
    explicit GameDatabase(const std::filesystem::path& dir) {
        SetName("GameDatabase");
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        const auto problems = tabledb::ContentLoader::LoadDirectory(db, dir);
        if (!problems.empty())
            engine::Debug::LogError(
                fmt::format("GameDatabase: {} problem(s) in the content of {}; run `vexa db check`.", problems.size(),
                            dir.string()));
    }
    ~GameDatabase() override {
        // Clears the pointer only if it still refers to this database, so destroying an old one
        // does not unset a newer one.
        if (tabledb::Database::Current() == &db) tabledb::Database::SetCurrent(nullptr);
    }

    tabledb::Database db;
};

std::filesystem::path& ContentDir() {
    static std::filesystem::path dir;
    return dir;
}

void RegisterAll() {
    const std::filesystem::path databaseDir = ContentDir() / "database";
    // The lambda holds its own copy of the path, so a later change of the content folder does not
    // affect a factory already registered.
    engine::Resources::RegisterFactory<engine::Object>("Database/GameDatabase", [databaseDir] {
        return std::static_pointer_cast<engine::Object>(std::make_shared<GameDatabase>(databaseDir));
    });
    engine::Resources::RegisterFactory<engine::Object>("Database/PlayerDataSo", [] {
        auto save = std::make_shared<Vexa::Core::Data::PlayerDataSo>();
        save->SetName("PlayerDataSo");
        save->OnEnable();
        return std::static_pointer_cast<engine::Object>(save);
    });
    engine::Resources::RegisterFactory<engine::Object>("Database/RemoteConfigSo", [] {
        auto remote = std::make_shared<Vexa::Core::Data::SO::RemoteConfigSo>();
        remote->SetName("RemoteConfigSo");
        remote->OnEnable();
        return std::static_pointer_cast<engine::Object>(remote);
    });
    engine::Resources::RegisterFactory<engine::ShaderVariantCollection>("Shaders/NewShaderVariants2", [] {
        auto shaders = std::make_shared<engine::ShaderVariantCollection>();
        shaders->SetName("NewShaderVariants2");
        for (const char* shader : {"Vexa/Road", "Vexa/Character", "Vexa/UI", "Vexa/Particles"})
            shaders->Add({shader, {}});
        return shaders;
    });
    RegisterAudioPrefabs();
    RegisterLevelObjectPrefabs();
    RegisterWorldPrefabs();
    RegisterTrackPrefabs();
    RegisterPlayerPrefabs();
    RegisterHeroPrefabs();
    RegisterShopPrefabs();
    RegisterTutorialGroups();
    screens::RegisterSkillCards();
    screens::RegisterCurrencyParticles();
    screens::RegisterUISprites(ContentDir() / "database");
    RegisterLevelLayouts(ContentDir() / "layouts");
    RegisterEventLevels();
    RegisterGameScenes();
    // The table database is there before any scene wakes, as the engine's own asset would be;
    // the start-up chain's load of "Database" then finds it and brings the save asset.
    engine::Resources::Load<engine::Object>("Database/GameDatabase");
}

}  // namespace

std::filesystem::path DefaultContentDir() {
    // A variable that is set but empty counts as unset. Next comes the folder compiled in, then
    // "content" relative to the working directory.
    if (const char* env = std::getenv("VEXA_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
#ifdef VEXA_CONTENT_DIR
    return VEXA_CONTENT_DIR;
#else
    return "content";
#endif
}

void InstallGameContent(const std::filesystem::path& contentDir) {
    // Assigned on each call, ahead of the hooks that read it.
    ContentDir() = contentDir;
    // The static's initializer runs once per process, so repeated calls do not add the hook twice.
    static const bool installed = [] {
        engine::App::AddStartupHook(&RegisterAll);
        return true;
    }();
    (void)installed;
    engine::App::RunPendingStartupHooks();
}

}  // namespace content
