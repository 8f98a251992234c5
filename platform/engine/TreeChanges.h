// A count of the changes to the scene tree that a view of it kept between frames must notice:
// an object made active or inactive, made, moved in the hierarchy or destroyed, a component
// added, destroyed, enabled or disabled, a graphic made a raycast target or no longer one. Equal
// counts: none of these happened in between. A rename is not counted: names are given as objects
// are made.
#pragma once
#include <cstdint>

namespace engine {

namespace detail {
inline std::uint64_t treeChanges = 0;
}

inline std::uint64_t TreeChanges() { return detail::treeChanges; }
inline void NoteTreeChange() { ++detail::treeChanges; }

}  // namespace engine
