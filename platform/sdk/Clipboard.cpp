/*
 * Keeps one process-wide string that SetText replaces whole and Text returns by reference, with a
 * reset hook that empties it.
 */
#include "platform/sdk/Clipboard.h"

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"

namespace sdk {
namespace {

std::string& Buffer() {
    static std::string& text = engine::ProcessState::Make<std::string>();
    // Static, so repeated calls add the hook once.
    static const bool hooked = [] {
        engine::App::AddResetHook([] { Buffer().clear(); });
        return true;
    }();
    (void)hooked;
    return text;
}

}  // namespace

void Clipboard::SetText(std::string text) { Buffer() = std::move(text); }
const std::string& Clipboard::Text() { return Buffer(); }

}  // namespace sdk
