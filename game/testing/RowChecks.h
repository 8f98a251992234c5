// Content checks over every row of a table: the table must hold rows first, so an empty or
// unloaded table fails instead of passing every check.
#pragma once
#include <gtest/gtest.h>

#include <typeinfo>

namespace Vexa::Data::Testing {

template <class Row, class Check>
void ForEveryRow(Check&& check) {
    const int count = Row::CountEntities();
    ASSERT_GT(count, 0) << "the table behind " << typeid(Row).name() << " holds no rows";
    Row::ForEachEntity(check);
}

}  // namespace Vexa::Data::Testing
