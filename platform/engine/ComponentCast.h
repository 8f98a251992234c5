// A component cast that is cheap to repeat. Whether a component is a T, and where its T part
// starts, depend on the component's own type alone, so the dynamic_cast runs once a type (and a
// thread) and later casts read the kept offset, found by the component's type slot: a
// dynamic_cast that fails compares type names as strings, and the type queries of a frame add up
// to more than the frame's own work.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

template <typename T>
T* ComponentCast(Component* c) {
    if (c == nullptr) return nullptr;
    constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
    constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::max();
    // The offsets by the component's type slot: an index, no hash on the way. The engine's exit
    // handlers still cast after the thread's own objects are gone: from then on every cast is a
    // dynamic_cast, as is a cast of a component not yet on an object.
    struct Offsets {
        std::vector<std::ptrdiff_t> bySlot;
        bool alive = true;
        ~Offsets() { alive = false; }
    };
    thread_local Offsets offsets;
    const std::uint32_t slot = c->typeSlot();
    if (!offsets.alive || slot == 0) return dynamic_cast<T*>(c);
    if (slot >= offsets.bySlot.size()) offsets.bySlot.resize(std::size_t(slot) + 16, kUnknown);
    std::ptrdiff_t& offset = offsets.bySlot[slot];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t != nullptr ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
    }
    if (offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<std::remove_const_t<T>>(const_cast<Component*>(c));
}

}  // namespace engine
