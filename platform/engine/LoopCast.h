// ComponentCast for the frame loop's own hot walks (the physics contacts, the lifecycle, the
// canvases): the same answers, with the kept offsets in one plain table per type, as the loop
// runs on one thread. Any other caller uses ComponentCast.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/engine/Component.h"

namespace engine {
namespace detail {

inline constexpr std::ptrdiff_t kLoopCastNotA = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr std::ptrdiff_t kLoopCastUnknown = std::numeric_limits<std::ptrdiff_t>::max();

// Offsets by type slot; kept to the end of the process, as exit handlers may still cast.
struct LoopCastTable {
    std::ptrdiff_t* offsets = nullptr;
    std::size_t size = 0;
};
template <typename T>
constinit inline LoopCastTable loopCastTable{};

// The first cast of a type (or of a component not yet on an object): the dynamic_cast, kept.
template <typename T>
[[gnu::noinline]] T* LoopCastSlow(Component* c) {
    T* t = dynamic_cast<T*>(c);
    const std::uint32_t slot = c->typeSlot();
    if (slot == 0) return t;
    LoopCastTable& table = loopCastTable<T>;
    if (slot >= table.size) {
        const std::size_t size = std::size_t(slot) + 16;
        auto* grown = new std::ptrdiff_t[size];
        std::fill(grown, grown + size, kLoopCastUnknown);
        std::copy(table.offsets, table.offsets + table.size, grown);
        delete[] table.offsets;
        table.offsets = grown;
        table.size = size;
    }
    table.offsets[slot] =
        t != nullptr ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kLoopCastNotA;
    return t;
}

}  // namespace detail

template <typename T>
inline T* LoopCast(Component* c) {
    if (c == nullptr) return nullptr;
    const detail::LoopCastTable& table = detail::loopCastTable<T>;
    const std::uint32_t slot = c->typeSlot();
    if (slot != 0 && slot < table.size) {
        const std::ptrdiff_t offset = table.offsets[slot];
        if (offset == detail::kLoopCastNotA) return nullptr;
        if (offset != detail::kLoopCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    return detail::LoopCastSlow<T>(c);
}

}  // namespace engine
