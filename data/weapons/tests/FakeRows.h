// Plain rows made by a test, owned for as long as the list, handed out as the pointer list that
// the tables' nested lists give.
#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

namespace Vexa::Data::Testing {

template <class T>
struct FakeRows {
    std::vector<std::unique_ptr<T>> owned;
    std::vector<T*> rows;
    FakeRows(std::initializer_list<T> list) {
        for (const T& row : list) {
            owned.push_back(std::make_unique<T>(row));
            rows.push_back(owned.back().get());
        }
    }
};

}  // namespace Vexa::Data::Testing
