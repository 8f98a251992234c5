/*
 * Keeps the tables of a database reachable by id and in registration order, and tracks which
 * database is current. AddTable enters a table in the id map, the ordered list and the owning
 * list; UnloadTable takes it out of the first two only. A shared counter goes up whenever the
 * current database or the set of registered tables changes, so a cached lookup can be checked
 * against it.
 */
#include "platform/tabledb/Database.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/tabledb/Field.h"

namespace tabledb {

namespace {
Database* g_current = nullptr;
std::uint64_t g_indexChanges = 0;
}  // namespace

Database::Database() = default;

Database::~Database() {
    // Tables already taken out by UnloadTable are not in _tables, so they are not unloaded twice.
    // The callbacks run before _owned is destroyed, while the table objects still exist.
    for (Table* table : _tables) table->Unload();
    if (g_current == this) g_current = nullptr;
    ++g_indexChanges;
}

Database* Database::Current() { return g_current; }

std::uint64_t Database::IndexChanges() { return g_indexChanges; }
void Database::NoteIndexChange() { ++g_indexChanges; }

void Database::NoteContentLoaded(std::vector<std::string> problems) {
    _contentLoaded = true;
    _contentProblems.insert(_contentProblems.end(), problems.begin(), problems.end());
}
void Database::SetCurrent(Database* database) {
    g_current = database;
    ++g_indexChanges;
}

Table* Database::AddTable(std::unique_ptr<Table> table) {
    Table* raw = table.get();
    // Checked before anything is stored, so a duplicate id leaves the database unchanged.
    if (_byId.count(raw->Id()) != 0)
        throw std::invalid_argument("The database already has a table with the id " + raw->Id().ToString() + " (" +
                                    raw->Name() + ")");
    _byId.emplace(raw->Id(), raw);
    ++g_indexChanges;
    _tables.push_back(raw);
    _owned.push_back(std::move(table));
    return raw;
}

Table* Database::FindTable(const RowId& id) const {
    const auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

Table* Database::GetTable(const RowId& id, std::function<void()> onUnload) {
    Table* table = FindTable(id);
    if (table == nullptr) {
        engine::Debug::LogError("The database has no table with the id " + id.ToString());
        return nullptr;
    }
    if (onUnload) table->AddUnloadCallback(std::move(onUnload));
    return table;
}

Table* Database::FindTableByName(std::string_view name) const {
    for (Table* table : _tables)
        if (table->Name() == name) return table;
    return nullptr;
}

bool Database::UnloadTable(const RowId& id) {
    Table* table = FindTable(id);
    if (table == nullptr) return false;
    // The table leaves the lookups before Unload runs, so an unload callback that looks it up by
    // id gets null. _owned still holds the object, so pointers to it stay valid.
    _byId.erase(id);
    ++g_indexChanges;
    std::erase(_tables, table);
    table->Unload();
    return true;
}

void Database::RunCodeGenInitializer() {
    if (!_initializer) {
        engine::Debug::LogWarning("Database: no table class initializer is set; table classes look up lazily");
        return;
    }
    try {
        _initializer();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Error in InitializeCodeGenRuntime: ") + e.what());
    }
}

DatabaseStats Database::Stats() const {
    DatabaseStats stats;
    for (const Table* table : _tables) {
        ++stats.tables;
        if (table->IsNested()) ++stats.nestedTables;
        stats.rows += table->Count();
        for (const Field* field : table->Fields()) {
            ++stats.fields;
            ++stats.fieldsByKind[static_cast<int>(field->Kind())];
            // A computed field counts in fields and fieldsByKind as well as here.
            if (field->Kind() == FieldKind::Computed) ++stats.computedFields;
        }
    }
    return stats;
}

}  // namespace tabledb
