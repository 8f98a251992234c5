// What a play printed after a prefix on its last line that has it ("balance Cash " -> "200"), or
// "<missing>". Shared by the play and script tests.
#pragma once
#include <string>

inline std::string PrintedAfter(const std::string& out, const std::string& prefix) {
    const auto at = out.rfind(prefix);
    if (at == std::string::npos) return "<missing>";
    return out.substr(at + prefix.size(), out.find('\n', at) - at - prefix.size());
}
