// A component cast that is cheap to repeat. Whether a component is a T, and where its T part
// starts, depend on the component's own type alone, so the dynamic_cast runs once a type (and a
// thread) and later casts read the kept offset: a dynamic_cast that fails compares type names as
// strings, and the type queries of a frame add up to more than the frame's own work.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace engine {

template <typename T>
T* ComponentCast(Component* c) {
    if (c == nullptr) return nullptr;
    constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
    // The engine's exit handlers still cast after the thread's own objects are gone: from then on
    // every cast is a dynamic_cast.
    // A few recent types sit in slots picked by the type's address, before the map.
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    struct Offsets {
        std::unordered_map<const std::type_info*, std::ptrdiff_t> kept;
        std::array<Slot, 16> recent{};
        bool alive = true;
        ~Offsets() { alive = false; }
    };
    thread_local Offsets offsets;
    if (!offsets.alive) return dynamic_cast<T*>(c);
    const std::type_info* type = &typeid(*c);
    Slot& slot = offsets.recent[(reinterpret_cast<std::uintptr_t>(type) >> 3) % offsets.recent.size()];
    if (slot.type != type) {
        auto kept = offsets.kept.find(type);
        if (kept == offsets.kept.end()) {
            T* t = dynamic_cast<T*>(c);
            const std::ptrdiff_t offset =
                t != nullptr ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
            kept = offsets.kept.emplace(type, offset).first;
        }
        slot = {type, kept->second};
    }
    if (slot.offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
}

template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<std::remove_const_t<T>>(const_cast<Component*>(c));
}

}  // namespace engine
