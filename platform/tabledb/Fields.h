// The field kinds whose values do not live in the row object: nested lists, computed fields,
// engine assets and scene object references. The database owns these field objects itself.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/tabledb/Calculators.h"
#include "platform/tabledb/Field.h"

namespace engine {
class GameObject;
}

namespace tabledb {

// The rows of a nested table that an owner row holds, in table order.
class NestedListField : public Field {
public:
    NestedListField(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, FieldKind::Nested) {}

    const RowId& ChildTableId() const { return _childTableId; }
    void SetChildTableId(const RowId& id) { _childTableId = id; }

    // A new list, empty (never none) when the owner holds no rows or the nested table is missing.
    std::vector<Row*> Children(const Row& owner) const;
    void FillChildren(const Row& owner, std::vector<Row*>& result) const;
    // The owner's rows as the nested table keeps them, without a copy; none when it holds none
    // or the nested table is missing. Valid until the nested table's rows change.
    const std::vector<Row*>* ChildRows(const Row& owner) const;

private:
    RowId _childTableId;
};

// Values worked out on every read by a calculator registered by name (see Calculators.h).
class ComputedField : public Field {
public:
    ComputedField(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, FieldKind::Computed) {}

    ComputedType Type() const { return _type; }
    const std::string& CalculatorName() const { return _calculator; }
    void SetCalculator(ComputedType type, std::string_view calculatorName) {
        _type = type;
        _calculator = calculatorName;
        _foundStamp = 0;
    }

    // Empty when the calculator is not registered (logged once per field) or answers nothing.
    std::any Compute(const Row& row) const;

    // The typed reads of the generated properties: empty or mistyped answers read as 0 / false.
    std::int32_t ComputeInt(const Row& row) const;
    float ComputeFloat(const Row& row) const;
    bool ComputeBool(const Row& row) const;

private:
    ComputedType _type = ComputedType::Object;
    std::string _calculator;
    mutable bool _reportedMissing = false;
    // The calculator as last found, and the registry's stamp then (0: not looked up).
    mutable const Calculator* _found = nullptr;
    mutable unsigned long _foundStamp = 0;
};

// Engine assets assigned by the content to each row index, resolved by resource path on first
// read. The loader for each asset kind is set once at start-up by the code that knows the
// asset types (object templates load as engine::GameObject by default).
class AssetField : public Field {
public:
    using Loader = std::function<void*(std::string_view path)>;

    AssetField(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, FieldKind::Asset) {}

    AssetKind Asset() const { return _asset; }
    void SetAsset(AssetKind asset) { _asset = asset; }

    // None when the row has no asset or the path resolves to nothing.
    void* Get(int rowIndex) const;
    const std::string& Path(int rowIndex) const;
    void SetPath(int rowIndex, std::string path);

    static void SetLoader(AssetKind asset, Loader loader);

    void OnRowRemoved(Row& row, int index) override;

private:
    struct Slot {
        std::string path;
        mutable void* asset = nullptr;
        mutable bool resolved = false;
    };
    AssetKind _asset = AssetKind::Prefab;
    std::vector<Slot> _slots;
};

// A scene object per row index, set at run time; reads none once the object is destroyed.
class SceneRefField : public Field {
public:
    SceneRefField(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, FieldKind::SceneRef) {}
    ~SceneRefField() override;

    engine::GameObject* Get(int rowIndex) const;
    void Set(int rowIndex, engine::GameObject* object);

    void OnRowRemoved(Row& row, int index) override;

private:
    std::vector<engine::Ref<engine::GameObject>> _objects;
};

}  // namespace tabledb
