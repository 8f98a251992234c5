// What the generated table classes include: the row, field, table and reference bases and the
// few helpers their bodies share. Kept light; the generated .cpp files include the rest.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/tabledb/Errors.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/References.h"
#include "platform/tabledb/Row.h"
#include "platform/tabledb/RowId.h"
#include "platform/tabledb/Table.h"

namespace engine {
class GameObject;
struct Sprite;
class Material;
class Texture;
}  // namespace engine

namespace tabledb {

class AssetField;
class ChangeEvents;
class ComputedField;
class NestedListField;
class SceneRefField;

[[noreturn]] void ThrowMissing(std::string_view what);

// A table or field object the accessor needs; a missing one is a null-reference failure.
template <typename T>
T* Require(T* object, std::string_view what) {
    if (object == nullptr) ThrowMissing(what);
    return object;
}

[[noreturn]] void ThrowRowOfOtherClass(const Row* row);

// The row typed as T; none stays none, a row of another class is an invalid-cast failure.
template <typename T>
T* RowAs(Row* row) {
    if (row == nullptr) return nullptr;
    // The row is nearly always exactly of class T: a type comparison is cheaper than the cast.
    if (typeid(*row) == typeid(T)) return static_cast<T*>(row);
    if (auto* typed = dynamic_cast<T*>(row)) return typed;
    ThrowRowOfOtherClass(row);
}

}  // namespace tabledb
