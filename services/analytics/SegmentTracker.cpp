/*
 * Finds the player's id through table, row and field names, creates the row and the id on first
 * need, and passes the id to product analytics and the crash reporter. Both publishing calls run
 * the same routine, which keeps an id that is already stored. The debug snapshot looks the row up
 * directly instead, so showing the panel creates neither a row nor an id.
 */
#include "services/analytics/SegmentTracker.h"

#include "core/LogSystem.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Row.h"
#include "services/analytics/AnalyticManager.h"
#include "services/attribution/AdjustManager.h"

namespace Vexa::Game::Managers {

using Core::Utilities::LogSystem;

namespace {

constexpr const char* UserIdField = "UserId";

tabledb::Table* SegTable() {
    tabledb::Database* db = tabledb::Database::Current();
    return db ? db->FindTableByName(SegmentTracker::SEG_META_NAME) : nullptr;
}

tabledb::Row* SegEntity(tabledb::Table* table) {
    if (table == nullptr) return nullptr;
    if (tabledb::Row* row = table->FindByName(SegmentTracker::SEG_ENTITY_NAME)) return row;
    // The new row gets its name in the creation callback; without it the lookup above would miss
    // the row on the next call and create another.
    return table->CreateRow({}, nullptr, [table](tabledb::Row* row) {
        if (tabledb::Field* name = table->NameField())
            name->SetValueRaw(*row, tabledb::Value{std::string(SegmentTracker::SEG_ENTITY_NAME)});
    });
}

// The row may be null, as when DebugSnapshot finds none. That, a missing field and a value that is
// not text all read as an empty id.
std::string ReadUserId(tabledb::Table* table, tabledb::Row* row) {
    tabledb::Field* field = table->FindFieldByName(UserIdField);
    if (field == nullptr || row == nullptr) return {};
    const tabledb::Value value = field->GetValue(*row);
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

// The pointer to member picks which attribution text to read, so network and campaign share the
// same checks. No manager, no attribution yet and an empty text all show as "-".
std::string AttributionValue(std::string sdk::AttributionRecord::*member) {
    AdjustManager* adjust = AdjustManager::Instance();
    if (adjust == nullptr || !adjust->UserAttributionData.AdjustAttribution) return "-";
    const std::string& value = (*adjust->UserAttributionData.AdjustAttribution).*member;
    return value.empty() ? "-" : value;
}

}  // namespace

std::optional<std::string> SegmentTracker::EnsureUserId() {
    tabledb::Table* table = SegTable();
    if (table == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "'PlayerTracking' table missing, stable user id unavailable this boot.");
        return std::nullopt;
    }
    tabledb::Field* field = table->FindFieldByName(UserIdField);
    if (field == nullptr) {
        LogSystem::LogWarning(LOG_KEY, "'PlayerTracking' has no UserId field, stable user id unavailable this boot.");
        return std::nullopt;
    }
    tabledb::Row* row = SegEntity(table);
    std::string id = ReadUserId(table, row);
    if (id.empty()) {
        id = AnalyticManager::NewEventId();
        field->SetValueRaw(*row, tabledb::Value{id});
    }
    // Sent on each successful call, not just for a new id, so an id that came with a cloud restore
    // replaces the one both services had before.
    sdk::ProductAnalytics::SetUserId(id);
    sdk::CrashReporter::SetUserId(id);
    return id;
}

void SegmentTracker::PublishAll() {
    if (EnsureUserId()) LogSystem::Log(LOG_KEY, "Stable user id ensured.");
}

void SegmentTracker::RefreshAfterCloudRestore() {
    if (EnsureUserId()) LogSystem::Log(LOG_KEY, "Stable user id refreshed after cloud restore.");
}

std::string SegmentTracker::DebugSnapshot() {
    tabledb::Table* table = SegTable();
    const std::string user = table ? ReadUserId(table, table->FindByName(SEG_ENTITY_NAME)) : "(table missing)";
    return "user=" + user + "\nua_network=" + AttributionValue(&sdk::AttributionRecord::Network) +
           "\nua_campaign=" + AttributionValue(&sdk::AttributionRecord::Campaign) +
           "\nSegments are audiences built in the Firebase console from events, LTV and the ua_* user properties; "
           "look membership up there.";
}

}  // namespace Vexa::Game::Managers
