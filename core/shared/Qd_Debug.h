// The library's debug logger: every call is a no-op, kept so call sites read the same everywhere.
#pragma once
#include <string_view>

namespace engine {
class Object;
}

namespace Qd {

class Qd_Debug {
public:
    static void Log(std::string_view, bool = true, const engine::Object* = nullptr) {}
    static void LogWarning(std::string_view, bool = true, const engine::Object* = nullptr) {}
    static void LogError(std::string_view, bool = true, const engine::Object* = nullptr) {}
};

}  // namespace Qd
