/*
 * Resolves field values that are kept outside the row objects. Nested lists are read from the
 * reverse index of the child table's owner relation, and computed values come from calling a
 * calculator looked up by name. Assets and scene objects sit in vectors addressed by row index.
 * These grow when a slot is set and close up in OnRowRemoved, so each removal must be reported
 * there for slots and rows to stay matched.
 */
#include "platform/tabledb/Fields.h"

#include <array>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/tabledb/Calculators.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Table.h"

namespace tabledb {

// Nested lists.

const std::vector<Row*>* NestedListField::ChildRows(const Row& owner) const {
    Database* db = OwnerDatabase();
    // The kind checks stand in for dynamic_casts: the game reads nested lists every frame.
    Table* table = db ? db->FindTable(_childTableId) : nullptr;
    auto* child = table != nullptr && table->IsNested() ? static_cast<NestedTable*>(table) : nullptr;
    RelationFieldBase* ownerField = child ? child->OwnerField() : nullptr;
    return ownerField != nullptr ? ownerField->RowsPointingAt(owner.Id()) : nullptr;
}

// Clearing first leaves `result` empty for an owner without rows. The pointers are copied, so the
// caller can walk the list while the reverse index changes.
void NestedListField::FillChildren(const Row& owner, std::vector<Row*>& result) const {
    result.clear();
    if (const auto* rows = ChildRows(owner)) result.assign(rows->begin(), rows->end());
}

std::vector<Row*> NestedListField::Children(const Row& owner) const {
    std::vector<Row*> result;
    FillChildren(owner, result);
    return result;
}

// Computed fields.

std::any ComputedField::Compute(const Row& row) const {
    // Read every frame: the lookup by name is kept until the registry changes.
    if (_foundStamp != Calculators::Stamp()) {
        // A null result is kept under the stamp too, so an unregistered name is not searched for
        // again until the registry changes.
        _found = Calculators::Find(_calculator);
        _foundStamp = Calculators::Stamp();
    }
    const Calculator* calculator = _found;
    if (calculator == nullptr || !*calculator) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            engine::Debug::LogError("Calculator \"" + _calculator + "\" of computed field " + Name() +
                                    " is not registered; the field reads as empty");
        }
        return {};
    }
    return (*calculator)(CalcContext{&row, this});
}

namespace {

// any_cast matches only the exact stored type, so the numeric types are tried in turn. Casting to
// int drops the fraction: a float 2.9 reads as 2, and true reads as 1.
template <typename T>
T NumberFrom(const std::any& value) {
    if (const auto* v = std::any_cast<std::int32_t>(&value)) return static_cast<T>(*v);
    if (const auto* v = std::any_cast<float>(&value)) return static_cast<T>(*v);
    if (const auto* v = std::any_cast<double>(&value)) return static_cast<T>(*v);
    if (const auto* v = std::any_cast<std::int64_t>(&value)) return static_cast<T>(*v);
    if (const auto* v = std::any_cast<bool>(&value)) return static_cast<T>(*v);
    return T{};
}

}  // namespace

std::int32_t ComputedField::ComputeInt(const Row& row) const { return NumberFrom<std::int32_t>(Compute(row)); }
float ComputedField::ComputeFloat(const Row& row) const { return NumberFrom<float>(Compute(row)); }
// Only a stored bool counts here: an int 1 reads as false, while the numeric reads do accept a
// bool.
bool ComputedField::ComputeBool(const Row& row) const {
    const std::any value = Compute(row);
    if (const auto* v = std::any_cast<bool>(&value)) return *v;
    return false;
}

// Engine assets.

namespace {

// Indexed by the number of the AssetKind, which must stay below 4. The local static is built on
// first use, so SetLoader does not depend on static initialisation order.
std::array<AssetField::Loader, 4>& Loaders() {
    static std::array<AssetField::Loader, 4> loaders = {
        [](std::string_view path) -> void* { return engine::Resources::Load<engine::GameObject>(path); }, nullptr,
        nullptr, nullptr};
    return loaders;
}

// Path returns a reference, so its out-of-range answer needs a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

void AssetField::SetLoader(AssetKind asset, Loader loader) { Loaders()[static_cast<int>(asset)] = std::move(loader); }

void* AssetField::Get(int rowIndex) const {
    if (rowIndex < 0 || rowIndex >= static_cast<int>(_slots.size())) return nullptr;
    const Slot& slot = _slots[rowIndex];
    if (!slot.resolved && !slot.path.empty()) {
        const auto& loader = Loaders()[static_cast<int>(_asset)];
        slot.asset = loader ? loader(slot.path) : nullptr;
        // A miss stays unresolved, so an asset registered later is still found.
        slot.resolved = slot.asset != nullptr;
    }
    return slot.asset;
}

const std::string& AssetField::Path(int rowIndex) const {
    if (rowIndex < 0 || rowIndex >= static_cast<int>(_slots.size())) return EmptyText();
    return _slots[rowIndex].path;
}

void AssetField::SetPath(int rowIndex, std::string path) {
    if (rowIndex < 0) return;
    // Setting row 5 in an empty vector makes six slots; 0 to 4 get empty paths and read as null.
    if (rowIndex >= static_cast<int>(_slots.size())) _slots.resize(rowIndex + 1);
    // A fresh slot also drops the old asset and its resolved flag, so the next Get loads from the
    // new path.
    _slots[rowIndex] = Slot{std::move(path)};
}

// With slots 0 to 3, removing 1 moves 2 and 3 down to 1 and 2. An index past the end has no slot
// to drop.
void AssetField::OnRowRemoved(Row&, int index) {
    if (index >= 0 && index < static_cast<int>(_slots.size())) _slots.erase(_slots.begin() + index);
}

// Scene object references.

SceneRefField::~SceneRefField() = default;

engine::GameObject* SceneRefField::Get(int rowIndex) const {
    if (rowIndex < 0 || rowIndex >= static_cast<int>(_objects.size())) return nullptr;
    return _objects[rowIndex].get();
}

void SceneRefField::Set(int rowIndex, engine::GameObject* object) {
    if (rowIndex < 0) return;
    if (rowIndex >= static_cast<int>(_objects.size())) _objects.resize(rowIndex + 1);
    _objects[rowIndex] = engine::Ref<engine::GameObject>(object);
}

void SceneRefField::OnRowRemoved(Row&, int index) {
    if (index >= 0 && index < static_cast<int>(_objects.size())) _objects.erase(_objects.begin() + index);
}

}  // namespace tabledb
