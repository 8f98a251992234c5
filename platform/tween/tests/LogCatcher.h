// Collects the engine log lines of a test.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace tween::testing {

// Listens for as long as it lives, with stderr echo off meanwhile. Exceptions count as errors, and
// types other than errors and warnings are dropped.
class LogCatcher {
public:
    LogCatcher() {
        engine::Debug::SetEchoToStderr(false);
        _id = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error || type == engine::LogType::Exception) errors.push_back(text);
                if (type == engine::LogType::Warning) warnings.push_back(text);
            });
    }
    ~LogCatcher() {
        // The handler holds this object's address, so it has to be removed before the lists it
        // fills are destroyed.
        engine::Debug::logMessageReceived().Unsubscribe(_id);
        engine::Debug::SetEchoToStderr(true);
    }
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    engine::Subscription _id = 0;
};

}  // namespace tween::testing
