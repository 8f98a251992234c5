/*
 * Hands each new row to its table from the base constructor, before any derived row class is
 * constructed.
 */
#include "platform/tabledb/Row.h"

#include "platform/tabledb/Errors.h"
#include "platform/tabledb/Table.h"

namespace tabledb {

Row::Row(Table* table, const RowId& id) : _table(table), _id(id) {
    if (table == nullptr) throw NullReferenceException("A row needs a table: the table is not loaded");
    table->Adopt(this);
}

Row::~Row() = default;

}  // namespace tabledb
