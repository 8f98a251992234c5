/*
 * Decides whether a report of an order is new by joining two sources on disk: the record file, and
 * the orderKey fields in the request log and its rotated files. Take reads both afresh through
 * Keys, runs the report callback, and then rewrites the record with the whole set. No keys are
 * held in memory between calls, so a restart or a changed data folder needs no reload.
 */
#include "platform/sdk/ReceivedOrders.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/KeptAside.h"
#include "platform/sdk/SdkLog.h"

namespace sdk {
namespace fs = std::filesystem;

namespace {

// One hook for the whole process, shared by all ReceivedOrders objects; it is empty, and Step does
// nothing, until SetStepHook is called.
ReceivedOrders::StepHook& Hook() {
    static ReceivedOrders::StepHook hook;
    return hook;
}

void Step(std::string_view service, std::string_view key, ReceivedOrders::eStep step) {
    if (Hook()) Hook()(service, key, step);
}

fs::path Folder() { return fs::path(engine::Application::persistentDataPath()) / "sdk"; }

// A file that cannot be opened gives the same empty text as an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ReceivedOrders::ReceivedOrders(std::string recordFile, std::string logFile, std::string service)
    : _recordFile(std::move(recordFile)), _logFile(std::move(logFile)), _service(std::move(service)) {}

void ReceivedOrders::SetStepHook(StepHook hook) { Hook() = std::move(hook); }

// Although const, this touches the disk: it clears leftover temporaries and may move an invalid
// record aside. A missing record is no error; the log alone is then used.
std::set<std::string> ReceivedOrders::Keys() const {
    std::set<std::string> keys;
    const fs::path record = Folder() / _recordFile;
    engine::RemoveKilledTemporaries(record);  // left by a write killed before its rename
    std::error_code ec;
    if (fs::exists(record, ec)) {
        nlohmann::json data;
        if (engine::ParseJsonBounded(ReadText(record), data) && data.is_object() && data.contains("orders") &&
            data["orders"].is_array()) {
            for (const auto& key : data["orders"])
                if (key.is_string()) keys.insert(key.get<std::string>());
        } else {
            // A file is kept aside, so the record written anew at the next report does not replace it.
            std::string kept;
            // Only a regular file is moved aside; something else at that path, such as a
            // directory, is reported but left in place.
            if (fs::is_regular_file(record, ec)) {
                std::error_code error;
                const std::string aside = engine::MoveAside(record, error);
                kept = error ? "; it could not be moved aside (" + error.message() + ")" : "; it was kept as " + aside;
            }
            engine::Debug::LogError(_service + ": the record " + record.string() +
                                    " is not valid; the orders its request log still names are kept, and it is "
                                    "written anew at the next report" +
                                    kept + ".");
        }
    }
    // The request log and its rotated files: a report whose record was not written yet.
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), ec)) {
        // The name must equal the log's or continue it after a dot: with "a.jsonl", "a.jsonl.1" is
        // read and "a_orders.json" is not. If the folder cannot be listed, the loop has no
        // entries.
        const std::string name = entry.path().filename().string();
        if (name != _logFile && name.rfind(_logFile + ".", 0) != 0) continue;
        std::istringstream lines(ReadText(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            // A plain text search spares the JSON parse for lines that name no order.
            if (line.find("\"orderKey\"") == std::string::npos) continue;
            nlohmann::json data;
            // A line cut short by a stop in mid-write does not parse and is skipped, without
            // losing the other lines.
            if (!engine::ParseJsonBounded(line, data) || !data.is_object()) continue;
            // The line of a dropped repeat carries orderKey too, but it is no evidence that a
            // report was taken.
            if (data.value("event", "") == "repeat_dropped") continue;
            if (const auto it = data.find("orderKey"); it != data.end() && it->is_string())
                keys.insert(it->get<std::string>());
        }
    }
    return keys;
}

bool ReceivedOrders::Take(const std::string& kind, const std::string& order, SdkLog& log,
                          const std::function<void(const std::string& key)>& report) {
    if (order.empty()) {
        report({});
        return true;
    }
    // The kind is part of the key, so one order can be taken once for each kind of report.
    const std::string key = kind + ":" + order;
    Step(_service, key, eStep::Arrived);
    std::set<std::string> keys = Keys();
    if (keys.count(key) > 0) {
        log.Write("repeat_dropped", {{"orderKey", key}, {"report", kind}});
        engine::Debug::Log(_service + ": the " + kind + " of order '" + order +
                           "' was received before; this repeat is dropped.");
        return false;
    }
    // The report runs before the record is written: after a stop in between, its log line still
    // yields the key. In the opposite order a stop would mark the order as taken with no report
    // made.
    report(key);
    Step(_service, key, eStep::Logged);
    // The set also holds keys found only in the log, so writing it whole carries them into the
    // record before rotation can discard their lines.
    keys.insert(key);
    const fs::path record = Folder() / _recordFile;
    std::string error;
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    // A failed write is only logged and the result stays true, because the report has already been
    // made.
    if (!engine::WriteFileAtomically(record, nlohmann::json{{"orders", keys}}.dump() + "\n", &error))
        engine::Debug::LogError(_service + ": the " + kind + " of order '" + order + "' could not be recorded in " +
                                record.string() + " (" + error + "); only its line in " + _logFile + " names it.");
    Step(_service, key, eStep::Recorded);
    return true;
}

}  // namespace sdk
