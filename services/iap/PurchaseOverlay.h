// The purchase overlay ("Purchasing...", then the success or fail message) as the store's
// managers show it. The overlay screen fills the slot beside its own code; an empty slot, or one
// that returns false, means there is no overlay.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/HookSlot.h"

namespace Vexa::Core::Managers::PurchaseOverlay {

enum class Step {
    Present,  // nothing: only whether the overlay is there
    ShowLoading,
    HideLoading,  // the loading message and the overlay screen with it
    ShowSuccess,
    HideSuccess,
    ShowFail,  // with the message
    HideFail,
};

enum class Name { Overlay };

inline auto& Overlay() { return engine::HookSlot<Name::Overlay, bool(Step, const std::string& message)>(); }

// Runs a step on the overlay; false, doing nothing, without it.
inline bool Run(Step step, const std::string& message = {}) {
    const auto& overlay = Overlay();
    return overlay && overlay(step, message);
}
inline bool Present() { return Run(Step::Present); }

}  // namespace Vexa::Core::Managers::PurchaseOverlay
