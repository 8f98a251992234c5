// The save asset: moves the player-state part of the table database between memory and
// "SaveData.json" in the data folder. Everything that changes player state calls SaveToFile()
// right after the change.
#pragma once
#include <string>
#include <string_view>

#include "core/SingletonSo.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/tabledb/SaveData.h"

namespace Vexa::Core::Data {

class PlayerDataSo final : public Core::Utilities::SingletonSo<PlayerDataSo> {
public:
    static constexpr std::string_view SAVE_DATA_KEY = "SaveData.json";

    // Start-up step: loads the file (or prepares a first run), then waits one frame.
    engine::Routine DOInitialization();

    // Loads the file into the database. Stale temporaries of interrupted saves are removed first.
    // A file that cannot be read is renamed aside (logged) and the game goes on as on a first
    // run, which writes a fresh file. A file with values that were refused loads the rest and is
    // copied aside first; one holding rows this database cannot take is never saved over.
    static void LoadFile();
    static bool FileExists();
    // True after LoadFile found no save it could read (missing or unreadable) and started fresh,
    // until saved bytes are loaded again (such as a cloud copy): the file on disk then holds no
    // progress.
    static bool StartedFresh();
    // Copies the save file to "SaveData.json.<what>-<UTC stamp>" beside it; the copy's path, or
    // empty (with the reason in *error) when there is no file or it could not be copied.
    static std::string CopySaveAside(std::string_view what, std::string* error);
    // Removes all but the newest `keep` of the "SaveData.json.<what>-*" copies (logged).
    static void KeepNewestCopies(std::string_view what, std::size_t keep);
    // Merges saved bytes into the live database, refusing values out of their range. Throws
    // tabledb::SaveDataError on bytes that are not a save, in which case nothing was changed.
    // With refuseLostRows, bytes holding rows this database cannot take change nothing either
    // (their rows are in the report's lostRows).
    static tabledb::MergeReport LoadFromBytes(std::string_view bytes, bool refuseLostRows = false);
    static std::string GetSaveBytes();

    // Writes the file through a temporary file renamed over the old one, so an interrupted
    // write leaves the previous save. False (logged) when suspended or when the write failed;
    // SaveCompleted is raised only after a completed write.
    static bool SaveToFile();
    static void DeleteSave();

    static std::string SavePath();

    // Raised after every completed write of the file.
    static engine::Event<>& SaveCompleted();
    // Raised just before the file is written: what must be on disk before the new save (the
    // cloud sync's dirty mark) is written here, so a kill between the two never leaves a new
    // save that nothing marks.
    static engine::Event<>& SaveStarting();
    static bool SavingSuspended();
    static void SetSavingSuspended(bool suspended);

    // Why saving is refused for the rest of the process, or empty. BlockSaving refuses every
    // later save (logged at each attempt) so that the file on disk stays as it is.
    static const std::string& SaveBlockedReason();
    static void BlockSaving(std::string reason);
    // Saves written since process start, and why the latest refused or failed save did not write.
    static int SavesWritten();
    static const std::string& LastSaveProblem();

    // Tests and simulated restarts: back to the state at process start.
    static void ResetStatics();

private:
    static void PrepareFirstRun();
    static void ApplyPersistedIsLevelLooped();
    static void KeepAside(const std::string& path, std::string_view reason);
    static void RemoveStaleTemporaries();
};

}  // namespace Vexa::Core::Data
