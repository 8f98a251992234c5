// Serialisable references that scene components hold: one row, a list of rows, one field, or
// one row of a view. The generated _RefC / _RefR / _RefF classes add only their table's id.
#pragma once
#include <vector>

#include "platform/tabledb/RowId.h"

namespace tabledb {

class Field;
class Row;

class RowReferenceBase {
public:
    virtual ~RowReferenceBase() = default;
    virtual RowId TargetMetaId() const = 0;

    const RowId& EntityId() const { return _entityId; }
    void SetEntityId(const RowId& id) { _entityId = id; }
    // The row of the target table with the stored id, or none.
    Row* EntityRow() const;

private:
    RowId _entityId;
};

template <typename T>
class RowReference : public RowReferenceBase {
public:
    T* Entity() const { return dynamic_cast<T*>(EntityRow()); }
};

class RowListReferenceBase {
public:
    virtual ~RowListReferenceBase() = default;
    virtual RowId TargetMetaId() const = 0;

    std::vector<RowId>& EntityIds() { return _entityIds; }
    const std::vector<RowId>& EntityIds() const { return _entityIds; }
    // The rows found, in list order; missing ones are left out.
    std::vector<Row*> EntityRows() const;

private:
    std::vector<RowId> _entityIds;
};

template <typename T>
class RowListReference : public RowListReferenceBase {
public:
    std::vector<T*> Entities() const {
        std::vector<T*> result;
        for (Row* row : EntityRows())
            if (auto* typed = dynamic_cast<T*>(row)) result.push_back(typed);
        return result;
    }
};

class FieldReference {
public:
    virtual ~FieldReference() = default;
    virtual RowId MetaIdConstraint() const = 0;

    const RowId& FieldId() const { return _fieldId; }
    void SetFieldId(const RowId& id) { _fieldId = id; }
    // The field object of the constrained table, or none.
    tabledb::Field* Field() const;

private:
    RowId _fieldId;
};

class ViewReferenceBase {
public:
    virtual ~ViewReferenceBase() = default;
    virtual RowId ViewIdConstraint() const = 0;

    const RowRef& Reference() const { return _ref; }
    void SetReference(const RowRef& ref) { _ref = ref; }
    Row* EntityRow() const;

private:
    RowRef _ref;
};

template <typename TView>
class ViewReference : public ViewReferenceBase {
public:
    TView* Entity() const { return dynamic_cast<TView*>(EntityRow()); }
};

}  // namespace tabledb
