// Table objects: the ordered rows of one table, their ids and names, and its field objects.
// The generated MetaClass_<Table> derives from Table or, for a nested table, NestedTable.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/tabledb/RowId.h"

namespace tabledb {

class Database;
class Field;
class RelationFieldBase;
class Row;
class Table;

// Builds the row objects of one table (the generated Factory); the row's constructor appends it.
class RowFactory {
public:
    virtual ~RowFactory() = default;
    virtual Row* NewEntity(Table* table) = 0;
    virtual Row* NewEntity(Table* table, const RowId& id) = 0;
};

class Table {
public:
    Table(Database* database, const RowId& id, std::string_view name);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    virtual ~Table();

    Database* OwnerDatabase() const { return _database; }
    const RowId& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    virtual bool IsNested() const { return false; }

    // Schema, set once when the table is registered.
    Field* AddField(std::unique_ptr<Field> field);
    const std::vector<Field*>& Fields() const { return _fieldOrder; }
    // The field with that id, or none (logged as an error, nothing kept). `onUnload` runs once
    // when this table object is unloaded.
    Field* GetField(const RowId& fieldId, std::function<void()> onUnload = {});
    Field* FindField(const RowId& fieldId) const;
    Field* FindFieldByName(std::string_view name) const;
    Field* NameField() const { return _nameField; }
    void SetFactory(std::unique_ptr<RowFactory> factory) { _factory = std::move(factory); }
    RowFactory* Factory() const { return _factory.get(); }
    // Named rows of the schema with the ids it states (empty when derived).
    void AddNamedRow(std::string_view name, const RowId& id) { _namedRows.emplace_back(name, id); }
    const std::vector<std::pair<std::string, RowId>>& NamedRows() const { return _namedRows; }
    bool ReadOnly() const { return _readOnly; }
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }

    // Rows.
    int Count() const { return static_cast<int>(_rows.size()); }
    const std::vector<Row*>& Rows() const { return _rows; }
    // The rows made while the game runs (not marked content rows).
    int RunTimeRowCount() const { return Count() - _contentRows; }
    // Fails with IndexOutOfRangeException outside 0 .. Count() - 1.
    Row* GetByIndex(int index) const;
    Row* FindById(const RowId& id) const;
    // The first row in table order with exactly that name; none for the empty name.
    Row* FindByName(std::string_view name) const;

    // Creates a row through the factory (a fresh id when `id` is empty), makes it a child of
    // `owner` in a nested table, runs `callback` with notifications off (an exception it throws
    // is logged and the creation completes), then announces the row. Fails with
    // DuplicateRowIdException when the id is taken.
    Row* CreateRow(const RowId& id = {}, Row* owner = nullptr, const std::function<void(Row*)>& callback = {});
    // Removes the row from the table; the object stays alive until the database goes.
    bool DeleteRow(Row* row);
    // Marks a row as shipped content (the loader does), so the save leaves it out as a row.
    void MarkContentRow(Row* row);
    // Puts `rows` (rows of this table) in the given order within the places they hold now.
    void ReorderRows(const std::vector<Row*>& rows);

    // Runs once, when the database unloads this table object.
    void AddUnloadCallback(std::function<void()> callback);
    bool Unloaded() const { return _unloaded; }

private:
    friend class Row;
    friend class Database;
    void Adopt(Row* row);
    void Unload();

    Database* _database;
    RowId _id;
    std::string _name;
    std::vector<std::unique_ptr<Field>> _fields;
    std::vector<Field*> _fieldOrder;
    std::unordered_map<RowId, Field*> _fieldsById;
    Field* _nameField = nullptr;
    std::unique_ptr<RowFactory> _factory;
    std::vector<std::pair<std::string, RowId>> _namedRows;
    bool _readOnly = false;
    int _contentRows = 0;  // of _rows

    std::vector<std::unique_ptr<Row>> _owned;  // every row ever built here, deleted ones too
    std::vector<Row*> _rows;                   // table order
    std::unordered_map<RowId, Row*> _byId;

    std::vector<std::function<void()>> _unloadCallbacks;
    bool _unloaded = false;
};

// A table whose every row belongs to one owner row through its owner relation field.
class NestedTable : public Table {
public:
    using Table::Table;
    bool IsNested() const override { return true; }

    const RowId& OwnerTableId() const { return _ownerTableId; }
    const RowId& OwnerFieldId() const { return _ownerFieldId; }
    // The owner table's nested-list field that lists these rows.
    const RowId& OwnerListFieldId() const { return _ownerListFieldId; }
    void SetOwner(const RowId& ownerTableId, const RowId& ownerFieldId, const RowId& ownerListFieldId) {
        _ownerTableId = ownerTableId;
        _ownerFieldId = ownerFieldId;
        _ownerListFieldId = ownerListFieldId;
    }
    RelationFieldBase* OwnerField() const;

private:
    RowId _ownerTableId;
    RowId _ownerFieldId;
    RowId _ownerListFieldId;
};

}  // namespace tabledb
