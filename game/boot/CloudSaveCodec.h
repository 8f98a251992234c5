// What the cloud save puts into its text variables: the save bytes as standard Base64, and the
// CloudMeta JSON that describes the uploaded progress.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vexa::Game::Managers {

struct CloudMeta {
    std::int64_t unixTime = 0;
    // The same moment in milliseconds; 0 in metas of earlier builds, which had seconds only.
    std::int64_t unixTimeMs = 0;
    std::string deviceName;
    std::string progressSummary;
    bool hasProgress = false;
    int timelineIndex = 0;
    int eraIndex = 0;
    int levelIndex = 0;
    int prestige = 0;

    // Compact JSON, members in declaration order.
    std::string ToJson() const;
    // Missing members read as zero; none for text that is not a JSON object or has a member of
    // the wrong type.
    static std::optional<CloudMeta> TryParse(std::string_view text);
};

namespace CloudSaveCodec {

std::string EncodeBase64(std::string_view bytes);
// Standard alphabet with padding; on failure returns none and says why in `error`.
std::optional<std::string> DecodeBase64(std::string_view text, std::string* error = nullptr);

}  // namespace CloudSaveCodec
}  // namespace Vexa::Game::Managers
