// What the game accepts from its shipped content and from a save: the shipped content must be
// whole before the game runs on it, and saved values must lie in the range their meaning allows.
#pragma once
#include <string>
#include <vector>

#include "platform/tabledb/Value.h"

namespace tabledb {
class Database;
class Field;
}  // namespace tabledb

namespace Vexa::Core::Data {

// One line per problem of the loaded content (as `vexa db check` lists them): the loader's
// problems, missing named rows, empty tables the code needs, regeneration cycles not above 0 minutes.
// Empty for a database whose content was never loaded.
std::vector<std::string> ShippedContentProblems(const tabledb::Database& db);

// Why a saved value is out of its range ("below 0", ...), or an empty text when it is fine.
// Indices must lie within their tables, balances and counts must not be below 0.
std::string SavedValueRangeProblem(const tabledb::Field& field, const tabledb::Value& value);

// After a merge: an era index past the eras of the saved timeline leaves the player no current
// era. It is refused as an out-of-range value is: the era index from before the merge stays when
// it lies within that timeline, else its first era. Returns the refusal as the merge names one, or
// an empty text when the era fits.
std::string RefuseEraPastItsTimeline(int eraBeforeMerge);

}  // namespace Vexa::Core::Data
