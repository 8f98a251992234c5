// Collects the engine log lines written while it lives.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

struct LogCapture {
    LogCapture() {
        engine::Debug::SetEchoToStderr(false);
        // The handler captures this, so the capture has to stay at one address until the
        // destructor drops the subscription. The test is for Warning alone: a line of any other
        // type lands in errors.
        id = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                (type == engine::LogType::Warning ? warnings : errors).push_back(text);
            });
    }
    // Unsubscribing by id has to happen before the vectors go, since the handler writes into them;
    // a destructor body runs before the members are destroyed.
    ~LogCapture() { engine::Debug::logMessageReceived().Unsubscribe(id); }

    bool ErrorMentions(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Subscription id;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};
