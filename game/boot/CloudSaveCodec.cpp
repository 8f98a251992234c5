/*
 * Converts both ways between save bytes and Base64 text, and between a metadata record and JSON
 * text. Both readers are strict: one bad character or one member of the wrong type refuses the
 * whole text, and no partial result comes back. The encoder is built for speed and remembers its
 * last result per thread, while the decoder checks and converts four letters at a time.
 */
#include "game/boot/CloudSaveCodec.h"

#include "platform/engine/BoundedJson.h"
#include "platform/engine/JsonMember.h"

#include <array>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

namespace Vexa::Game::Managers {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. Misplaced padding also ends up here and gets -1, so DecodeBase64
// refuses it like a foreign character.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// A member left out keeps the default; one of another kind refuses the whole text.
template <typename T>
bool Read(const nlohmann::json& root, const char* name, T& out) {
    return engine::ReadJsonMember(root, name, out) != engine::eJsonMember::WrongType;
}

}  // namespace

std::string CloudMeta::ToJson() const {
    nlohmann::ordered_json j;
    j["unixTime"] = unixTime;
    j["unixTimeMs"] = unixTimeMs;
    j["deviceName"] = deviceName;
    j["progressSummary"] = progressSummary;
    j["hasProgress"] = hasProgress;
    j["timelineIndex"] = timelineIndex;
    j["eraIndex"] = eraIndex;
    j["levelIndex"] = levelIndex;
    j["prestige"] = prestige;
    // Bytes that are not valid UTF-8, say in a device name, become the replacement character; the
    // library's default handler would throw instead.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CloudMeta> CloudMeta::TryParse(std::string_view text) {
    nlohmann::json root;
    if (!engine::ParseJsonBounded(text, root) || !root.is_object()) return std::nullopt;
    CloudMeta meta;
    if (!Read(root, "hasProgress", meta.hasProgress) || !Read(root, "unixTime", meta.unixTime) ||
        !Read(root, "unixTimeMs", meta.unixTimeMs) || !Read(root, "deviceName", meta.deviceName) ||
        !Read(root, "progressSummary", meta.progressSummary) || !Read(root, "timelineIndex", meta.timelineIndex) ||
        !Read(root, "eraIndex", meta.eraIndex) || !Read(root, "levelIndex", meta.levelIndex) ||
        !Read(root, "prestige", meta.prestige))
        return std::nullopt;
    return meta;
}

namespace CloudSaveCodec {

std::string EncodeBase64(std::string_view bytes) {
    // The same save is often sent again unchanged: its text is kept from the last time.
    static thread_local std::string lastBytes, lastText;
    // An empty lastText means nothing is kept yet. Empty input therefore takes the full path each
    // time and yields empty text.
    if (!lastText.empty() && bytes == lastBytes) return lastText;
    // Sized once and written by index: a save is hundreds of kilobytes.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 3 * 3;
    // Twelve bits at a time: each three bytes are two lookups of two letters.
    static const auto pairs = [] {
        std::array<std::array<char, 2>, 4096> table{};
        for (std::size_t i = 0; i < table.size(); ++i) table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
        return table;
    }();
    for (std::size_t i = 0; i < whole; i += 3, o += 4) {
        // The bytes 77, 97, 110 make 0x4D616E: the upper twelve bits, 0x4D6, look up "TW" and the
        // lower, 0x16E, look up "Fu".
        const unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | unsigned(in[i + 2]);
        std::memcpy(o, pairs[v >> 12].data(), 2);
        std::memcpy(o + 2, pairs[v & 4095].data(), 2);
    }
    const std::size_t left = bytes.size() - whole;
    // One or two bytes remain. Places not written keep the '=' of the initial fill: a lone byte 77
    // gives sextets 19 and 16, so "TQ==".
    if (left > 0) {
        unsigned v = unsigned(in[whole]) << 16;
        if (left == 2) v |= unsigned(in[whole + 1]) << 8;
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (left == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    lastBytes.assign(bytes);
    lastText = out;
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Empty text passes this check and decodes to an empty string, which is a success and not
    // none.
    if (text.size() % 4 != 0) return fail("the length is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int s[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the final group; a zero sextet stands
            // in so the shifts below still line up.
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return fail("padding is followed by data");
            s[k] = Sextet(c);
            if (s[k] < 0) return fail("a character outside the Base64 alphabet");
        }
        const unsigned v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out += static_cast<char>((v >> 16) & 0xFF);
        // Each '=' takes one byte off the group: "TQ==" has padding 2 and yields only the byte 77.
        if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace CloudSaveCodec
}  // namespace Vexa::Game::Managers
