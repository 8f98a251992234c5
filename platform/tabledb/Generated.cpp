/*
 * Builds the exceptions for Require and RowAs; the row passed in must not be null, which RowAs
 * checks first.
 */
#include "platform/tabledb/Generated.h"

namespace tabledb {

void ThrowMissing(std::string_view what) {
    throw NullReferenceException(std::string(what) + " is not loaded in the database");
}

void ThrowRowOfOtherClass(const Row* row) {
    throw InvalidCastException("Row " + row->Id().ToString() + " is of another class than the accessor expects");
}

}  // namespace tabledb
