// The one database of every table: table objects by id in registration (index) order, the
// change-event hub, and the hook to the generated initializer run after each content load.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/tabledb/Table.h"
#include "platform/tabledb/Value.h"

namespace tabledb {

class Field;
class Row;

struct ValueChange {
    Row* row;
    Field* field;
    const Value& oldValue;
    const Value& newValue;
};

// Value-changed, row-added and row-removed notifications; all of them can be switched off.
class ChangeEvents {
public:
    engine::Event<const ValueChange&> ValueChanged;
    engine::Event<Row*> RowAdded;
    engine::Event<Row*> RowRemoved;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

private:
    bool _enabled = true;
};

// Switches notifications off for a scope and restores the previous state.
class NotificationsOff {
public:
    explicit NotificationsOff(ChangeEvents& events) : _events(events), _was(events.Enabled()) {
        events.SetEnabled(false);
    }
    ~NotificationsOff() { _events.SetEnabled(_was); }
    NotificationsOff(const NotificationsOff&) = delete;
    NotificationsOff& operator=(const NotificationsOff&) = delete;

private:
    ChangeEvents& _events;
    bool _was;
};

struct DatabaseStats {
    int tables = 0;
    int nestedTables = 0;
    int fields = 0;
    int fieldsByKind[FieldKindCount] = {};
    int computedFields = 0;
    int rows = 0;
};

class Database {
public:
    Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // Unloads every table (their unload callbacks run) and frees the rows.
    ~Database();

    // The database the generated classes use; none until one is set.
    static Database* Current();
    static void SetCurrent(Database* database);
    // Counts every change of which database is current and of which rows its tables hold by id:
    // while it stands, a row found by id is still the one found.
    static std::uint64_t IndexChanges();

    // Registration; a second table with the same id fails with std::invalid_argument.
    Table* AddTable(std::unique_ptr<Table> table);
    const std::vector<Table*>& Tables() const { return _tables; }

    // The table with that id, or none (logged as an error, nothing kept); `onUnload` runs once
    // when the table object is unloaded.
    Table* GetTable(const RowId& id, std::function<void()> onUnload = {});
    Table* FindTable(const RowId& id) const;
    Table* FindTableByName(std::string_view name) const;
    // Runs the table's unload callbacks and takes it out of the lookups (its rows stay alive).
    bool UnloadTable(const RowId& id);

    ChangeEvents& Events() { return _events; }

    // The generated initializer, run by RunCodeGenInitializer after each content load.
    void SetCodeGenInitializer(std::function<void()> initializer) { _initializer = std::move(initializer); }
    // Logs a warning when no initializer is set; a failure in it is logged, not thrown.
    void RunCodeGenInitializer();

    DatabaseStats Stats() const;

    // What the content loader found wrong in a content folder, one line per problem;
    // ContentLoaded() once a content folder has been loaded (a database built in code, or
    // given content texts, has no shipped content to check).
    bool ContentLoaded() const { return _contentLoaded; }
    const std::vector<std::string>& ContentProblems() const { return _contentProblems; }
    void NoteContentLoaded(std::vector<std::string> problems);

private:
    friend class Table;
    static void NoteIndexChange();
    bool _contentLoaded = false;
    std::vector<std::string> _contentProblems;
    std::vector<Table*> _tables;
    std::unordered_map<RowId, Table*> _byId;
    std::vector<std::unique_ptr<Table>> _owned;  // unloaded tables too
    ChangeEvents _events;
    std::function<void()> _initializer;
};

}  // namespace tabledb
