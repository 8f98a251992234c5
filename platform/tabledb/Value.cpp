/*
 * Turns a field kind into its schema word; the views point at string literals, so they stay valid
 * for the whole run.
 */
#include "platform/tabledb/Value.h"

namespace tabledb {

std::string_view KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Name: return "name";
        case FieldKind::Int: return "int";
        case FieldKind::Long: return "long";
        case FieldKind::Float: return "float";
        case FieldKind::Bool: return "bool";
        case FieldKind::DateTime: return "datetime";
        case FieldKind::String: return "string";
        case FieldKind::Text: return "text";
        case FieldKind::Color: return "color";
        case FieldKind::Vector2: return "vector2";
        case FieldKind::IntList: return "intlist";
        case FieldKind::Enum: return "enum";
        case FieldKind::Relation: return "relation";
        case FieldKind::View: return "view";
        case FieldKind::Nested: return "nested";
        case FieldKind::Computed: return "computed";
        case FieldKind::Asset: return "asset";
        case FieldKind::SceneRef: return "sceneref";
    }
    // The switch names all 18 kinds and has no default, so a compiler can warn when a new kind
    // lacks a word; only a number outside the enumeration gets here.
    return "?";
}

}  // namespace tabledb
