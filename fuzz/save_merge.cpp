// Feeds arbitrary bytes to the save merge over the shipped content. Refused bytes must leave the
// database exactly as it was; accepted ones must leave a state that saves and merges back
// unchanged. Each run starts again from the shipped state.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "data/Tables.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/SaveData.h"

namespace {

void Check(bool ok, const char* what) { fuzz::Check("save_merge", ok, what); }

tabledb::Database& Shipped() {
    static tabledb::Database* db = [] {
        engine::Debug::SetEchoToStderr(false);
        auto* d = new tabledb::Database();
        data::RegisterTables(*d);
        tabledb::Database::SetCurrent(d);
        tabledb::ContentLoader::LoadDirectory(*d, std::string(VEXA_CONTENT_DIR) + "/database");
        return d;
    }();
    return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabledb::Database& db = Shipped();
    static const std::string start = tabledb::SaveData::Write(db);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    bool accepted = true;
    try {
        tabledb::SaveData::Merge(db, bytes);
    } catch (const tabledb::SaveDataError&) {
        accepted = false;
    }
    if (!accepted) {
        Check(tabledb::SaveData::Write(db) == start, "refused bytes changed the database");
        return 0;
    }
    const std::string after = tabledb::SaveData::Write(db);
    tabledb::SaveData::Merge(db, after);
    Check(tabledb::SaveData::Write(db) == after, "a merged state did not survive its own save");
    tabledb::SaveData::Merge(db, start);
    Check(tabledb::SaveData::Write(db) == start, "merging the start state back did not restore it");
    return 0;
}
