/*
 * Keeps the rows of a table in step across the ordered list, the id map and the index stored in
 * each row, so a change to one has to reach the others. Creation goes through the factory, whose
 * row constructor enters the new row here; only then are the owner set, the callback run and the
 * row announced. Deletion takes a row out of the list and the map but leaves the object owned, so
 * pointers to it stay valid.
 */
#include "platform/tabledb/Table.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Errors.h"
#include "platform/tabledb/Field.h"
#include "platform/tabledb/Row.h"

namespace tabledb {

Table::Table(Database* database, const RowId& id, std::string_view name) : _database(database), _id(id), _name(name) {}

Table::~Table() = default;

Field* Table::AddField(std::unique_ptr<Field> field) {
    Field* raw = field.get();
    // Checked before any container changes, so a refused field leaves the table as it was and is
    // destroyed with the argument.
    if (_fieldsById.count(raw->Id()) != 0)
        throw std::invalid_argument("Table " + _name + " has two fields with the id " + raw->Id().ToString());
    _fieldsById.emplace(raw->Id(), raw);
    _fieldOrder.push_back(raw);
    if (raw->Kind() == FieldKind::Name && _nameField == nullptr) _nameField = raw;
    _fields.push_back(std::move(field));
    return raw;
}

Field* Table::FindField(const RowId& fieldId) const {
    const auto it = _fieldsById.find(fieldId);
    return it == _fieldsById.end() ? nullptr : it->second;
}

Field* Table::GetField(const RowId& fieldId, std::function<void()> onUnload) {
    Field* field = FindField(fieldId);
    if (field == nullptr) {
        engine::Debug::LogError("Table " + _name + " has no field with the id " + fieldId.ToString());
        return nullptr;
    }
    if (onUnload) AddUnloadCallback(std::move(onUnload));
    return field;
}

Field* Table::FindFieldByName(std::string_view name) const {
    for (Field* field : _fieldOrder)
        if (field->Name() == name) return field;
    return nullptr;
}

Row* Table::GetByIndex(int index) const {
    if (index < 0 || index >= Count())
        throw IndexOutOfRangeException("Row index " + std::to_string(index) + " is outside table " + _name + " of " +
                                       std::to_string(Count()) + " rows");
    return _rows[index];
}

Row* Table::FindById(const RowId& id) const {
    const auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

Row* Table::FindByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (Row* row : _rows)
        if (row->RowName() == name) return row;
    return nullptr;
}

void Table::Adopt(Row* row) {
    if (row->_id.IsEmpty()) row->_id = RowId::NewRandom();
    if (_byId.count(row->_id) != 0)
        throw DuplicateRowIdException("Table " + _name + " already has a row with the id " + row->_id.ToString());
    // Count() is read before the push: in a table of 3 rows the new row gets index 3.
    row->_index = Count();
    _rows.push_back(row);
    _byId.emplace(row->_id, row);
    Database::NoteIndexChange();
    _owned.emplace_back(row);
}

Row* Table::CreateRow(const RowId& id, Row* owner, const std::function<void(Row*)>& callback) {
    if (_factory == nullptr) throw NullReferenceException("Table " + _name + " has no row factory");
    if (!id.IsEmpty() && FindById(id) != nullptr)
        throw DuplicateRowIdException("Table " + _name + " already has a row with the id " + id.ToString());
    Row* row = id.IsEmpty() ? _factory->NewEntity(this) : _factory->NewEntity(this, id);
    if (owner != nullptr) {
        auto* nested = dynamic_cast<NestedTable*>(this);
        RelationFieldBase* ownerField = nested ? nested->OwnerField() : nullptr;
        if (ownerField == nullptr) throw InvalidCastException("Table " + _name + " is not nested: it takes no owner");
        ownerField->SetValueRaw(*row, Value{owner->Id()});
    }
    if (callback) {
        // The guard lives only in this block, so notifications are back before RowAdded below:
        // listeners hear of the finished row, not of each value the callback sets.
        NotificationsOff off(_database->Events());
        try {
            callback(row);
        } catch (const std::exception& e) {
            engine::Debug::LogError("Error in NewEntity callback of " + _name + ": " + e.what());
        }
    }
    if (_database->Events().Enabled()) _database->Events().RowAdded.Invoke(row);
    return row;
}

bool Table::DeleteRow(Row* row) {
    if (row == nullptr || row->_table != this || row->_index < 0) return false;
    const int index = row->_index;
    // Fields are told while the row still has its place and index.
    for (Field* field : _fieldOrder) field->OnRowRemoved(*row, index);
    _rows.erase(_rows.begin() + index);
    // Removing index 1 of 4 rows gives the old rows 2 and 3 the indexes 1 and 2.
    for (int i = index; i < Count(); ++i) _rows[i]->_index = i;
    _byId.erase(row->_id);
    Database::NoteIndexChange();
    // -1 marks a row outside the table, which makes a second DeleteRow return false.
    row->_index = -1;
    if (row->_fromContent) --_contentRows;
    if (_database->Events().Enabled()) _database->Events().RowRemoved.Invoke(row);
    return true;
}

void Table::MarkContentRow(Row* row) {
    if (row == nullptr || row->_table != this || row->_fromContent) return;
    row->_fromContent = true;
    if (row->_index >= 0) ++_contentRows;
}

// Sorts the places the given rows hold and deals them out in list order: rows at 4, 1 and 3 go to
// 1, 3 and 4, and rows not listed stay put. A deleted row or one of another table makes the counts
// differ, and then nothing changes.
void Table::ReorderRows(const std::vector<Row*>& rows) {
    std::vector<int> places;
    for (Row* row : rows)
        if (row->_table == this && row->_index >= 0) places.push_back(row->_index);
    if (places.size() != rows.size()) return;
    std::sort(places.begin(), places.end());
    bool moved = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        moved = moved || rows[i]->_index != places[i];
        _rows[places[i]] = rows[i];
        rows[i]->_index = places[i];
    }
    if (moved)
        for (Field* field : _fieldOrder) field->OnRowsMoved();
}

void Table::AddUnloadCallback(std::function<void()> callback) {
    if (callback) _unloadCallbacks.push_back(std::move(callback));
}

void Table::Unload() {
    if (_unloaded) return;
    _unloaded = true;
    // Moved out first, so a callback that registers another or calls Unload again does not disturb
    // the loop.
    auto callbacks = std::move(_unloadCallbacks);
    _unloadCallbacks.clear();
    for (auto& callback : callbacks) callback();
}

RelationFieldBase* NestedTable::OwnerField() const {
    Field* field = FindField(_ownerFieldId);
    // The kind is checked before the cast; CreateRow turns a null answer into
    // InvalidCastException.
    return field != nullptr && field->Kind() == FieldKind::Relation ? static_cast<RelationFieldBase*>(field) : nullptr;
}

}  // namespace tabledb
