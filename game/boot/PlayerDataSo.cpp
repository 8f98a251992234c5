/*
 * Carries player state between the table database and one file on disk, and decides when that file
 * may be overwritten. Loading reads the bytes, merges them and checks the result; when that fails,
 * the file is moved aside and a first run is prepared, which saves at once. Loading and saving
 * share one process-wide state: a load that could not keep the original bytes sets a block there,
 * and each later save tests it before writing. Loading therefore has to come before the first
 * save, or that save would replace progress not yet read.
 */
#include "game/boot/PlayerDataSo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "core/StringExtensions.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "game/boot/PlayerDataSoChecks.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/KeptAside.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ProcessState.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/SaveData.h"

namespace Vexa::Core::Data {

namespace fs = std::filesystem;
using Utilities::LogSystem;
using Utilities::StringExtensions;

namespace {

constexpr std::string_view LoadTag = "PlayerData";
constexpr std::string_view SaveTag = "PlayerDataSo";

struct SaveState {
    engine::Event<> saveCompleted;
    engine::Event<> saveStarting;
    bool savingSuspended = false;
    // Set when writing would destroy a save that is still on disk: an unreadable one that could
    // not be moved aside, or one holding rows this database could not take.
    std::string saveBlocked;
    int savesWritten = 0;
    std::string lastProblem;
    bool startedFresh = false;  // no readable save was on disk; the game started fresh
};

// Both statics are set up on the first call only, so the reset hook is added once however often
// the state is asked for.
SaveState& State() {
    static SaveState& state = engine::ProcessState::Make<SaveState>();
    static const bool hooked = [] {
        engine::App::AddResetHook(&PlayerDataSo::ResetStatics);
        return true;
    }();
    (void)hooked;
    return state;
}

tabledb::Database& RequireDatabase() {
    tabledb::Database* db = tabledb::Database::Current();
    if (db == nullptr) throw tabledb::SaveDataError("no table database is loaded");
    return *db;
}

// Reads the whole file; false when it cannot be read.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gets this far without an error and gives empty bytes, so it is the merge, not
    // this function, that judges them. On failure `out` keeps what it held.
    if (in.bad()) return false;
    out = std::move(text).str();
    return true;
}

// Text as engine::UtcFileStamp writes it ("20260101T120000Z").
bool IsUtcStamp(std::string_view text) {
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return false;
    // Checks the shape only, not the calendar: "99999999T999999Z" passes. A fixed width with
    // digits in fixed places is what lets KeepNewestCopies order stamps as plain text.
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

}  // namespace

engine::Routine PlayerDataSo::DOInitialization() {
    LogSystem::Log(LoadTag, "Loading Player Data...");
    LoadFile();
    co_yield nullptr;
}

std::string PlayerDataSo::SavePath() {
    return engine::Application::persistentDataPath() + "/" + std::string(SAVE_DATA_KEY);
}

bool PlayerDataSo::FileExists() {
    std::error_code ec;
    // The error_code form turns a failed lookup into false instead of an exception. A directory of
    // that name is no save either.
    return fs::is_regular_file(SavePath(), ec);
}

void PlayerDataSo::LoadFile() {
    RemoveStaleTemporaries();
    const std::string path = SavePath();
    if (FileExists()) {
        std::string bytes;
        // Stays empty only when the bytes were both read and merged; any text here sends the load
        // to KeepAside below.
        std::string problem;
        tabledb::MergeReport report;
        if (!ReadAll(path, bytes)) {
            problem = "it cannot be read";
        } else {
            try {
                report = LoadFromBytes(bytes);
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
        if (problem.empty()) {
            if (!report.refusedValues.empty()) {
                // The rest is loaded; the next save drops what was refused, so the original goes aside first.
                const std::string copy = engine::AsidePath(path, "refused");
                std::error_code ec;
                // A copy, not a rename: the save has to stay in place, since its accepted values
                // are now the loaded progress and no new file is written here.
                fs::copy_file(path, copy, ec);
                if (!ec)
                    LogSystem::LogError(LoadTag, fmt::format("The save {} had {} value(s) that could not be used ({}); "
                                                             "they keep their previous values, everything else was "
                                                             "loaded, and the original file was kept as {}.",
                                                             path, report.refusedValues.size(),
                                                             StringExtensions::JoinItems(report.refusedValues), copy));
                else {
                    // Without a copy the file on disk is the only place the refused values still
                    // exist, so saving is blocked to keep them.
                    State().saveBlocked = "its original could not be copied aside (" + ec.message() +
                                          "); copy it away, then restart to save again";
                    LogSystem::LogError(LoadTag,
                                        fmt::format("The save {} had {} value(s) that could not be used ({}) "
                                                    "and could not be copied aside ({}); the rest was loaded "
                                                    "and the game will not save over it.",
                                                    path, report.refusedValues.size(),
                                                    StringExtensions::JoinItems(report.refusedValues), ec.message()));
                }
            }
            // Tested apart from the refused values, as a save can have both problems. The reason
            // set here then replaces the one from a failed copy, and saving stays blocked either
            // way.
            if (!report.lostRows.empty()) {
                State().saveBlocked = "it holds rows this game's content does not have (" +
                                      StringExtensions::JoinItems(report.lostRows) +
                                      "); fix the content, or move the save away to start fresh";
                LogSystem::LogError(LoadTag, fmt::format("The save {} holds rows this game's content does not have "
                                                         "({}); the game will not save over it, so that progress is "
                                                         "not lost. Fix the content, or move the save away to start "
                                                         "fresh.",
                                                         path, StringExtensions::JoinItems(report.lostRows)));
            }
            // Has to follow the merge, which could otherwise put the saved flag back over it.
            ApplyPersistedIsLevelLooped();
            LogSystem::Log(LoadTag, "Player Data Loaded");
            LogSystem::Log(LoadTag, "File Path : " + path);
            return;
        }
        // Must come before PrepareFirstRun, which saves to this same path. If the file cannot be
        // moved, KeepAside sets the block and that save is refused.
        KeepAside(path, problem);
    }
    // Missing or unreadable alike: the file written next holds no progress of this player.
    State().startedFresh = true;
    PrepareFirstRun();
}

tabledb::MergeReport PlayerDataSo::LoadFromBytes(std::string_view bytes, bool refuseLostRows) {
    const DB_PlayerProgress* progress =
        DB_PlayerProgress::MetaDefault() != nullptr ? DB_PlayerProgress::E_Default() : nullptr;
    // Read before the merge overwrites it, as the value to fall back on. With 3 here and a saved
    // era of 7 in a timeline of 5 eras, the era goes back to 3; had it been 6 here, also past the
    // end, it would become 0.
    const int eraBefore = progress != nullptr ? progress->CurrentEraIndex() : 0;
    tabledb::MergeReport report =
        tabledb::SaveData::Merge(RequireDatabase(), bytes, &SavedValueRangeProblem, refuseLostRows);
    if (refuseLostRows && !report.lostRows.empty()) return report;  // nothing was applied
    // Runs on the merged rows because the limit depends on the timeline, which the merge may have
    // changed too; the check passed to Merge sees one field at a time and can only compare an era
    // with the count of all eras.
    if (std::string refused = RefuseEraPastItsTimeline(eraBefore); !refused.empty())
        report.refusedValues.push_back(std::move(refused));
    State().startedFresh = false;
    return report;
}

bool PlayerDataSo::StartedFresh() { return State().startedFresh; }

std::string PlayerDataSo::CopySaveAside(std::string_view what, std::string* error) {
    const std::string path = SavePath();
    if (!FileExists()) {
        if (error) *error = "there is no save file";
        return {};
    }
    const std::string copy = engine::AsidePath(path, what);
    std::error_code ec;
    fs::copy_file(path, copy, ec);
    if (!ec) return copy;
    // The message is taken before the remove below, which reuses `ec` and would replace it. The
    // remove clears away a copy that was only partly written.
    if (error) *error = ec.message();
    fs::remove(copy, ec);
    return {};
}

void PlayerDataSo::KeepNewestCopies(std::string_view what, std::size_t keep) {
    const fs::path save(SavePath());
    const std::string prefix = save.filename().string() + "." + std::string(what) + "-";
    // "<stamp>" or "<stamp>-<n>": ordered by the stamp, then by n.
    struct Copy {
        std::string stamp;
        long n = 0;
        fs::path path;
    };
    std::vector<Copy> copies;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end, so no copies are found and
    // nothing is removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(save.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        // For "20260101T120000Z-2" the dash is at 16, which gives that stamp and n 2. Without a
        // dash the whole rest is the stamp and n stays 0.
        Copy copy{rest.substr(0, dash), 0, entry.path()};
        if (!IsUtcStamp(copy.stamp)) continue;
        if (dash != std::string::npos) {
            char* end = nullptr;
            copy.n = std::strtol(rest.c_str() + dash + 1, &end, 10);
            // Refuses a suffix with no digits or with text after them, such as "-2.bak". Files
            // skipped in this loop are neither counted towards `keep` nor removed.
            if (end == rest.c_str() + dash + 1 || *end != '\0') continue;
        }
        copies.push_back(std::move(copy));
    }
    if (copies.size() <= keep) return;
    // Newest first. Comparing n as a number puts "-10" before "-9", which text order would not; of
    // copies with the same stamp, the one without a suffix comes last and so is removed first.
    std::sort(copies.begin(), copies.end(),
              [](const Copy& a, const Copy& b) { return a.stamp != b.stamp ? a.stamp > b.stamp : a.n > b.n; });
    std::size_t removed = 0;
    // Counts only files that were really removed, so the log does not claim a copy that stayed
    // behind.
    for (std::size_t i = keep; i < copies.size(); ++i) removed += fs::remove(copies[i].path, ec) ? 1 : 0;
    if (removed > 0)
        LogSystem::Log(LoadTag, fmt::format("Removed {} older {} cop{} of the save; the newest {} are kept.", removed,
                                            what, removed == 1 ? "y" : "ies", keep));
}

std::string PlayerDataSo::GetSaveBytes() { return tabledb::SaveData::Write(RequireDatabase()); }

bool PlayerDataSo::SaveToFile() {
    SaveState& state = State();
    // Tested first, so a suspended save leaves lastProblem as it was and raises no event.
    if (state.savingSuspended) {
        LogSystem::Log(SaveTag, "SaveToFile suppressed (SavingSuspended).");
        return false;
    }
    const std::string path = SavePath();
    if (!state.saveBlocked.empty()) {
        state.lastProblem = "the save at " + path + " must not be overwritten: " + state.saveBlocked;
        LogSystem::LogError(SaveTag, "Save not written: " + state.lastProblem + ".");
        return false;
    }
    std::string bytes;
    try {
        // The bytes are made before SaveStarting is raised: a failure here raises no event, and
        // what a listener changes in the database during that event is not part of this save.
        bytes = GetSaveBytes();
    } catch (const std::exception& e) {
        state.lastProblem = e.what();
        LogSystem::LogError(SaveTag, std::string("Error in SaveToFile: ") + e.what());
        return false;
    }
    state.saveStarting.Invoke();
    std::string error;
    // A failure here comes after SaveStarting, so listeners can see that event without a
    // SaveCompleted following it.
    if (!engine::WriteFileAtomically(path, bytes, &error)) {
        state.lastProblem = error + " (" + path + ")";
        LogSystem::LogError(SaveTag, "Error in SaveToFile: " + error + " (" + path +
                                         "); the previous save is unchanged. Check that the data folder is "
                                         "writable and has free space.");
        return false;
    }
    // Counted before SaveCompleted, so its listeners already read the new number from
    // SavesWritten.
    ++state.savesWritten;
    LogSystem::Log(SaveTag, "Player Data Saved");
    LogSystem::Log(SaveTag, "File Path : " + path);
    state.saveCompleted.Invoke();
    return true;
}

void PlayerDataSo::DeleteSave() {
    // A missing file is no error here. The database in memory is untouched, so the next SaveToFile
    // writes the same progress out again, and a block on saving stays in force.
    std::error_code ec;
    fs::remove(SavePath(), ec);
    LogSystem::Log(SaveTag, "Player Data Deleted");
}

engine::Event<>& PlayerDataSo::SaveCompleted() { return State().saveCompleted; }
engine::Event<>& PlayerDataSo::SaveStarting() { return State().saveStarting; }
bool PlayerDataSo::SavingSuspended() { return State().savingSuspended; }
void PlayerDataSo::SetSavingSuspended(bool suspended) { State().savingSuspended = suspended; }

// Empties the shared object in place, so references handed out earlier stay valid. The listeners
// of both events are dropped too and have to subscribe again.
void PlayerDataSo::ResetStatics() {
    SaveState& state = State();
    state.saveCompleted.Clear();
    state.saveStarting.Clear();
    state.savingSuspended = false;
    state.saveBlocked.clear();
    state.savesWritten = 0;
    state.lastProblem.clear();
    state.startedFresh = false;
}

int PlayerDataSo::SavesWritten() { return State().savesWritten; }
// A later successful save does not clear this text; compare SavesWritten before and after to tell
// whether a save went through.
const std::string& PlayerDataSo::LastSaveProblem() { return State().lastProblem; }

const std::string& PlayerDataSo::SaveBlockedReason() { return State().saveBlocked; }
// The newest reason replaces an earlier one. SaveToFile takes empty text to mean no block, so the
// reason must say something.
void PlayerDataSo::BlockSaving(std::string reason) { State().saveBlocked = std::move(reason); }

void PlayerDataSo::PrepareFirstRun() {
    LogSystem::Log(LoadTag, "Player Data Can't Load");
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) {
        progress->SetFirstLoginTime(engine::DateTime::Now());
        progress->SetLastLogoutTime(engine::DateTime::Now());
    }
    // Taken once for all rows, so every regeneration starts counting from the same moment.
    const engine::DateTime now = engine::DateTime::Now();
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* row) { row->SetLastUpdateTime(now); });
    // Puts the new times on disk at once, unless KeepAside has just blocked saving; the game then
    // goes on with them in memory only.
    SaveToFile();
}

void PlayerDataSo::ApplyPersistedIsLevelLooped() {
    // Can only turn the flag on: a stored 0 or a missing key leaves the value from the save as it
    // is.
    if (engine::PlayerPrefs::GetInt("IsLevelLooped", 0) != 1) return;
    if (DB_GameSettings* settings = DB_GameSettings::E_Default()) settings->SetIsLevelLooped(true);
}

void PlayerDataSo::KeepAside(const std::string& path, std::string_view reason) {
    const std::string aside = engine::AsidePath(path, "corrupt");
    std::error_code ec;
    // Renaming moves the unreadable bytes unchanged and frees the path, so the first-run save can
    // write there without destroying them.
    fs::rename(path, aside, ec);
    if (!ec) {
        LogSystem::LogError(LoadTag, fmt::format("The save {} could not be loaded ({}); it was kept as {} and the game "
                                                 "starts fresh. Repair or restore that file to get the old progress "
                                                 "back.",
                                                 path, reason, aside));
        return;
    }
    State().saveBlocked = "the unreadable save could not be moved aside (" + ec.message() +
                          "); move it away and the next save will write a fresh file";
    LogSystem::LogError(LoadTag, fmt::format("The save {} could not be loaded ({}) and could not be moved aside ({}); "
                                             "the game starts fresh and will not save over it. Check the data "
                                             "folder's permissions.",
                                             path, reason, ec.message()));
}

// "SaveData.json.tmp-<pid>" files of processes that are gone were left by a save killed before
// its rename; the save they belonged to is the one on disk, so they hold nothing to keep. A live
// process's may be another game's save in progress on the same folder, and stays.
void PlayerDataSo::RemoveStaleTemporaries() {
    std::vector<fs::path> removed;
    // Collects the removed paths so that each one gets its own warning below.
    engine::RemoveKilledTemporaries(SavePath(), false, &removed);
    for (const fs::path& p : removed)
        LogSystem::LogWarning(LoadTag, "Removed " + p.string() + ", left by a save that was interrupted.");
}

}  // namespace Vexa::Core::Data
