/*
 * Resolves a binder's stored table and row ids through the current database on each read, and
 * reports a new binding to the subclass first, then to event listeners.
 */
#include "platform/tabledb/RowBinder.h"

#include "platform/tabledb/Database.h"
#include "platform/tabledb/Row.h"

namespace tabledb {

Row* RowBinder::Entity() const {
    if (_useFirstRow) {
        Table* table = MetaConstraint();
        return table != nullptr && table->Count() > 0 ? table->Rows().front() : nullptr;
    }
    if (_entityId.IsEmpty()) return nullptr;
    Database* db = Database::Current();
    Table* table = db ? db->FindTable(_tableId) : nullptr;
    return table ? table->FindById(_entityId) : nullptr;
}

void RowBinder::SetEntity(Row* row) {
    if (_useFirstRow) return;
    // Read before the ids change, since Entity resolves from them.
    Row* previous = Entity();
    _entityId = row ? row->Id() : RowId{};
    _tableId = row ? row->OwnerTable()->Id() : RowId{};
    EntityChanged();
    OnEntityChanged.Invoke(previous, row);
}

}  // namespace tabledb
