// Field kinds and the untyped value that generic access (loading, saving, notifications) uses.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/DateTime.h"
#include "platform/tabledb/RowId.h"

namespace tabledb {

enum class FieldKind {
    Name,
    Int,
    Long,
    Float,
    Bool,
    DateTime,
    String,
    Text,
    Color,
    Vector2,
    IntList,
    Enum,
    Relation,
    View,
    Nested,
    Computed,
    Asset,
    SceneRef,
};
inline constexpr int FieldKindCount = 18;

enum class AssetKind { Prefab, Sprite, Material, Texture };
enum class ComputedType { Int, Float, Bool, Object };

// The schema word of a kind ("int", "relation", ...).
std::string_view KindName(FieldKind kind);

// Kinds whose value lives in the row object.
constexpr bool IsStored(FieldKind kind) {
    return kind != FieldKind::Nested && kind != FieldKind::Computed && kind != FieldKind::Asset &&
           kind != FieldKind::SceneRef;
}

// Names, strings and texts hold std::string; enumerations int32_t; relations RowId; views RowRef.
using Value = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, bool, engine::DateTime,
                           glm::vec4, glm::vec2, std::vector<std::int32_t>, RowId, RowRef>;

}  // namespace tabledb
