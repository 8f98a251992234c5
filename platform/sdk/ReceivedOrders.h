// What one receiving stand-in has taken for each store order, by order key, so that a report the
// game sends again after a restart is dropped and each order is reported once. The keys live in
// "<data folder>/sdk/<record>" (replaced whole through a temporary); a report's own line in the
// stand-in's request log carries its key as "orderKey" too, so a stop between the line and the
// record still finds it.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace sdk {

class SdkLog;

class ReceivedOrders {
public:
    // `logFile` is the request log whose lines name their order under "orderKey"; `service`
    // starts the line that tells of a dropped repeat.
    ReceivedOrders(std::string recordFile, std::string logFile, std::string service);

    // Runs `report` with the key of this kind of report of the order (its line carries the key as
    // "orderKey") and records the key, unless it was taken before: then the repeat gets a line of
    // its own and false is returned. A report that names no order is always taken, with no key.
    bool Take(const std::string& kind, const std::string& order, SdkLog& log,
              const std::function<void(const std::string& key)>& report);

    // The keys taken so far in the current data folder: the record's and the log's.
    std::set<std::string> Keys() const;

    // The steps of one report, for tests that stop the process between them.
    enum class eStep { Arrived, Logged, Recorded };
    using StepHook = std::function<void(std::string_view service, std::string_view key, eStep step)>;
    static void SetStepHook(StepHook hook);

private:
    std::string _recordFile;
    std::string _logFile;
    std::string _service;
};

}  // namespace sdk
