// The failures the generated table classes raise; they propagate to the caller.
#pragma once
#include <stdexcept>
#include <string>

namespace tabledb {

// A row or field object is not of the class the accessor expects.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// GetEntity(index) outside 0 .. CountEntities - 1.
class IndexOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An operation on a table or field that the database does not have, or a binder with no row.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// NewEntity with an id that the table already holds.
class DuplicateRowIdException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace tabledb
