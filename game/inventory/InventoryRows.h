// Queries over an inventory table's rows (the permanent or the temporary one); a table the
// database does not have counts as empty.
#pragma once

namespace Vexa::Game::Managers {

// The rows that hold a weapon.
template <class Row>
int FilledCount() {
    if (Row::MetaDefault() == nullptr) return 0;
    int filled = 0;
    for (int i = 0; i < Row::CountEntities(); ++i)
        if (Row::GetEntity(i)->Weapon() != nullptr) ++filled;
    return filled;
}

}  // namespace Vexa::Game::Managers
