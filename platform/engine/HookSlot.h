// A named slot for one function that another layer fills in, so a lower layer can ask without
// including it. Made on first use, so it may be filled while the game starts up; empty until then.
#pragma once
#include <functional>

namespace engine {

template <auto name, typename Signature>
std::function<Signature>& HookSlot() {
    static std::function<Signature> hook;
    return hook;
}

}  // namespace engine
