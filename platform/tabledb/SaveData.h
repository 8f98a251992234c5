// The save add-on: the player-state part of the database as deterministic UTF-8 JSON bytes,
// and the merge of such bytes back into the live rows without reloading.
//
// Bytes: {"format": 1, "tables": [{"table": <name>, "rows": [{"id": <32 hex>, "created": true?,
// "fields": {<field>: <value>, ...}}]}]}, tables in registration (index) order, rows in table
// order, fields in schema order; fields marked player state of content rows, and every stored
// field of a row created at run time. The same state always gives the same bytes.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tabledb/Value.h"

namespace tabledb {

class Database;
class Field;

// Checks a saved value of the right type against what the field means; returns why it is refused
// ("below 0", ...) or an empty text when it is accepted.
using SavedValueCheck = std::function<std::string(const Field& field, const Value& value)>;

// What a merge left out. Every list is also logged as one warning.
struct MergeReport {
    // Tables and content rows this database does not have: their saved state had no place.
    std::vector<std::string> lostRows;
    // Fields (and tables without rows) this database does not have.
    std::vector<std::string> unknownFields;
    // Saved fields of content rows that are not player state (the content value stays).
    std::vector<std::string> contentFields;
    // Values of the wrong type or out of range (the value in memory stays).
    std::vector<std::string> refusedValues;
};

class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveData {
public:
    static std::string Write(const Database& db);

    // Reads all of `bytes` first and changes nothing when they are not valid save data (not
    // JSON, not shaped as a save: throws SaveDataError saying what is wrong). Then, with
    // notifications off: saved values are stored into the rows with those ids (row objects keep
    // their addresses; relation caches go stale and resolve again), run-time rows missing from
    // the database are recreated with their ids, run-time rows the save does not hold are
    // deleted, and run-time rows take the saved order. Content rows take only their player-state
    // fields. Unknown tables, rows and fields, content fields, and values of the wrong type or
    // refused by `check` are skipped and reported, each kind with one warning. With
    // `refuseLostRows`, bytes holding rows this database does not have change nothing either:
    // the report lists those rows (warned) and nothing is applied.
    static MergeReport Merge(Database& db, std::string_view bytes, const SavedValueCheck& check = {},
                             bool refuseLostRows = false);
};

}  // namespace tabledb
