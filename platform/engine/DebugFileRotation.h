// Keeps a log file bounded: once it would pass its size limit it becomes "<file>.1", the older
// ones move up ("<file>.2", ...) and the oldest beyond the kept count is deleted. Also the text
// form log lines use for bytes that are not valid UTF-8, and a cap for echoed outside values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LogFileLimit {
    std::uintmax_t maxBytes = 1024 * 1024;
    int keptFiles = 3;  // rotated files kept beside the live one
};

// Moves `path` aside as described when it holds at least `limit.maxBytes` minus `incoming`
// bytes; true when it did.
bool RotateLogFileIfFull(const std::string& path, std::uintmax_t incoming, const LogFileLimit& limit);

// `text` with every byte that is not part of valid UTF-8, and every control character but
// newline and tab, written as \xNN; valid text comes back unchanged.
std::string EscapeForLog(std::string_view text);

// `text` cut to at most `maxBytes` (at a character boundary) with a note of its full length,
// for echoing values that come from outside; short text comes back unchanged.
std::string ClipForEcho(std::string_view text, std::size_t maxBytes = 200);

}  // namespace engine
