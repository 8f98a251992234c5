// Field objects: one per field of a table, holding the schema facts of the field and the
// operations the generated classes and the database reach values through. The stored kinds
// (names, scalars, enumerations, relations, view relations) are templates that the generated
// FieldClass_<Field> classes complete with the two raw operations on their row class.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/tabledb/Errors.h"
#include "platform/tabledb/Row.h"
#include "platform/tabledb/Value.h"

namespace tabledb {

class Database;
class Table;

class Field {
public:
    Field(Table* table, const RowId& id, std::string_view name, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    virtual ~Field();

    const RowId& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    FieldKind Kind() const { return _kind; }
    Table* OwnerTable() const { return _table; }
    Database* OwnerDatabase() const;

    // Player state: written by the save add-on.
    bool IsSaved() const { return _saved; }
    void SetSaved(bool saved) { _saved = saved; }

    // Generic access of stored kinds, without notifications; monostate for the other kinds.
    // A row of another table fails with InvalidCastException, a value of the wrong type with
    // std::invalid_argument.
    virtual Value GetValue(const Row& row) const;
    virtual void SetValueRaw(Row& row, const Value& value);

    // Rows before `index` keep their slots; kinds that hold values by row index drop slot `index`.
    virtual void OnRowRemoved(Row& row, int index) {}
    // Rows of the table changed places (their indices are already updated).
    virtual void OnRowsMoved() {}

protected:
    bool NotificationsEnabled() const;
    void RaiseChanged(Row& row, const Value& oldValue, const Value& newValue);
    [[noreturn]] void ThrowWrongValue(const Value& value) const;

    template <typename TRow>
    TRow& CastRow(Row& row) const {
        if (row.OwnerTable() == _table)
            if (auto* typed = dynamic_cast<TRow*>(&row)) return *typed;
        ThrowWrongRow(row);
    }
    template <typename TRow>
    const TRow& CastRow(const Row& row) const {
        return CastRow<TRow>(const_cast<Row&>(row));
    }
    [[noreturn]] void ThrowWrongRow(const Row& row) const;

private:
    Table* _table;
    RowId _id;
    std::string _name;
    FieldKind _kind;
    bool _saved = false;
};

template <typename T>
inline bool SameValue(const T& a, const T& b) {
    return a == b;
}
template <>
inline bool SameValue(const engine::DateTime& a, const engine::DateTime& b) {
    return a.Ticks() == b.Ticks() && a.Kind() == b.Kind();
}

// Names, scalars, texts, colours, vectors and lists of int.
template <typename T, FieldKind K>
class ValueField : public Field {
public:
    ValueField(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, K) {}

    virtual const T& GetRawValueOf(const Row& row) const = 0;
    virtual void SetRawValueOf(Row& row, const T& value) = 0;

    // The set-value operation behind a property setter: stores `value` into `member` and, when
    // it differs and notifications are on, raises the value-changed notification.
    void SetValue(Row& row, T& member, T value) {
        if (SameValue(member, value)) return;
        if (!NotificationsEnabled()) {
            member = std::move(value);
            return;
        }
        Value old{std::move(member)};
        member = std::move(value);
        RaiseChanged(row, old, Value{member});
    }

    Value GetValue(const Row& row) const override { return Value{GetRawValueOf(row)}; }
    void SetValueRaw(Row& row, const Value& value) override {
        if (const T* typed = std::get_if<T>(&value)) SetRawValueOf(row, *typed);
        else ThrowWrongValue(value);
    }
};

template <typename TRow, typename T, FieldKind K>
class ScalarField : public ValueField<T, K> {
public:
    using ValueField<T, K>::ValueField;
    virtual void SetRawValue(TRow& row, const T& value) = 0;
    virtual const T& GetRawValue(const TRow& row) const = 0;

    const T& GetRawValueOf(const Row& row) const final { return GetRawValue(this->template CastRow<TRow>(row)); }
    void SetRawValueOf(Row& row, const T& value) final { SetRawValue(this->template CastRow<TRow>(row), value); }
};

template <typename TRow>
using NameField = ScalarField<TRow, std::string, FieldKind::Name>;
template <typename TRow>
using IntField = ScalarField<TRow, std::int32_t, FieldKind::Int>;
template <typename TRow>
using LongField = ScalarField<TRow, std::int64_t, FieldKind::Long>;
template <typename TRow>
using FloatField = ScalarField<TRow, float, FieldKind::Float>;
template <typename TRow>
using BoolField = ScalarField<TRow, bool, FieldKind::Bool>;
template <typename TRow>
using DateTimeField = ScalarField<TRow, engine::DateTime, FieldKind::DateTime>;
template <typename TRow>
using StringField = ScalarField<TRow, std::string, FieldKind::String>;
template <typename TRow>
using TextField = ScalarField<TRow, std::string, FieldKind::Text>;
template <typename TRow>
using ColorField = ScalarField<TRow, glm::vec4, FieldKind::Color>;
template <typename TRow>
using Vector2Field = ScalarField<TRow, glm::vec2, FieldKind::Vector2>;
template <typename TRow>
using IntListField = ScalarField<TRow, std::vector<std::int32_t>, FieldKind::IntList>;

// Enumerations, stored as their 32-bit integer.
class EnumFieldBase : public Field {
public:
    EnumFieldBase(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, FieldKind::Enum) {}

    virtual std::int32_t GetRawStoredValueOf(const Row& row) const = 0;
    virtual void SetRawStoredValueOf(Row& row, std::int32_t value) = 0;

    // The enum type's value names, in declaration order (content gives values by name).
    const std::string& EnumName() const { return _enumName; }
    const std::vector<std::pair<std::string, std::int32_t>>& EnumValues() const { return _values; }
    // Whether the enum type has a value of that number (content and saves may give any number).
    bool HasValue(std::int64_t value) const {
        for (const auto& entry : _values)
            if (entry.second == value) return true;
        return false;
    }
    void SetEnum(std::string_view enumName, std::vector<std::pair<std::string, std::int32_t>> values) {
        _enumName = enumName;
        _values = std::move(values);
    }

    template <typename E>
    void SetValue(Row& row, E& member, E value) {
        if (member == value) return;
        const E old = member;
        member = value;
        if (NotificationsEnabled())
            RaiseChanged(row, Value{static_cast<std::int32_t>(old)}, Value{static_cast<std::int32_t>(value)});
    }

    Value GetValue(const Row& row) const override { return Value{GetRawStoredValueOf(row)}; }
    void SetValueRaw(Row& row, const Value& value) override;

private:
    std::string _enumName;
    std::vector<std::pair<std::string, std::int32_t>> _values;
};

template <typename TRow, typename E>
class EnumField : public EnumFieldBase {
public:
    using EnumFieldBase::EnumFieldBase;
    virtual void SetRawStoredValue(TRow& row, std::int32_t value) = 0;
    virtual std::int32_t GetRawStoredValue(const TRow& row) const = 0;

    std::int32_t GetRawStoredValueOf(const Row& row) const final { return GetRawStoredValue(CastRow<TRow>(row)); }
    void SetRawStoredValueOf(Row& row, std::int32_t value) final { SetRawStoredValue(CastRow<TRow>(row), value); }
};

// The rows of a field's table that point at each target row id, in table order: the reverse
// index behind inbound lists and nested lists.
class InboundIndex {
public:
    void Add(Row& row, const RowId& target);
    void Remove(Row& row, const RowId& target);
    // Null when no row points at `target`.
    const std::vector<Row*>* Find(const RowId& target) const;
    // Restores table order after rows moved.
    void Resort();

private:
    std::unordered_map<RowId, std::vector<Row*>> _rows;
};

// Single relations: the target row id lives in the row, with a cached row and a dirty flag.
class RelationFieldBase : public Field {
public:
    RelationFieldBase(Table* table, const RowId& id, std::string_view name)
        : Field(table, id, name, FieldKind::Relation) {}

    const RowId& TargetTableId() const { return _targetTableId; }
    void SetTargetTableId(const RowId& id) { _targetTableId = id; }

    virtual RowId GetRawStoredValueOf(const Row& row) const = 0;
    virtual void SetRawStoredValueOf(Row& row, const RowId& value) = 0;

    // The row of the target table with that id; none for the empty id, a missing target table
    // or a missing row.
    Row* ResolveRow(const RowId& id) const;
    // The set-related operation of the property setter: stores the id of `value` (empty for
    // none) with the same notifications as a value field.
    void SetRelated(Row& row, RowId& member, const Row* value);
    // The rows of this field's table whose stored id is `target`; null when there are none.
    const std::vector<Row*>* RowsPointingAt(const RowId& target) const { return _inbound.Find(target); }

    Value GetValue(const Row& row) const override { return Value{GetRawStoredValueOf(row)}; }
    void SetValueRaw(Row& row, const Value& value) override;
    void OnRowRemoved(Row& row, int index) override;

    // Keeps the reverse index in step with a stored id that is about to change.
    void Reindex(Row& row, const RowId& oldId, const RowId& newId);
    void OnRowsMoved() override { _inbound.Resort(); }

private:
    RowId _targetTableId;
    InboundIndex _inbound;
};

template <typename TRow, typename TTarget>
class RelationField : public RelationFieldBase {
public:
    using RelationFieldBase::RelationFieldBase;
    virtual void SetRawStoredValue(TRow& row, const RowId& value) = 0;
    virtual const RowId& GetRawStoredValue(const TRow& row) const = 0;

    RowId GetRawStoredValueOf(const Row& row) const final { return GetRawStoredValue(CastRow<TRow>(row)); }
    void SetRawStoredValueOf(Row& row, const RowId& value) final { SetRawStoredValue(CastRow<TRow>(row), value); }

    // The target row typed; a row of another class fails with InvalidCastException.
    TTarget* Resolve(const RowId& id) const {
        Row* row = ResolveRow(id);
        if (row == nullptr) return nullptr;
        if (auto* typed = dynamic_cast<TTarget*>(row)) return typed;
        throw InvalidCastException("Relation " + Name() + " points at a row of another class: " + id.ToString());
    }
};

// The first row of a relation's table, in table order, that `match` accepts among those whose
// stored id is `target`'s: a FindEntity over that relation read through the reverse index, for
// finds asked every frame. None for a null target.
template <typename TRow, typename Match>
TRow* FirstRowPointingAt(const RelationFieldBase& field, const Row* target, Match&& match) {
    if (target == nullptr) return nullptr;
    if (const auto* rows = field.RowsPointingAt(target->Id()))
        for (Row* row : *rows)
            if (auto* typed = static_cast<TRow*>(row); match(typed)) return typed;
    return nullptr;
}

// View relations: a table id and a row id, resolved to a row of any member table of the view.
class ViewFieldBase : public Field {
public:
    ViewFieldBase(Table* table, const RowId& id, std::string_view name) : Field(table, id, name, FieldKind::View) {}

    const RowId& ViewId() const { return _viewId; }
    void SetViewId(const RowId& id) { _viewId = id; }

    virtual RowRef GetRawStoredValueOf(const Row& row) const = 0;
    virtual void SetRawStoredValueOf(Row& row, const RowRef& value) = 0;

    Row* ResolveRow(const RowRef& ref) const;
    void SetRelated(Row& row, RowRef& member, const Row* value);
    // The rows of this field's table whose reference names the row `target` (of any table).
    const std::vector<Row*>* RowsPointingAt(const RowId& target) const { return _inbound.Find(target); }

    Value GetValue(const Row& row) const override { return Value{GetRawStoredValueOf(row)}; }
    void SetValueRaw(Row& row, const Value& value) override;
    void OnRowRemoved(Row& row, int index) override;
    void Reindex(Row& row, const RowRef& oldRef, const RowRef& newRef);
    void OnRowsMoved() override { _inbound.Resort(); }

private:
    RowId _viewId;
    InboundIndex _inbound;
};

template <typename TRow, typename TView>
class ViewField : public ViewFieldBase {
public:
    using ViewFieldBase::ViewFieldBase;
    virtual void SetRawStoredValue(TRow& row, const RowRef& value) = 0;
    virtual const RowRef& GetRawStoredValue(const TRow& row) const = 0;

    RowRef GetRawStoredValueOf(const Row& row) const final { return GetRawStoredValue(CastRow<TRow>(row)); }
    void SetRawStoredValueOf(Row& row, const RowRef& value) final { SetRawStoredValue(CastRow<TRow>(row), value); }

    TView* Resolve(const RowRef& ref) const {
        Row* row = ResolveRow(ref);
        if (row == nullptr) return nullptr;
        if (auto* typed = dynamic_cast<TView*>(row)) return typed;
        throw InvalidCastException("View relation " + Name() +
                                   " points at a row outside its view: " + ref.row.ToString());
    }
};

}  // namespace tabledb
