// A named slot for one function that another layer fills in, so a lower layer can ask without
// including it. Made on first use, so it may be filled while the game starts up; empty until then.
#pragma once
#include <functional>

// Marks a file-scope initializer that fills a slot (or installs anything) when its file is linked:
//   VEXA_LINKED_HOOK const bool kHook = (Slot() = ..., true);
// The static builds compile a file holding one on its own, so a file nothing names stays out of
// the program as it ships; the batch check finds the marker's section in no batch.
#define VEXA_LINKED_HOOK [[maybe_unused]] [[gnu::used, gnu::section(".vexa_linked_hook")]]

namespace engine {

template <auto name, typename Signature>
std::function<Signature>& HookSlot() {
    static std::function<Signature> hook;
    return hook;
}

}  // namespace engine
