#include "services/adjustrules/AdjustRules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Vexa::AdjustRules {

namespace {

// Six base-36 characters derived from the label, so every stand-in token is stable and valid.
std::string LocalToken(std::string_view label) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : label) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr std::string_view digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string token(6, '0');
    for (char& c : token) {
        c = digits[hash % 36];
        hash /= 36;
    }
    return token;
}

template <std::size_t N>
std::vector<std::string> LocalTable(const std::array<int, N>& thresholds, std::string_view labelFormat) {
    std::vector<std::string> tokens;
    for (int t : thresholds) tokens.push_back(LocalToken(fmt::format(fmt::runtime(labelFormat), t)));
    return tokens;
}

AdjustTokens& Current() {
    static AdjustTokens tokens = AdjustTokens::LocalDefaults();
    return tokens;
}

template <std::size_t N>
std::optional<std::string> ExactMatch(const std::array<int, N>& thresholds, const std::vector<std::string>& tokens,
                                      int value) {
    for (std::size_t i = 0; i < N; ++i)
        if (thresholds[i] == value) {
            if (i < tokens.size()) return tokens[i];
            return std::nullopt;
        }
    return std::nullopt;
}

}  // namespace

AdjustTokens AdjustTokens::FromJson(const nlohmann::json& json, AdjustTokens tokens) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "attribution settings must be an object", &json);
    tokens.AppToken = json.value("AppToken", tokens.AppToken);
    tokens.Level = json.value("Level", tokens.Level);
    tokens.PlayTime = json.value("PlayTime", tokens.PlayTime);
    tokens.Era = json.value("Era", tokens.Era);
    tokens.Prestige = json.value("Prestige", tokens.Prestige);
    tokens.RewardedWatch = json.value("RewardedWatch", tokens.RewardedWatch);
    tokens.Rw5Level = json.value("Rw5Level", tokens.Rw5Level);
    tokens.Rw10Level = json.value("Rw10Level", tokens.Rw10Level);
    tokens.InterWatch = json.value("InterWatch", tokens.InterWatch);
    tokens.Purchase = json.value("Purchase", tokens.Purchase);
    tokens.FirstPurchase = json.value("FirstPurchase", tokens.FirstPurchase);
    return tokens;
}

AdjustTokens AdjustTokens::LocalDefaults() {
    using R = AdjustFunnelRules;
    AdjustTokens t;
    t.AppToken = LocalToken("app-1") + LocalToken("app-2");
    t.Level = LocalTable(R::LEVEL_THRESHOLDS, "Level{0}");
    t.PlayTime = LocalTable(R::PLAY_TIME_THRESHOLDS, "PlayTime{0}");
    for (int tl = 1; tl <= R::ERA_TIMELINES; ++tl) {
        std::vector<std::string> row;
        for (int e = 1; e <= R::ERA_PER_TIMELINE; ++e)
            row.push_back(LocalToken(fmt::format("EraComplete_T{0}E{1}", tl, e)));
        t.Era.push_back(std::move(row));
    }
    t.Prestige = LocalTable(R::PRESTIGE_THRESHOLDS, "Prestige{0}");
    t.RewardedWatch = LocalTable(R::RW_WATCH_THRESHOLDS, "RWwatch{0}");
    t.Rw5Level = LocalTable(R::RW_LEVEL_THRESHOLDS, "RW5+Level{0}");
    t.Rw10Level = LocalTable(R::RW_LEVEL_THRESHOLDS, "RW10+Level{0}");
    t.InterWatch = LocalTable(R::INTER_WATCH_THRESHOLDS, "InterWatch{0}");
    t.Purchase = LocalToken("Purchase");
    t.FirstPurchase = LocalToken("FirstPurchase");
    return t;
}

const AdjustTokens& AdjustFunnelRules::Tokens() { return Current(); }
void AdjustFunnelRules::Configure(AdjustTokens tokens) { Current() = std::move(tokens); }

std::optional<std::string> AdjustFunnelRules::ResolveLevelToken(int v) {
    return ExactMatch(LEVEL_THRESHOLDS, Tokens().Level, v);
}
std::optional<std::string> AdjustFunnelRules::ResolvePrestigeToken(int v) {
    return ExactMatch(PRESTIGE_THRESHOLDS, Tokens().Prestige, v);
}
std::optional<std::string> AdjustFunnelRules::ResolveRewardedWatchToken(int v) {
    return ExactMatch(RW_WATCH_THRESHOLDS, Tokens().RewardedWatch, v);
}
std::optional<std::string> AdjustFunnelRules::ResolveInterstitialWatchToken(int v) {
    return ExactMatch(INTER_WATCH_THRESHOLDS, Tokens().InterWatch, v);
}

std::optional<std::string> AdjustFunnelRules::ResolveEraToken(int t, int e) {
    const auto& era = Tokens().Era;
    if (t < 0 || e < 0 || t >= static_cast<int>(era.size())) return std::nullopt;
    const auto& row = era[static_cast<std::size_t>(t)];
    if (e >= static_cast<int>(row.size())) return std::nullopt;
    return row[static_cast<std::size_t>(e)];
}

PlaytimeResult AdjustFunnelRules::ResolvePlaytimeTokens(int currentMinute, int maxSentMinute) {
    PlaytimeResult result{maxSentMinute, {}};
    const auto& tokens = Tokens().PlayTime;
    for (std::size_t i = 0; i < PLAY_TIME_THRESHOLDS.size(); ++i) {
        const int threshold = PLAY_TIME_THRESHOLDS[i];
        if (currentMinute >= threshold && threshold > result.NewMaxSentMinute && i < tokens.size()) {
            result.Tokens.push_back(tokens[i]);
            result.NewMaxSentMinute = threshold;
        }
    }
    if (result.Tokens.empty()) result.NewMaxSentMinute = maxSentMinute;
    return result;
}

ComboResult AdjustFunnelRules::ResolveRwLevelCombo(int level, int watches, int rw5, int rw10) {
    ComboResult none{std::nullopt, false, rw5, rw10};
    const auto found = std::find(RW_LEVEL_THRESHOLDS.begin(), RW_LEVEL_THRESHOLDS.end(), level);
    if (found == RW_LEVEL_THRESHOLDS.end()) return none;
    const auto i = static_cast<std::size_t>(found - RW_LEVEL_THRESHOLDS.begin());
    const int bit = 1 << i;
    const auto& tokens = Tokens();
    if (watches >= 10) {
        if ((rw10 & bit) != 0 || i >= tokens.Rw10Level.size()) return none;
        return {tokens.Rw10Level[i], true, rw5, rw10 | bit};
    }
    if (watches >= 5) {
        if ((rw5 & bit) != 0 || i >= tokens.Rw5Level.size()) return none;
        return {tokens.Rw5Level[i], false, rw5 | bit, rw10};
    }
    return none;
}

int AdjustFunnelRules::BuildLegacyRwLevelMask(int maxSentLevel) {
    int mask = 0;
    for (std::size_t i = 0; i < RW_LEVEL_THRESHOLDS.size(); ++i)
        if (RW_LEVEL_THRESHOLDS[i] <= maxSentLevel) mask |= 1 << i;
    return mask;
}

std::vector<std::pair<std::string, std::string>> AdjustFunnelRules::EnumerateAllTokens() {
    std::vector<std::pair<std::string, std::string>> all;
    const auto& t = Tokens();
    auto add = [&all](const auto& thresholds, const std::vector<std::string>& tokens, std::string_view format) {
        for (std::size_t i = 0; i < thresholds.size() && i < tokens.size(); ++i)
            all.emplace_back(fmt::format(fmt::runtime(format), thresholds[i]), tokens[i]);
    };
    add(LEVEL_THRESHOLDS, t.Level, "Level{0}");
    add(PLAY_TIME_THRESHOLDS, t.PlayTime, "PlayTime{0}");
    for (std::size_t tl = 0; tl < t.Era.size(); ++tl)
        for (std::size_t e = 0; e < t.Era[tl].size(); ++e)
            all.emplace_back(fmt::format("EraComplete_T{0}E{1}", tl + 1, e + 1), t.Era[tl][e]);
    add(PRESTIGE_THRESHOLDS, t.Prestige, "Prestige{0}");
    add(RW_WATCH_THRESHOLDS, t.RewardedWatch, "RWwatch{0}");
    add(RW_LEVEL_THRESHOLDS, t.Rw5Level, "RW5+Level{0}");
    add(RW_LEVEL_THRESHOLDS, t.Rw10Level, "RW10+Level{0}");
    add(INTER_WATCH_THRESHOLDS, t.InterWatch, "InterWatch{0}");
    return all;
}

std::optional<std::string> AdjustFunnelRules::ValidateTables() {
    const auto& t = Tokens();
    std::vector<std::string> lines;
    auto check = [&lines](std::string_view name, std::size_t thresholds, std::size_t tokens) {
        if (thresholds != tokens)
            lines.push_back(fmt::format("{0}: {1} threshold / {2} token", name, thresholds, tokens));
    };
    check("LEVEL", LEVEL_THRESHOLDS.size(), t.Level.size());
    check("PLAY_TIME", PLAY_TIME_THRESHOLDS.size(), t.PlayTime.size());
    check("PRESTIGE", PRESTIGE_THRESHOLDS.size(), t.Prestige.size());
    check("RW_WATCH", RW_WATCH_THRESHOLDS.size(), t.RewardedWatch.size());
    if (t.Rw5Level.size() != RW_LEVEL_THRESHOLDS.size() || t.Rw10Level.size() != RW_LEVEL_THRESHOLDS.size())
        lines.push_back(fmt::format("RW_LEVEL: {0} threshold / {1} rw5 / {2} rw10 token", RW_LEVEL_THRESHOLDS.size(),
                                    t.Rw5Level.size(), t.Rw10Level.size()));
    check("INTER_WATCH", INTER_WATCH_THRESHOLDS.size(), t.InterWatch.size());
    if (lines.empty()) return std::nullopt;
    std::string report;
    for (std::size_t i = 0; i < lines.size(); ++i) report += (i ? "\n" : "") + lines[i];
    return report;
}

const std::string& AdjustPurchaseRules::PurchaseToken() { return AdjustFunnelRules::Tokens().Purchase; }
const std::string& AdjustPurchaseRules::FirstPurchaseToken() { return AdjustFunnelRules::Tokens().FirstPurchase; }
std::array<std::string, 2> AdjustPurchaseRules::ReservedTokens() { return {PurchaseToken(), FirstPurchaseToken()}; }

std::optional<std::string> AdjustPurchaseRules::ResolveExtraProductToken(std::string_view id) {
    if (id.empty() || id == PurchaseToken()) return std::nullopt;
    return std::string(id);
}

bool AdjustPurchaseRules::ShouldTrackAfterVerification(const std::optional<std::string>& status) {
    if (!status) return true;
    auto equalsIgnoreCase = [&](std::string_view other) {
        return status->size() == other.size() &&
               std::equal(status->begin(), status->end(), other.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return !equalsIgnoreCase("failed") && !equalsIgnoreCase("not_verified");
}

bool AdjustPurchaseRules::IsValidTokenFormat(std::string_view token) {
    if (token.size() != 6) return false;
    return std::all_of(token.begin(), token.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace Vexa::AdjustRules
