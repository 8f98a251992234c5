// Collects the engine's log lines written while it lives, with their types, and keeps them off
// stderr. The one log catcher every test uses.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"

namespace engine::testing {

class LogCapture {
public:
    LogCapture() {
        Debug::SetEchoToStderr(false);
        _id = Debug::logMessageReceived().SubscribeScoped(
            [this](const std::string& text, const std::string&, LogType type) {
                lines.push_back(text);
                types.push_back(type);
            });
    }
    ~LogCapture() {
        _id.Reset();
        Debug::SetEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogType type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    // Lines that are exactly this text.
    int Occurrences(const std::string& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    // Some line is exactly this text.
    bool HasLine(const std::string& text) const { return Occurrences(text) > 0; }
    // Some line holds this text.
    bool Contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Some line of this type holds this text.
    bool Contains(LogType type, const std::string& part) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (types[i] == type && lines[i].find(part) != std::string::npos) return true;
        return false;
    }
    // Some warning, error or exception holds this text.
    bool ProblemMentions(const std::string& part) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (types[i] != LogType::Log && lines[i].find(part) != std::string::npos) return true;
        return false;
    }
    // Some error or exception holds this text.
    bool ErrorMentions(const std::string& part) const {
        return Contains(LogType::Error, part) || Contains(LogType::Exception, part);
    }

    const std::vector<std::string>& Texts() const { return lines; }
    // Warnings, errors and exceptions, in order.
    std::vector<std::string> Problems() const {
        return Select([](LogType t) { return t != LogType::Log; });
    }
    std::vector<std::string> Errors() const {
        return Select([](LogType t) { return t == LogType::Error || t == LogType::Exception; });
    }
    std::vector<std::string> Warnings() const {
        return Select([](LogType t) { return t == LogType::Warning; });
    }

    void Clear() {
        lines.clear();
        types.clear();
    }

    std::vector<std::string> lines;
    std::vector<LogType> types;

private:
    template <typename Keep>
    std::vector<std::string> Select(Keep keep) const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (keep(types[i])) out.push_back(lines[i]);
        return out;
    }

    ScopedSubscription _id;  // last: the handler writes the lines above
};

}  // namespace engine::testing
