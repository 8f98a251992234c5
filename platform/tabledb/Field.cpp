/*
 * Implements the field behaviour that does not depend on the stored type, and the reverse index
 * from a target row id to the rows that point at it. Relation and view fields write through
 * SetRelated or SetValueRaw; both update the index through Reindex before the stored value
 * changes, but only SetRelated raises a change event. Reading a relation resolves the stored id
 * through the owner database on each call.
 */
#include "platform/tabledb/Field.h"

#include <algorithm>

#include "platform/tabledb/Database.h"
#include "platform/tabledb/Table.h"

namespace tabledb {

Field::Field(Table* table, const RowId& id, std::string_view name, FieldKind kind)
    : _table(table), _id(id), _name(name), _kind(kind) {}

Field::~Field() = default;

Database* Field::OwnerDatabase() const { return _table ? _table->OwnerDatabase() : nullptr; }

Value Field::GetValue(const Row&) const { return {}; }

// Default for fields without storage in the row: GetValue gives a default Value, while writing
// throws.
void Field::SetValueRaw(Row&, const Value&) {
    throw std::invalid_argument("Field " + _name + " holds no value in the row");
}

bool Field::NotificationsEnabled() const {
    Database* db = OwnerDatabase();
    return db != nullptr && db->Events().Enabled();
}

void Field::RaiseChanged(Row& row, const Value& oldValue, const Value& newValue) {
    Database* db = OwnerDatabase();
    // Without a database there is no event hub, so a field of a detached table changes silently.
    if (db == nullptr || !db->Events().Enabled()) return;
    db->Events().ValueChanged.Invoke(ValueChange{&row, this, oldValue, newValue});
}

void Field::ThrowWrongValue(const Value&) const {
    throw std::invalid_argument("Wrong value type for field " + _name + " (" + std::string(KindName(_kind)) + ")");
}

void Field::ThrowWrongRow(const Row& row) const {
    const std::string table = _table ? _table->Name() : std::string("?");
    throw InvalidCastException("Row " + row.Id().ToString() + " is not a row of " + table + " (field " + _name + ")");
}

void EnumFieldBase::SetValueRaw(Row& row, const Value& value) {
    if (const auto* v = std::get_if<std::int32_t>(&value)) SetRawStoredValueOf(row, *v);
    else ThrowWrongValue(value);
}

// Reverse index.

void InboundIndex::Add(Row& row, const RowId& target) {
    if (target.IsEmpty()) return;
    auto& list = _rows[target];
    // Keeps each list in RowIndex order: adding index 7 to 2, 5, 9 gives 2, 5, 7, 9. The binary
    // search relies on the list being sorted already.
    const auto at = std::upper_bound(list.begin(), list.end(), row.RowIndex(),
                                     [](int index, const Row* r) { return index < r->RowIndex(); });
    list.insert(at, &row);
}

void InboundIndex::Remove(Row& row, const RowId& target) {
    if (target.IsEmpty()) return;
    const auto it = _rows.find(target);
    if (it == _rows.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &row), list.end());
    // Dropping the emptied list makes Find return null for a target without inbound rows, and ends
    // the life of any pointer Find gave out for it.
    if (list.empty()) _rows.erase(it);
}

// Needed after row indices change, since Add assumes sorted lists.
void InboundIndex::Resort() {
    for (auto& [target, list] : _rows)
        std::sort(list.begin(), list.end(), [](const Row* a, const Row* b) { return a->RowIndex() < b->RowIndex(); });
}

const std::vector<Row*>* InboundIndex::Find(const RowId& target) const {
    const auto it = _rows.find(target);
    return it == _rows.end() ? nullptr : &it->second;
}

// Single relations.

Row* RelationFieldBase::ResolveRow(const RowId& id) const {
    // An empty id, a missing database, an unknown table and an unknown row all resolve to null,
    // without an error.
    if (id.IsEmpty()) return nullptr;
    Database* db = OwnerDatabase();
    Table* target = db ? db->FindTable(_targetTableId) : nullptr;
    return target ? target->FindById(id) : nullptr;
}

void RelationFieldBase::Reindex(Row& row, const RowId& oldId, const RowId& newId) {
    // A row with a negative index is not entered in the index; its id is only stored.
    if (oldId == newId || row.RowIndex() < 0) return;
    _inbound.Remove(row, oldId);
    _inbound.Add(row, newId);
}

void RelationFieldBase::SetRelated(Row& row, RowId& member, const Row* value) {
    const RowId newId = value ? value->Id() : RowId{};
    if (member == newId) return;
    // A copy, because the event needs the old id after member is overwritten.
    const RowId oldId = member;
    Reindex(row, oldId, newId);
    member = newId;
    RaiseChanged(row, Value{oldId}, Value{newId});
}

void RelationFieldBase::SetValueRaw(Row& row, const Value& value) {
    const auto* id = std::get_if<RowId>(&value);
    if (id == nullptr) ThrowWrongValue(value);
    // Must come before the store: the old id is read from the row, and afterwards its index entry
    // could no longer be found.
    Reindex(row, GetRawStoredValueOf(row), *id);
    SetRawStoredValueOf(row, *id);
}

// Calls Remove directly, since Reindex would skip a row whose index is negative.
void RelationFieldBase::OnRowRemoved(Row& row, int) { _inbound.Remove(row, GetRawStoredValueOf(row)); }

// View relations.

Row* ViewFieldBase::ResolveRow(const RowRef& ref) const {
    if (ref.row.IsEmpty()) return nullptr;
    Database* db = OwnerDatabase();
    Table* target = db ? db->FindTable(ref.table) : nullptr;
    return target ? target->FindById(ref.row) : nullptr;
}

void ViewFieldBase::Reindex(Row& row, const RowRef& oldRef, const RowRef& newRef) {
    // The index is keyed by row id alone, so a change of only the table part needs no update here.
    if (oldRef.row == newRef.row || row.RowIndex() < 0) return;
    _inbound.Remove(row, oldRef.row);
    _inbound.Add(row, newRef.row);
}

void ViewFieldBase::SetRelated(Row& row, RowRef& member, const Row* value) {
    RowRef newRef;
    if (value != nullptr) newRef = RowRef{value->OwnerTable()->Id(), value->Id()};
    // Compares table and row, so a reference that differs only in its table is still stored and
    // reported.
    if (member == newRef) return;
    const RowRef oldRef = member;
    Reindex(row, oldRef, newRef);
    member = newRef;
    RaiseChanged(row, Value{oldRef}, Value{newRef});
}

void ViewFieldBase::SetValueRaw(Row& row, const Value& value) {
    const auto* ref = std::get_if<RowRef>(&value);
    if (ref == nullptr) ThrowWrongValue(value);
    Reindex(row, GetRawStoredValueOf(row), *ref);
    SetRawStoredValueOf(row, *ref);
}

void ViewFieldBase::OnRowRemoved(Row& row, int) { _inbound.Remove(row, GetRawStoredValueOf(row).row); }

}  // namespace tabledb
