/*
 * Turns stored ids into rows and fields through the current database. Nothing is cached: each call
 * searches again, and an absent database or unknown table gives null.
 */
#include "platform/tabledb/References.h"

#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"

namespace tabledb {

namespace {

Row* FindRow(const RowId& tableId, const RowId& rowId) {
    if (rowId.IsEmpty()) return nullptr;
    Database* db = Database::Current();
    Table* table = db ? db->FindTable(tableId) : nullptr;
    return table ? table->FindById(rowId) : nullptr;
}

}  // namespace

Row* RowReferenceBase::EntityRow() const { return FindRow(TargetMetaId(), _entityId); }

std::vector<Row*> RowListReferenceBase::EntityRows() const {
    std::vector<Row*> rows;
    const RowId table = TargetMetaId();
    // Skipped ids close the gap, so positions in the result need not match those in the id list.
    for (const RowId& id : _entityIds)
        if (Row* row = FindRow(table, id)) rows.push_back(row);
    return rows;
}

Field* FieldReference::Field() const {
    Database* db = Database::Current();
    Table* table = db ? db->FindTable(MetaIdConstraint()) : nullptr;
    return table ? table->FindField(_fieldId) : nullptr;
}

// The table comes from the stored reference, since a view can span several tables.
Row* ViewReferenceBase::EntityRow() const { return FindRow(_ref.table, _ref.row); }

}  // namespace tabledb
