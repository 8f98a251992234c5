// The scene row binder: a component bound to one row, by id, which the generated MB_<Table>
// binders derive from.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/tabledb/RowId.h"

namespace tabledb {

class Row;
class Table;

class RowBinder : public engine::Behaviour {
public:
    // The bound row, resolved from the stored ids on every read; none when nothing is bound or
    // the row is gone. A first-row binder answers its table's row 0.
    Row* Entity() const;
    // Binds a row (or none): stores its ids, calls EntityChanged and raises OnEntityChanged,
    // even when the same row is bound again. A first-row binder ignores it.
    void SetEntity(Row* row);
    const RowId& EntityId() const { return _entityId; }

    // The editor setting "take the table's first row".
    bool UseFirstRow() const { return _useFirstRow; }
    void SetUseFirstRow(bool useFirstRow) { _useFirstRow = useFirstRow; }

    // The table whose rows the binder accepts.
    virtual Table* MetaConstraint() const { return nullptr; }

    // Previous row, new row.
    engine::Transient<engine::Event<Row*, Row*>> OnEntityChanged;

    bool operator==(const RowBinder&) const = default;

protected:
    virtual void EntityChanged() {}

private:
    RowId _entityId;
    RowId _tableId;
    bool _useFirstRow = false;
};

}  // namespace tabledb
