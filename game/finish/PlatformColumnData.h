// The saved record of one level-end platform and its column slots, and its JSON text form.
// The text is part of the save file, so it is written byte-for-byte the same way every time and
// read back from any bytes without harm: a refused text leaves the caller's record untouched.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vexa::Game::Components::LevelEnd {

// One column slot of a platform.
struct ColumnSpawnData {
    ColumnSpawnData() = default;
    ColumnSpawnData(std::int32_t _prefabIndex, bool _isSpawned, bool _isGemReward, float _currentHealth)
        : prefabIndex(_prefabIndex), isSpawned(_isSpawned), isGemReward(_isGemReward), currentHealth(_currentHealth) {}

    std::int32_t prefabIndex = 0;
    bool isSpawned = false;
    bool isGemReward = false;
    float currentHealth = 0.f;

    bool operator==(const ColumnSpawnData&) const = default;
};

// Spawn-point index to slot, in the order the entries were first added. A JSON null entry reads
// as an empty optional.
class ColumnMap {
public:
    using Entry = std::pair<std::int32_t, std::optional<ColumnSpawnData>>;

    // The entry of a key, or null when the key is absent or its entry is a JSON null.
    ColumnSpawnData* Find(std::int32_t key);
    const ColumnSpawnData* Find(std::int32_t key) const;
    bool Contains(std::int32_t key) const;
    // Replaces the entry of an existing key in place, or appends a new key at the end.
    void Set(std::int32_t key, std::optional<ColumnSpawnData> value);

    const std::vector<Entry>& Entries() const { return entries; }
    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    bool operator==(const ColumnMap&) const = default;

private:
    std::vector<Entry> entries;
};

// One platform.
struct PlatformColumnData {
    // Absent when the saved text had no "columns" member (or it was null).
    std::optional<ColumnMap> columns = ColumnMap{};
    bool isPlatformDestroyed = false;

    bool operator==(const PlatformColumnData&) const = default;

    // Compact text: {"columns":{"0":{"prefabIndex":..,"isSpawned":..,"isGemReward":..,
    // "currentHealth":..}},"isPlatformDestroyed":..}.
    std::string ToJson() const;

    // The single entry point for reading a record. Accepts exactly the JSON this record can
    // mean (members may be missing and take their defaults); anything else returns false and
    // leaves `out` as it was. A JSON null text reads as success with `isNull` set.
    static bool TryParse(std::string_view text, PlatformColumnData& out, bool* isNull = nullptr);
};

// Writes a health value so that it reads back to the same float, with ".0" added to integral
// values (250 -> "250.0"); values that JSON cannot hold are written as 0.0.
std::string FormatHealth(float value);

}  // namespace Vexa::Game::Components::LevelEnd
