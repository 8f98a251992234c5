/*
 * Runs the game for a caller by driving process-wide engine state: the data path, random seeds,
 * clocks and scene manager are globals that the session sets but does not own. The calls go in
 * order: Open prepares those globals and subscribes to the start-up states, Boot loads the first
 * scene, Step advances fixed frames, and Close undoes the run. The session itself keeps only the
 * states reached, the frame count and two flags. The reporting methods hold no copies: each looks
 * up the manager or the data rows when called, and has a fallback value when they are absent.
 */
#include "app/GameSession.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "animation/ZelvoRandom.h"
#include "content/scenes/GameContent.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/BuildLogPolicy.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/DebugOptions.h"
#include "game/boot/GameManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/RemoteParameters.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/Store.h"
#include "platform/sdk/Device.h"
#include "platform/tabledb/RowId.h"

namespace vexa::app {

using Vexa::Game::Managers::GameManager;

namespace {
constexpr float kFrameSeconds = 1.f / 60;

// The seed of the ids of rows made at run time: the session's seed mixed with the save it starts
// from, so that the same seed on the same save makes the same ids, and a later session on the
// same folder (whose save has moved on) never makes an id again that an earlier one made.
std::uint64_t RowIdSeed(int seed) {
    // The cast keeps a negative seed in the low 32 bits: -1 mixes in 0xffffffff, where a plain
    // widening would set all 64 bits.
    std::uint64_t h = 0xcbf29ce484222325ull ^ static_cast<std::uint32_t>(seed);
    h *= 0x100000001b3ull;
    std::ifstream save(std::filesystem::path(engine::Application::persistentDataPath()) / "SaveData.json",
                       std::ios::binary);
    // Each byte is xored in and then multiplied, so both the content and the order of the save's
    // bytes matter. Without a save the loop does not run and the id seed depends on the session's
    // seed alone.
    for (char c; save.get(c);) {
        // Through unsigned char, as a signed char of 0x80 or more would widen with its high bits
        // set and give another hash.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

engine::DateTime ReadMoment(const nlohmann::json& value) {
    // Fields of the wrong type read as missing: the save's own reader reports them.
    const auto field = value.find("kind");
    const std::string kind = field != value.end() && field->is_string() ? field->get<std::string>() : "Unspecified";
    const auto ticks = value.find("ticks");
    // Missing or non-integer ticks count as 0, the earliest moment, so such a field loses to any
    // later one when the latest is sought.
    const engine::DateTime moment(ticks != value.end() && ticks->is_number_integer() ? ticks->get<std::int64_t>() : 0,
                                  kind == "Utc"     ? engine::DateTimeKind::Utc
                                  : kind == "Local" ? engine::DateTimeKind::Local
                                                    : engine::DateTimeKind::Unspecified);
    // An unspecified kind is taken as UTC with its ticks unchanged; the other kinds are converted.
    // The callers can then compare moments by time alone.
    return moment.Kind() == engine::DateTimeKind::Unspecified
               ? engine::DateTime(moment.Ticks(), engine::DateTimeKind::Utc)
               : moment.ToUniversalTime();
}

}  // namespace

std::optional<engine::DateTime> GameSession::SaveLastSeen(const std::string& folder) {
    std::ifstream in(std::filesystem::path(folder) / "SaveData.json", std::ios::binary);
    if (!in) return std::nullopt;
    // Through the stream, which turns a read that fails (a folder in the file's place) into an
    // empty text, not a throw.
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json save;
    // Text that does not parse, the empty text of a failed read included, ends here as no moment
    // at all.
    if (!engine::ParseJsonBounded(text.str(), save)) return std::nullopt;
    // The checks run left to right: contains is false for a non-object, and the lookup by key
    // comes only once the key is known to exist.
    if (!save.is_object() || !save.contains("tables") || !save["tables"].is_array()) return std::nullopt;
    std::optional<engine::DateTime> latest;
    const auto consider = [&](const nlohmann::json& fields, const char* name) {
        const auto it = fields.find(name);
        if (it == fields.end() || !it->is_object()) return;
        const engine::DateTime moment = ReadMoment(*it);
        // Keeps the maximum over all rows and fields: a logout at tick 500 and a regeneration at
        // tick 700 give 700, in whichever order they come.
        if (!latest || moment > *latest) latest = moment;
    };
    for (const nlohmann::json& table : save["tables"]) {
        // A malformed table or row is skipped rather than failing the whole read. The key must be
        // checked first, because operator[] on a const json object is undefined for a missing key.
        if (!table.is_object() || !table.contains("rows") || !table["rows"].is_array()) continue;
        const auto named = table.find("table");
        // A table without a text name gets the empty name, which matches neither branch below.
        const std::string name = named != table.end() && named->is_string() ? named->get<std::string>() : std::string();
        for (const nlohmann::json& row : table["rows"]) {
            if (!row.is_object() || !row.contains("fields") || !row["fields"].is_object()) continue;
            const nlohmann::json& fields = row["fields"];
            if (name == "PlayerProgress") {
                consider(fields, "LastLogoutTime");
                consider(fields, "LastSessionStartTime");
            } else if (name == "CurrencyRegeneration") {
                consider(fields, "LastUpdateTime");
            }
        }
    }
    return latest;
}

// The order matters: the data path comes first because the folder check, the id seed and the clock
// all read from it, and the seeds, clocks and content are set before the start-up hooks run. On
// failure _open stays false, so a later Close does nothing.
bool GameSession::Open(const Options& options, std::string* error) {
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    if (!engine::Application::EnsureDataFolder(error)) return false;
    sdk::CloudSave::SetFolder(options.cloudDir);
    sdk::Store::SetAccountFolder(options.storeDir);
    engine::Random::InitState(options.seed);
    Qd::Zelvo::Runtime::ZelvoRandom::InitState(options.seed);
    // Reads SaveData.json, so it must follow the change of data path; earlier it would hash the
    // save of another folder.
    tabledb::RowId::SeedRandom(RowIdSeed(options.seed));
    _realtime = options.realtime;
    engine::Time::SetUseRealClock(options.realtime);
    engine::Clock::UseRealClock(!options.clockStart.has_value());
    std::optional<engine::DateTime> start = options.clockStart;
    // Moves the start forward, never back: with a start of 10:00, a save last seen at 12:30 starts
    // the clock at 12:30, one last seen at 09:00 leaves it at 10:00. Without clockStart the option
    // has no effect, since the real clock runs.
    if (start && options.continueSaveClock)
        if (const auto seen = SaveLastSeen(engine::Application::persistentDataPath()); seen && *seen > *start)
            start = seen;
    if (start) engine::Clock::Set(*start);
    engine::Application::SetIsPlaying(true);
    // The advertising id of the test-devices table's QA Phone.
    if (options.debugUser) sdk::Device::SetAdvertisingId("6b1d7e2a-9c40-4f0e-8a53-2d4c9e7f1a01");
    Vexa::Game::BuildLogPolicy::Apply();
    content::InstallGameContent(content::DefaultContentDir());
    Vexa::Game::DebugOptions::InstallRegistration();
    engine::App::RunPendingStartupHooks();
    // The handler holds this, so the session must stay at its address until Close drops the
    // subscription.
    _subscription = GameManager::InitStateChanged().SubscribeScoped(
        [this](GameManager::eInitState state) { _steps.emplace_back(GameManager::InitStateName(state)); });
    _open = true;
    return true;
}

void GameSession::Boot() { engine::SceneManager::LoadScene(content::SceneBoot, false); }

void GameSession::Step(long frames) {
    const auto frameLength =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    // Deadlines add up from the start of the call instead of from each frame's end, so a slow
    // frame shortens the next wait: after a 20 ms frame the next deadline is still 33.3 ms from
    // the start. Lag is not carried into another call.
    auto next = std::chrono::steady_clock::now();
    // A requested quit is looked for before each frame, so fewer frames than asked may run.
    for (long i = 0; i < frames && !engine::Application::QuitRequested(); ++i) {
        engine::App::Step(kFrameSeconds);
        ++_frames;
        // Raised after the count goes up: handlers get 1 for the first frame.
        FrameStepped.Invoke(_frames);
        if (_realtime) {
            next += frameLength;
            std::this_thread::sleep_until(next);
        }
    }
}

bool GameSession::Initialized() const {
    const GameManager* manager = GameManager::TryGetInstance();
    return manager != nullptr && manager->InitState == GameManager::eInitState::Initialized;
}

// Steps singly so that no frame runs past the one that finishes the start-up. The state is checked
// before the first step, so an initialized game returns true without a frame, even with maxFrames
// 0.
bool GameSession::StepUntilInitialized(long maxFrames) {
    for (long i = 0; i < maxFrames && !Initialized(); ++i) Step(1);
    return Initialized();
}

bool GameSession::Save() { return Vexa::Core::Data::PlayerDataSo::SaveToFile(); }

// Waiting goes through the caller's step, so whatever the caller does with each frame goes on
// meanwhile. After maxFrames the save is tried even if saving is still suspended, and its result
// is returned.
bool GameSession::SaveOnceAllowed(const std::function<void(long frames)>& step, long maxFrames) {
    for (long i = 0; i < maxFrames && Vexa::Core::Data::PlayerDataSo::SavingSuspended(); ++i) step(1);
    return Save();
}

std::vector<std::string> GameSession::Balances() {
    std::vector<std::string> lines;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) {
        const DB_Currency* currency = balance->Currency();
        // A balance whose currency is missing goes by its own row name.
        lines.push_back((currency != nullptr ? currency->name() : balance->name()) + " " +
                        std::to_string(balance->Amount()));
    });
    return lines;
}

int GameSession::CurrentLevelIndex() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr ? progress->CurrentLevelIndex() : -1;
}

std::string GameSession::GameStateName() const {
    const GameManager* manager = GameManager::TryGetInstance();
    if (manager == nullptr) return "None";
    switch (manager->GameState) {
        case GameManager::eGameState::None: return "None";
        case GameManager::eGameState::Initializing: return "Initializing";
        case GameManager::eGameState::MainMenu: return "MainMenu";
        case GameManager::eGameState::Game: return "Game";
        case GameManager::eGameState::Finish: return "Finish";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a state is added without a name.
    return "None";
}

std::vector<std::string> GameSession::RemoteAppliedKeys() {
    return Vexa::Core::Data::Remote::RemoteParameters::AppliedKeys();
}

std::string GameSession::RemoteConfigVersion() {
    const DB_GameSettings* settings = DB_GameSettings::E_Default();
    return settings != nullptr ? settings->RemoteConfigVersion() : std::string();
}

int GameSession::CloudSyncedVersion() {
    return engine::PlayerPrefs::GetInt(Vexa::Game::Managers::CloudSaveManager::PREF_LAST_SYNCED, 0);
}

std::string GameSession::TimingLine() const {
    const GameManager* manager = GameManager::TryGetInstance();
    return manager != nullptr ? manager->StartupTimingLine() : std::string();
}

void GameSession::Close() {
    if (!_open) return;
    // Cleared before the teardown, so that a second call, the destructor's included, returns at
    // once.
    _open = false;
    // Dropped before the quit hooks, so states changed during the teardown add no steps and no
    // handler keeps a pointer to this session.
    _subscription.Reset();
    // The hooks need live behaviours, so they run before ResetAll releases the objects.
    engine::App::SendApplicationQuit();
    engine::Application::NotifyQuitting();
    engine::Application::SetIsPlaying(false);
    engine::App::ResetAll();  // every object released before the program's statics go
}

GameSession::~GameSession() { Close(); }

}  // namespace vexa::app
