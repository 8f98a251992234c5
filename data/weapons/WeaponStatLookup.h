// A weapon's base value of one stat kind: the first of its WeaponStats rows whose Stat is the
// kind (row equality); 0 when none matches. Rows without a kind match nothing.
#pragma once
#include <vector>

namespace Vexa::Data {

template <class StatRow, class Kind>
float FirstStatValue(const std::vector<StatRow*>& rows, const Kind* kind) {
    if (kind == nullptr) return 0.0f;
    for (const StatRow* row : rows) {
        const auto* stat = row->Stat();
        if (stat != nullptr && kind->Equals(stat)) return row->Value();
    }
    return 0.0f;
}

}  // namespace Vexa::Data

class DB_StatParameters;
class DB_Weapons;

namespace Vexa::Data {

// The weapon's base value of `kind` from its WeaponStats rows; 0 without a weapon or kind.
float WeaponStatValue(const DB_Weapons* weapon, const DB_StatParameters* kind);

}  // namespace Vexa::Data
