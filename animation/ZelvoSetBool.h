// A three-state switch for the set-value actions: leave as is, true or false.
#pragma once
#include <cstdint>

namespace Qd::Zelvo::Runtime {

enum class ZelvoSetBool : std::int32_t { Disabled = 0, True = 1, False = 2 };

struct ZelvoSetBoolExtension {
    static bool GetValue(ZelvoSetBool setBool, bool defaultValue) {
        if (setBool == ZelvoSetBool::True) return true;
        if (setBool == ZelvoSetBool::False) return false;
        return defaultValue;
    }
    static bool GetValue(ZelvoSetBool setBool) { return setBool == ZelvoSetBool::True; }
    // False for Disabled; value is true only for True.
    static bool TryGetValue(ZelvoSetBool setBool, bool& value) {
        value = setBool == ZelvoSetBool::True;
        return setBool != ZelvoSetBool::Disabled;
    }
};

}  // namespace Qd::Zelvo::Runtime
