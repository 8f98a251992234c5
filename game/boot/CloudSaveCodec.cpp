#include "game/boot/CloudSaveCodec.h"

#include "platform/engine/BoundedJson.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Vexa::Game::Managers {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

template <typename T>
bool ReadInt(const nlohmann::json& root, const char* name, T& out) {
    auto it = root.find(name);
    if (it == root.end()) return true;
    if (!it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        if (it->template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(it->template get<std::uint64_t>());
        return true;
    }
    const std::int64_t v = it->template get<std::int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(v);
    return true;
}

bool ReadText(const nlohmann::json& root, const char* name, std::string& out) {
    auto it = root.find(name);
    if (it == root.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::string CloudMeta::ToJson() const {
    nlohmann::ordered_json j;
    j["unixTime"] = unixTime;
    j["deviceName"] = deviceName;
    j["progressSummary"] = progressSummary;
    j["hasProgress"] = hasProgress;
    j["timelineIndex"] = timelineIndex;
    j["eraIndex"] = eraIndex;
    j["levelIndex"] = levelIndex;
    j["prestige"] = prestige;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CloudMeta> CloudMeta::TryParse(std::string_view text) {
    nlohmann::json root;
    if (!engine::ParseJsonBounded(text, root) || !root.is_object()) return std::nullopt;
    CloudMeta meta;
    if (auto it = root.find("hasProgress"); it != root.end()) {
        if (!it->is_boolean()) return std::nullopt;
        meta.hasProgress = it->get<bool>();
    }
    if (!ReadInt(root, "unixTime", meta.unixTime) || !ReadText(root, "deviceName", meta.deviceName) ||
        !ReadText(root, "progressSummary", meta.progressSummary) ||
        !ReadInt(root, "timelineIndex", meta.timelineIndex) || !ReadInt(root, "eraIndex", meta.eraIndex) ||
        !ReadInt(root, "levelIndex", meta.levelIndex) || !ReadInt(root, "prestige", meta.prestige))
        return std::nullopt;
    return meta;
}

namespace CloudSaveCodec {

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() % 4 != 0) return fail("the length is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int s[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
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
        if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace CloudSaveCodec
}  // namespace Vexa::Game::Managers
