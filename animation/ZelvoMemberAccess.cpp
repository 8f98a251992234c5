/*
 * Backs access to members by name: tests whether a name is listed, turns enumerator names into
 * values and reports refused writes.
 */
#include "animation/ZelvoMemberAccess.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace Qd::Zelvo::Runtime {

bool IZelvoMemberAccess::HasMember(std::string_view name) const {
    const auto names = GetMemberNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The position in the table becomes the enumerator's number, so the table must keep the enum's
// order: "Random" at index 1 gives Random = 1. Without a match, value is left untouched.
bool TryParseZelvoValueType(std::string_view text, ZelvoValueType& value) {
    static constexpr std::array<std::string_view, 3> names{"Fixed", "Random", "Target"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) {
            value = static_cast<ZelvoValueType>(i);
            return true;
        }
    return false;
}

// Works by table position too: "Scale" at index 2 gives Scale = 2. Matching is case-sensitive, so
// "scale" returns false.
bool TryParseZelvoValueVector3Type(std::string_view text, ZelvoValueVector3Type& value) {
    static constexpr std::array<std::string_view, 6> names{"Position",    "LocalPosition",    "Scale",
                                                           "EulerAngles", "LocalEulerAngles", "AnchorPosition"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) {
            value = static_cast<ZelvoValueVector3Type>(i);
            return true;
        }
    return false;
}

// The constant false lets a setter log and fail in a single return statement.
bool ZelvoRefuseMember(std::string_view owner, std::string_view name, std::string_view why) {
    engine::Debug::LogError(fmt::format("{}: cannot set member '{}': {}.", owner, name, why));
    return false;
}

}  // namespace Qd::Zelvo::Runtime
