/*
 * Keeps one process-wide function that reports the banner's state, and ties a pair of callbacks to
 * the banner events on the event bus.
 */
#include "ui/framework/UIBannerHooks.h"

#include <exception>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "platform/engine/App.h"

namespace Vexa::UI::Core::Components {

using Vexa::Core::EventPayload;
using Vexa::Core::Managers::EventManager;

namespace {
std::function<UIBannerState()>& source() {
    // Created on first use, together with a reset hook that is registered once and empties the
    // source when the app resets.
    static std::function<UIBannerState()> value;
    static const bool resetRegistered = [] {
        engine::App::AddResetHook([] { value = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    return value;
}
}  // namespace

void UIBannerState::SetSource(std::function<UIBannerState()> next) { source() = std::move(next); }

UIBannerState UIBannerState::Current() { return source() ? source()() : UIBannerState{}; }

namespace {
// The event row, or none when the database lacks it.
DB_EventBus* FindRow(DB_EventBus* (*lookup)()) {
    try {
        return lookup();
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

void UIBannerListeners::Start(std::function<void()> onLoad, std::function<void()> onDestroy) {
    // Drops the listeners of an earlier Start, so starting twice does not call back twice.
    Stop();
    // Leaves before _listening is set, so a later Start can try again.
    if (!EventManager::Instance()) return;
    if (DB_EventBus* row = FindRow(&DB_EventBus::E_OnBannerLoad))
        _load = EventManager::Listen(row, [onLoad = std::move(onLoad)](const EventPayload*) { onLoad(); });
    if (DB_EventBus* row = FindRow(&DB_EventBus::E_OnBannerDestroy))
        _destroy = EventManager::Listen(row, [onDestroy = std::move(onDestroy)](const EventPayload*) { onDestroy(); });
    // Set even if neither row was found; it records that Start ran with a bus.
    _listening = true;
}

void UIBannerListeners::Stop() {
    if (!_listening) return;
    _load.Reset();
    _destroy.Reset();
    _listening = false;
}

}  // namespace Vexa::UI::Core::Components
