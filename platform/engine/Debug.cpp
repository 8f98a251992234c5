/*
 * Turns each logging call into one labelled, escaped line, writes it to stderr and the log file
 * under a mutex, then passes the message to the event's subscribers. The shared state is one
 * LogState reached through L(), whose first call also registers the hook that puts most of it back
 * on a reset. The file is checked again for each line, so a changed folder, a deleted file or a
 * new limit takes effect at the next line logged.
 */
#include "platform/engine/Debug.h"

#include <cxxabi.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/DebugFileRotation.h"
#include "platform/engine/Object.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/TypeName.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;  // guards the output below; the event is raised outside it
    bool echo = true;
    bool echoInfo = true;
    std::FILE* file = nullptr;
    std::string filePath;  // the vexa.log the file handle belongs to
    LogFileLimit fileLimit;
    Event<const std::string&, const std::string&, LogType> logMessageReceived;
    // Indexed by the value of LogType, Error at 0 to Exception at 4, so a new enumerator needs
    // another slot here.
    StackTraceLogType stackTraces[5] = {StackTraceLogType::ScriptOnly, StackTraceLogType::ScriptOnly,
                                        StackTraceLogType::ScriptOnly, StackTraceLogType::ScriptOnly,
                                        StackTraceLogType::ScriptOnly};
};

void CloseFile(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
}

LogState& L() {
    static LogState& state = engine::ProcessState::Make<LogState>();
    static const bool installed = [] {
        // Registered once, on the first L() call. The hook calls L() itself, so it must not run
        // before this initialiser has finished. It leaves both echo switches as they are.
        App::AddResetHook([] {
            LogState& s = L();
            std::lock_guard lock(s.mutex);
            CloseFile(s);
            s.fileLimit = LogFileLimit{};
            s.logMessageReceived.Clear();
            for (StackTraceLogType& mode : s.stackTraces) mode = StackTraceLogType::ScriptOnly;
        });
        return true;
    }();
    (void)installed;
    return state;
}

const char* Label(LogType type) {
    switch (type) {
        case LogType::Error: return "[error] ";
        case LogType::Assert: return "[assert] ";
        case LogType::Warning: return "[warning] ";
        case LogType::Exception: return "[exception] ";
        case LogType::Log: break;
    }
    return "[info] ";
}

// The data folder may change (tests, --data-dir): follow it. While the folder is missing there
// is no file; opening is tried again on each line, so lines logged before the folder is created
// only miss the file, not the ones after; so is a file deleted under us (the folder removed
// while the game runs). A line that would take the file past its limit goes to a fresh file.
std::FILE* LogFile(LogState& s, std::size_t incoming) {
    const std::string path = Application::persistentDataPath() + "/vexa.log";
    struct stat held {};
    // An open handle outlives the deletion of its file, and lines written to it would vanish with
    // it; a link count of zero reveals that.
    const bool deleted = s.file && fstat(fileno(s.file), &held) == 0 && held.st_nlink == 0;
    if (s.file && s.filePath == path && !deleted) {
        const long size = std::ftell(s.file);
        // The limit is inclusive: with 1048576 bytes allowed and 1048500 in the file, a 76-byte
        // line stays and a 77-byte one does not. If the position cannot be read, the current file
        // is kept.
        if (size < 0 || static_cast<std::uintmax_t>(size) + incoming <= s.fileLimit.maxBytes) return s.file;
    }
    // Closed before rotating, since an open handle would follow the renamed file. The rotation
    // measures the file on disk itself, so after a mere change of path a file with room left is
    // appended to.
    CloseFile(s);
    RotateLogFileIfFull(path, incoming, s.fileLimit);
    s.file = std::fopen(path.c_str(), "a");
    if (s.file) s.filePath = path;
    return s.file;
}

void Write(std::string_view message, LogType type, const Object* context) {
    // Quoted input may hold any bytes; the log stays text.
    std::string condition = EscapeForLog(message);
    std::string line = Label(type) + condition;
    if (context) line += fmt::format(" (context: {})", EscapeForLog(context->name()));
    line += '\n';
    LogState& s = L();
    {
        std::lock_guard lock(s.mutex);
        if (s.echo && (type != LogType::Log || s.echoInfo)) {
            // Escaping has already turned zero bytes into \x00 text, so c_str() cannot cut the
            // line short.
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        }
        if (std::FILE* file = LogFile(s, line.size())) {
            std::fputs(line.c_str(), file);
            std::fflush(file);
        }
    }
    // std::mutex is not recursive, so a subscriber that logs would deadlock if this ran under the
    // lock. Subscribers get the escaped message without label, context or newline.
    s.logMessageReceived.Invoke(condition, std::string(), type);
}

// typeid on the reference yields the object's dynamic class, so a std::runtime_error passed as
// std::exception is still named as itself.
std::string TypeName(const std::exception& e) { return DemangledTypeName(typeid(e)); }

}  // namespace

std::string DemangledTypeName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangler returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

void Debug::Log(std::string_view message, const Object* context) { Write(message, LogType::Log, context); }

void Debug::LogWarning(std::string_view message, const Object* context) { Write(message, LogType::Warning, context); }

void Debug::LogError(std::string_view message, const Object* context) { Write(message, LogType::Error, context); }

void Debug::LogException(const std::exception& e, const Object* context) {
    Write(fmt::format("{}: {}", TypeName(e), e.what()), LogType::Exception, context);
}

Event<const std::string&, const std::string&, LogType>& Debug::logMessageReceived() { return L().logMessageReceived; }

void Debug::SetStackTraceLogType(LogType type, StackTraceLogType mode) {
    LogState& s = L();
    std::lock_guard lock(s.mutex);
    s.stackTraces[static_cast<int>(type)] = mode;
}

StackTraceLogType Debug::GetStackTraceLogType(LogType type) {
    LogState& s = L();
    std::lock_guard lock(s.mutex);
    return s.stackTraces[static_cast<int>(type)];
}

void Debug::SetLogFileLimit(LogFileLimit limit) {
    LogState& s = L();
    std::lock_guard lock(s.mutex);
    s.fileLimit = limit;
}

void Debug::SetEchoToStderr(bool echo) {
    LogState& s = L();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Debug::SetEchoInfoToStderr(bool echo) {
    LogState& s = L();
    std::lock_guard lock(s.mutex);
    s.echoInfo = echo;
}

}  // namespace engine
