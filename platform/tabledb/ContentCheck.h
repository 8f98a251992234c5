// The checks a loaded content must pass before the game may run on it or save over a player's
// progress with it: what the loader reported, named rows the schemas promise, and tables the
// code cannot do without.
#pragma once
#include <string>
#include <vector>

namespace tabledb {

class Database;

class ContentCheck {
public:
    // One line per problem: the loader's problems, named rows that are missing and the tables of
    // `required` (plus every table with named rows) that hold no row. Empty for a database whose
    // content was never loaded.
    static std::vector<std::string> Problems(const Database& db, const std::vector<std::string>& required = {});
};

}  // namespace tabledb
