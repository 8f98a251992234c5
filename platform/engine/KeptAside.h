// Copies of unreadable or replaced files kept beside them, so the next write loses nothing.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// The time as the names of kept copies carry it, e.g. "20260101T120000Z" (UTC).
std::string UtcFileStamp();

// A free name beside `file` for a copy of it: "<file>.<what>-<stamp>", with "-1", "-2"... after
// the stamp when that name is taken.
std::string AsidePath(const std::filesystem::path& file, std::string_view what = "corrupt");

// Moves `file` to its free "corrupt" name; that name, or empty with `error` set.
std::string MoveAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace engine
