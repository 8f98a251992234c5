/*
 * Starts the attribution service, gathers device ids and attribution, and turns levels, eras, play
 * time, ad watches and purchases into attribution events. The rule classes choose the tokens; this
 * class supplies the counters and masks they decide on, keeps those in a JSON file and sends the
 * events. Initialization reads the token settings first, because the service is started with the
 * app token, then loads the counters and waits a limited time for each answer. Attribution arrives
 * both from the start-up query and from the change callback, and both paths go on to refresh the
 * analytics user properties.
 */
#include "services/attribution/AdjustManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "core/StringExtensions.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/JsonMember.h"
#include "platform/engine/KeptAside.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "services/adjustrules/AdjustRules.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Managers {

using AdjustRules::AdjustFunnelRules;
using AdjustRules::AdjustPurchaseRules;
using Core::Utilities::LogSystem;

namespace {

constexpr const char* Tag = "AdjustManager";

// Device ids stay out of the log: an entry says whether each is known.
std::string KnownOrNull(const std::optional<std::string>& value) { return value ? "(known)" : "null"; }

// Throws std::runtime_error on text that is not JSON or nests too deep.
nlohmann::json ParseText(std::string_view text) {
    nlohmann::json json;
    std::string why;
    // The parser reports bad text through its return value; throwing instead lets the callers
    // handle it in the same catch as errors from reading the fields.
    if (!engine::ParseJsonBounded(text, json, &why)) throw std::runtime_error(why);
    return json;
}

nlohmann::json ParseFile(std::istream& in) {
    std::stringstream text;
    text << in.rdbuf();
    return ParseText(text.str());
}

}  // namespace

std::string AdjustManager::TrackingFilePath() {
    return engine::Application::persistentDataPath() + "/" + TRACKING_DATA_FILE;
}

engine::Routine AdjustManager::DOInitialization() {
    LoadSettings();
    sdk::Attribution::Initialize(AdjustFunnelRules::Tokens().AppToken, "production",
                                 [this](const sdk::AttributionRecord* record) { AttributionChangedDelegate(record); });
    LoadTrackingData();

    LogSystem::Log(Tag, "Getting Google Advertising ID...");
    // Answers may come after a wait gave up, so each request gets its own flag.
    auto done = std::make_shared<bool>(false);
    // The id is stored whenever the answer comes, so one that arrives after the wait has ended
    // still fills the field.
    sdk::Attribution::GetGoogleAdId([this, done](const std::string& id) {
        UserAttributionData.GoogleAdvertisingId = id;
        *done = true;
    });
    float t0 = engine::Time::realtimeSinceStartup();
    while (!*done && engine::Time::realtimeSinceStartup() - t0 < ID_WAIT_SECONDS) co_yield nullptr;
    if (!*done)
        LogSystem::LogWarning(Tag, fmt::format("No advertising id within {0:.0f}s; boot continues.", ID_WAIT_SECONDS));

    LogSystem::Log(Tag, "Getting Adjust device ID...");
    // If the old flag were reused, a late advertising id answer would end this wait before the
    // device id had come.
    done = std::make_shared<bool>(false);
    sdk::Attribution::GetAdid([this, done](const std::string& id) {
        UserAttributionData.AdjustDeviceId = id;
        *done = true;
    });
    t0 = engine::Time::realtimeSinceStartup();
    while (!*done && engine::Time::realtimeSinceStartup() - t0 < ID_WAIT_SECONDS) co_yield nullptr;
    if (!*done)
        LogSystem::LogWarning(Tag, fmt::format("No device id within {0:.0f}s; boot continues.", ID_WAIT_SECONDS));

    LogSystem::Log(Tag, "Getting attribution...");
    done = std::make_shared<bool>(false);
    t0 = engine::Time::realtimeSinceStartup();
    sdk::Attribution::GetAttributionWithTimeout(ATTRIBUTION_TIMEOUT_MS, [this, done](const sdk::AttributionRecord* r) {
        // A null record still counts as an answer and ends the wait, but it leaves in place an
        // attribution that the change callback may have delivered meanwhile.
        if (r) UserAttributionData.AdjustAttribution = *r;
        *done = true;
    });
    while (!*done && engine::Time::realtimeSinceStartup() - t0 < ATTRIBUTION_WAIT_SECONDS) co_yield nullptr;
    if (*done) {
        const auto& a = UserAttributionData.AdjustAttribution;
        // An answer does not imply a known network: the record may have been null or its network
        // text empty, and both are logged as "-".
        const std::string network = a && !a->Network.empty() ? a->Network : "-";
        LogSystem::Log(Tag, fmt::format("Attribution received in {0:.1f}s, network={1}",
                                        engine::Time::realtimeSinceStartup() - t0, network));
    } else {
        LogSystem::Log(Tag, fmt::format("No attribution within {0:.1f}s; boot continues.", ATTRIBUTION_WAIT_SECONDS));
    }

    co_yield engine::WaitForSeconds(0.1f);
    UserAttributionData.SystemDeviceId = engine::SystemInfo::deviceUniqueIdentifier();
    LogSystem::Log(Tag, AttributionText("User Attribution Data: "));
    // Placed after the waits, so the user properties are built from whatever has arrived by now.
    // Attribution that changes later brings its own refresh through AttributionChangedDelegate.
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->SetFirebaseUserProperty();
    co_yield nullptr;
}

void AdjustManager::Update() { sdk::Attribution::Update(); }

void AdjustManager::AttributionChangedDelegate(const sdk::AttributionRecord* attribution) {
    // Unlike the start-up query, a null record here clears the stored attribution.
    if (attribution) UserAttributionData.AdjustAttribution = *attribution;
    else UserAttributionData.AdjustAttribution.reset();
    LogSystem::Log(Tag, AttributionText("User Attribution Changed: "));
    if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->SetFirebaseUserProperty();
    UserAttributionData.SystemDeviceId = engine::SystemInfo::deviceUniqueIdentifier();
}

std::string AdjustManager::AttributionText(std::string_view heading) const {
    const auto& u = UserAttributionData;
    std::string json = "null";
    if (u.AdjustAttribution) {
        nlohmann::json parsed;
        // The service's response is indented for reading when it parses; otherwise the text goes
        // into the log as it was received.
        json = engine::ParseJsonBounded(u.AdjustAttribution->JsonResponse, parsed) ? parsed.dump(2)
                                                                                   : u.AdjustAttribution->JsonResponse;
    }
    return fmt::format(
        "{0}\nIDFA: {1}\nIDFV: {2}\nSystem Device ID: {3}\nAdjust Device ID: {4}\n"
        "Google Advertising ID: {5}\nAttribution: {6}",
        heading, KnownOrNull(u.Idfa), KnownOrNull(u.Idfv), KnownOrNull(u.SystemDeviceId), KnownOrNull(u.AdjustDeviceId),
        KnownOrNull(u.GoogleAdvertisingId), json);
}

void AdjustManager::LoadSettings() {
    const std::string path = engine::Application::persistentDataPath() + "/" + SETTINGS_FILE;
    std::ifstream in(path);
    // Having no settings file is not an error: the tokens already in force stay, and nothing is
    // logged.
    if (!in) return;
    try {
        // The file is parsed and converted before Configure is entered, so an exception from
        // either step leaves the current tokens as they were.
        AdjustFunnelRules::Configure(AdjustRules::AdjustTokens::FromJson(ParseFile(in), AdjustFunnelRules::Tokens()));
        // A mismatch between the tables is only reported; the tokens just configured stay in use.
        if (auto report = AdjustFunnelRules::ValidateTables())
            LogSystem::LogWarning(Tag, std::string(SETTINGS_FILE) + " token tables do not match:\n" + *report);
    } catch (const std::exception& e) {
        LogSystem::LogError(
            Tag, std::string("Failed to read ") + SETTINGS_FILE + ", keeping the built-in tokens: " + e.what());
    }
}

// State file.

AdjustTrackingData& AdjustManager::Data() {
    // Loads on first use, so an event reported before initialization has reached its own load
    // still continues from the saved counts.
    if (!trackingData) LoadTrackingData();
    return *trackingData;
}

const AdjustTrackingData& AdjustManager::TrackingData() { return Data(); }

void AdjustManager::LoadTrackingData() {
    // Set before anything can fail, because Data() and SaveTrackingData() dereference it without a
    // check. When there is no file, these defaults are the state.
    trackingData = AdjustTrackingData{};
    const std::string path = TrackingFilePath();
    // Temporaries left by saves killed before their rename hold nothing to keep; another game's
    // save in progress on the same folder keeps its own.
    std::error_code leftover;
    std::filesystem::remove(path + ".tmp", leftover);  // the one name older builds wrote through
    engine::RemoveKilledTemporaries(path);
    std::vector<std::string> refused;
    try {
        if (std::filesystem::exists(path)) {
            std::ifstream in(path);
            const auto json = ParseFile(in);
            // A file that holds just the JSON value null parses without error but has no fields to
            // read, so the defaults stay.
            if (!json.is_null()) trackingData = AdjustTrackingData::FromJson(json, &refused);
        }
        if (!refused.empty()) {
            // The rest is read; the next write drops what was refused, so the file is copied aside first.
            const std::string copy = engine::AsidePath(path, "refused");
            std::error_code error;
            // The error_code overload reports a failed copy without throwing. An exception here
            // would reach the catch below, which discards the values just read.
            std::filesystem::copy_file(path, copy, error);
            LogSystem::LogError(
                Tag, fmt::format("AdjustTracking.json had {} value(s) that could not be used ({}); they start from 0, "
                                 "everything else was read, and {}.",
                                 refused.size(), Core::Utilities::StringExtensions::JoinItems(refused),
                                 error ? "the file could not be copied aside (" + error.message() + ")"
                                       : "the file was kept as " + copy));
        }
    } catch (const std::exception& e) {
        trackingData = AdjustTrackingData{};
        // Kept aside, so the next save does not write over what it held.
        std::error_code error;
        const std::string aside = engine::MoveAside(path, error);
        LogSystem::LogWarning(
            Tag, std::string("Failed to read AdjustTracking.json, starting fresh: ") + e.what() +
                     (error ? "; it could not be moved aside (" + error.message() + ")" : "; it was kept as " + aside));
    }
    // Runs after a good read, a failed read and a missing file alike, since trackingData holds a
    // value in each case. If the write fails, the migrated masks stay in memory for a later save.
    if (trackingData->MigrateRwLevelMasks()) {
        if (const auto failure = SaveTrackingData())
            LogSystem::LogWarning(Tag, "Failed to persist RW level mask migration: " + *failure);
    }
}

// A write that fails (a full disk, a read-only folder) keeps the state in memory for the next
// write and never stops the caller: an ad's reward or a purchase goes on without its funnel file.
// Each game writes through its own temporary, so two games on one folder do not cut each
// other's write short.
std::optional<std::string> AdjustManager::SaveTrackingData() {
    const std::string path = TrackingFilePath();
    std::string failure;
    // An empty result means the file was written; a text is the reason it was not. trackingData
    // must already hold a value, which callers ensure through Data() or LoadTrackingData().
    if (engine::WriteFileAtomically(path, trackingData->ToJsonText(), &failure, false)) return std::nullopt;
    LogSystem::LogError(Tag, "Failed to save AdjustTracking.json, keeping the state for the next write: " + failure);
    return failure;
}

// Funnels.

void AdjustManager::TrackEvent(const std::string& token) {
    // Fills in the token alone, without the deduplication id that purchase events carry. Play
    // time, the watch combos and the first purchase rely on saved state to avoid repeats.
    sdk::AttributionEvent event;
    event.Token = token;
    sdk::Attribution::TrackEvent(event);
}

void AdjustManager::TryTrackLevelEvent(int actualLevelIndex) {
    if (auto token = AdjustFunnelRules::ResolveLevelToken(actualLevelIndex)) TrackEvent(*token);
    // A combo depends on the level and on the watch count, so a change in either can complete one.
    // This call covers the level side, TrackRewardedWatch the other.
    TryTrackRwLevelComboEvents(actualLevelIndex);
}

void AdjustManager::TryTrackEraCompleteEvent(int timelineIndex, int eraIndex) {
    if (auto token = AdjustFunnelRules::ResolveEraToken(timelineIndex, eraIndex)) TrackEvent(*token);
}

void AdjustManager::TryTrackPrestigeEvent(int prestigeLevel) {
    if (auto token = AdjustFunnelRules::ResolvePrestigeToken(prestigeLevel)) TrackEvent(*token);
}

void AdjustManager::TryTrackPlayTimeEvent(int currentMinute) {
    auto& d = Data();
    // The rule compares the current minute with the highest one already sent and may return
    // several tokens, for instance when more than one step was passed since the last call.
    const auto result = AdjustFunnelRules::ResolvePlaytimeTokens(currentMinute, d.MaxSentPlayTimeMinute);
    if (result.Tokens.empty()) return;
    // The new maximum is set once for the whole batch, and a single write after the loop covers
    // all of its tokens. With no tokens the method has already left, so an ordinary minute does
    // not touch the file.
    d.MaxSentPlayTimeMinute = result.NewMaxSentMinute;
    for (const auto& token : result.Tokens) TrackEvent(token);
    SaveTrackingData();
}

void AdjustManager::TrackRewardedWatch() {
    auto& d = Data();
    // The kept counts stay at the largest int instead of wrapping below every step.
    d.RewardedWatchCount = Core::Utilities::IntExtensions::NextSaturated(d.RewardedWatchCount);
    if (auto token = AdjustFunnelRules::ResolveRewardedWatchToken(d.RewardedWatchCount)) TrackEvent(*token);
    // Without player progress there is no level to combine with, so only the combo check is
    // skipped; the watch is still counted and saved.
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default())
        TryTrackRwLevelComboEvents(progress->ActualLevelIndex());
    // Needed even though the combo check may just have saved: it writes only when it has a token,
    // while the new count has to be kept either way.
    SaveTrackingData();
}

void AdjustManager::TrackInterstitialWatch() {
    auto& d = Data();
    // Interstitials take no part in the level combos. The count moves on and is saved even when it
    // matches no token.
    d.InterstitialWatchCount = Core::Utilities::IntExtensions::NextSaturated(d.InterstitialWatchCount);
    if (auto token = AdjustFunnelRules::ResolveInterstitialWatchToken(d.InterstitialWatchCount)) TrackEvent(*token);
    SaveTrackingData();
}

void AdjustManager::TryTrackRwLevelComboEvents(int actualLevelIndex) {
    auto& d = Data();
    const auto combo = AdjustFunnelRules::ResolveRwLevelCombo(actualLevelIndex, d.RewardedWatchCount,
                                                              d.SentRw5LevelMask, d.SentRw10LevelMask);
    if (!combo.Token) return;
    // Both masks are taken over together with the token and passed back on the next call, which is
    // how the rule learns what was already sent. Without a token the method leaves earlier, with
    // masks and file unchanged.
    d.SentRw5LevelMask = combo.NewRw5Mask;
    d.SentRw10LevelMask = combo.NewRw10Mask;
    TrackEvent(*combo.Token);
    LogSystem::Log(Tag, fmt::format("{0}-watch combo event sent for level {1} (watches={2}).",
                                    combo.IsRw10Band ? 10 : 5, actualLevelIndex, d.RewardedWatchCount));
    SaveTrackingData();
}

void AdjustManager::TryTrackFirstPurchaseEvent() {
    auto& d = Data();
    if (d.FirstPurchaseSent) return;
    // Marked and saved before sending, so if the game is killed in between, the event is lost
    // rather than sent again at the next start. If the save fails, the mark in memory still blocks
    // a second send in this session.
    d.FirstPurchaseSent = true;
    SaveTrackingData();
    TrackEvent(AdjustPurchaseRules::FirstPurchaseToken());
}

// Purchases.

std::optional<std::string> AdjustManager::ResolveProductEventToken(const std::string& productId) {
    // An empty id must not reach the search, where it would match the first row that has either
    // store id left blank.
    if (productId.empty()) return std::nullopt;
    // The same product may carry a different id in each store, so a match in either column will
    // do. An unknown product and a row without an event id both give no token.
    DB_InAppPurchaseCatalog* row = DB_InAppPurchaseCatalog::FindEntity(
        [&](DB_InAppPurchaseCatalog* r) { return r->IOSProductID() == productId || r->DRDProductID() == productId; });
    if (!row || row->AdjustEventID().empty()) return std::nullopt;
    return row->AdjustEventID();
}

std::optional<std::string> AdjustManager::ReadPurchaseToken(const std::string& receiptJson) {
    if (receiptJson.empty()) return std::nullopt;
    try {
        // The receipt nests JSON text twice: {"Payload": "{\"json\": \"{\\\"purchaseToken\\\": ...}\"}"}.
        auto member = [](const nlohmann::json& j, const char* key) -> std::optional<std::string> {
            std::string text;
            if (engine::ReadJsonMember(j, key, text) != engine::eJsonMember::Read || text.empty()) return std::nullopt;
            return text;
        };
        // Each step unwraps one layer: if the innermost text is {"purchaseToken": "abc"}, the
        // first parse yields the Payload text, the second the json text and the third returns abc.
        // A member that is empty or cannot be read as text ends this quietly, while text that is
        // not JSON throws and is logged below.
        const auto payload = member(ParseText(receiptJson), "Payload");
        if (!payload) return std::nullopt;
        const auto json = member(ParseText(*payload), "json");
        if (!json) return std::nullopt;
        return member(ParseText(*json), "purchaseToken");
    } catch (const std::exception& e) {
        LogSystem::LogWarning(Tag, std::string("Failed to parse purchaseToken from receipt: ") + e.what());
        return std::nullopt;
    }
}

void AdjustManager::VerifyAndTrackPurchase(const std::string& productId, const std::string& /*transactionId*/,
                                           const std::string& receiptJson, double revenue, const std::string& currency,
                                           std::function<void(bool)> onShouldTrackAnalytics,
                                           const std::string& orderKey) {
    sdk::AttributionEvent event;
    event.Token = AdjustPurchaseRules::PurchaseToken();
    // The order key identifies the purchase for deduplication, not the transaction id, which is
    // unused here. The extra product event below carries the same key under its own token.
    event.DeduplicationId = orderKey;
    event.ProductId = productId;
    event.Revenue = revenue;
    event.Currency = currency;
    // Resolved now and captured by value, so the callback needs neither this manager nor the
    // catalog when the answer arrives. A product without a token of its own is passed to the rule
    // as empty text.
    const std::optional<std::string> extraToken =
        AdjustPurchaseRules::ResolveExtraProductToken(ResolveProductEventToken(productId).value_or(""));
    // Stays empty when the receipt holds no readable token; the verification is requested all the
    // same.
    event.PurchaseToken = ReadPurchaseToken(receiptJson);
    sdk::Attribution::VerifyAndTrackPlayStorePurchase(
        event,
        [extraToken, orderKey, callback = std::move(onShouldTrackAnalytics)](const sdk::PurchaseVerificationResult* r) {
            std::optional<std::string> status;
            if (r) {
                status = r->VerificationStatus;
                LogSystem::Log(Tag, fmt::format("Purchase verification: status={0} code={1} message={2}",
                                                r->VerificationStatus, r->Code, r->Message));
            } else {
                LogSystem::LogWarning(Tag, "Purchase verification result is null.");
            }
            // A null result leaves the status empty, and the same rule decides that case too, so
            // the choice for a missing verdict is made in one place.
            const bool shouldTrack = AdjustPurchaseRules::ShouldTrackAfterVerification(status);
            if (shouldTrack && extraToken && !extraToken->empty()) {
                sdk::AttributionEvent extra;
                extra.Token = *extraToken;
                extra.DeduplicationId = orderKey;
                sdk::Attribution::TrackEvent(extra);
            }
            // The caller is told of a refusal as well, with false. The test is needed because
            // calling an empty std::function throws.
            if (callback) callback(shouldTrack);
        });
}

}  // namespace Vexa::Game::Managers
