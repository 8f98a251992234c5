#include "core/shared/Qd_Debug.h"

#include <utility>

namespace Qd {

namespace {

Qd_Debug::Listener& CurrentListener() {
    static Qd_Debug::Listener listener;
    return listener;
}

void Notify(Qd_Debug::Level level, std::string_view message, bool canLog, const void* context) {
    if (canLog && CurrentListener()) CurrentListener()(level, message, context);
}

}  // namespace

void Qd_Debug::Log(std::string_view message, bool canLog, const void* context) {
    Notify(Level::Log, message, canLog, context);
}
void Qd_Debug::LogWarning(std::string_view message, bool canLog, const void* context) {
    Notify(Level::Warning, message, canLog, context);
}
void Qd_Debug::LogError(std::string_view message, bool canLog, const void* context) {
    Notify(Level::Error, message, canLog, context);
}

void Qd_Debug::SetListener(Listener listener) { CurrentListener() = std::move(listener); }

}  // namespace Qd
