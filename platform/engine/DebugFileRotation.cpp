/*
 * Decides from the size on disk whether a log file has to move aside, and turns arbitrary bytes
 * into bounded, readable text. Escaping relies on the UTF-8 check, which returns the length to
 * copy or 0 for a byte to escape. No state or lock is kept here, so callers must serialise
 * rotations of the same path.
 */
#include "platform/engine/DebugFileRotation.h"

#include <filesystem>

#include <fmt/format.h>

namespace engine {

namespace fs = std::filesystem;

bool RotateLogFileIfFull(const std::string& path, std::uintmax_t incoming, const LogFileLimit& limit) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // A missing file sets ec and needs no rotation. An empty one is never moved, so a single line
    // larger than the limit still gets written.
    if (ec || size == 0 || size + incoming <= limit.maxBytes) return false;
    const int kept = limit.keptFiles < 0 ? 0 : limit.keptFiles;
    fs::remove(fmt::format("{}.{}", path, kept), ec);
    // Runs from the oldest down so that no rename overwrites a file still to be moved: with 3
    // kept, .2 becomes .3, then .1 becomes .2. A missing number only sets ec.
    for (int n = kept - 1; n >= 1; --n)
        fs::rename(fmt::format("{}.{}", path, n), fmt::format("{}.{}", path, n + 1), ec);
    if (kept == 0) fs::remove(path, ec);
    else fs::rename(path, path + ".1", ec);
    return true;
}

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        const bool control = c < 0x20 ? (c != '\n' && c != '\t') : c == 0x7F;
        if (n == 0 || control) {
            out += fmt::format("\\x{:02X}", c);
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 41 becomes \xE2\x82A.
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

std::string ClipForEcho(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped; while it is a continuation byte, the cut would split a
    // character. The appended note comes on top of maxBytes.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}... ({} bytes in all)", text.substr(0, cut), text.size());
}

}  // namespace engine
