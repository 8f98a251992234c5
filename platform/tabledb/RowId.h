// 128-bit ids of tables, fields, views and rows, and the row reference of a view relation.
// Pure value types with no dependencies, so the table generator shares them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tabledb {

struct RowId {
    std::uint64_t key1 = 0;
    std::uint64_t key2 = 0;

    constexpr RowId() = default;
    constexpr RowId(std::uint64_t k1, std::uint64_t k2) : key1(k1), key2(k2) {}

    constexpr bool IsEmpty() const { return key1 == 0 && key2 == 0; }
    friend constexpr bool operator==(const RowId&, const RowId&) = default;
    friend constexpr auto operator<=>(const RowId&, const RowId&) = default;

    // The one text form: 32 lower-case hex digits, key1 then key2.
    std::string ToString() const;

    // Accepts the text form in either case, the dashed 8-4-4-4-12 form (braces allowed), the
    // two halves as "0x<key1>, 0x<key2>" and as decimals "<key1>_<key2>" (older saves).
    // False, with `out` untouched, for anything else.
    static bool TryParse(std::string_view text, RowId& out);
    // As TryParse; throws std::invalid_argument naming the text.
    static RowId Parse(std::string_view text);

    // Stable id from a key text (tables, fields and content rows without a stated id).
    static RowId Derive(std::string_view key);
    // Fresh id for a row created at run time; never empty.
    static RowId NewRandom();
    // Makes NewRandom reproducible (tests, seeded runs).
    static void SeedRandom(std::uint64_t seed);
};

// The stored value of a view relation: which table, which row.
struct RowRef {
    RowId table;
    RowId row;
    constexpr bool IsEmpty() const { return row.IsEmpty(); }
    friend constexpr bool operator==(const RowRef&, const RowRef&) = default;
};

struct RowIdHash {
    std::size_t operator()(const RowId& id) const noexcept {
        return static_cast<std::size_t>(id.key1 ^ (id.key2 * 0x9e3779b97f4a7c15ull));
    }
};

}  // namespace tabledb

template <>
struct std::hash<tabledb::RowId> : tabledb::RowIdHash {};
