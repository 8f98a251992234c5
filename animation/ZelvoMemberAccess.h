// Read, write and list an object's members by name at run time. Game code aims authored
// animations at run-time targets this way ("one", "targetTransform", "valueType",
// "vector3Type"); the names are a contract.
#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Qd::Zelvo::Runtime {

enum class ZelvoValueType : std::int32_t { Fixed = 0, Random = 1, Target = 2 };
enum class ZelvoValueVector3Type : std::int32_t {
    Position = 0,
    LocalPosition = 1,
    Scale = 2,
    EulerAngles = 3,
    LocalEulerAngles = 4,
    AnchorPosition = 5,
};

class IZelvoMemberAccess {
public:
    virtual ~IZelvoMemberAccess() = default;
    virtual std::vector<std::string> GetMemberNames() const = 0;
    // An empty value for an unknown name.
    virtual std::any GetMember(std::string_view name) const = 0;
    // False, with an error logged naming the member, for an unknown name or a value of the wrong type.
    virtual bool SetMember(std::string_view name, const std::any& value) = 0;
    bool HasMember(std::string_view name) const;
};

// Whether the number is one of the enumerators.
constexpr bool IsZelvoEnumerator(ZelvoValueType value) {
    return value >= ZelvoValueType::Fixed && value <= ZelvoValueType::Target;
}
constexpr bool IsZelvoEnumerator(ZelvoValueVector3Type value) {
    return value >= ZelvoValueVector3Type::Position && value <= ZelvoValueVector3Type::AnchorPosition;
}

// Enumerator names from text (exact match).
bool TryParseZelvoValueType(std::string_view text, ZelvoValueType& value);
bool TryParseZelvoValueVector3Type(std::string_view text, ZelvoValueVector3Type& value);

// Logs "<owner>: cannot set member '<name>' ..." and returns false.
bool ZelvoRefuseMember(std::string_view owner, std::string_view name, std::string_view why);

}  // namespace Qd::Zelvo::Runtime
