/*
 * Drops stack traces from plain log messages through one engine-wide debug setting.
 */
#include "game/boot/BuildLogPolicy.h"

#include "platform/engine/Debug.h"

namespace Vexa::Game {

void BuildLogPolicy::Apply() {
    engine::Debug::SetStackTraceLogType(engine::LogType::Log, engine::StackTraceLogType::None);
}

}  // namespace Vexa::Game
