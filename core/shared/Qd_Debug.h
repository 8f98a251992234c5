// The library's debug logger: it writes nothing, so its calls cost no output; a listener set by a
// tool or a test sees each call whose canLog is set. The context is any object the line is about.
#pragma once
#include <functional>
#include <string_view>

namespace Qd {

class Qd_Debug {
public:
    enum class Level { Log, Warning, Error };
    using Listener = std::function<void(Level level, std::string_view message, const void* context)>;

    static void Log(std::string_view message, bool canLog = true, const void* context = nullptr);
    static void LogWarning(std::string_view message, bool canLog = true, const void* context = nullptr);
    static void LogError(std::string_view message, bool canLog = true, const void* context = nullptr);

    // An empty listener removes the current one.
    static void SetListener(Listener listener);
};

}  // namespace Qd
