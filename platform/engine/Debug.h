// The engine log: info, warning, error and exception lines with an optional context object,
// written to "vexa.log" in the data folder and to stderr (info lines only while they echo), and
// raised as a log-message event.
// Bytes that are not text are written as \xNN.
#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "platform/engine/DebugFileRotation.h"
#include "platform/engine/Event.h"

namespace engine {

class Object;

enum class LogType { Error, Assert, Warning, Log, Exception };
// How much stack trace a line of a type carries. Headless lines carry none whatever the mode.
enum class StackTraceLogType { None, ScriptOnly, Full };

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);

    // condition, stack trace, type: raised for every line, on the thread that logged it.
    static Event<const std::string&, const std::string&, LogType>& logMessageReceived();

    // Per log type, ScriptOnly until set; a harness reset goes back to that.
    static void SetStackTraceLogType(LogType type, StackTraceLogType mode);
    static StackTraceLogType GetStackTraceLogType(LogType type);

    // vexa.log rotates at this bound (1 MiB, 3 older files kept until set; a harness reset goes
    // back to that).
    static void SetLogFileLimit(LogFileLimit limit);

    // Quiet mode keeps lines off stderr (tests and benchmarks); the event and the file still get them.
    static void SetEchoToStderr(bool echo);
    // Info lines go to stderr too while this is on (the default); warnings and errors always do
    // while the echo is on.
    static void SetEchoInfoToStderr(bool echo);
};

}  // namespace engine
