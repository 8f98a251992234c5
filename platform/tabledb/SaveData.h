// The save add-on: the player-state part of the database as deterministic UTF-8 JSON bytes,
// and the merge of such bytes back into the live rows without reloading.
//
// Bytes: {"format": 1, "tables": [{"table": <name>, "rows": [{"id": <32 hex>, "created": true?,
// "fields": {<field>: <value>, ...}}]}]}, tables in registration (index) order, rows in table
// order, fields in schema order; only fields marked player state, plus every row created at
// run time (with its owner field in a nested table). The same state always gives the same bytes.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabledb {

class Database;

class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveData {
public:
    static std::string Write(const Database& db);

    // Reads all of `bytes` first and changes nothing when they are not valid save data (throws
    // SaveDataError saying what is wrong). Then, with notifications off: saved values are
    // stored into the rows with those ids (row objects keep their addresses; relation caches go
    // stale and resolve again), run-time rows missing from the database are recreated with their
    // ids, run-time rows the save does not hold are deleted, and run-time rows take the saved
    // order. Unknown tables, rows and fields are skipped with one warning.
    static void Merge(Database& db, std::string_view bytes);
};

}  // namespace tabledb
