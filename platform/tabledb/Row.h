// The base of every generated row class: the row id, its position in its table and the table.
// Rows are owned by their table and never freed while the database lives.
#pragma once
#include <string>

#include "platform/tabledb/RowId.h"

namespace tabledb {

class Table;

class Row {
public:
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    virtual ~Row();

    const RowId& Id() const { return _id; }
    // 0-based position in the table; -1 once the row has been deleted.
    int RowIndex() const { return _index; }
    Table* OwnerTable() const { return _table; }
    // The value of the row's `name` field.
    virtual const std::string& RowName() const = 0;

    // Row equality: the other row exists and carries the same id.
    bool Equals(const Row* other) const { return other != nullptr && other->_id == _id; }
    // False for rows that came with the content.
    bool CreatedAtRunTime() const { return !_fromContent; }

protected:
    // Appends the row to `table`, which takes ownership (rows are built with new).
    Row(Table* table, const RowId& id);

private:
    friend class Table;
    Table* _table;
    RowId _id;
    int _index = -1;
    bool _fromContent = false;
};

}  // namespace tabledb
